// SPDX-License-Identifier: MIT
#include "forms/ereaderror.h"

#include <string>

namespace forms {

// Joins the parts in order with nothing between them, so callers write the spaces into their
// parts.
[[gnu::noinline, gnu::cold]] void ThrowReadError(std::initializer_list<std::string_view> parts)
{
    std::string sentence;
    for (std::string_view part : parts)
        sentence += part;
    throw EReadError(std::move(sentence));
}

} // namespace forms
