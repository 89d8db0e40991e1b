// SPDX-License-Identifier: MIT
// The window is built straight from the description's tree: no form builder, no plugins, no
// property system in between. Fonts are set once, in design pixels and to an installed face.
#include "forms/qt/tformloader.h"

#include "forms/qt/classiclook.h"
#include "forms/qt/picture.h"
#include "forms/qt/tbitbtn.h"
#include "forms/qt/tedit.h"
#include "forms/qt/text.h"
#include "forms/qt/tformwindow.h"
#include "forms/qt/tlabel.h"

#include <QFont>
#include <QMetaEnum>
#include <QPalette>
#include <QPixmap>

#include <iterator>
#include <type_traits>
#include <variant>

namespace forms {

namespace {

// The exception leaves the window half built: widgets made before it stay children of the window
// and are deleted with it.
[[noreturn]] void Fail(const std::string& problem)
{
    throw EReadError(problem);
}

// What a property is being read into: the widget, its class as the description names it, and
// the design resolution for its font.
struct Target {
    QWidget& widget;
    // Both names are references into the description's node, so a Target must not outlive the
    // document it was made from.
    const std::string& class_name;
    const std::string& name;
    int pixels_per_inch;
};

// A view of one property for the length of one Apply call. It copies nothing, so the target and
// the description's property must both outlive it.
class Property {
public:
    Property(const Target& target, const desc::Property& property) : target_(target), property_(property) {}

    bool Is(const char* name) const { return property_.name == name; }

    template <class T>
    const T& Value() const
    {
        return desc::ValueAs<T>(property_, target_.name);
    }

    const std::string& Text() const { return Value<desc::String>().text; }

    // A text naming one of the values, in the order given.
    template <std::size_t N>
    int OneOf(const char* const (&names)[N]) const
    {
        // The match is exact, case included. Callers cast the index straight to an enum, so their
        // arrays must list the names in the enum's order: "bkClose" is at index 1 of kKinds and
        // becomes QtBitBtn::bkClose, whose value is 1.
        const std::string& text = Text();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i])
                return static_cast<int>(i);
        }
        Unreadable();
    }

    [[noreturn]] void Unreadable() const
    {
        Fail(Where() + ": the " + desc::KindOf(property_.value) + " value cannot be read");
    }
    // A name that nobody takes is an error, so a misspelt property stops the load instead of being
    // dropped silently.
    [[noreturn]] void Unknown() const { Fail(property_.name + " is not a property of " + target_.class_name); }

    std::string Where() const { return target_.name + "." + property_.name; }

private:
    const Target& target_;
    const desc::Property& property_;
};

QFont FontOf(const Property& property, const desc::Font& value, int pixels_per_inch)
{
    // Only what the description sets is set, so the rest still comes from the parent.
    QFont font;
    if (!value.family.empty())
        font.setFamilies({InstalledFamily(FromWindowText(value.family))});
    if (value.point_size) {
        // QFont takes only sizes above zero, so zero and negative ones are refused before the
        // conversion to pixels.
        if (*value.point_size <= 0)
            property.Unreadable();
        // Points at the design resolution, in the pixels the window is laid out in: 8 points are
        // 11 pixels at 96 pixels per inch.
        font.setPixelSize(qRound(*value.point_size * pixels_per_inch / 72.0));
    }
    // An explicit false differs from no value: it turns off a bold font inherited from the parent,
    // while no value leaves the parent's weight in force.
    if (value.bold)
        font.setBold(*value.bold);
    return font;
}

QPalette PaletteOf(const Property& property, const desc::Palette& value)
{
    // Only the roles the description lists are set; the others follow the parent's.
    QPalette palette;
    // Roles are looked up by Qt's own enumerator names, such as "WindowText", so the description
    // must spell them exactly so.
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const desc::Palette::Entry& entry : value.entries) {
        // Active stands for "active" only; the last branch below refuses any other group name.
        // Where two entries name the same group and role, the later one wins.
        QPalette::ColorGroup group = QPalette::Active;
        if (entry.group == "inactive")
            group = QPalette::Inactive;
        else if (entry.group == "disabled")
            group = QPalette::Disabled;
        else if (entry.group != "active")
            property.Unreadable();
        bool ok = false;
        const int role = roles.keyToValue(entry.role.c_str(), &ok);
        if (!ok)
            property.Unreadable();
        const desc::Color& c = entry.color;
        palette.setColor(group, QPalette::ColorRole(role), QColor(c.red, c.green, c.blue, c.alpha));
    }
    return palette;
}

