// SPDX-License-Identifier: MIT
// Loading a form and closing it.
#include "forms/tform.h"

#include "forms/accessibility.h"
#include "forms/ereaderror.h"
#include "forms/tapplication.h"
#include "forms/tbitbtn.h"
#include "forms/tformloader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QShortcutEvent>

namespace forms {

namespace {

[[noreturn]] void Fail(const QString& message)
{
    const QByteArray bytes = message.toUtf8();
    throw EReadError(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

TForm::TForm(QWidget* Owner) : QWidget(Owner)
{
    // With no window manager to take Alt+F4, the window closes itself on it; with one, the
    // manager's own binding sees the key first and asks for the same close.
    close_key_id_ = grabShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), Qt::WindowShortcut);
    ApplyColor();
    InstallAccessibleInterfaces();
}

TForm::~TForm() = default;

void TForm::SetColor(TColor color)
{
    color_ = color;
    ApplyColor();
}

void TForm::ApplyColor()
{
    QPalette own = palette();
    own.setColor(QPalette::Window,
                 QApplication::palette().color(color_ == clBtnFace ? QPalette::Button : QPalette::Base));
    setPalette(own);
}

void TForm::ReadDescription(const QString& resource)
{
    const QString name = QFileInfo(resource).fileName();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Resource %1 not found").arg(name));

    TFormLoader loader(*this);
    if (!loader.Load(file))
        Fail(QStringLiteral("Error reading %1: %2").arg(name, loader.Problem()));
    ApplyColor();
    BindComponents(loader.Created());
    if (!loader.Connect())
        Fail(QStringLiteral("Error reading %1: %2").arg(name, loader.Problem()));
    BindEvents(loader.Created());
}

void TForm::BindComponents(const std::vector<QWidget*>& created)
{
    const QMetaObject* meta = metaObject();
    for (int i = TForm::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty member = meta->property(i);
        const QMetaType type = member.metaType();
        if (!(type.flags() & QMetaType::PointerToQObject))
            continue;
        const QString wanted = QLatin1String(member.name());
        QObject* found = nullptr;
        for (QWidget* widget : created) {
            if (widget->objectName() == wanted)
                found = widget;
        }
        if (found == nullptr)
            Fail(QStringLiteral("Error reading %1: the description has no control %2")
                     .arg(QLatin1String(meta->className()), wanted));
        if (!found->metaObject()->inherits(type.metaObject()))
            Fail(QStringLiteral("Error reading %1: %2 is a %3, not a %4")
                     .arg(QLatin1String(meta->className()), wanted,
                          QLatin1String(found->metaObject()->className()),
                          QLatin1String(type.metaObject()->className())));
        member.write(this, QVariant(type, &found));
    }
}

void TForm::BindEvents(const std::vector<QWidget*>& created)
{
    const QMetaObject* meta = metaObject();
    for (QWidget* widget : created) {
        auto* button = qobject_cast<TBitBtn*>(widget);
        if (button == nullptr)
            continue;
        const QString handler = button->property("OnClick").toString();
        if (handler.isEmpty())
            continue;
        const QByteArray signature = QMetaObject::normalizedSignature((handler + QStringLiteral("(QObject*)")).toUtf8().constData());
        const int index = meta->indexOfMethod(signature.constData());
        if (index < 0)
            Fail(QStringLiteral("Error reading %1.OnClick: %2 has no method %3(QObject* Sender)")
                     .arg(button->objectName(), QLatin1String(meta->className()), handler));
        const QMetaMethod method = meta->method(index);
        button->OnClick = [this, method](QObject* Sender) {
            method.invoke(this, Qt::DirectConnection, Q_ARG(QObject*, Sender));
        };
    }
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut
        && static_cast<QShortcutEvent*>(event)->shortcutId() == close_key_id_) {
        close();
        return true;
    }
    return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The main form is not hidden: it stays until the program ends, which its closing starts.
    if (Application->MainForm() == this) {
        event->ignore();
        Application->Terminate();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace forms
