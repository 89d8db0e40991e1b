// SPDX-License-Identifier: MIT
#include "forms/win32/popupmenu.h"

#include "forms/dispatch.h"
#include "forms/win32/text.h"
#include "forms/win32/wincontrol.h"

#include <optional>

namespace forms::win32 {

namespace {

// Where the keyboard request being handled wants its menu; none outside one.
std::optional<POINT> request_at;

} // namespace

// Waits until the menu is closed, then runs the chosen handler through RunHandler after the menu
// has been destroyed.
void ShowPopupMenu(HWND over, const std::vector<TMenuItem>& items)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    // Commands start at 1, so that the 0 returned for a dismissed menu matches no item.
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(menu, MF_STRING | (items[i].Enabled ? 0u : MF_GRAYED), i + 1,
                    WideFromUtf8(items[i].Caption).c_str());
    POINT at{};
    if (request_at)
        at = *request_at;
    else
        GetCursorPos(&at);
    HWND window = GetAncestor(over, GA_ROOT);
    const auto chosen = static_cast<UINT_PTR>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr));
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= items.size() && items[chosen - 1].OnClick)
        RunHandler(items[chosen - 1].OnClick);
}

bool RunKeyboardPopup(HWND from)
{
    auto* control = dynamic_cast<TControl*>(WindowControl::Of(from));
    TControl* target = control != nullptr ? control->KeyboardPopupTarget : nullptr;
    // The target must be a window control as well as a TControl, because its handle gives the
    // menu's place. Without one, or without a handler, the result is false and the caller goes on
    // with its default handling.
    auto* target_window = dynamic_cast<WindowControl*>(target);
    if (target_window == nullptr || !target->OnContextPopup)
        return false;
    RECT bounds{};
    GetWindowRect(target_window->Handle(), &bounds);
    // ShowPopupMenu reads this if the handler opens a menu. It is cleared afterwards so that later
    // menus open at the mouse pointer again.
    request_at = POINT{bounds.left, bounds.bottom};
    RunHandler([target] { target->OnContextPopup(target); });
    request_at.reset();
    return true;
}

} // namespace forms::win32
