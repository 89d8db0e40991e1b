// SPDX-License-Identifier: MIT
// Accessible names and values of the controls, as a screen reader reads them.
#pragma once

#include "forms/win32/winapi.h"

#include <string>

namespace forms::win32 {

// Sets a property (PROPID_ACC_NAME, PROPID_ACC_VALUE) of a control's accessible object, where
// the system offers the service.
void SetAccessibleProperty(HWND handle, const GUID& property, const std::wstring& text);

} // namespace forms::win32
