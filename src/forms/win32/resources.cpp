// SPDX-License-Identifier: MIT
// The program's resources are RCDATA resources of the exe under the names the program asks for.
#include "forms/backend.h"
#include "forms/win32/winapi.h"

namespace forms::backend {

std::optional<std::string> ResourceBytes(std::string_view name)
{
    const std::string key(name);
    HRSRC found = FindResourceA(win32::Instance(), key.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (found == nullptr)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(win32::Instance(), found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(win32::Instance(), found));
}

} // namespace forms::backend
