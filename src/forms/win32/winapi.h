// SPDX-License-Identifier: MIT
// The Win32 API as this backend includes it, and the module whose resources the program reads.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace forms::win32 {

// The exe, whose resources the program reads.
inline HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

} // namespace forms::win32
