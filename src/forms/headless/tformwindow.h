// SPDX-License-Identifier: MIT
// A form's window and its controls in plain memory.
#pragma once

#include "forms/formmodel.h"
#include "forms/tcontrols.h"

#include <memory>
#include <string>
#include <vector>

namespace forms {

class TForm;

namespace headless {

// Each control opens its menu as the platform's one menu; an edit's text is UTF-8.
class Edit final : public TEdit {
public:
    explicit Edit(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    void PopupMenu(std::vector<TMenuItem> items) override;
    std::string Text() const override { return text_; }

    std::string text_;
    std::size_t selection_start_ = 0, selection_end_ = 0; // bytes; the caret where they meet

private:
    std::string name_;
};

class Label final : public TLabel {
public:
    Label(std::string name, std::string caption) : name_(std::move(name)), caption_(std::move(caption)) {}
    std::string Name() const override { return name_; }
    void PopupMenu(std::vector<TMenuItem> items) override;
    std::string Caption() const override { return caption_; }
    void SetHint(std::string_view text) override { hint_ = std::string(text); }
    void Announce() override;

    std::string hint_;
    int repaints_ = 0;

protected:
    void ShowCaption(std::string_view text) override;

private:
    std::string name_;
    std::string caption_;
};

class BitBtn final : public TBitBtn {
public:
    explicit BitBtn(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    void PopupMenu(std::vector<TMenuItem> items) override;

    bool down_ = false;

private:
    std::string name_;
};

} // namespace headless

class TFormWindow {
public:
    explicit TFormWindow(TForm& form) : form_(form) {}
    TForm& Form() const { return form_; }

    std::string name_;
    std::vector<std::unique_ptr<TControl>> controls_;
    bool shown_ = false;

private:
    TForm& form_;
};

} // namespace forms
