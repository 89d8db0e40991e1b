// SPDX-License-Identifier: MIT
// The window is built straight from the form's model: no form builder, no plugins, no property
// system in between. Fonts are set once, in design pixels and to an installed face.
#include "forms/qt/tformwindow.h"

#include "forms/qt/accessibility.h"
#include "forms/qt/classiclook.h"
#include "forms/qt/input.h"
#include "forms/qt/tbitbtn.h"
#include "forms/qt/tedit.h"
#include "forms/qt/text.h"
#include "forms/qt/tlabel.h"
#include "forms/tform.h"

#include <QApplication>
#include <QCloseEvent>

#include <variant>

namespace forms {

namespace {

QFont FontOf(const model::Font& face)
{
    QFont font;
    font.setFamilies({InstalledFamily(FromWindowText(face.family))});
    font.setPixelSize(face.pixels);
    font.setBold(face.bold);
    return font;
}

QColor ColorOf(const model::Rgb& rgb)
{
    return {rgb.red, rgb.green, rgb.blue};
}

// Only the roles the model gives are set, in every group; the others follow the parent's.
void SetRoleColor(QWidget& widget, QPalette::ColorRole role, const model::Rgb& rgb)
{
    QPalette palette = widget.palette();
    palette.setColor(role, ColorOf(rgb));
    widget.setPalette(palette);
}

void SetCommon(QWidget& widget, const model::Control& control, QPalette::ColorRole text_role)
{
    widget.setObjectName(FromWindowText(control.name));
    widget.setGeometry(control.bounds.x, control.bounds.y, control.bounds.width, control.bounds.height);
    if (!control.accessible_name.empty())
        widget.setAccessibleName(FromWindowText(control.accessible_name));
    if (control.own_font)
        widget.setFont(FontOf(control.font));
    if (control.text_color)
        SetRoleColor(widget, text_role, *control.text_color);
}

TControl* Make(QWidget& parent, const model::Edit& edit)
{
    auto* made = new QtEdit(&parent);
    SetCommon(*made, edit, QPalette::Text);
    // Reached by the keyboard, through the layer; a click's focus is the layer's too.
    made->setFocusPolicy(Qt::TabFocus);
    return made;
}

TControl* Make(QWidget& parent, const model::Label& label)
{
    auto* made = new QtLabel(&parent);
    SetCommon(*made, label, QPalette::WindowText);
    made->setText(FromWindowText(label.text));
    if (label.background) {
        SetRoleColor(*made, QPalette::Window, *label.background);
        made->setAutoFillBackground(true);
    }
    made->SetAutoSize(label.auto_size);
    return made;
}

TControl* Make(QWidget& parent, const model::BitBtn& button)
{
    auto* made = new QtBitBtn(&parent);
    SetCommon(*made, button, QPalette::ButtonText);
    made->setFocusPolicy(Qt::TabFocus);
    made->SetCaption(button.caption);
    made->SetLayout(button.layout);
    if (button.glyph)
        made->SetGlyph(*button.glyph, button.num_glyphs);
    return made;
}

} // namespace

TFormWindow::TFormWindow(TForm& form) : form_(form), input_(new InputTranslator(*this))
{
    ApplyColor();
    InstallAccessibleInterfaces();
}

std::vector<TControl*> TFormWindow::Build(const model::Form& form)
{
    setObjectName(FromWindowText(form.name));
    // The window system places the window; the model gives its size.
    resize(form.client_width, form.client_height);
    setWindowTitle(FromWindowText(form.caption));
    setFont(FontOf(form.font));
    color_ = form.color;
    ApplyColor();

    std::vector<TControl*> controls;
    for (const model::AnyControl& control : form.controls) {
        TControl* made = std::visit([this](const auto& c) { return Make(*this, c); }, control);
        controls.push_back(made);
        input_->Watch(*dynamic_cast<QWidget*>(made));
    }
    return controls;
}

void TFormWindow::ApplyColor()
{
    QPalette own = palette();
    own.setColor(QPalette::Window, QApplication::palette().color(color_ == model::FormColor::BtnFace ? QPalette::Button
                                                                                                     : QPalette::Base));
    setPalette(own);
}

void TFormWindow::closeEvent(QCloseEvent* event)
{
    // Hiding, if that is the form's answer, is the form's own doing.
    event->ignore();
    form_.Close();
}

} // namespace forms
