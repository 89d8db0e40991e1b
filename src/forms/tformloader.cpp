// SPDX-License-Identifier: MIT
// The form description is read with Qt's stream reader into a small tree and then applied, with
// no DOM, no form builder and no plugins: QUiLoader brought three libraries (UiTools, OpenGL,
// OpenGLWidgets) into every start, built a full Designer DOM for eight controls and set each
// font twice, once in points at the screen's resolution and once in design pixels. What a
// description can say is what this program's forms use; anything else is reported, not skipped,
// so a description that would look different fails to load instead.
#include "forms/tformloader.h"

#include "forms/tbitbtn.h"
#include "forms/tedit.h"
#include "forms/tform.h"
#include "forms/tlabel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <QXmlStreamReader>

#include <utility>

namespace forms {

// One element of the document: its name, attributes, own text and child elements.
struct TFormLoader::Node {
    QString tag;
    std::vector<std::pair<QString, QString>> attributes;
    QString text;
    std::vector<Node> children;

    QString Attribute(QLatin1String name) const
    {
        for (const auto& [key, value] : attributes) {
            if (key == name)
                return value;
        }
        return QString();
    }

    const Node* Child(QLatin1String name) const
    {
        for (const Node& child : children) {
            if (child.tag == name)
                return &child;
        }
        return nullptr;
    }
};

namespace {

using Node = TFormLoader::Node;

// The whole document as a tree; false with the reader's message if it is not well formed.
bool Parse(QIODevice& device, Node& root, QString& problem)
{
    QXmlStreamReader reader(&device);
    std::vector<Node*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node* node = &root;
            if (!open.empty()) {
                open.back()->children.emplace_back();
                node = &open.back()->children.back();
            }
            node->tag = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                node->attributes.emplace_back(attribute.name().toString(), attribute.value().toString());
            open.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Kept whole: a caption may be spaces alone. Numbers and names are trimmed where read.
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        problem = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    return true;
}

bool ToInt(const Node* node, int& value)
{
    if (node == nullptr)
        return false;
    bool ok = false;
    value = node->text.trimmed().toInt(&ok);
    return ok;
}

bool ToBool(const Node* node, bool& value)
{
    if (node == nullptr)
        return false;
    const QString text = node->text.trimmed();
    value = text == QLatin1String("true");
    return value || text == QLatin1String("false");
}

bool ToColor(const Node& node, QColor& color)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    if (!ToInt(node.Child(QLatin1String("red")), red) || !ToInt(node.Child(QLatin1String("green")), green)
        || !ToInt(node.Child(QLatin1String("blue")), blue))
        return false;
    bool ok = true;
    const QString alpha = node.Attribute(QLatin1String("alpha"));
    color = QColor(red, green, blue, alpha.isEmpty() ? 255 : alpha.toInt(&ok));
    return ok && color.isValid();
}

// An enumerator's value from a key, which may be qualified ("Qt::AlignLeft"), or for a flag
// type from keys joined by "|".
bool EnumValue(const QMetaEnum& type, const QString& text, int& value)
{
    QByteArray keys;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString key = part.trimmed();
        if (!keys.isEmpty())
            keys += '|';
        const qsizetype scope = key.lastIndexOf(QLatin1String("::"));
        keys += (scope < 0 ? key : key.mid(scope + 2)).toLatin1();
    }
    bool ok = false;
    value = type.isFlag() ? type.keysToValue(keys.constData(), &ok) : type.keyToValue(keys.constData(), &ok);
    return ok && (type.isFlag() || parts.size() == 1);
}

// BMP and PNG are read by Qt's own handlers. Unless told the format and told not to look
// further, Qt first loads every image plugin installed to ask whether it knows the data.
const char* BuiltInFormat(const QByteArray& data)
{
    if (data.startsWith("BM"))
        return "BMP";
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return "PNG";
    return nullptr;
}

