// SPDX-License-Identifier: MIT
// Any bytes into StrToInt. It may only return a value or throw EConvertError with the exact
// message carrying the whole text, and it must agree with the reading in reference.h.
#include "check.h"
#include "reference.h"

#include "calc/convert.h"
#include "calc/errors.h"

#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = fuzz::reference::StrToInt(text);
    try {
        const std::int32_t value = calc::StrToInt(text);
        fuzz::Check(expected.has_value(), "StrToInt accepted a text the rules reject", text);
        fuzz::Check(value == *expected, "StrToInt returned another value than the rules give", text);
    } catch (const calc::EConvertError& error) {
        fuzz::Check(!expected.has_value(), "StrToInt rejected a valid text", text);
        fuzz::Check(error.Message() == fuzz::reference::InvalidIntegerMessage(text),
                    "EConvertError with another message", text);
        fuzz::Check(calc::KindName(error) == "EConvertError", "KindName of an EConvertError", text);
    } catch (...) {
        fuzz::Fail("StrToInt threw something other than EConvertError", text);
    }
    return 0;
}
