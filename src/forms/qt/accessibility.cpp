// SPDX-License-Identifier: MIT
// Qt 6.4's AT-SPI bridge gives a plain widget window the role of a filler, gives labels no Text
// interface, drops value changes of anything without a Value interface, and has no announcement
// event; its line edit tells a screen reader that each character is a run of attributes that ends
// where it starts, and its search for the word at an offset can loop for ever. The interfaces here
// fill those gaps without changing what the window shows.
#include "forms/qt/accessibility.h"

#include "forms/qt/tedit.h"
#include "forms/qt/tformwindow.h"
#include "forms/qt/tlabel.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVariantMap>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QtGui/private/dbusconnection_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#endif

#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {

namespace {

// The offsets from `start` to `end` kept within a text of `count` characters, as a screen reader
// may ask past either end; an end below 0 is the text's end.
std::pair<int, int> Within(int count, int start, int end)
{
    start = std::clamp(start, 0, count);
    return {start, end < 0 ? count : std::clamp(end, start, count)};
}

QString Piece(const QString& text, int start, int end)
{
    const auto [from, to] = Within(int(text.size()), start, end);
    return text.mid(from, to - from);
}

// The text at an offset, as a screen reader asks for the character, word or line at the caret.
// Every text here is one line, so a line (or paragraph) is the whole text, at its end too. Qt
// 6.4's own search for a word or sentence never returns at the end of a text, nor where a text
// starts with something that is not a word ("-5", " 12"): a screen reader asking froze the
// program. A word or sentence here is the piece between two boundaries around the offset, and at
// the end the piece that ends there.
QString TextAtOffset(const QAccessibleTextInterface& reader, int offset, QAccessible::TextBoundaryType boundary,
                     int* start, int* end)
{
    const QString text = reader.text(0, reader.characterCount());
    const int count = int(text.size());
    if (offset == -2)
        offset = reader.cursorPosition();
    else if (offset == -1)
        offset = count;
    *start = *end = -1;
    if (offset < 0 || offset > count)
        return QString();
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Word;
    switch (boundary) {
    case QAccessible::CharBoundary:
        return reader.QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    case QAccessible::WordBoundary:
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    default:
        *start = 0;
        *end = count;
        return text;
    }
    if (count == 0)
        return QString();
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(std::min(offset, count - 1));
    const qsizetype before = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    const qsizetype after = finder.toNextBoundary();
    *start = before < 0 ? 0 : int(before);
    *end = after < 0 ? count : int(after);
    return text.mid(*start, *end - *start);
}

// A label's caption is what the box shows; a result box also has an accessible name of its own
// ("Результат НОД"), which Qt would otherwise let hide the caption. The Text interface gives the
// shown text with its place on the screen, which is what Orca's flat review reads.
class QtLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit QtLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        const QLabel* label = Label();
        switch (t) {
        case QAccessible::Name:
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Value:
            return label->accessibleName().isEmpty() || label->accessibleName() == label->text() ? QString()
                                                                                                 : label->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // A label has no caret and no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    QString text(int start, int end) const override { return Piece(Label()->text(), start, end); }

    int characterCount() const override { return int(Label()->text().size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return TextAtOffset(*this, offset, boundary, start, end);
    }

    // The text is drawn on one line from the box's top-left corner and cut at its edges. The box
    // holds that one line, so a character stands as high as the box: flat review then reads the
    // box on one line with the button level with it.
    QRect characterRect(int offset) const override
    {
        const QLabel* label = Label();
        const QString shown = label->text();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics(label->font());
        const QRect line = label->contentsRect();
        const int left = metrics.horizontalAdvance(shown.left(offset));
        const QRect character(line.x() + left, line.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                              std::max(line.height(), metrics.height()));
        const QRect shownPart = character.intersected(label->rect());
        return shownPart.isEmpty() ? QRect() : QRect(label->mapToGlobal(shownPart.topLeft()), shownPart.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }

    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    const QLabel* Label() const { return static_cast<const QLabel*>(widget()); }
};

// An edit box for a screen reader. Qt's own interface for a line edit answers a question about the
// attributes at an offset with a run from that offset to itself; Orca 43 reads a line as the runs
// it is given, one after the other, so it spoke "214748364" for 2147483646 and "1" for 12. Here
// the text is one run without attributes, and the rest is what Qt's own interface does.
class QtEditAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit QtEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value && !Edit()->isReadOnly())
            Edit()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (Edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        s.selectableText = true;
        return s;
    }

    QString attributes(int offset, int* start, int* end) const override
    {
        if (offset < 0 || offset > characterCount()) {
            *start = *end = -1;
            return QString();
        }
        *start = 0;
        *end = characterCount();
        return QString();
    }

    QString text(int start, int end) const override { return Piece(Edit()->text(), start, end); }

    int characterCount() const override { return int(Edit()->text().size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return TextAtOffset(*this, offset, boundary, start, end);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundary, start,
                                                          end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundary, start,
                                                         end);
    }

    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText())
            return;
        *start = Edit()->selectionStart();
        *end = Edit()->selectionEnd();
    }

    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        // Qt's order: the caret goes to the end given last.
        Edit()->setSelection(start, end - start);
    }

    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Edit()->deselect();
    }

    // Where the character is drawn: measured from the caret, which Qt places with the text's
    // scrolling and margins, in a layout of the same text in the same font.
    QRect characterRect(int offset) const override
    {
        const QLineEdit* edit = Edit();
        const QString shown = edit->displayText();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        QTextLayout layout(shown, edit->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal caret_x = line.cursorToX(edit->cursorPosition());
        const qreal from = line.cursorToX(offset);
        const qreal to = line.cursorToX(offset + 1);
        const int left = caret.center().x() + qRound(std::min(from, to) - caret_x);
        const int width = std::max(1, qRound(std::abs(to - from)));
        const QRect character(left, caret.top(), width, caret.height());
        return QRect(edit->mapToGlobal(character.topLeft()), character.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override
    {
        replaceText(offset, offset, text);
        Edit()->setCursorPosition(offset + int(text.size()));
    }
    void replaceText(int start, int end, const QString& text) override
    {
        if (Edit()->isReadOnly())
            return;
        const QString shown = Edit()->text();
        const auto [from, to] = Within(int(shown.size()), start, end);
        Edit()->setText(shown.left(from) + text + shown.mid(to));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// What a form says when one of its boxes changes: an object of the notification kind, with no
// picture, kept among the form's accessible children only. Orca speaks a notification when it
// is shown, whatever has the focus; a text change on a label it ignores by design.
class TAnnouncement : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString what;  // the box's name
    QString shown; // its new text
};

class TAnnouncementAccessible : public QAccessibleObject {
public:
    explicit TAnnouncementAccessible(TAnnouncement* announcement) : QAccessibleObject(announcement) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text t) const override
    {
        const auto* announcement = static_cast<const TAnnouncement*>(object());
        switch (t) {
        case QAccessible::Name:
            return announcement->what;
        case QAccessible::Description:
            return announcement->shown;
        default:
            return QString();
        }
    }

    // Nothing on the screen belongs to it, so flat review and the mouse never find it.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = true;
        s.offscreen = true;
        s.readOnly = true;
        return s;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// The form's one announcement, made the first time anyone asks.
TAnnouncement* AnnouncementOf(QWidget* form)
{
    auto* announcement = form->findChild<TAnnouncement*>(QString(), Qt::FindDirectChildrenOnly);
    return announcement != nullptr ? announcement : new TAnnouncement(form);
}

// The window is a frame, as a screen reader expects of an application's window (Qt would make a
// plain widget window a filler), and holds the announcement after its controls.
class TFormWindowAccessible : public QAccessibleWidget {
public:
    explicit TFormWindowAccessible(QWidget* form)
        : QAccessibleWidget(form, QAccessible::Window), announcement_(AnnouncementOf(form))
    {
    }

    int childCount() const override { return QAccessibleWidget::childCount() + (announcement_ != nullptr ? 1 : 0); }

    QAccessibleInterface* child(int index) const override
    {
        if (announcement_ != nullptr && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(announcement_.data());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child != nullptr && announcement_ != nullptr && child->object() == announcement_)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QPointer<TAnnouncement> announcement_;
};

QAccessibleInterface* Interface(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(QtLabel::staticMetaObject.className()))
        return new QtLabelAccessible(static_cast<QLabel*>(object));
    if (class_name == QLatin1String(QtEdit::staticMetaObject.className()))
        return new QtEditAccessible(static_cast<QLineEdit*>(object));
    if (class_name == QLatin1String(TFormWindow::staticMetaObject.className()))
        return new TFormWindowAccessible(static_cast<QWidget*>(object));
    if (class_name == QLatin1String(TAnnouncement::staticMetaObject.className()))
        return new TAnnouncementAccessible(static_cast<TAnnouncement*>(object));
    return nullptr;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
const QString kA11yService = QStringLiteral("org.a11y.Bus");
const QString kA11yPath = QStringLiteral("/org/a11y/bus");
const QString kA11yStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Qt 6.4 reads the status once, when the accessibility bus appears, and only its
// ScreenReaderEnabled (Orca itself sets IsEnabled); it keeps the object that connects to the
// bus to itself. An explicit instantiation may name a private member, which gives its address.
struct BridgeConnection {
    using type = DBusConnection* QSpiAccessibleBridge::*;
    friend type MemberOf(BridgeConnection);
};
template <typename Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type MemberOf(Tag) { return Member; }
};
template struct Reach<BridgeConnection, &QSpiAccessibleBridge::dbusConnection>;

QSpiAccessibleBridge* Bridge()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility* accessibility = integration != nullptr ? integration->accessibility() : nullptr;
    // Other platforms (offscreen) have a plain QPlatformAccessibility, or none.
    return qobject_cast<QSpiAccessibleBridge*>(dynamic_cast<QObject*>(accessibility));
}

class StatusFollower : public QObject {
    Q_OBJECT

public:
    explicit StatusFollower(QObject* parent) : QObject(parent)
    {
        QDBusConnection session = QDBusConnection::sessionBus();
        if (!session.isConnected())
            return;
        session.connect(kA11yService, kA11yPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                        SLOT(StatusChanged(QString, QVariantMap, QStringList)));
        // The bus's service may come later, already on.
        auto* watcher = new QDBusServiceWatcher(kA11yService, session, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusFollower::AskStatus);
        AskStatus();
    }

private:
    void AskStatus()
    {
        QDBusMessage ask =
            QDBusMessage::createMethodCall(kA11yService, kA11yPath, kProperties, QStringLiteral("GetAll"));
        ask << kA11yStatus;
        // Asking must not start the accessibility bus on a desktop that has none running.
        ask.setAutoStartService(false);
        auto* reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
        connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QVariantMap> status = *call;
            if (!status.isError())
                Follow(status.value());
        });
    }

    void Follow(const QVariantMap& status)
    {
        const bool on = status.value(QStringLiteral("IsEnabled")).toBool()
                        || status.value(QStringLiteral("ScreenReaderEnabled")).toBool();
        if (on)
            BringUp();
    }

    void BringUp()
    {
        QSpiAccessibleBridge* bridge = Bridge();
        if (bridge == nullptr || bridge->isActive())
            return;
        if (bridge->dBusConnection().isConnected()) {
            bridge->enabledChanged(true);
            return;
        }
        QDBusMessage ask =
            QDBusMessage::createMethodCall(kA11yService, kA11yPath, kA11yService, QStringLiteral("GetAddress"));
        auto* reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
        connect(reply, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QString> address = *call;
            QSpiAccessibleBridge* up = Bridge();
            if (address.isError() || address.value().isEmpty() || up == nullptr || up->isActive())
                return;
            QObject* connection = up->*MemberOf(BridgeConnection{});
            if (!up->dBusConnection().isConnected())
                QMetaObject::invokeMethod(connection, "connectA11yBus", Qt::DirectConnection,
                                          Q_ARG(QString, address.value()));
            if (up->dBusConnection().isConnected())
                up->enabledChanged(true);
        });
    }

private slots:
    // Invoked by name from the bus connection.
    void StatusChanged(const QString& interface_name, const QVariantMap& changed, const QStringList&)
    {
        if (interface_name == kA11yStatus)
            Follow(changed);
    }
};
#endif

} // namespace

void InstallAccessibleInterfaces()
{
    static const bool installed = (QAccessible::installFactory(Interface), true);
    (void)installed;
}

void AnnounceCaption(QLabel* box, const QString& before)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent changed(box, 0, before, box->text());
    QAccessible::updateAccessibility(&changed);

    TAnnouncement* announcement = AnnouncementOf(box->window());
    announcement->what = box->accessibleName();
    announcement->shown = box->text();
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void FollowAccessibilityStatus()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Later Qt versions follow the status themselves.
    static QPointer<QObject> follower;
    if (QCoreApplication::instance() != nullptr && follower == nullptr && Bridge() != nullptr)
        follower = new StatusFollower(QCoreApplication::instance());
#endif
}

} // namespace forms

#include "accessibility.moc"
