// SPDX-License-Identifier: MIT
#include "forms/embedded.h"

#include <map>
#include <string>

namespace forms::embedded {

namespace {

// Keeps a name-to-bytes table built on first use, so registrations made before main find it ready
// in whatever order they run; bytes are viewed, not copied, and a repeated name replaces the
// earlier entry.
std::map<std::string, std::string_view, std::less<>>& Table()
{
    static std::map<std::string, std::string_view, std::less<>> table;
    return table;
}

} // namespace

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* bytes, std::size_t size)
{
    Table()[name] = std::string_view(reinterpret_cast<const char*>(bytes), size);
}

std::optional<std::string_view> FindResource(std::string_view name)
{
    const auto found = Table().find(name);
    if (found == Table().end())
        return std::nullopt;
    return found->second;
}

} // namespace forms::embedded
