// SPDX-License-Identifier: MIT
#include "forms/qt/classiclook.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace forms {

namespace {

// The palette with every colour marked as set: Qt fills roles left unmarked from the desktop's
// palette, and the style's own palette leaves some, such as the highlight, unmarked.
QPalette EveryRoleOf(const QPalette& palette)
{
    QPalette all;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole)
            continue;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            all.setBrush(group, QPalette::ColorRole(role), palette.brush(group, QPalette::ColorRole(role)));
    }
    return all;
}

} // namespace

void ApplyClassicLook()
{
    // The built-in Windows style's own palette gives the button face that forms use as their
    // background.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
    QApplication::setPalette(EveryRoleOf(QApplication::style()->standardPalette()));
    KeepTooltipsClassic();
    // Where there is no MS Sans Serif: Liberation Sans has the Cyrillic letters of the captions;
    // the others are last resorts. Substitutes count only where the family itself is missing, so
    // the font database is not asked first: asking costs a fontconfig alias lookup at every start.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
}

void KeepTooltipsClassic()
{
    QToolTip::setPalette(EveryRoleOf(QApplication::style()->standardPalette()));
}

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

} // namespace forms
