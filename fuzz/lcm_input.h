// SPDX-License-Identifier: MIT
// How fuzz_lcm reads its bytes as one multiple, and how the plain driver writes one: the first
// byte's lowest bit is the sign, the next eight (little-endian, missing ones zero) the
// magnitude, folded into the range a multiple can have. Short inputs are small values, so the
// fuzzer meets every length of number.
#pragma once

#include "reference.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline std::int64_t DecodeLcm(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::uint64_t raw = 0;
    for (std::size_t i = 1; i < size && i <= 8; ++i)
        raw |= std::uint64_t{data[i]} << (8 * (i - 1));
    const auto magnitude = static_cast<std::int64_t>(raw % (std::uint64_t{reference::kLargestLcm} + 1));
    return (data[0] & 1) != 0 ? -magnitude : magnitude;
}

inline std::string EncodeLcm(std::int64_t value)
{
    std::string bytes(1, value < 0 ? '\1' : '\0');
    auto magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    while (magnitude != 0) {
        bytes += static_cast<char>(magnitude & 0xFF);
        magnitude >>= 8;
    }
    return bytes;
}

} // namespace fuzz
