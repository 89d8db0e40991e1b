// SPDX-License-Identifier: MIT
#include "forms/title.h"

namespace forms {

// The result is a view into path, so it lives only as long as the caller's characters; ".app"
// gives an empty one.
std::string_view TitleBase(std::string_view path, std::string_view separators)
{
    const std::size_t last = path.find_last_of(separators);
    std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
    return name.substr(0, name.find('.'));
}

} // namespace forms
