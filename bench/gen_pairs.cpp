// SPDX-License-Identifier: MIT
// Writes batch lines "gcd|lcm<TAB>A<TAB>B" with uniformly random 32-bit signed A and B.
//   nodnok-gen-pairs [LINES [SEED]]     (defaults: 1000000 lines, seed 1)
// The same arguments give the same bytes on every machine: mt19937_64's sequence is fixed by the
// standard, and only its raw bits are used (the standard distributions may differ by library).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

bool ParseCount(const char* text, std::uint64_t& value)
{
    const std::string_view s(text);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size();
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t lines = 1'000'000;
    std::uint64_t seed = 1;
    if (argc > 3 || (argc > 1 && !ParseCount(argv[1], lines)) || (argc > 2 && !ParseCount(argv[2], seed))) {
        std::fputs("usage: nodnok-gen-pairs [LINES [SEED]]\n", stderr);
        return 2;
    }

#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // the same bytes: no CR before each line feed
#endif
    std::mt19937_64 random(seed);
    std::string out;
    out.reserve(1 << 17);
    char number[16];
    for (std::uint64_t i = 0; i < lines; ++i) {
        // One draw gives the command (its top bit) and A (its low half); B takes a second draw.
        const std::uint64_t first = random();
        const std::uint64_t second = random();
        out += (first >> 63) != 0 ? "lcm" : "gcd";
        for (const std::uint64_t bits : {first, second}) {
            const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
            out += '\t';
            out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
        }
        out += '\n';
        if (out.size() >= (1 << 16)) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size())
                return 1;
            out.clear();
        }
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size())
        return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
