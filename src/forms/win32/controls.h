// SPDX-License-Identifier: MIT
// The three controls over Win32: an EDIT, a label window of the program's own that paints its
// colour and clips its text, and an owner-drawn BUTTON with the classic face and a glyph.
#pragma once

#include "forms/formmodel.h"
#include "forms/tcontrols.h"
#include "forms/win32/wincontrol.h"

#include <optional>
#include <string>
#include <vector>

namespace forms::win32 {

// What a control is made with: where, in which font and colours (already scaled).
struct Look {
    RECT bounds{}; // in the form's client area
    HFONT font = nullptr;
    COLORREF text_colour = 0;
    model::Scaling scaling; // the form's, which the glyphs follow as every place and size does
};

class WinEdit final : public TEdit, public WindowControl {
public:
    WinEdit(HWND parent, int id, const model::Edit& edit, const Look& look);
    std::string Name() const override { return name_; }
    void PopupMenu(std::vector<TMenuItem> items) override;
    std::string Text() const override;

private:
    std::string name_;
};

class WinLabel final : public TLabel, public WindowControl {
public:
    // background: the label's own colour; the form's colour where it has none.
    WinLabel(HWND parent, int id, const Look& look, COLORREF background, const model::Label& label);
    ~WinLabel() override;
    std::string Name() const override { return name_; }
    void PopupMenu(std::vector<TMenuItem> items) override;
    std::string Caption() const override;
    void ShowCaption(std::string_view text) override;
    void Announce() override;
    void SetHint(std::string_view text) override;

    static LRESULT CALLBACK Proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

private:
    void Paint(HDC dc);

    std::string name_;
    Look look_;
    bool announces_;
    HBRUSH brush_ = nullptr;
    HWND tooltip_ = nullptr;
    std::wstring hint_;
};

class WinBitBtn final : public TBitBtn, public WindowControl {
public:
    WinBitBtn(HWND parent, int id, const Look& look, const model::BitBtn& button);
    std::string Name() const override { return name_; }
    void PopupMenu(std::vector<TMenuItem> items) override;
    void Draw(const DRAWITEMSTRUCT& item) override;

private:
    void UnderlineMarked(HDC dc, int x, int y) const;

    std::string name_;
    Look look_;
    std::wstring shown_;
    int marked_; // where the underlined character starts in shown_; -1 if none
    std::optional<model::Picture> glyph_;
    int num_glyphs_;
    model::ButtonLayout layout_;
};

} // namespace forms::win32
