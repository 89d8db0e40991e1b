// SPDX-License-Identifier: MIT
// One million GCD commands on random pairs of texts, timed: the same source natively and as a
// page module, so the two figures compare the same work (bench/web/wasm-ratio). Prints the
// milliseconds and a checksum natively; in the page, puts both on the document for the driver.
#include "calc/commands.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
EM_JS(void, nodnok_bench_report, (double ms, double sum), {
    document.documentElement.dataset.ms = String(ms);
    document.documentElement.dataset.sum = String(sum);
});
#endif

namespace {

// Reproducible pairs of 32-bit texts, positive and negative, away from the failing pairs.
std::vector<std::string> Texts(std::size_t count)
{
    std::vector<std::string> texts;
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        auto value = static_cast<std::int32_t>(state >> 33);
        if (value == 0 || value == -1 || value == INT32_MIN)
            value = 7;
        texts.push_back(std::to_string(value));
    }
    return texts;
}

} // namespace

int main()
{
    constexpr std::size_t kPairs = 4096;
    constexpr int kCommands = 1000000;
    const std::vector<std::string> texts = Texts(kPairs * 2);
    std::int32_t n1 = 0, n2 = 0, r = 0;
    std::uint64_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCommands; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) % kPairs * 2;
        const calc::ResultText text = calc::GcdCommand(texts[at], texts[at + 1], n1, n2, r);
        sum += text.view().size() + static_cast<unsigned char>(text.view()[0]);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
#ifdef __EMSCRIPTEN__
    nodnok_bench_report(ms, static_cast<double>(sum));
#else
    std::printf("%.1f %llu\n", ms, static_cast<unsigned long long>(sum));
#endif
    return 0;
}