// What every control and the form take.
bool ApplyCommon(const Target& target, const Property& property)
{
    QWidget& widget = target.widget;
    if (property.Is("geometry")) {
        const desc::Rect& r = property.Value<desc::Rect>();
        widget.setGeometry(r.x, r.y, r.width, r.height);
    } else if (property.Is("font")) {
        widget.setFont(FontOf(property, property.Value<desc::Font>(), target.pixels_per_inch));
    } else if (property.Is("palette")) {
        widget.setPalette(PaletteOf(property, property.Value<desc::Palette>()));
    } else if (property.Is("accessibleName")) {
        widget.setAccessibleName(FromWindowText(property.Text()));
    } else if (property.Is("autoFillBackground")) {
        widget.setAutoFillBackground(property.Value<bool>());
    } else {
        // False says only that the name is not a common one. The callers try their own names first
        // and then this function, and answer false with Unknown.
        return false;
    }
    return true;
}

void ApplyToForm(TFormWindow& window, const Target& target, const Property& property)
{
    static constexpr const char* kColors[] = {"clBtnFace", "clWindow"};
    // Tested before ApplyCommon, which would take the same name and also move the window.
    if (property.Is("geometry")) {
        // The window system places the window; the description gives its size.
        const desc::Rect& r = property.Value<desc::Rect>();
        window.resize(r.width, r.height);
    } else if (property.Is("windowTitle")) {
        window.setWindowTitle(FromWindowText(property.Text()));
    } else if (property.Is("Color")) {
        window.SetColor(TFormWindow::TColor(property.OneOf(kColors)));
    } else if (property.Is("PixelsPerInch")) {
        // This only tells the window. The fonts use the number in the target, which BuildForm
        // found before the first property was applied.
        window.SetPixelsPerInch(property.Value<int>());
    } else if (property.Is("TextHeight")) {
        window.SetTextHeight(property.Value<int>());
    } else if (property.Is("Left")) {
        // Left and Top arrive as separate properties but are stored as a pair, so each passes the
        // other's current value along and they may come in either order.
        window.SetStoredPosition(property.Value<int>(), window.Top());
    } else if (property.Is("Top")) {
        window.SetStoredPosition(window.Left(), property.Value<int>());
    } else if (!ApplyCommon(target, property)) {
        property.Unknown();
    }
}

void ApplyToLabel(QtLabel& label, const Target& target, const Property& property)
{
    if (property.Is("text"))
        label.setText(FromWindowText(property.Text()));
    else if (property.Is("AutoSize"))
        label.SetAutoSize(property.Value<bool>());
    else if (!ApplyCommon(target, property))
        property.Unknown();
}

void ApplyToButton(QtBitBtn& button, LoadedControl& loaded, const Target& target, const Property& property)
{
    // The order of both lists is that of TBitBtnKind and TButtonLayout, because the index found is
    // cast to them.
    static constexpr const char* kKinds[] = {"bkCustom", "bkClose"};
    static constexpr const char* kLayouts[] = {"blGlyphLeft", "blGlyphRight"};
    if (property.Is("text")) {
        button.SetCaption(FromWindowText(property.Text()));
    } else if (property.Is("OnClick")) {
        // A handler's name, never translated.
        loaded.on_click = property.Text();
    } else if (property.Is("Kind")) {
        button.SetKind(QtBitBtn::TBitBtnKind(property.OneOf(kKinds)));
    } else if (property.Is("Layout")) {
        button.SetLayout(QtBitBtn::TButtonLayout(property.OneOf(kLayouts)));
    } else if (property.Is("Glyph")) {
        const std::string& path = property.Value<desc::Pixmap>().path;
        const QPixmap picture = ReadPicture(FromWindowText(path));
        // ReadPicture reports a missing file and an unreadable one alike, as a null pixmap; the
        // error names the property and the path.
        if (picture.isNull())
            Fail(property.Where() + ": picture " + path + " not found");
        button.SetGlyph(picture);
    } else if (property.Is("NumGlyphs")) {
        button.SetNumGlyphs(property.Value<int>());
    } else if (!ApplyCommon(target, property)) {
        property.Unknown();
    }
}

// Walks the description's tree depth first, making each control under its parent's widget and
// recording it in controls_, parents before their children.
class Builder {
public:
    Builder(TFormWindow& window, int pixels_per_inch) : window_(window), pixels_per_inch_(pixels_per_inch) {}

