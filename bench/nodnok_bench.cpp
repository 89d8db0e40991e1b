// SPDX-License-Identifier: MIT
// The core's conversions, loop and commands, each registered right before a baseline that does
// the same arithmetic with the standard library and none of the number rules. What we read is the
// ratio of each pair, which the run prints at its end (goal: a command within 1.5x its baseline).
//
// Every benchmark walks a pre-generated table of 4096 inputs, so neither side can be folded into
// a constant, and each iteration is one item.
#include "calc/commands.h"
#include "calc/convert.h"
#include "calc/euclid.h"
#include "forms/formreader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t kTableSize = 4096; // a power of two: the index wraps with a mask
constexpr std::size_t kMask = kTableSize - 1;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Neighbouring Fibonacci numbers take the most remainder steps of any pair that fits in 32 bits.
constexpr std::int32_t kFib45 = 1134903170;
constexpr std::int32_t kFib46 = 1836311903;

// Each table reseeds it before it is filled, so a table holds the same inputs whichever
// benchmarks a filter runs, and in whatever order.
std::mt19937_64& Random()
{
    static std::mt19937_64 random;
    return random;
}

std::int32_t RandomInt32()
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Random()()));
}

std::int64_t RandomIn(std::int64_t low, std::int64_t high) // inclusive
{
    return low + static_cast<std::int64_t>(Random()() % static_cast<std::uint64_t>(high - low + 1));
}

// Texts kept in one pool, so walking the table touches memory the way a batch file would.
class TextTable {
public:
    template <class Make>
    TextTable(std::uint64_t seed, Make make)
    {
        Random().seed(seed);
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < kTableSize; ++i) {
            starts.push_back(pool_.size());
            pool_ += make();
        }
        starts.push_back(pool_.size());
        for (std::size_t i = 0; i < kTableSize; ++i)
            views_.emplace_back(pool_.data() + starts[i], starts[i + 1] - starts[i]);
    }
    std::string_view operator[](std::size_t i) const { return views_[i & kMask]; }

private:
    std::string pool_;
    std::vector<std::string_view> views_;
};

std::string Decimal(std::int64_t value)
{
    return std::to_string(value);
}

// What a user types: one to six digits, a quarter of them negative.
std::string TypicalText()
{
    const auto digits = RandomIn(1, 6);
    std::int64_t limit = 1;
    for (std::int64_t i = 0; i < digits; ++i)
        limit *= 10;
    const std::int64_t value = RandomIn(limit / 10, limit - 1);
    return Decimal(RandomIn(0, 3) == 0 ? -value : value);
}

std::string LongText()
{
    return Decimal(RandomInt32());
}

std::string HexText()
{
    static constexpr std::string_view kPrefixes[] = {"$", "0x", "x", "0X", "$"};
    static constexpr char kDigits[] = "0123456789abcdefABCDEF";
    std::string text(kPrefixes[RandomIn(0, 4)]);
    for (int i = 0; i < 8; ++i)
        text += kDigits[RandomIn(0, 21)];
    return text;
}

const TextTable& Texts(std::string_view kind)
{
    static const TextTable typical(1, TypicalText);
    static const TextTable long_texts(2, LongText);
    static const TextTable hex(3, HexText);
    return kind == "typical" ? typical : kind == "long" ? long_texts : hex;
}

template <class T, class Make>
std::vector<T> MakeTable(std::uint64_t seed, Make make)
{
    Random().seed(seed);
    std::vector<T> table(kTableSize);
    std::generate(table.begin(), table.end(), make);
    return table;
}

const std::vector<std::int32_t>& Int32s()
{
    static const auto table = MakeTable<std::int32_t>(4, RandomInt32);
    return table;
}

// 15 digits is the longest value written plainly; 19 digits takes both rounding stages.
const std::vector<std::int64_t>& Lcms(std::string_view kind)
{
    auto make = [](std::uint64_t seed, std::int64_t low, std::int64_t high) {
        return MakeTable<std::int64_t>(seed, [=] {
            const std::int64_t value = RandomIn(low, high);
            return RandomIn(0, 1) == 0 ? value : -value;
        });
    };
    static const auto fifteen = make(5, 100'000'000'000'000, 999'999'999'999'999);
    static const auto nineteen = make(6, 1'000'000'000'000'000'000, 4'611'686'016'279'904'256);
    return kind == "15digits" ? fifteen : nineteen;
}

