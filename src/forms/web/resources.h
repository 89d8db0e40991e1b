// SPDX-License-Identifier: MIT
// The program's resources on the page: files built into the module by name (the form
// description "TFORM1", the pictures), as a Windows program carries its own. Each generated
// table registers its files before main runs (cmake/embed.cmake).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace forms::web {

struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* bytes, std::size_t size);
};

// The resource's bytes, or nothing if the program has none of that name.
std::optional<std::string_view> FindResource(std::string_view name);

} // namespace forms::web