    void Control(const desc::Widget& node, QWidget& parent)
    {
        // The widget and control pointers are filled in below, once the class is known; the
        // handler's name stays empty unless the description has an OnClick.
        LoadedControl loaded{nullptr, nullptr, node.class_name, {}};
        QtEdit* edit = nullptr;
        QtLabel* label = nullptr;
        QtBitBtn* button = nullptr;
        if (node.class_name == TEdit::kClassName)
            loaded.widget = edit = new QtEdit(&parent);
        else if (node.class_name == TLabel::kClassName)
            loaded.widget = label = new QtLabel(&parent);
        else if (node.class_name == TBitBtn::kClassName)
            loaded.widget = button = new QtBitBtn(&parent);
        else
            Fail("class " + node.class_name + " of " + node.name + " is not a control of this program");
        // QWidget and TControl are unrelated bases of the same object, so the TControl pointer is
        // taken from the concrete class, not from loaded.widget. At most one of the three pointers
        // is set here, and an unknown class has already thrown.
        loaded.control = edit != nullptr    ? static_cast<TControl*>(edit)
                         : label != nullptr ? static_cast<TControl*>(label)
                                            : static_cast<TControl*>(button);
        // The name is what the control's Name() returns and what SetTabOrder searches for.
        loaded.widget->setObjectName(FromWindowText(node.name));
        // The vector holds a copy of loaded, so a handler's name has to be written to the stored
        // element. An index still finds that element after the vector has grown.
        const std::size_t index = controls_.size();
        controls_.push_back(loaded);
        const Target target{*loaded.widget, node.class_name, node.name, pixels_per_inch_};
        for (const desc::Property& each : node.properties) {
            const Property property(target, each);
            if (label != nullptr)
                ApplyToLabel(*label, target, property);
            else if (button != nullptr)
                ApplyToButton(*button, controls_[index], target, property);
            else if (!ApplyCommon(target, property))
                property.Unknown();
        }
        // Children come after the control's own properties, and each call appends to controls_,
        // which may move its elements.
        for (const desc::Widget& child : node.children)
            Control(child, *loaded.widget);
    }

    // The window itself is not entered in controls_; only the controls below it are.
    void Form(const desc::Widget& root)
    {
        window_.setObjectName(FromWindowText(root.name));
        const Target target{window_, root.class_name, root.name, pixels_per_inch_};
        for (const desc::Property& each : root.properties)
            ApplyToForm(window_, target, Property(target, each));
        for (const desc::Widget& child : root.children)
            Control(child, window_);
        // A palette of the description's must not take the form's colour away.
        window_.SetColor(window_.Color());
    }

    // Public so that BuildForm can move the finished list out of the builder.
    std::vector<LoadedControl> controls_;

private:
    TFormWindow& window_;
    int pixels_per_inch_;
};

} // namespace

// Checks the class, settles the resolution and then walks the tree. The result holds plain
// pointers to widgets that the window owns. Handlers come back as names only; nothing is connected
// to them here.
std::vector<LoadedControl> BuildForm(const desc::Document& document, std::string_view class_name, TFormWindow& window)
{
    const desc::Widget& root = document.root;
    if (root.class_name != class_name)
        Fail("the description is of " + root.class_name + ", not of " + std::string(class_name));
    // Font sizes are points at the design resolution, wherever the description gives it.
    int pixels_per_inch = window.PixelsPerInch();
    // Looked up ahead of the walk because a font may be listed before PixelsPerInch. At 120 pixels
    // per inch, 9 points become 9 * 120 / 72 = 15 pixels; without the property, the window's own
    // resolution counts.
    if (const desc::Property* ppi = root.Find("PixelsPerInch")) {
        const int* number = std::get_if<int>(&ppi->value);
        if (number == nullptr)
            Fail("PixelsPerInch is not a number");
        pixels_per_inch = *number;
    }
    // Every point size is multiplied by this number, so zero or less would give fonts without a
    // usable pixel size.
    if (pixels_per_inch <= 0)
        Fail("PixelsPerInch is not positive");
    Builder builder(window, pixels_per_inch);
    builder.Form(root);
    // A member is not moved by a plain return, so without the move the list would be copied.
    return std::move(builder.controls_);
}

// Needs the object names that BuildForm sets, so it must run after it.
void SetTabOrder(const std::vector<std::string>& tab_stops, TFormWindow& window)
{
    QWidget* previous = nullptr;
    for (const std::string& stop : tab_stops) {
        // The search goes through all levels below the window, so a control nested in another is
        // found too.
        auto* widget = window.findChild<QWidget*>(FromWindowText(stop));
        if (widget == nullptr)
            Fail("tab stop " + stop + " is not a control");
        // Links neighbours in list order: stops A, B and C give the pairs A-B and B-C, each
        // continuing the chain built so far. A single stop is only checked to exist, and an empty
        // list changes nothing.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace forms
