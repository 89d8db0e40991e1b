// SPDX-License-Identifier: MIT
// What the fuzz entry points share: a failed check prints the input and aborts, which is how
// libFuzzer learns of a finding and how the plain driver fails its test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[noreturn]] inline void Fail(std::string_view what, std::string_view input)
{
    std::fprintf(stderr, "fuzz check failed: %.*s\ninput (%zu bytes):", static_cast<int>(what.size()), what.data(),
                 input.size());
    for (const char c : input)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fputc('\n', stderr);
    std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view input)
{
    if (!ok)
        Fail(what, input);
}

} // namespace fuzz
