// SPDX-License-Identifier: MIT
// Resources built into the program by name (the form description "TFORM1", the pictures), as a
// Windows program carries its own: for a backend whose platform has no resources of its own (the
// page's module, the headless backend). Each generated table registers its files before main
// runs (cmake/embed.cmake).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace forms::embedded {

struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* bytes, std::size_t size);
};

// The resource's bytes, or nothing if the program has none of that name.
std::optional<std::string_view> FindResource(std::string_view name);

} // namespace forms::embedded
