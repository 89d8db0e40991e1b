// SPDX-License-Identifier: MIT
// QUiLoader would also load Designer plugins and fall back to every Qt widget class. The plugins
// are never needed (their folder holds a Qt Quick plugin that maps the whole of Qt Quick and QML
// into the process and costs start-up time), and a description naming any other class is damaged.
#include "forms/tformloader.h"

#include "forms/tbitbtn.h"
#include "forms/tedit.h"
#include "forms/tform.h"
#include "forms/tlabel.h"

#include <QCoreApplication>

namespace forms {

detail::NoPluginPaths::NoPluginPaths() : saved(QCoreApplication::libraryPaths())
{
    QCoreApplication::setLibraryPaths({});
}

TFormLoader::TFormLoader(TForm& form) : form_(form)
{
    QCoreApplication::setLibraryPaths(saved);
    clearPluginPaths();
}

QWidget* TFormLoader::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    QWidget* widget = nullptr;
    if (parent == nullptr) {
        if (className == QLatin1String(form_.metaObject()->className()))
            widget = &form_;
        else if (problem_.isEmpty())
            problem_ = QStringLiteral("the description is of %1, not of %2")
                           .arg(className, QLatin1String(form_.metaObject()->className()));
    } else if (className == QLatin1String("TEdit")) {
        widget = new TEdit(parent);
    } else if (className == QLatin1String("TLabel")) {
        widget = new TLabel(parent);
    } else if (className == QLatin1String("TBitBtn")) {
        widget = new TBitBtn(parent);
    } else if (problem_.isEmpty()) {
        problem_ = QStringLiteral("class %1 of %2 is not a control of this program").arg(className, name);
    }
    if (widget == nullptr)
        return nullptr;
    widget->setObjectName(name);
    if (widget != &form_)
        created_.push_back(widget);
    return widget;
}

} // namespace forms
