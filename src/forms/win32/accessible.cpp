// SPDX-License-Identifier: MIT
#include "forms/win32/accessible.h"

#include <initguid.h>
#include <oleacc.h>

namespace forms::win32 {

void SetAccessibleProperty(HWND handle, const GUID& property, const std::wstring& text)
{
    // One service for the whole program, made on first use; COM stays up until the end.
    static IAccPropServices* services = [] {
        IAccPropServices* made = nullptr;
        if (SUCCEEDED(CoInitialize(nullptr)))
            CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                             reinterpret_cast<void**>(&made));
        return made;
    }();
    if (services != nullptr)
        services->SetHwndPropStr(handle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, text.c_str());
}

} // namespace forms::win32
