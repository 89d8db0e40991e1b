// SPDX-License-Identifier: MIT
#include "forms/qt/classiclook.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIconEngine>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

#include <algorithm>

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

// The stop icon, painted at whatever size is asked, so it is sharp at any resolution.
class StopIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal side = std::min(rect.width(), rect.height());
        const QPointF origin = QRectF(rect).center() - QPointF(side / 2, side / 2);
        const auto at = [&](qreal x, qreal y) { return origin + QPointF(x * side, y * side); };
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A shadow below and to the right, the disc with a darker rim, the cross on it.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(128, 128, 128));
        painter->drawEllipse(QRectF(at(0.09, 0.09), QSizeF(0.88, 0.88) * side));
        painter->setBrush(QColor(255, 0, 0));
        painter->setPen(QPen(QColor(128, 0, 0), side / 32));
        painter->drawEllipse(QRectF(at(0.03, 0.03), QSizeF(0.88, 0.88) * side));
        painter->setPen(QPen(Qt::white, side / 8, Qt::SolidLine, Qt::FlatCap));
        painter->drawLine(at(0.22, 0.22), at(0.72, 0.72));
        painter->drawLine(at(0.72, 0.22), at(0.22, 0.72));
        painter->restore();
    }

    // Qt's own would paint on a pixmap it never clears.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new StopIconEngine; }
};

// The box's own style: the classic one, but with the stop icon for a critical box. The box asks
// its style for the icon whenever its style or the desktop's theme changes.
class StopIconStyle : public QProxyStyle {
public:
    StopIconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_MessageBoxCritical)
            return QIcon(new StopIconEngine);
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void KeepClassicStopIcon(QMessageBox& box)
{
    auto* style = new StopIconStyle;
    style->setParent(&box);
    box.setStyle(style);
    // The icon the box took when it was made came from the application's style.
    box.setIcon(box.icon());
}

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
