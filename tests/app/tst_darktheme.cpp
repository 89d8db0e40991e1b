// SPDX-License-Identifier: MIT
// The main window started on a desktop whose theme is dark: a dark palette for every kind of
// control and the dark appearance hint, there before the application object sets anything up,
// and changed again while the window runs, with an icon theme whose error icon is drawn for a
// dark background. What the window, its menu, its tooltip and its error box paint must stay the
// classic light look, so a result is never drawn light on light cyan, and the box keeps the
// classic stop icon.
#include "app/Unit1.h"

#include "../support/pixels.h"
#include "forms/qt/qtwidgets.h"
#include "forms/tapplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <vector>

using forms::Application;
using forms::Widget;

namespace {

// Where the button draws its caption, unpressed.
QRect CaptionRect(const forms::QtBitBtn& button)
{
    const forms::model::Rect r = button.Face(false).caption;
    return {r.x, r.y, r.width, r.height};
}

const QColor kCyan(128, 255, 255);
// The dark theme's error icon: a light symbol, all of one colour, for a dark background.
const QColor kThemeIcon(200, 200, 215);

// A dark icon theme on the desktop, "NodnokDark", with an error icon of its own at every size.
QString DarkIconThemeIn(const QTemporaryDir& dir)
{
    const QString theme = dir.filePath(QStringLiteral("NodnokDark"));
    QString directories;
    QString sections;
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        const QString sub = QStringLiteral("%1x%1/status").arg(size);
        QDir().mkpath(theme + QLatin1Char('/') + sub);
        QImage icon(size, size, QImage::Format_ARGB32);
        icon.fill(kThemeIcon);
        icon.save(theme + QLatin1Char('/') + sub + QStringLiteral("/dialog-error.png"));
        directories += (directories.isEmpty() ? QString() : QStringLiteral(",")) + sub;
        sections += QStringLiteral("[%1]\nSize=%2\nType=Fixed\n\n").arg(sub).arg(size);
    }
    QFile index(theme + QStringLiteral("/index.theme"));
    if (index.open(QIODevice::WriteOnly))
        index.write(
            QStringLiteral("[Icon Theme]\nName=NodnokDark\nDirectories=%1\n\n%2").arg(directories, sections).toUtf8());
    return dir.path();
}

QPalette DarkPalette(int shade)
{
    // Every role dark or, for the inks, light: nothing of it may reach the window.
    const QColor ink(235, 235, 235);
    QPalette dark(ink, QColor(shade + 20, shade + 20, shade + 25), QColor(shade + 40, shade + 40, shade + 40),
                  QColor(shade / 2, shade / 2, shade / 2), QColor(shade + 10, shade + 10, shade + 10), ink, Qt::white,
                  QColor(shade, shade, shade + 5), QColor(shade + 15, shade + 15, shade + 15));
    dark.setColor(QPalette::ToolTipBase, QColor(shade, shade, shade));
    dark.setColor(QPalette::ToolTipText, ink);
    dark.setColor(QPalette::Highlight, QColor(40, 60, 120));
    dark.setColor(QPalette::HighlightedText, ink);
    dark.setColor(QPalette::PlaceholderText, ink);
    dark.setColor(QPalette::Link, QColor(120, 160, 255));
    return dark;
}

// The desktop's theme, as a platform theme plugin reports it: the platform's own theme for
// everything else.
class DarkDesktop : public QPlatformTheme {
public:
    DarkDesktop(QPlatformTheme* platform, QString icon_themes)
        : platform_(platform), icon_themes_(std::move(icon_themes))
    {
        SetShade(30);
    }

    void SetShade(int shade) { palette_ = DarkPalette(shade); }

