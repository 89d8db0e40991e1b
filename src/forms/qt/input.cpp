// SPDX-License-Identifier: MIT
// Qt's input turned into the interaction layer's events, and what the layer asks of Qt back: the
// focus moved, an edit's text selected, a button drawn pressed. Nothing here decides what an
// input does.
#include "forms/qt/input.h"

#include "forms/backend.h"
#include "forms/qt/tbitbtn.h"
#include "forms/qt/tedit.h"
#include "forms/qt/tformwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace forms {

namespace {

// The letter or digit a key has on a US layout, by its place: X11's and Wayland's key codes are
// the Linux input codes plus 8, whatever the layout (the Russian layout's "с" is the C key).
char PhysicalOfScanCode(quint32 code)
{
    static constexpr const char* kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr quint32 kFirst[] = {10, 24, 38, 52};
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        const std::string_view keys = kRows[row];
        if (code >= kFirst[row] && code < kFirst[row] + keys.size())
            return keys[code - kFirst[row]];
    }
    return 0;
}

bool KeyCodesArePlaces()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

char LatinOfKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<char>('0' + (key - Qt::Key_0));
    return 0;
}

input::PointerButton ButtonOf(Qt::MouseButton button)
{
    return button == Qt::RightButton  ? input::PointerButton::Right
           : button == Qt::LeftButton ? input::PointerButton::Left
                                      : input::PointerButton::Middle;
}

// The program's control a widget is, or null (the form itself, anything else).
TControl* ControlOf(QObject* object)
{
    return dynamic_cast<TControl*>(object);
}

} // namespace

std::optional<input::KeyEvent> KeyEventOf(const QKeyEvent& event)
{
    using input::Key;
    input::KeyEvent key;
    const Qt::KeyboardModifiers m = event.modifiers();
    key.modifiers = {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier),
                     m.testFlag(Qt::MetaModifier)};
    key.repeat = event.isAutoRepeat();
    if (event.key() == Qt::Key_Backtab) { // what Qt makes of Shift+Tab
        key.modifiers.shift = true;
        key.key = Key::Tab;
        return key;
    }
    static constexpr std::pair<int, Key> kNamed[] = {
        {Qt::Key_Tab, Key::Tab},     {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter},
        {Qt::Key_Space, Key::Space}, {Qt::Key_Escape, Key::Escape}, {Qt::Key_Left, Key::Left},
        {Qt::Key_Right, Key::Right}, {Qt::Key_Up, Key::Up},         {Qt::Key_Down, Key::Down},
        {Qt::Key_F4, Key::F4},       {Qt::Key_F10, Key::F10},       {Qt::Key_Menu, Key::Menu},
    };
    for (const auto& [qt, named] : kNamed) {
        if (event.key() == qt) {
            key.key = named;
            return key;
        }
    }
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        key.typed = text.toUcs4().value(0);
    key.physical = KeyCodesArePlaces() ? PhysicalOfScanCode(event.nativeScanCode()) : 0;
    if (key.physical == 0)
        key.physical = LatinOfKey(event.key());
    if (key.physical == 0 && key.typed == 0) {
        key.key = Key::Other;
        return event.key() == 0 || (event.key() >= Qt::Key_Shift && event.key() <= Qt::Key_ScrollLock)
                   ? std::nullopt
                   : std::optional(key);
    }
    key.key = Key::Character;
    return key;
}

InputTranslator::InputTranslator(TFormWindow& window) : QObject(&window), window_(window)
{
    Watch(window);
}

void InputTranslator::Watch(QObject& widget)
{
    widget.installEventFilter(this);
}

bool InputTranslator::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key of the window comes as a key press, to the layer: no shortcut of Qt's fires.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key_event = *static_cast<QKeyEvent*>(event);
        const std::optional<input::KeyEvent> key = KeyEventOf(key_event);
        if (!key)
            return false;
        const bool taken =
            event->type() == QEvent::KeyPress ? input::KeyDown(window_, *key) : input::KeyUp(window_, *key);
        if (taken)
            event->accept();
        return taken;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        const int clicks = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
        return input::PointerDown(window_, ControlOf(watched), ButtonOf(mouse.button()), clicks);
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // Released over whatever is under the pointer now, which need not be what was pressed
        // (the pressed widget has the release).
        auto* pressed = qobject_cast<QWidget*>(watched);
        QObject* under = pressed != nullptr && pressed->rect().contains(mouse.position().toPoint())
                             ? watched
                             : QApplication::widgetAt(mouse.globalPosition().toPoint());
        return input::PointerUp(window_, ControlOf(under), ButtonOf(mouse.button()), 1);
    }
    case QEvent::ContextMenu: {
        const auto& request = *static_cast<QContextMenuEvent*>(event);
        const bool keyboard = request.reason() == QContextMenuEvent::Keyboard;
        const bool taken = input::ContextRequest(
            window_, ControlOf(watched), keyboard ? input::ContextSource::Keyboard : input::ContextSource::Pointer);
        if (taken)
            event->accept();
        return taken;
    }
    case QEvent::FocusIn:
        if (TControl* control = ControlOf(watched))
            input::FocusGained(window_, *control);
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            input::FocusLost(window_);
        return false;
    }
    case QEvent::WindowActivate:
        if (watched == &window_)
            input::Activated(window_);
        return false;
    default:
        return false;
    }
}

namespace backend {

void Focus(TControl& control)
{
    // A keyboard focus reason would have QLineEdit select its text by itself: the layer says when.
    if (auto* widget = dynamic_cast<QWidget*>(&control))
        widget->setFocus(Qt::OtherFocusReason);
}

void SelectAll(TEdit& edit)
{
    if (auto* line = dynamic_cast<QtEdit*>(&edit))
        line->selectAll();
}

void ShowPressed(TBitBtn& button, bool down)
{
    if (auto* qt = dynamic_cast<QtBitBtn*>(&button))
        qt->setDown(down);
}

} // namespace backend

} // namespace forms
