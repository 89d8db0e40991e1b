// SPDX-License-Identifier: MIT
#include "forms/win32/popupmenu.h"

#include "forms/dispatch.h"
#include "forms/interaction.h"
#include "forms/win32/text.h"
#include "forms/win32/wincontrol.h"

namespace forms::win32 {

void ShowPopupMenu(HWND over, const std::vector<TMenuItem>& items)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(menu, MF_STRING | (items[i].Enabled ? 0u : MF_GRAYED), i + 1,
                    WideFromUtf8(items[i].Caption).c_str());
    POINT at{};
    auto* under = dynamic_cast<WindowControl*>(input::CurrentMenuPlace().under);
    if (under != nullptr) {
        RECT bounds{};
        GetWindowRect(under->Handle(), &bounds);
        at = {bounds.left, bounds.bottom};
    } else {
        GetCursorPos(&at);
    }
    HWND window = GetAncestor(over, GA_ROOT);
    const auto chosen = static_cast<UINT_PTR>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr));
    DestroyMenu(menu);
    MenuClosed(over);
    if (chosen >= 1 && chosen <= items.size() && items[chosen - 1].OnClick)
        RunHandler(items[chosen - 1].OnClick);
}

} // namespace forms::win32