    Appearance appearance() const override { return Appearance::Dark; }
    const QPalette* palette(Palette /*type*/) const override { return &palette_; }
    QVariant themeHint(ThemeHint hint) const override
    {
        if (hint == StyleNames)
            return QStringList{QStringLiteral("Fusion")};
        if (hint == SystemIconThemeName)
            return QStringLiteral("NodnokDark");
        if (hint == IconThemeSearchPaths)
            return QStringList{icon_themes_};
        return platform_ != nullptr ? platform_->themeHint(hint) : QPlatformTheme::themeHint(hint);
    }
    const QFont* font(Font type) const override
    {
        return platform_ != nullptr ? platform_->font(type) : QPlatformTheme::font(type);
    }
    // The theme's own stock pictures, for a style that asks the platform before its icon theme.
    QPixmap standardPixmap(StandardPixmap, const QSizeF& size) const override
    {
        QPixmap picture(size.toSize().expandedTo(QSize(16, 16)));
        picture.fill(kThemeIcon);
        return picture;
    }

private:
    std::unique_ptr<QPlatformTheme> platform_;
    QString icon_themes_;
    QPalette palette_;
};

DarkDesktop* desktop = nullptr;

void DesktopChangesItsTheme()
{
    QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>();
    QCoreApplication::processEvents();
}

bool IsDark(const QColor& colour)
{
    return colour.lightness() < 100;
}

} // namespace

class TestDarkTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { form_.reset(); }

    void ApplicationKeepsTheClassicLook();
    void PaintedColours_data();
    void PaintedColours();
    void ResultTextIsDarkOnCyan();
    void ThemeChangeWhileRunningChangesNothing();
    void MenuAndTooltipAreClassic();
    void ErrorBoxIsClassic();

private:
    void Type(forms::TEdit* control, const QString& text);
    forms::TFormWindow* Form() { return Widget(form_.get()); }

    QPalette classic_;
    std::unique_ptr<TForm1> form_;
};

void TestDarkTheme::initTestCase()
{
    // The desktop is dark before the application object sets anything up...
    QVERIFY(desktop != nullptr);
    QCOMPARE(QGuiApplicationPrivate::platformTheme(), desktop);
    QVERIFY(IsDark(QApplication::palette().color(QPalette::Window)));
    QVERIFY(IsDark(QApplication::palette().color(QPalette::Base)));
    Application->Initialize();
    // ...and the style's own palette is what the window must paint with.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
    classic_ = QApplication::style()->standardPalette();
    QVERIFY(!IsDark(classic_.color(QPalette::Button)));
    QVERIFY(IsDark(classic_.color(QPalette::WindowText)));
}

void TestDarkTheme::init()
{
    form_ = std::make_unique<TForm1>(nullptr);
    Form()->show();
    Form()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form()));
}

void TestDarkTheme::Type(forms::TEdit* control, const QString& text)
{
    forms::QtEdit* edit = Widget(control);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

void TestDarkTheme::ApplicationKeepsTheClassicLook()
{
    const QPalette now = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole)
                continue;
            QVERIFY2(now.color(group, QPalette::ColorRole(role)) == classic_.color(group, QPalette::ColorRole(role)),
                     qPrintable(QStringLiteral("group %1, role %2").arg(group).arg(role)));
        }
    }
    // The controls' own palettes too: a theme may give each kind of control one of its own.
    for (QWidget* control : Form()->findChildren<QWidget*>()) {
        QVERIFY2(!IsDark(control->palette().color(QPalette::Button)), qPrintable(control->objectName()));
        QVERIFY2(!IsDark(control->palette().color(QPalette::Base)), qPrintable(control->objectName()));
    }
}

void TestDarkTheme::PaintedColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("role"); // of the classic palette; -1: the result boxes' cyan
    QTest::newRow("window face") << "" << QPoint(5, 5) << int(QPalette::Button);
    QTest::newRow("window face under the prompt") << "" << QPoint(250, 20) << int(QPalette::Button);
    QTest::newRow("НОД result box") << "Label1" << QPoint(140, 20) << -1;
    QTest::newRow("НОК result box") << "Label2" << QPoint(2, 2) << -1;
    QTest::newRow("first edit") << "Edit1" << QPoint(90, 10) << int(QPalette::Base);
    QTest::newRow("second edit") << "Edit2" << QPoint(90, 10) << int(QPalette::Base);
    QTest::newRow("НОД button face") << "BitBtn1" << QPoint(5, 12) << int(QPalette::Button);
    QTest::newRow("НОК button face") << "BitBtn2" << QPoint(84, 12) << int(QPalette::Button);
    QTest::newRow("Close button face") << "BitBtn3" << QPoint(5, 12) << int(QPalette::Button);
}