// Pairs that the loop finishes without an error, and that std::gcd takes without overflow.
using Pair = std::pair<std::int32_t, std::int32_t>;
const std::vector<Pair>& Pairs(std::string_view kind)
{
    static const auto random = MakeTable<Pair>(7, [] {
        std::int32_t a = 0;
        std::int32_t b = 0;
        while (a == 0 || b == 0 || a == kMin || b == kMin) {
            a = RandomInt32();
            b = RandomInt32();
        }
        return Pair{a, b};
    });
    // Both orders and all signs in random order: the step count stays the longest, both branches
    // of the loop run, and the branch predictor cannot learn one repeating pair.
    static const auto fibonacci = MakeTable<Pair>(8, [] {
        const std::int32_t a = RandomIn(0, 1) == 0 ? kFib45 : -kFib45;
        const std::int32_t b = RandomIn(0, 1) == 0 ? kFib46 : -kFib46;
        return RandomIn(0, 1) == 0 ? Pair{a, b} : Pair{b, a};
    });
    return kind == "random" ? random : fibonacci;
}

struct TextPairs {
    TextTable first;
    TextTable second;
};
const TextPairs& PairTexts(std::string_view kind)
{
    auto make = [](std::string_view k, bool first) {
        std::size_t i = 0; // the texts of the pairs, which hold the randomness already
        return TextTable(0, [k, first, i]() mutable {
            const Pair& pair = Pairs(k)[i++];
            return Decimal(first ? pair.first : pair.second);
        });
    };
    static const TextPairs random{make("random", true), make("random", false)};
    static const TextPairs fibonacci{make("fibonacci", true), make("fibonacci", false)};
    return kind == "random" ? random : fibonacci;
}

// The plain side: the same arithmetic with the standard library.

std::int32_t FromChars(std::string_view text)
{
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::int32_t FromCharsHex(std::string_view text)
{
    const std::size_t skip = text[0] == '$' || text[0] == 'x' || text[0] == 'X' ? 1 : 2;
    std::uint32_t value = 0;
    std::from_chars(text.data() + skip, text.data() + text.size(), value, 16);
    return static_cast<std::int32_t>(value);
}

// Starts from the greater operand as the core's loop does, so both give the same signed result.
std::int32_t ModLoop(std::int32_t a, std::int32_t b)
{
    std::int32_t x = std::max(a, b);
    std::int32_t y = std::min(a, b);
    while (y != 0) {
        const std::int32_t r = x % y;
        x = y;
        y = r;
    }
    return x;
}

// Conversions.

void BM_StrToInt(benchmark::State& state, std::string_view kind)
{
    const TextTable& texts = Texts(kind);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::StrToInt(texts[i++]));
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_FromChars(benchmark::State& state, std::string_view kind)
{
    const TextTable& texts = Texts(kind);
    const bool hex = kind == "hex";
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hex ? FromCharsHex(texts[i++]) : FromChars(texts[i++]));
    state.SetItemsProcessed(state.iterations());
}

