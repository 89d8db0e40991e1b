// SPDX-License-Identifier: MIT
// A form window's input as Qt delivers it, turned into the interaction layer's events: the keys,
// the mouse, the context-menu requests, the focus and the activation of the window and of every
// control on it. Where the layer takes an input, Qt's own handling of it never runs; Qt's focus
// chain, shortcuts, default buttons and the buttons' own clicks play no part.
#pragma once

#include "forms/interaction.h"

#include <QObject>

#include <optional>

class QKeyEvent;

namespace forms {

class TFormWindow;

class InputTranslator : public QObject {
public:
    explicit InputTranslator(TFormWindow& window);
    // Watches the window and each widget it is given.
    void Watch(QObject& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormWindow& window_;
};

// The layer's key for a Qt key event; none for a key that only Qt knows (a modifier alone).
std::optional<input::KeyEvent> KeyEventOf(const QKeyEvent& event);

} // namespace forms
