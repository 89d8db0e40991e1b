// SPDX-License-Identifier: MIT
// A main of our own for the fuzz entry points, so that every build runs them without libFuzzer:
//   fuzz_<target>_driver [--random N] [--seed S] [--multiples | --documents] [FILE_OR_DIR...]
// runs the entry point once per file (a directory: once per file in it), then on N generated
// inputs. The inputs are made of what the number rules react to (blanks, signs, prefixes, digit
// runs near the range limits, tabs) with a few arbitrary bytes, so that short runs reach the
// same corners a real fuzzer finds. With --multiples they are values for fuzz_lcm instead, most
// of them near where the general format rounds or changes its form. With --documents they are
// the files given, each cut, doubled or spliced in a few places and with markup, references and
// odd bytes put in, for fuzz_formreader.
#include "check.h"
#include "lcm_input.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    std::string Input()
    {
        std::string input = Text();
        if (Below(4) != 0)
            input += '\t' + Text(); // most inputs are two texts
        return input;
    }

    std::string Multiple()
    {
        std::int64_t value = 0;
        switch (Below(4)) {
        case 0: // a real one, from two 32-bit inputs
        {
            const std::int64_t a = static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
            const std::int64_t b = static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
            std::int64_t x = a < 0 ? -a : a;
            std::int64_t y = b < 0 ? -b : b;
            while (y != 0)
                x = std::exchange(y, x % y);
            value = x == 0 ? 0 : a * b / x;
            break;
        }
        case 1: // a power of ten, give or take a little: where the form and the digit count change
        {
            std::int64_t power = 1;
            for (std::uint64_t i = Below(19); i > 0; --i)
                power *= 10;
            value = power + static_cast<std::int64_t>(Below(7)) - 3;
            break;
        }
        case 2: // 16 to 19 digits, from the 15th on (and half the others) drawn from 0, 4, 5 and 9,
                // so that ties and carries through runs of nines are common
        {
            const std::uint64_t length = 16 + Below(4);
            std::uint64_t digits = 1 + Below(length == 19 ? 4 : 9);
            for (std::uint64_t i = 1; i < length; ++i)
                digits = digits * 10
                         + (i < 14 && Below(2) == 0 ? Below(10) : static_cast<std::uint64_t>("0459"[Below(4)] - '0'));
            value = static_cast<std::int64_t>(digits);
            break;
        }
        default:
            value = static_cast<std::int64_t>(random_() >> (1 + Below(63)));
            break;
        }
        if (value > fuzz::reference::kLargestLcm)
            value = fuzz::reference::kLargestLcm - static_cast<std::int64_t>(Below(3));
        if (value < 0)
            value = -value;
        return fuzz::EncodeLcm(Below(2) == 0 ? -value : value);
    }

    // One of the documents, changed in one to four places.
    std::string Document(const std::vector<std::string>& documents)
    {
        static constexpr std::string_view kPieces[] = {
            "<",
            ">",
            "/>",
            "</",
            "&",
            ";",
            "&amp;",
            "&#x41E;",
            "&#0;",
            "&#x110000;",
            "&lt",
            "<!--",
            "-->",
            "--",
            "<![CDATA[",
            "]]>",
            "<?xml version=\"1.0\"?>",
            "<!DOCTYPE ui>",
            "<?pi?>",
            "'",
            "\"",
            "=",
            " ",
            "\r",
            "\r\n",
            "\t",
            "\xEF\xBB\xBF",
            "\xD0",
            "\xC0\xAF",
            "\xED\xA0\x80",
            "\xEF\xBF\xBE",
            "\x01",
            "a:b",
            "<widget class=\"TLabel\" name=\"W\">",
            "</widget>",
            "<number>2147483648</number>",
            "<bool>no</bool>",
            "<string/>",
            "<property name=\"p\">",
            "</property>",
            "stdset=\"0\"",
            "-",
            "+",
            "9",
            "\xD0\x9D",
        };
        std::string document = documents.empty() ? std::string() : documents[Below(documents.size())];
        for (std::uint64_t changes = 1 + Below(4); changes > 0; --changes) {
            if (document.empty())
                document = "<";
            const std::size_t at = Below(document.size() + 1);
            const std::size_t length =
                std::min<std::size_t>(Below(16) == 0 ? Below(400) : Below(8), document.size() - at);
            switch (Below(5)) {
            case 0:
                document.erase(at, length);
                break;
            case 1:
                document.insert(at, document.substr(at, length));
                break;
            case 2:
                document.resize(at);
                break;
            case 3:
                document[std::min(at, document.size() - 1)] = static_cast<char>(random_());
                break;
            default:
                document.insert(at, kPieces[Below(std::size(kPieces))]);
                break;
            }
        }
        return document;
    }