void BM_IntToStr(benchmark::State& state)
{
    const auto& values = Int32s();
    char out[calc::kMaxNumberText];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::IntToStr(values[i++ & kMask], out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_ToChars(benchmark::State& state)
{
    const auto& values = Int32s();
    char out[calc::kMaxNumberText];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, values[i++ & kMask]).ptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatLcm(benchmark::State& state, std::string_view kind)
{
    const auto& values = Lcms(kind);
    char out[calc::kMaxNumberText];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::FormatLcm(values[i++ & kMask], '.', out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_ToChars64(benchmark::State& state, std::string_view kind)
{
    const auto& values = Lcms(kind);
    char out[calc::kMaxNumberText];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, values[i++ & kMask]).ptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

// The quick port of the general format: through a double, which rounds once and so shows other
// digits for some 17- to 19-digit values. Only here for its speed.
void BM_Baseline_ToCharsGeneral(benchmark::State& state, std::string_view kind)
{
    const auto& values = Lcms(kind);
    char out[calc::kMaxNumberText + 8];
    std::size_t i = 0;
    for (auto _ : state) {
        const auto value = static_cast<double>(values[i++ & kMask]);
        benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, value, std::chars_format::general, 15).ptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

// The loop.

void BM_Euclid(benchmark::State& state, std::string_view kind)
{
    const auto& pairs = Pairs(kind);
    calc::WorkingNumbers w;
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& pair = pairs[i++ & kMask];
        w.Number1 = pair.first;
        w.Number2 = pair.second;
        benchmark::DoNotOptimize(calc::Euclid(w.Number1, w.Number2, w.Remainder));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_ModLoop(benchmark::State& state, std::string_view kind)
{
    const auto& pairs = Pairs(kind);
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& pair = pairs[i++ & kMask];
        benchmark::DoNotOptimize(ModLoop(pair.first, pair.second));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_StdGcd(benchmark::State& state, std::string_view kind)
{
    const auto& pairs = Pairs(kind);
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& pair = pairs[i++ & kMask];
        benchmark::DoNotOptimize(std::gcd(pair.first, pair.second));
    }
    state.SetItemsProcessed(state.iterations());
}

// The commands, texts in and result text out.

void BM_GcdCommand(benchmark::State& state, std::string_view kind)
{
    const TextPairs& texts = PairTexts(kind);
    calc::WorkingNumbers w;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        benchmark::DoNotOptimize(calc::GcdCommand(texts.first[k], texts.second[k], w));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_Gcd(benchmark::State& state, std::string_view kind)
{
    const TextPairs& texts = PairTexts(kind);
    char out[calc::kMaxNumberText];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        const std::int32_t g = ModLoop(FromChars(texts.first[k]), FromChars(texts.second[k]));
        benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, g).ptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LcmCommand(benchmark::State& state, std::string_view kind)
{
    const TextPairs& texts = PairTexts(kind);
    calc::WorkingNumbers w;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        benchmark::DoNotOptimize(calc::LcmCommand(texts.first[k], texts.second[k], '.', w));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Baseline_Lcm(benchmark::State& state, std::string_view kind)
{
    const TextPairs& texts = PairTexts(kind);
    char out[calc::kMaxNumberText];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++;
        const std::int32_t a = FromChars(texts.first[k]);
        const std::int32_t b = FromChars(texts.second[k]);
        const std::int64_t lcm = std::int64_t{a} * std::int64_t{b} / ModLoop(a, b);
        benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, lcm).ptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

// Registered in pairs, so each baseline prints right under what it measures.
BENCHMARK_CAPTURE(BM_StrToInt, typical, "typical");
BENCHMARK_CAPTURE(BM_Baseline_FromChars, typical, "typical");
BENCHMARK_CAPTURE(BM_StrToInt, long, "long");
BENCHMARK_CAPTURE(BM_Baseline_FromChars, long, "long");
BENCHMARK_CAPTURE(BM_StrToInt, hex, "hex");
BENCHMARK_CAPTURE(BM_Baseline_FromChars, hex, "hex");
BENCHMARK(BM_IntToStr)->Name("BM_IntToStr/random");
BENCHMARK(BM_Baseline_ToChars)->Name("BM_Baseline_ToChars/random");
BENCHMARK_CAPTURE(BM_FormatLcm, 15digits, "15digits");
BENCHMARK_CAPTURE(BM_Baseline_ToChars64, 15digits, "15digits");
BENCHMARK_CAPTURE(BM_FormatLcm, 19digits, "19digits");
BENCHMARK_CAPTURE(BM_Baseline_ToChars64, 19digits, "19digits");
BENCHMARK_CAPTURE(BM_Baseline_ToCharsGeneral, 19digits, "19digits");
BENCHMARK_CAPTURE(BM_Euclid, random, "random");
BENCHMARK_CAPTURE(BM_Baseline_ModLoop, random, "random");
BENCHMARK_CAPTURE(BM_Baseline_StdGcd, random, "random");
BENCHMARK_CAPTURE(BM_Euclid, fibonacci, "fibonacci");
BENCHMARK_CAPTURE(BM_Baseline_ModLoop, fibonacci, "fibonacci");
BENCHMARK_CAPTURE(BM_Baseline_StdGcd, fibonacci, "fibonacci");
BENCHMARK_CAPTURE(BM_GcdCommand, random, "random");
BENCHMARK_CAPTURE(BM_Baseline_Gcd, random, "random");
BENCHMARK_CAPTURE(BM_GcdCommand, fibonacci, "fibonacci");
BENCHMARK_CAPTURE(BM_Baseline_Gcd, fibonacci, "fibonacci");
BENCHMARK_CAPTURE(BM_LcmCommand, random, "random");
BENCHMARK_CAPTURE(BM_Baseline_Lcm, random, "random");
BENCHMARK_CAPTURE(BM_LcmCommand, fibonacci, "fibonacci");
BENCHMARK_CAPTURE(BM_Baseline_Lcm, fibonacci, "fibonacci");

// The window's description, read at every start of the program: one item is the whole
// document into its tree, beside one plain pass over the same bytes.
const std::string& Unit1Description()
{
    static const std::string text = [] {
        std::ifstream file(NODNOK_UNIT1_UI, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return text;
}

void BM_ReadDescription(benchmark::State& state)
{
    const std::string& text = Unit1Description();
    for (auto _ : state)
        benchmark::DoNotOptimize(forms::desc::Read(text));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_Baseline_CountTags(benchmark::State& state)
{
    const std::string& text = Unit1Description();
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '<'));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_ReadDescription)->Name("BM_ReadDescription/unit1");
BENCHMARK(BM_Baseline_CountTags)->Name("BM_Baseline_CountTags/unit1");

// Which family each baseline stands beside; the goal applies to the commands only.
struct Pairing {
    std::string_view ours;
    std::string_view baseline;
    double goal; // 0: no goal, the ratio is for reading
};
constexpr Pairing kPairings[] = {
    {"BM_StrToInt", "BM_Baseline_FromChars", 0},
    {"BM_IntToStr", "BM_Baseline_ToChars", 0},
    {"BM_FormatLcm", "BM_Baseline_ToChars64", 0},
    {"BM_FormatLcm", "BM_Baseline_ToCharsGeneral", 0},
    {"BM_Euclid", "BM_Baseline_ModLoop", 0},
    {"BM_Euclid", "BM_Baseline_StdGcd", 0},
    {"BM_GcdCommand", "BM_Baseline_Gcd", 1.5},
    {"BM_LcmCommand", "BM_Baseline_Lcm", 1.5},
    {"BM_ReadDescription", "BM_Baseline_CountTags", 0},
};

// The usual console output, then the ratio of every pair that ran: the median real time per
// item over the repetitions (one, unless --benchmark_repetitions says more).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median") // all there is with *_aggregates_only
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        // The median of the repetitions; with *_aggregates_only the library's own median.
        std::map<std::string, double> time = medians_;
        for (const auto& [name, times] : times_)
            time.emplace(name, Median(times));

        std::ostream& out = GetOutputStream();
        bool header = false;
        for (const auto& [name, ours] : time) {
            const std::size_t slash = name.find('/');
            const std::string_view family = std::string_view(name).substr(0, slash);
            const std::string_view variant = slash == std::string::npos ? "" : std::string_view(name).substr(slash);
            for (const Pairing& pairing : kPairings) {
                if (family != pairing.ours)
                    continue;
                const auto base = time.find(std::string(pairing.baseline) + std::string(variant));
                if (base == time.end())
                    continue;
                if (!header) {
                    out << "\nRatio to baseline (median time per item, lower is better)\n";
                    header = true;
                }
                const double ratio = ours / base->second;
                char line[160];
                int n =
                    std::snprintf(line, sizeof line, "%-28s / %-38s %6.2f", name.c_str(), base->first.c_str(), ratio);
                if (pairing.goal != 0 && n > 0 && static_cast<std::size_t>(n) < sizeof line)
                    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "  (goal %.1f: %s)",
                                  pairing.goal, ratio <= pairing.goal ? "met" : "MISSED");
                out << line << '\n';
            }
        }
    }

private:
    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    // Another output format asked for: leave it to the library, without the ratio table.
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--benchmark_format=") && arg != "--benchmark_format=console")
            console = false;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (console) {
        RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
