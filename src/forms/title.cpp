// SPDX-License-Identifier: MIT
#include "forms/title.h"

namespace forms {

std::string_view TitleBase(std::string_view path, std::string_view separators)
{
    const std::size_t slash = path.find_last_of(separators);
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

} // namespace forms