private:
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }

    std::string Digits(std::string_view alphabet, std::uint64_t max_length)
    {
        std::string digits;
        const std::uint64_t length = Below(max_length + 1);
        for (std::uint64_t i = 0; i < length; ++i)
            digits += alphabet[Below(alphabet.size())];
        return digits;
    }

    std::string Text()
    {
        static constexpr std::string_view kEdges[] = {
            "2147483647", "2147483648", "2147483646", "4294967295", "4294967296", "FFFFFFFF",   "80000000",
            "7FFFFFFF",   "100000000",  "0",          "1",          "1134903170", "1836311903",
        };
        static constexpr std::string_view kPrefixes[] = {"", "", "", "$", "x", "X", "0x", "0X", "00x", "$$"};
        std::string text;
        const std::uint64_t spaces = Below(4) == 0 ? Below(3) : 0;
        text.append(spaces, ' ');
        switch (Below(6)) {
        case 0:
            text += '-';
            break;
        case 1:
            text += '+';
            break;
        case 2:
            if (Below(8) == 0)
                text += Below(2) == 0 ? "--" : "+-";
            break;
        default:
            break;
        }
        text += kPrefixes[Below(std::size(kPrefixes))];
        switch (Below(5)) {
        case 0:
            text += kEdges[Below(std::size(kEdges))];
            break;
        case 1:
            text += Digits("0123456789abcdefABCDEF", 10);
            break;
        case 2:
            text.append(Below(12), '0');
            text += Digits("0123456789", 11);
            break;
        default: { // a whole 32-bit value, so both commands often get past the conversions
            char number[16];
            const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
            text.append(number, std::to_chars(number, number + sizeof number, value).ptr);
            break;
        }
        }
        if (Below(10) == 0)
            text += " .,e\t\n\xA0\x80"[Below(8)]; // one byte the rules refuse
        if (Below(20) == 0)
            text.insert(Below(text.size() + 1), 1, static_cast<char>(random_()));
        return text;
    }

    std::mt19937_64 random_;
};

void Run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

bool RunFile(const std::filesystem::path& path, std::vector<std::string>& inputs)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    Run(inputs.back());
    return true;
}

bool ParseCount(std::string_view text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t random_inputs = 0;
    std::uint64_t seed = 1;
    bool multiples = false;
    bool documents = false;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--random" || arg == "--seed") && i + 1 < argc) {
            if (!ParseCount(argv[++i], arg == "--random" ? random_inputs : seed)) {
                std::fprintf(stderr, "%s: %s needs a number\n", argv[0], argv[i - 1]);
                return 2;
            }
        } else if (arg == "--multiples") {
            multiples = true;
        } else if (arg == "--documents") {
            documents = true;
        } else {
            paths.emplace_back(arg);
        }
    }

    std::uint64_t files = 0;
    std::vector<std::string> inputs;
    for (const auto& path : paths) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file() && RunFile(entry.path(), inputs))
                    ++files;
            }
        } else if (RunFile(path, inputs)) {
            ++files;
        } else {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.string().c_str());
            return 2;
        }
    }

    Generator generator(seed);
    for (std::uint64_t i = 0; i < random_inputs; ++i)
        Run(documents ? generator.Document(inputs) : multiples ? generator.Multiple() : generator.Input());

    std::printf("%s: %llu files and %llu generated inputs passed\n", argv[0], static_cast<unsigned long long>(files),
                static_cast<unsigned long long>(random_inputs));
    return 0;
}