void TestDarkTheme::PaintedColours()
{
    QFETCH(QString, control);
    QFETCH(QPoint, at);
    QFETCH(int, role);
    QWidget* widget = control.isEmpty() ? Form() : Form()->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    const QImage image = widget->grab().toImage();
    const QColor expected = role < 0 ? kCyan : classic_.color(QPalette::Active, QPalette::ColorRole(role));
    QCOMPARE(image.pixelColor(at), expected);
}

void TestDarkTheme::ResultTextIsDarkOnCyan()
{
    // The longest results there are, in both boxes, and the captions of the buttons and prompt.
    Type(form_->Edit1, QStringLiteral("-2147483648"));
    Type(form_->Edit2, QStringLiteral("1073741823"));
    QTest::mouseClick(Widget(form_->BitBtn1), Qt::LeftButton);
    QTest::mouseClick(Widget(form_->BitBtn2), Qt::LeftButton);
    QVERIFY(!Widget(form_->Label1)->text().isEmpty() && !Widget(form_->Label2)->text().isEmpty());
    for (forms::QtLabel* box : {Widget(form_->Label1), Widget(form_->Label2)}) {
        const QImage image = box->grab().toImage();
        const std::vector<QColor> ink = Ink(image, image.rect(), kCyan);
        QVERIFY(!ink.empty());
        bool dark = false;
        for (const QColor& pixel : ink) {
            // Dark text blended into cyan: never lighter than the box in any channel.
            QVERIFY(pixel.red() <= kCyan.red() && pixel.green() <= kCyan.green() && pixel.blue() <= kCyan.blue());
            dark = dark || IsDark(pixel);
        }
        QVERIFY(dark);
    }
    for (forms::QtBitBtn* button : {Widget(form_->BitBtn1), Widget(form_->BitBtn3)}) {
        const QImage image = button->grab().toImage();
        const std::vector<QColor> ink =
            Ink(image, CaptionRect(*button), classic_.color(QPalette::Active, QPalette::Button));
        QVERIFY(!ink.empty());
        // The caption's ink, blended into the face: never lighter than the face.
        for (const QColor& pixel : ink)
            QVERIFY2(pixel.lightness() <= classic_.color(QPalette::Button).lightness(),
                     qPrintable(button->objectName()));
    }
    const QImage prompt = Widget(form_->Label3)->grab().toImage();
    bool green = false;
    for (const QColor& pixel : Ink(prompt, prompt.rect(), classic_.color(QPalette::Active, QPalette::Button)))
        green = green || pixel == QColor(0, 128, 0);
    QVERIFY(green);
}

void TestDarkTheme::ThemeChangeWhileRunningChangesNothing()
{
    Type(form_->Edit1, QStringLiteral("2147483647"));
    Type(form_->Edit2, QStringLiteral("2147483646"));
    QTest::mouseClick(Widget(form_->BitBtn2), Qt::LeftButton);
    Widget(form_->Edit1)->setFocus(Qt::OtherFocusReason);
    const QImage before = Form()->grab().toImage();
    desktop->SetShade(10);
    DesktopChangesItsTheme();
    QCOMPARE(Form()->grab().toImage(), before);
    // A window opened after the change looks the same as well.
    TForm1 later(nullptr);
    Widget(&later)->show();
    QVERIFY(QTest::qWaitForWindowExposed(Widget(&later)));
    QCOMPARE(Widget(later.BitBtn1)->grab().toImage(), Widget(form_->BitBtn1)->grab().toImage());
    QCOMPARE(Widget(later.Label1)->grab().toImage(), Widget(form_->Label1)->grab().toImage());
    QCOMPARE(Widget(later.Label3)->grab().toImage(), Widget(form_->Label3)->grab().toImage());
    desktop->SetShade(30);
    DesktopChangesItsTheme();
}