// A family that is not installed is read as its first installed substitute: Qt would end with
// that face too, but only after looking for the missing family, with a fontconfig alias lookup
// and a sorted fallback list for it, again for every font size, weight and script it loads.
QString InstalledFamily(const QString& family)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return family;
    const QStringList substitutes = QFont::substitutes(family);
    // Qt keeps substitutes in lower case; the database has the family's own spelling.
    for (const QString& substitute : substitutes) {
        for (const QString& name : installed) {
            if (name.compare(substitute, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return family;
}

} // namespace

QPixmap ReadPicture(const QString& path)
{
    QFile file(path);
    QPixmap picture;
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    QByteArray data = file.readAll();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const char* format = BuiltInFormat(data);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format == nullptr);
    const QImage image = reader.read();
    if (!image.isNull())
        picture = QPixmap::fromImage(image);
    return picture;
}

TFormLoader::TFormLoader(TForm& form) : form_(form), ui_(std::make_unique<Node>()) {}

TFormLoader::~TFormLoader() = default;

bool TFormLoader::Load(QIODevice& device)
{
    Node& ui = *ui_;
    QString problem;
    if (!Parse(device, ui, problem)) {
        Fail(problem);
        return false;
    }
    const Node* root = ui.tag == QLatin1String("ui") ? ui.Child(QLatin1String("widget")) : nullptr;
    if (root == nullptr) {
        Fail(QStringLiteral("not a form description"));
        return false;
    }
    // Font sizes are points at the design resolution, which the form's properties give.
    pixels_per_inch_ = form_.PixelsPerInch();
    for (const Node& property : root->children) {
        if (property.tag == QLatin1String("property")
            && property.Attribute(QLatin1String("name")) == QLatin1String("PixelsPerInch")
            && !ToInt(property.Child(QLatin1String("number")), pixels_per_inch_))
            Fail(QStringLiteral("PixelsPerInch is not a number"));
    }
    if (pixels_per_inch_ <= 0)
        Fail(QStringLiteral("PixelsPerInch is not positive"));
    if (problem_.isEmpty())
        Build(*root, nullptr);
    return problem_.isEmpty();
}

bool TFormLoader::Connect()
{
    for (const Node& part : ui_->children) {
        if (!problem_.isEmpty())
            break;
        if (part.tag == QLatin1String("tabstops"))
            ApplyTabStops(part);
        else if (part.tag == QLatin1String("connections"))
            ApplyConnections(part);
    }
    return problem_.isEmpty();
}

void TFormLoader::Build(const Node& node, QWidget* parent)
{
    const QString class_name = node.Attribute(QLatin1String("class"));
    const QString name = node.Attribute(QLatin1String("name"));
    QWidget* widget = nullptr;
    if (parent == nullptr) {
        if (class_name != QLatin1String(form_.metaObject()->className())) {
            Fail(QStringLiteral("the description is of %1, not of %2")
                     .arg(class_name, QLatin1String(form_.metaObject()->className())));
            return;
        }
        widget = &form_;
    } else if (class_name == QLatin1String("TEdit")) {
        widget = new TEdit(parent);
    } else if (class_name == QLatin1String("TLabel")) {
        widget = new TLabel(parent);
    } else if (class_name == QLatin1String("TBitBtn")) {
        widget = new TBitBtn(parent);
    } else {
        Fail(QStringLiteral("class %1 of %2 is not a control of this program").arg(class_name, name));
        return;
    }
    widget->setObjectName(name);
    if (widget != &form_)
        created_.push_back(widget);

    for (const Node& part : node.children) {
        if (!problem_.isEmpty())
            return;
        if (part.tag == QLatin1String("property"))
            ApplyProperty(*widget, part);
        else if (part.tag == QLatin1String("widget"))
            Build(part, widget);
        else if (part.tag != QLatin1String("attribute") && part.tag != QLatin1String("zorder"))
            // Layouts, actions and the like would place or add things that would be missing.
            Fail(QStringLiteral("%1 has a %2, which this program does not read").arg(name, part.tag));
    }
}

void TFormLoader::ApplyProperty(QWidget& widget, const Node& property)
{
    const QString name = property.Attribute(QLatin1String("name"));
    const bool standard = property.Attribute(QLatin1String("stdset")) != QLatin1String("0");
    const QString where = widget.objectName() + QLatin1Char('.') + name;
    if (property.children.size() != 1) {
        Fail(QStringLiteral("%1 has no single value").arg(where));
        return;
    }
    const Node& value = property.children.front();
    const QByteArray key = name.toLatin1();
    const QMetaObject* meta = widget.metaObject();
    const int index = meta->indexOfProperty(key.constData());
    if (index < 0 && standard) {
        Fail(QStringLiteral("%1 is not a property of %2").arg(name, QLatin1String(meta->className())));
        return;
    }
    const QMetaProperty target = index >= 0 ? meta->property(index) : QMetaProperty();

    QVariant variant;
    bool ok = true;
    const QString& kind = value.tag;
    if (kind == QLatin1String("string") || kind == QLatin1String("enum") || kind == QLatin1String("set")) {
        QString text = value.text;
        if (kind == QLatin1String("string") && value.Attribute(QLatin1String("notr")) != QLatin1String("true")) {
            const QByteArray source = text.toUtf8();
            const QByteArray comment = value.Attribute(QLatin1String("comment")).toUtf8();
            text = QCoreApplication::translate(form_.metaObject()->className(), source.constData(),
                                               comment.isEmpty() ? nullptr : comment.constData());
        }
        if (target.isValid() && target.isEnumType()) {
            int number = 0;
            ok = EnumValue(target.enumerator(), text, number);
            variant = number;
            ok = ok && variant.convert(target.metaType());
        } else {
            ok = kind == QLatin1String("string");
            variant = text;
        }
    } else if (kind == QLatin1String("cstring")) {
        variant = value.text.toUtf8();
    } else if (kind == QLatin1String("number")) {
        int number = 0;
        ok = ToInt(&value, number);
        variant = number;
    } else if (kind == QLatin1String("double")) {
        variant = value.text.trimmed().toDouble(&ok);
    } else if (kind == QLatin1String("bool")) {
        bool on = false;
        ok = ToBool(&value, on);
        variant = on;
    } else if (kind == QLatin1String("rect") || kind == QLatin1String("size") || kind == QLatin1String("point")) {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        const bool has_corner = kind != QLatin1String("size");
        const bool has_size = kind != QLatin1String("point");
        ok = (!has_corner || (ToInt(value.Child(QLatin1String("x")), x) && ToInt(value.Child(QLatin1String("y")), y)))
            && (!has_size
                || (ToInt(value.Child(QLatin1String("width")), width)
                    && ToInt(value.Child(QLatin1String("height")), height)));
        if (kind == QLatin1String("rect"))
            variant = QRect(x, y, width, height);
        else if (kind == QLatin1String("size"))
            variant = QSize(width, height);
        else
            variant = QPoint(x, y);
    } else if (kind == QLatin1String("color")) {
        QColor color;
        ok = ToColor(value, color);
        variant = color;
    } else if (kind == QLatin1String("font")) {
        // Only what the description sets is set, so the rest still comes from the parent.
        QFont font;
        for (const Node& part : value.children) {
            int number = 0;
            bool on = false;
            if (part.tag == QLatin1String("family")) {
                font.setFamilies({InstalledFamily(part.text.trimmed())});
            } else if (part.tag == QLatin1String("pointsize") && ToInt(&part, number) && number > 0) {
                // Points at the design resolution, in the pixels the window is laid out in:
                // 8 points are 11 pixels at 96 pixels per inch.
                font.setPixelSize(qRound(number * pixels_per_inch_ / 72.0));
            } else if (part.tag == QLatin1String("bold") && ToBool(&part, on)) {
                font.setBold(on);
            } else if (part.tag == QLatin1String("italic") && ToBool(&part, on)) {
                font.setItalic(on);
            } else if (part.tag == QLatin1String("underline") && ToBool(&part, on)) {
                font.setUnderline(on);
            } else if (part.tag == QLatin1String("strikeout") && ToBool(&part, on)) {
                font.setStrikeOut(on);
            } else if (part.tag == QLatin1String("kerning") && ToBool(&part, on)) {
                font.setKerning(on);
            } else if (part.tag == QLatin1String("fontweight")
                       && EnumValue(QMetaEnum::fromType<QFont::Weight>(), part.text.trimmed(), number)) {
                font.setWeight(QFont::Weight(number));
            } else {
                ok = false;
            }
        }
        variant = font;
    } else if (kind == QLatin1String("palette")) {
        // Only the roles the description lists are set; the others follow the parent's.
        QPalette palette;
        const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
        const QMetaEnum styles = QMetaEnum::fromType<Qt::BrushStyle>();
        for (const Node& group : value.children) {
            QPalette::ColorGroup which = QPalette::Active;
            if (group.tag == QLatin1String("inactive"))
                which = QPalette::Inactive;
            else if (group.tag == QLatin1String("disabled"))
                which = QPalette::Disabled;
            else if (group.tag != QLatin1String("active"))
                ok = false;
            for (const Node& entry : group.children) {
                int role = 0;
                int style = Qt::SolidPattern;
                QColor color;
                const Node* brush = entry.Child(QLatin1String("brush"));
                const Node* shade = brush != nullptr ? brush->Child(QLatin1String("color")) : nullptr;
                const QString style_name = brush != nullptr ? brush->Attribute(QLatin1String("brushstyle")) : QString();
                ok = ok && entry.tag == QLatin1String("colorrole")
                    && EnumValue(roles, entry.Attribute(QLatin1String("role")), role) && shade != nullptr
                    && ToColor(*shade, color) && (style_name.isEmpty() || EnumValue(styles, style_name, style))
                    && style <= Qt::DiagCrossPattern;
                if (ok)
                    palette.setBrush(which, QPalette::ColorRole(role), QBrush(color, Qt::BrushStyle(style)));
            }
        }
        variant = palette;
    } else if (kind == QLatin1String("pixmap")) {
        const QPixmap picture = ReadPicture(value.text.trimmed());
        if (picture.isNull()) {
            Fail(QStringLiteral("%1: picture %2 not found").arg(where, value.text.trimmed()));
            return;
        }
        variant = picture;
    } else {
        Fail(QStringLiteral("%1 has a value of kind %2, which this program does not read").arg(where, kind));
        return;
    }
    if (!ok) {
        Fail(QStringLiteral("%1: the %2 value cannot be read").arg(where, kind));
        return;
    }

    if (&widget == &form_ && name == QLatin1String("geometry") && variant.metaType() == QMetaType::fromType<QRect>()) {
        // The window system places the window; the description gives its size.
        widget.resize(variant.toRect().size());
        return;
    }
    if (!target.isValid()) {
        widget.setProperty(key.constData(), variant);
        return;
    }
    if (!target.isWritable() || !target.write(&widget, variant))
        Fail(QStringLiteral("%1 cannot be set from a %2 value").arg(where, kind));
}

void TFormLoader::ApplyTabStops(const Node& tabstops)
{
    QWidget* previous = nullptr;
    for (const Node& stop : tabstops.children) {
        auto* widget = qobject_cast<QWidget*>(Named(stop.text.trimmed()));
        if (widget == nullptr) {
            Fail(QStringLiteral("tab stop %1 is not a control").arg(stop.text.trimmed()));
            return;
        }
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void TFormLoader::ApplyConnections(const Node& connections)
{
    for (const Node& connection : connections.children) {
        auto text = [&connection](const char* tag) {
            const Node* part = connection.Child(QLatin1String(tag));
            return part != nullptr ? part->text.trimmed() : QString();
        };
        const QString description = QStringLiteral("%1.%2 to %3.%4")
                                        .arg(text("sender"), text("signal"), text("receiver"), text("slot"));
        QObject* sender = Named(text("sender"));
        QObject* receiver = Named(text("receiver"));
        const QByteArray signal = QMetaObject::normalizedSignature(text("signal").toLatin1().constData());
        const QByteArray slot = QMetaObject::normalizedSignature(text("slot").toLatin1().constData());
        const int method = receiver != nullptr ? receiver->metaObject()->indexOfMethod(slot.constData()) : -1;
        // A signal may be connected on to another signal as well as to a slot.
        const char code = method >= 0 && receiver->metaObject()->method(method).methodType() == QMetaMethod::Signal
            ? '2'
            : '1';
        if (sender == nullptr || method < 0 || sender->metaObject()->indexOfSignal(signal.constData()) < 0
            || !QObject::connect(sender, QByteArray('2' + signal).constData(), receiver,
                                 QByteArray(code + slot).constData())) {
            Fail(QStringLiteral("cannot connect %1").arg(description));
            return;
        }
    }
}

QObject* TFormLoader::Named(const QString& name) const
{
    if (form_.objectName() == name)
        return &form_;
    for (QWidget* widget : created_) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

void TFormLoader::Fail(const QString& problem)
{
    if (problem_.isEmpty())
        problem_ = problem;
}

} // namespace forms
