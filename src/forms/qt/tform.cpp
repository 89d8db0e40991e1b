// SPDX-License-Identifier: MIT
// A form's window as the shared core asks for it.
#include "forms/backend.h"
#include "forms/qt/tformwindow.h"

#include <QCoreApplication>

namespace forms::backend {

TFormWindow* NewWindow(TForm& form)
{
    return new TFormWindow(form);
}

void DeleteWindow(TFormWindow* window)
{
    // A form still there when the program exits outlives the display connection, and with it
    // every widget: it goes with the process.
    if (QCoreApplication::instance() != nullptr)
        delete window;
}

std::vector<TControl*> BuildWindow(TFormWindow& window, const model::Form& form)
{
    return window.Build(form);
}

void ShowWindow(TFormWindow& window)
{
    window.show();
}

void HideWindow(TFormWindow& window)
{
    if (QCoreApplication::instance() != nullptr)
        window.hide();
}

bool IsShown(const TFormWindow& window)
{
    return window.isVisible();
}

} // namespace forms::backend