void TestDarkTheme::MenuAndTooltipAreClassic()
{
    Type(form_->Edit1, QStringLiteral("2147483647"));
    Type(form_->Edit2, QStringLiteral("2147483646"));
    QTest::mouseClick(Widget(form_->BitBtn2), Qt::LeftButton);
    QTest::mouseClick(Form()->windowHandle(), Qt::RightButton, {},
                      Widget(form_->Label2)->geometry().topLeft() + QPoint(20, 10));
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QVERIFY(!IsDark(menu->palette().color(QPalette::Window)));
    QVERIFY(!IsDark(menu->palette().color(QPalette::Button)));
    QVERIFY(IsDark(menu->palette().color(QPalette::WindowText)));
    QVERIFY(IsDark(menu->palette().color(QPalette::ButtonText)));
    const QImage painted = menu->grab().toImage();
    QVERIFY(!IsDark(painted.pixelColor(painted.width() / 2, painted.height() - 3)));
    menu->close();
    QTRY_VERIFY(menu == nullptr);

    const QPoint at(20, 10);
    QHelpEvent rest(QEvent::ToolTip, at, Widget(form_->Label2)->mapToGlobal(at));
    QApplication::sendEvent(Widget(form_->Label2), &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(!IsDark(QToolTip::palette().color(QPalette::ToolTipBase)));
    QVERIFY(IsDark(QToolTip::palette().color(QPalette::ToolTipText)));
    QToolTip::hideText();
}

void TestDarkTheme::ErrorBoxIsClassic()
{
    QPalette seen;
    QImage painted;
    QImage icon;
    QTimer watcher;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        seen = box->palette();
        painted = box->grab().toImage();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            icon = label->grab().toImage();
        box->accept();
    });
    watcher.start();
    Type(form_->Edit1, QStringLiteral("12a"));
    QTest::mouseClick(Widget(form_->BitBtn1), Qt::LeftButton);
    watcher.stop();
    QVERIFY(!painted.isNull());
    QVERIFY(!IsDark(seen.color(QPalette::Window)));
    QVERIFY(IsDark(seen.color(QPalette::WindowText)));
    QCOMPARE(painted.pixelColor(2, painted.height() - 2), classic_.color(QPalette::Active, QPalette::Window));

    // The classic stop icon, whatever the theme's error icon is: a red disc with a white cross.
    QVERIFY(QIcon::hasThemeIcon(QStringLiteral("dialog-error")));
    QVERIFY(!icon.isNull());
    int red = 0, theme = 0;
    ForEachPixel(icon, [&](int, int, const QColor& pixel) {
        red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        theme += pixel == kThemeIcon;
    });
    const QRect disc = PixelBounds(
        icon, [](const QColor& pixel) { return pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60; });
    QCOMPARE(theme, 0);
    QVERIFY2(disc.width() >= 24 && disc.height() >= 24 && std::abs(disc.width() - disc.height()) <= 2,
             qPrintable(QStringLiteral("red %1x%2").arg(disc.width()).arg(disc.height())));
    QVERIFY2(red > disc.width() * disc.height() / 3, qPrintable(QString::number(red)));
    const QPoint centre = disc.center();
    QCOMPARE(icon.pixelColor(centre), QColor(Qt::white));
    // The cross's arms reach out along the diagonals, with red between them.
    const int arm = disc.width() / 4;
    for (const QPoint corner : {QPoint(-arm, -arm), QPoint(arm, -arm), QPoint(-arm, arm), QPoint(arm, arm)})
        QCOMPARE(icon.pixelColor(centre + corner), QColor(Qt::white));
    for (const QPoint side : {QPoint(0, -arm - 2), QPoint(arm + 2, 0), QPoint(0, arm + 2), QPoint(-arm - 2, 0)})
        QCOMPARE(icon.pixelColor(centre + side), QColor(Qt::red));
}

// The desktop's theme must be in place before anything asks it for a palette or a style, so the
// suite starts the test library by hand.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QTemporaryDir icon_themes;
    desktop =
        new DarkDesktop(std::exchange(QGuiApplicationPrivate::platform_theme, nullptr), DarkIconThemeIn(icon_themes));
    // Owned by the application from here on, as its platform theme always is.
    QGuiApplicationPrivate::platform_theme = desktop;
    DesktopChangesItsTheme();
    TestDarkTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_darktheme.moc"
