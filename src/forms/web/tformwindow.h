// SPDX-License-Identifier: MIT
// The window of a form on the page, and its controls as page elements by id. The page holds
// one form at a time: the program's single window.
#pragma once

#include "forms/formmodel.h"
#include "forms/tcontrols.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class TForm;

namespace web {

// What every control on the page is: an element of the page, known to it by id.
class PageControl {
public:
    PageControl(int id, std::string name) : id_(id), name_(std::move(name)) {}
    int Id() const { return id_; }
    const std::string& ControlName() const { return name_; }
    // Shows a menu over the element; its items run inside the application's dispatch.
    void ShowMenu(std::vector<TMenuItem> items);
    virtual TControl& Control() = 0;
    virtual ~PageControl() = default;

private:
    int id_;
    std::string name_;
};

class PageEdit final : public TEdit, public PageControl {
public:
    using PageControl::PageControl;
    std::string Name() const override { return ControlName(); }
    void PopupMenu(std::vector<TMenuItem> items) override { ShowMenu(std::move(items)); }
    std::string Text() const override;
    TControl& Control() override { return *this; }
};

class PageLabel final : public TLabel, public PageControl {
public:
    PageLabel(int id, std::string name, std::string caption)
        : PageControl(id, std::move(name)), caption_(std::move(caption))
    {
    }
    std::string Name() const override { return ControlName(); }
    void PopupMenu(std::vector<TMenuItem> items) override { ShowMenu(std::move(items)); }
    std::string Caption() const override { return caption_; }
    void ShowCaption(std::string_view text) override;
    void Announce() override;
    void SetHint(std::string_view text) override;
    TControl& Control() override { return *this; }

private:
    std::string caption_;
};

class PageBitBtn final : public TBitBtn, public PageControl {
public:
    PageBitBtn(int id, std::string name, bool closes_window, model::Size cell, model::ButtonLayout layout)
        : PageControl(id, std::move(name)), closes_window_(closes_window), cell_(cell), layout_(layout)
    {
    }
    // After OnClick, a Close button asks its form to close.
    bool ClosesWindow() const { return closes_window_; }
    // The face on the button's inside of width x height, with the caption the page measured;
    // all in the page's units, unit of them to a pixel.
    model::ButtonFace Face(int width, int height, model::Size caption, int unit, bool pressed) const;
    std::string Name() const override { return ControlName(); }
    void PopupMenu(std::vector<TMenuItem> items) override { ShowMenu(std::move(items)); }
    TControl& Control() override { return *this; }

private:
    bool closes_window_;
    model::Size cell_;
    model::ButtonLayout layout_;
};

} // namespace web

class TFormWindow {
public:
    explicit TFormWindow(TForm& form) : form_(form) {}
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    // The control with this page id, or null.
    web::PageControl* Find(int id) const;
    TForm& Form() const { return form_; }

    std::vector<std::unique_ptr<web::PageControl>> controls_;
    bool created_ = false;
    bool shown_ = false;

private:
    TForm& form_;
};

} // namespace forms
