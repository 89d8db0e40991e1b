// SPDX-License-Identifier: MIT
#include "forms/win32/accessible.h"

#include <initguid.h>
#include <oleacc.h>

namespace forms::win32 {

namespace {

// COM is loaded on first use, not at start: the names are set once the window is up, and the
// system's COM libraries cost a start-up that only a screen reader needs.
IAccPropServices* Services()
{
    static IAccPropServices* services = [] {
        IAccPropServices* made = nullptr;
        HMODULE ole = LoadLibraryW(L"ole32.dll");
        if (ole == nullptr)
            return made;
        using Initialize = HRESULT(WINAPI*)(LPVOID);
        using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
        auto initialize = reinterpret_cast<Initialize>(reinterpret_cast<void*>(GetProcAddress(ole, "CoInitialize")));
        auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(ole, "CoCreateInstance")));
        if (initialize != nullptr && create != nullptr && SUCCEEDED(initialize(nullptr)))
            create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                   reinterpret_cast<void**>(&made));
        return made;
    }();
    return services;
}

} // namespace

void SetAccessibleProperty(HWND handle, const GUID& property, const std::wstring& text)
{
    if (IAccPropServices* services = Services())
        services->SetHwndPropStr(handle, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, text.c_str());
}

} // namespace forms::win32
