// SPDX-License-Identifier: MIT
// Reads a form description into an existing form object, creating the layer's own controls for
// the class names the description uses.
#pragma once

#include <QString>
#include <QStringList>
#include <QUiLoader>

#include <vector>

namespace forms {

class TForm;

namespace detail {
// Empties Qt's plugin search path while QUiLoader is constructed: its constructor loads every
// Designer plugin it finds, before any later setting could stop it.
struct NoPluginPaths {
    NoPluginPaths();
    QStringList saved;
};
} // namespace detail

class TFormLoader : private detail::NoPluginPaths, public QUiLoader {
public:
    explicit TFormLoader(TForm& form);

    // The root element must name the form's class: the form itself is filled in, not a new one.
    QWidget* createWidget(const QString& className, QWidget* parent = nullptr,
                          const QString& name = QString()) override;

    // The controls made, in the order the description lists them.
    const std::vector<QWidget*>& Created() const { return created_; }

    // The first thing that did not fit, empty if all did.
    const QString& Problem() const { return problem_; }

private:
    TForm& form_;
    std::vector<QWidget*> created_;
    QString problem_;
};

} // namespace forms
