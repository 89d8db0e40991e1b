// SPDX-License-Identifier: MIT
// The window is built straight from the form's model: no form builder, no plugins, no property
// system in between. Fonts are set once, in design pixels and to an installed face.
#include "forms/qt/tformwindow.h"

#include "forms/qt/accessibility.h"
#include "forms/qt/classiclook.h"
#include "forms/qt/tbitbtn.h"
#include "forms/qt/tedit.h"
#include "forms/qt/text.h"
#include "forms/qt/tlabel.h"
#include "forms/tform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcutEvent>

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
    made->SetAnnounces(label.announces_changes);
    made->SetAutoSize(label.auto_size);
    return made;
}

TControl* Make(QWidget& parent, const model::BitBtn& button)
{
    auto* made = new QtBitBtn(&parent);
    SetCommon(*made, button, QPalette::ButtonText);
    made->SetCaption(button.caption);
    made->SetKind(button.closes_window ? QtBitBtn::bkClose : QtBitBtn::bkCustom);
    made->SetLayout(button.layout == model::ButtonLayout::GlyphRight ? QtBitBtn::blGlyphRight : QtBitBtn::blGlyphLeft);
    if (button.glyph)
        made->SetGlyph(*button.glyph);
    made->SetNumGlyphs(button.num_glyphs);
    return made;
}

} // namespace

TFormWindow::TFormWindow(TForm& form) : form_(form)
{
    // With no window manager to take Alt+F4, the window closes itself on it; with one, the
    // manager's own binding sees the key first and asks for the same close.
    close_key_id_ = grabShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), Qt::WindowShortcut);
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
    pixels_per_inch_ = form.pixels_per_inch;
    text_height_ = form.text_height;
    left_ = form.left;
    top_ = form.top;
    SetColor(form.color == model::FormColor::Window ? clWindow : clBtnFace);

    std::vector<TControl*> controls;
    std::vector<QWidget*> widgets;
    for (const model::AnyControl& control : form.controls) {
        TControl* made = std::visit([this](const auto& c) { return Make(*this, c); }, control);
        controls.push_back(made);
        widgets.push_back(dynamic_cast<QWidget*>(made));
    }
    for (std::size_t i = 1; i < form.tab_order.size(); ++i)
        QWidget::setTabOrder(widgets[form.tab_order[i - 1]], widgets[form.tab_order[i]]);
    return controls;
}

void TFormWindow::SetColor(TColor color)
{
    color_ = color;
    ApplyColor();
}

void TFormWindow::ApplyColor()
{
    QPalette own = palette();
    own.setColor(QPalette::Window,
                 QApplication::palette().color(color_ == clBtnFace ? QPalette::Button : QPalette::Base));
    setPalette(own);
}

bool TFormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == close_key_id_) {
        close();
        return true;
    }
    return QWidget::event(event);
}

void TFormWindow::closeEvent(QCloseEvent* event)
{
    // Hiding, if that is the form's answer, is the form's own doing.
    event->ignore();
    form_.Close();
}

} // namespace forms
