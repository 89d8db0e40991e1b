// SPDX-License-Identifier: MIT
// A form's window on the page, built from the form's model: each decision of the model handed to
// the page as it stands. Sizes are CSS pixels, which are 96 to the inch, so the design pixels
// go as they are and the browser's zoom scales the window as a whole.
#include "forms/backend.h"
#include "forms/embedded.h"
#include "forms/interaction.h"
#include "forms/tform.h"
#include "forms/web/page.h"
#include "forms/web/tformwindow.h"

#include <variant>

namespace forms {

namespace {

// A face is asked for by its family first, then by faces that stand in for the raster
// "MS Sans Serif" where it is missing, as on every system but old Windows.
std::string FontStack(const model::Font& font)
{
    return "\"" + font.family + "\", \"Microsoft Sans Serif\", Tahoma, \"Liberation Sans\", Arial, sans-serif";
}

int Css(const model::Rgb& rgb)
{
    return (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
}

int Css(const std::optional<model::Rgb>& rgb)
{
    return rgb ? Css(*rgb) : -1;
}

// The classic system colours the form can be filled with.
int Css(model::FormColor color)
{
    return color == model::FormColor::Window ? 0xFFFFFF : 0xD4D0C8;
}

struct Builder {
    TFormWindow& window;
    int id;

    // A control's own face, or "keep the form's" (0 and -1) when it has none of its own.
    struct Face {
        std::string family;
        int px = 0;
        int bold = -1;
    };
    static Face FaceOf(const model::Control& c)
    {
        if (!c.own_font)
            return {};
        return {FontStack(c.font), c.font.pixels, c.font.bold ? 1 : 0};
    }

    TControl* operator()(const model::Edit& edit) const
    {
        auto made = std::make_unique<web::PageEdit>(id, edit.name);
        const Face face = FaceOf(edit);
        const model::Rect& r = edit.bounds;
        nodnok_page_edit(id, r.x, r.y, r.width, r.height, edit.accessible_name.c_str(), face.family.c_str(), face.px,
                         face.bold, Css(edit.text_color));
        return Keep(std::move(made));
    }

    TControl* operator()(const model::Label& label) const
    {
        auto made = std::make_unique<web::PageLabel>(id, label.name, label.text);
        const Face face = FaceOf(label);
        const model::Rect& r = label.bounds;
        nodnok_page_label(id, r.x, r.y, r.width, r.height, label.accessible_name.c_str(), label.text.c_str(),
                          Css(label.background), face.family.c_str(), face.px, face.bold, Css(label.text_color),
                          label.auto_size ? 1 : 0, label.announces_changes ? 1 : 0);
        return Keep(std::move(made));
    }

    TControl* operator()(const model::BitBtn& button) const
    {
        const Face face = FaceOf(button);
        const model::Rect& r = button.bounds;
        const model::RgbaImage cell =
            button.glyph ? model::GlyphCell(*button.glyph, button.num_glyphs, 0) : model::RgbaImage();
        const std::vector<std::uint8_t>& glyph = cell.rgba;
        const int glyph_width = cell.width;
        const int glyph_height = cell.height;
        auto made = std::make_unique<web::PageBitBtn>(id, button.name, button.closes_window,
                                                      model::Size{glyph_width, glyph_height}, button.layout);
        const model::Caption& caption = button.caption;
        nodnok_page_button(id, r.x, r.y, r.width, r.height, button.accessible_name.c_str(), caption.shown.c_str(),
                           caption.marked == model::Caption::kUnmarked ? -1 : static_cast<int>(caption.marked),
                           static_cast<int>(caption.mnemonic), face.family.c_str(), face.px, face.bold,
                           Css(button.text_color), glyph.empty() ? nullptr : glyph.data(), glyph_width, glyph_height);
        return Keep(std::move(made));
    }

    template <class C>
    TControl* Keep(std::unique_ptr<C> made) const
    {
        TControl* control = &made->Control();
        window.controls_.push_back(std::move(made));
        return control;
    }
};

} // namespace

namespace backend {

std::optional<std::string> ResourceBytes(std::string_view name)
{
    const auto bytes = embedded::FindResource(name);
    if (!bytes)
        return std::nullopt;
    return std::string(*bytes);
}

TFormWindow* NewWindow(TForm& form)
{
    return new TFormWindow(form);
}

void DeleteWindow(TFormWindow* window)
{
    delete window;
}

std::vector<TControl*> BuildWindow(TFormWindow& window, const model::Form& form)
{
    nodnok_page_form(form.caption.c_str(), form.client_width, form.client_height, Css(form.color),
                     FontStack(form.font).c_str(), form.font.pixels, form.font.bold ? 1 : 0);
    window.created_ = true;
    std::vector<TControl*> controls;
    int id = 0;
    for (const model::AnyControl& control : form.controls)
        controls.push_back(std::visit(Builder{window, ++id}, control));
    std::vector<int> order;
    for (const std::size_t index : form.tab_order)
        order.push_back(static_cast<int>(index) + 1);
    nodnok_page_tab_order(order.data(), static_cast<int>(order.size()));
    return controls;
}

void ShowWindow(TFormWindow& window)
{
    window.shown_ = true;
    nodnok_page_show();
    // The page's window is active as soon as it shows: the layer gives the first focus.
    input::Activated(window);
}

void HideWindow(TFormWindow& window)
{
    if (window.shown_)
        nodnok_page_hide();
    window.shown_ = false;
}

bool IsShown(const TFormWindow& window)
{
    return window.shown_;
}

} // namespace backend

TFormWindow::~TFormWindow()
{
    if (created_)
        nodnok_page_remove();
}

web::PageControl* TFormWindow::Find(int id) const
{
    for (const auto& control : controls_)
        if (control->Id() == id)
            return control.get();
    return nullptr;
}

} // namespace forms
