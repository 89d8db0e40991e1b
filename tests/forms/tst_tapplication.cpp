// SPDX-License-Identifier: MIT
// The application object: its title, its error boxes, a failed start-up, and every way the
// program ends.
#include "forms/tapplication.h"

#include "../support/behaviour.h"
#include "../support/boxwatcher.h"
#include "calc/convert.h"
#include "calc/errors.h"
#include "forms/dispatch.h"
#include "forms/ereaderror.h"
#include "forms/title.h"
#include "testform.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

using forms::Application;
using forms::TApplication;

namespace {

// A form whose construction can be watched: it records what its global held meanwhile.
class TProbeForm;
// CreateForm() is handed this global by reference, and the probe's constructor reads it, so the
// two must be the same variable. The declaration above lets it come before the class itself.
TProbeForm* ProbeForm1 = nullptr;
// Kept as a plain address, since the test compares it with the finished form's pointer and doesn't
// look through it.
const void* seen_while_loading = nullptr;

class TProbeForm : public TTestForm {
public:
    // The base constructor has read the whole description by the time this body runs. A null
    // recorded here would mean the global had not yet been set while the form was being built.
    explicit TProbeForm(forms::TObject* Owner) : TTestForm(Owner) { seen_while_loading = ProbeForm1; }
};

} // namespace

// The slots share one Application object and run in the order declared. A test that creates forms
// through it also runs the loop to its end, because Run() is what clears the main form and the
// terminated state for the next test.
class TestTApplication : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so all of them see an initialized
    // application.
    void initTestCase() { Application->Initialize(); }

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there.
    void TitleFromFileName_data();
    void TitleFromFileName();
    void TitleOfThisProgram();
    void NamesFollowTheTitle();
    void ClassicLook();

    void ErrorBox_data();
    void ErrorBox();
    void ErrorBoxOfOtherErrors();
    void ErrorBoxIsOwnedByTheActiveWindow();
    void ErrorBoxFitsTheScreen_data();
    void ErrorBoxFitsTheScreen();
    void LongErrorBoxKeepsItsLayoutThroughAThemeChange();
    void RightToLeftTextStaysInsideTheSentence();

    void FormReferenceIsSetBeforeConstruction();
    void FailedStartupShowsApplicationErrorAndExitsWithOne();

    void EveryWayOfClosingEndsWithZero_data();
    void EveryWayOfClosingEndsWithZero();
    void ClosingASecondFormOnlyHidesIt();
};

// The rows fix the rule step by step: take what follows the last slash, cut it at its point, keep
// the first character as it is and make the rest small.
void TestTApplication::TitleFromFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("/usr/bin/nodnok") << "/usr/bin/nodnok"
                                     << "nodnok";
    QTest::newRow("/usr/bin/Nodnok") << "/usr/bin/Nodnok"
                                     << "Nodnok";
    // The renamed programs every platform checks, from a folder of their own.
    for (const behaviour::Title& row : behaviour::kTitles)
        QTest::newRow(row.file) << QStringLiteral("/home/u/%1").arg(QString::fromUtf8(row.file))
                                << QString::fromUtf8(row.title);
    // With no slash the whole text is the name. N stays and "odNOK" becomes "odnok".
    QTest::newRow("no directory") << "NodNOK"
                                  << "Nodnok";
    // The point is looked for in the name alone. Searched for in the whole path, the last one
    // would stand in "v1.2" and cut off "CALC" altogether.
    QTest::newRow("point in the directory") << "/opt/v1.2/CALC"
                                            << "Calc";
    // The name is the whole of "A\B.x": ".x" goes, A stays as the first character and B becomes
    // small.
    QTest::newRow("backslash is a character") << "/tmp/A\\B.x"
                                              << "A\\b";
    // The point is the first character of the name, so nothing is left in front of it and the
    // title is empty.
    QTest::newRow("leading point") << "/tmp/.hidden"
                                   << "";
    QTest::newRow("trailing slash") << "/tmp/"
                                    << "";
    QTest::newRow("Cyrillic") << "/bin/НОДНОК"
                              << "Ноднок";
    // The first letter is kept, not raised: a small n stays small while "ODNOK" becomes "odnok".
    QTest::newRow("first letter small") << "/bin/nODNOK"
                                        << "nodnok";
    // The first character takes two UTF-16 units, or four bytes of UTF-8. It has to be kept whole,
    // and the small letters start at B, not at its second unit.
    QTest::newRow("first outside the BMP") << "/bin/\U0001D400BC"
                                           << "\U0001D400bc";
    QTest::newRow("digits") << "/bin/7ZIP"
                            << "7zip";
}

void TestTApplication::TitleFromFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(forms::TitleFromPath(path.toStdString())), title);
}

void TestTApplication::TitleOfThisProgram()
{
    // The expected title is written out, so the test depends on its executable keeping this name.
    QCOMPARE(Application->Title(), "tst_tapplication");
}

void TestTApplication::NamesFollowTheTitle()
{
    const QString title = QString::fromStdString(Application->Title());
    QCOMPARE(QCoreApplication::applicationName(), title);
    // Qt would append a display name to window titles.
    QVERIFY(QGuiApplication::applicationDisplayName() == title || QGuiApplication::applicationDisplayName().isEmpty());
    TTestForm form(nullptr);
    // The window handle read below exists once the widget has a native window, so the form is
    // shown first.
    form.widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    QCOMPARE(form.widget()->windowHandle()->title(), QStringLiteral("Test form"));
    QVERIFY(!QApplication::windowIcon().isNull());
}

void TestTApplication::ClassicLook()
{
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
    const QPalette standard = QApplication::style()->standardPalette();
    // The roles are walked by number up to the count of them. NoRole lies within that range but
    // stands for no colour, so it is left out.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role == QPalette::NoRole)
            continue;
        // Each role is compared in all three groups, so a desktop theme that changed just the
        // disabled colours would still be noticed.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(QApplication::palette().color(group, QPalette::ColorRole(role)),
                     standard.color(group, QPalette::ColorRole(role)));
        }
    }
}

// The rows give an error's message and the text the box shows for it. A final point is added
// unless the message is empty or already ends in a point or a closing parenthesis.
void TestTApplication::ErrorBox_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion") << QByteArray("'12a' is not a valid integer value")
                                << "'12a' is not a valid integer value.";
    QTest::newRow("Division by zero") << QByteArray("Division by zero") << "Division by zero.";
    QTest::newRow("ends in a point") << QByteArray("Done.") << "Done.";
    QTest::newRow("ends in a parenthesis") << QByteArray("(x)") << "(x)";
    // A colon doesn't count as an end of sentence, so the point follows it.
    QTest::newRow("ends in a colon") << QByteArray("x:") << "x:.";
    QTest::newRow("empty") << QByteArray() << "";
    // Typed text beyond ASCII is wrapped in a first strong isolate (U+2068) and its closing mark
    // (U+2069), inside the apostrophes. Its direction then can't reorder the rest of the sentence.
    // The ASCII rows above get no such marks.
    QTest::newRow("Cyrillic text") << QByteArray("'12я' is not a valid integer value")
                                   << "'\u206812я\u2069' is not a valid integer value.";
    QTest::newRow("markup stays text") << QByteArray("'<b>1</b>' is not a valid integer value")
                                       << "'<b>1</b>' is not a valid integer value.";
    QTest::newRow("Hebrew text set apart")
        << QByteArray("'שלום' is not a valid integer value") << "'\u2068שלום\u2069' is not a valid integer value.";
}

void TestTApplication::ErrorBox()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    BoxWatcher watcher;
    // A conversion message as the core raises it, saying where the typed text stands.
    const QByteArray end = "' is not a valid integer value";
    // The typed text is cut back out of the message. For '12a' the message has 34 characters and
    // the ending 30, so 34 - 1 - 30 = 3 characters are taken from position 1, giving 12a. Messages
    // of another shape are thrown directly and carry no place of typed text.
    if (message.startsWith('\'') && message.endsWith(end))
        forms::RunHandler([&] { (void)calc::StrToInt(message.mid(1, message.size() - 1 - end.size()).toStdString()); });
    else
        forms::RunHandler([&] { throw calc::EConvertError(message.toStdString()); });
    // A failed QCOMPARE leaves the test function, so front() below is not reached with an empty
    // list.
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    const ShownBox& box = watcher.boxes.front();
    QCOMPARE(box.text, shown);
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.title, QString::fromStdString(Application->Title()));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.modal);
}

void TestTApplication::ErrorBoxOfOtherErrors()
{
    BoxWatcher watcher;
    forms::RunHandler([] { throw std::runtime_error("Out of something"); });
    // A thrown int has no message to show. The test asks just for some text under the program's
    // title, not for particular words.
    forms::RunHandler([] { throw 42; });
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Out of something."));
    QVERIFY(!watcher.boxes[1].text.isEmpty());
    QCOMPARE(watcher.boxes[1].title, QString::fromStdString(Application->Title()));
}

void TestTApplication::ErrorBoxIsOwnedByTheActiveWindow()
{
    TTestForm form(nullptr);
    form.widget()->show();
    form.widget()->activateWindow();
    // Activation is answered by the window system later. Without this wait the box could open
    // while no window is active and have no owner to compare.
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    BoxWatcher watcher;
    forms::RunHandler([] { throw calc::EDivByZero("Division by zero"); });
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    QCOMPARE(watcher.boxes.front().owner.data(), form.widget());
}

namespace {

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What is wrong with how the box stands, if anything: each part inside the box, none over
// another, a click on OK reaching OK, and the box wide enough for its caption in a title bar
// with its buttons.
QString LayoutFault(const ShownBox& box)
{
    // The measured rectangles are appended to the geometry faults, so a failure on another screen
    // or font can be understood from its message alone.
    const QString parts =
        QStringLiteral(" (box %1, icon %2, text %3, OK %4)")
            .arg(Describe(box.inside), Describe(box.icon_area), Describe(box.text_area), Describe(box.button));
    if (!box.icon_shown || !box.inside.contains(box.icon_area))
        return "the stop icon is not shown inside the box" + parts;
    // An empty text area is a fault too, as it would show nothing wherever it stood.
    if (!box.inside.contains(box.text_area) || box.text_area.isEmpty())
        return "the text is not inside the box" + parts;
    if (!box.button_visible || !box.inside.contains(box.button))
        return "OK is not inside the box" + parts;
    // With three parts there are three pairs to test, and touching edges don't count as an
    // overlap.
    if (box.text_area.intersects(box.icon_area) || box.text_area.intersects(box.button)
        || box.icon_area.intersects(box.button))
        return "parts of the box lie over each other" + parts;
    if (!box.button_uncovered)
        return "a click on OK does not reach OK" + parts;
    const QFontMetrics metrics(QApplication::font());
    // The title bar's buttons are reckoned as three squares of its height. With a bar 20 pixels
    // high and a caption 90 wide, the box must be at least 90 + 60 = 150 wide.
    const int title_bar_buttons = 3 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (box.inside.width() < metrics.horizontalAdvance(box.title) + title_bar_buttons)
        return QStringLiteral("the caption \"%1\" has no room in a box %2 wide").arg(box.title).arg(box.inside.width());
    // An empty text means that no fault was found. The checks stop at the first one, so a returned
    // fault may hide later ones.
    return {};
}

} // namespace

void TestTApplication::ErrorBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("scrolls"); // shown in the scrolling view, not the label
    QTest::newRow("short") << "12a" << false;
    // 180 characters in all, but each word is two digits long, so the label can break the text at
    // its spaces.
    QTest::newRow("words that wrap in the label") << QStringLiteral("12 ").repeated(60) << false;
    // 300 digits give no place to break between words, so the text must go to the view, which can
    // break inside a word.
    QTest::newRow("one word wider than the box") << QString(300, QLatin1Char('1')) << true;
    {
        // A word as wide as the box's text may be without the stop icon beside it, which only the
        // view holds whole.
        const int room = std::min(QGuiApplication::primaryScreen()->availableGeometry().width() / 2, 500);
        // With 500 pixels of room and digits 8 wide, (500 - 40) / 8 gives 57 digits, or 456
        // pixels. On a screen with 800 available pixels the room is 400 and the word has 45
        // digits. The row thus stays at the limit whatever the screen and font.
        const int digit = QFontMetrics(QApplication::font()).horizontalAdvance(QLatin1Char('1'));
        QTest::newRow("one word as wide as the box without its icon")
            << QString((room - 40) / digit, QLatin1Char('1')) << true;
    }
    QTest::newRow("what a Windows edit holds") << QString(30000, QLatin1Char('1')) << true;
    QTest::newRow("Qt's usual limit") << QString(32767, QLatin1Char('x')) << true;
    QTest::newRow("a million") << QString(1000000, QLatin1Char('1')) << true;
    QTest::newRow("Hebrew words") << QStringLiteral("שלום ").repeated(4000) << true;
    // A mark never starts a line, and a pair of surrogates is never split.
    QTest::newRow("marks and pairs") << (QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001F600")).repeated(3000)
                                     << true;
}

void TestTApplication::ErrorBoxFitsTheScreen()
{
    QFETCH(QString, typed);
    QFETCH(bool, scrolls);
    TTestForm form(nullptr);
    form.widget()->show();
    form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    BoxWatcher watcher;
    // The label, where it holds the text, as wide as its widest word: no word cut at its edge.
    int label_room = 0, widest_word = 0;
    // The view's lines each laid out left to right, as the label's paragraph is: the line that
    // ends the typed text goes on with the sentence to its right (laid out right to left, the
    // rest of the sentence would stand before the typed text, and the line at the right).
    std::optional<bool> sentence_follows;
    // The hook looks at the live widgets and keeps its findings in the locals above, which are
    // checked after RunHandler() returns. A failed check in here would leave just the hook, not
    // the test.
    watcher.look = [&](QMessageBox* shown_box) {
        auto* view = shown_box->findChild<QPlainTextEdit*>(QStringLiteral("nodnok_msgbox_text"));
        // With no view the loop starts from an invalid block and does nothing.
        for (QTextBlock block = view != nullptr ? view->document()->begin() : QTextBlock(); block.isValid();
             block = block.next()) {
            const QString line = block.text();
            // The closing mark followed by the apostrophe is where the typed text ends. ASCII text
            // has no such mark, so for it sentence_follows stays empty.
            const qsizetype quote = line.indexOf(QStringLiteral("\u2069'"));
            if (quote < 0)
                continue;
            // Steps back over what is neither letter nor digit. Hebrew words end in a space, so
            // the letter is one step further back. In the row of marks and pairs, both surrogates
            // and the accent are passed before the e is reached.
            qsizetype last = quote - 1;
            while (last >= 0 && !line.at(last).isLetterOrNumber())
                --last;
            if (last < 0)
                break;
            (void)view->document()->documentLayout()->blockBoundingRect(block); // lays the line out
            const QTextLine laid = block.layout()->lineForTextPosition(static_cast<int>(quote + 1));
            // Position quote + 1 is the closing apostrophe. Its x is the greater one when the
            // sentence goes on to the right of the typed text.
            sentence_follows = laid.cursorToX(static_cast<int>(quote + 1)) > laid.cursorToX(static_cast<int>(last));
        }
        auto* label = shown_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // When the view holds the text, both widths stay 0 and the comparison after the box passes
        // without saying anything about the label.
        if (label == nullptr || !label->isVisible())
            return;
        label_room = label->contentsRect().width();
        const QFontMetrics metrics(label->font());
        for (const QString& word : label->text().split(QLatin1Char(' ')))
            widest_word = std::max(widest_word, metrics.horizontalAdvance(word));
    };
    forms::RunHandler([&] { (void)calc::StrToInt(typed.toStdString()); });
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    QVERIFY2(widest_word <= label_room,
             qPrintable(QStringLiteral("a word %1 px wide in a label %2 px wide").arg(widest_word).arg(label_room)));
    const ShownBox& box = watcher.boxes.front();
    // One character beyond ASCII is enough for the isolate marks to be expected around the whole
    // typed text.
    bool ascii = true;
    for (const QChar c : typed)
        ascii = ascii && c.unicode() < 0x80;
    const QString shown = ascii ? "'" + typed + "' is not a valid integer value."
                                : "'\u2068" + typed + "\u2069' is not a valid integer value.";
    // A value never set counts as a failure here, so a view in which the end of the typed text was
    // not found can't pass unnoticed.
    if (scrolls && !ascii)
        QVERIFY2(sentence_follows.value_or(false), "the sentence stands before the typed text in the view");
    // Nothing cut: every character is there, in order.
    QCOMPARE(box.text.size(), shown.size());
    QVERIFY(box.text == shown);
    QVERIFY2(box.available.contains(box.frame), qPrintable(QStringLiteral("box %1,%2 %3x%4 on %5x%6")
                                                               .arg(box.frame.x())
                                                               .arg(box.frame.y())
                                                               .arg(box.frame.width())
                                                               .arg(box.frame.height())
                                                               .arg(box.available.width())
                                                               .arg(box.available.height())));
    const QString fault = LayoutFault(box);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The recorded lines are empty exactly when the label holds the text, so this also proves that
    // the right one of the two was chosen.
    QCOMPARE(!box.view_lines.isEmpty(), scrolls);
    if (!scrolls)
        return;
    QVERIFY(box.view_reaches_end);
    // Each line fits its room as it is drawn, shaped as a whole.
    const QFontMetricsF metrics(QApplication::font());
    // Measures a sample of the lines: 1000 lines give a step of 3 and 334 measurements, while
    // fewer than 600 lines give a step of 1, so that none is skipped.
    for (qsizetype i = 0; i < box.view_lines.size(); i += std::max<qsizetype>(1, box.view_lines.size() / 300))
        QVERIFY2(metrics.horizontalAdvance(box.view_lines[i]) <= box.view_text_width, qPrintable(box.view_lines[i]));
    // The step may jump over the last line, so it is measured separately. The list is not empty
    // here, as the scrolling rows have been checked for that above.
    QVERIFY(metrics.horizontalAdvance(box.view_lines.back()) <= box.view_text_width);
    // These two checks cost little, so they cover all the lines. A line starting with a low
    // surrogate would mean a split pair, and one starting with a mark an accent parted from its
    // letter.
    for (const QString& line : box.view_lines) {
        QVERIFY(line.isEmpty() || !line.front().isLowSurrogate());
        QVERIFY(line.isEmpty() || line.front().category() != QChar::Mark_NonSpacing);
    }
}

void TestTApplication::LongErrorBoxKeepsItsLayoutThroughAThemeChange()
{
    // The box lays itself out anew when the desktop's theme changes while it is shown.
    std::optional<ShownBox> after;
    BoxWatcher watcher;
    watcher.look = [&](QMessageBox* box) {
        QEvent change(QEvent::ThemeChange);
        QApplication::sendEvent(box, &change);
        // The event may leave the new layout pending. Activating it at once makes the description
        // below show the sizes after the change.
        box->layout()->activate();
        after = DescribeBox(box);
    };
    // 300 digits without a space are too wide for the label, so this box is one with the scrolling
    // view.
    forms::RunHandler([&] { (void)calc::StrToInt(std::string(300, '1')); });
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    QVERIFY(after.has_value());
    QVERIFY(!after->view_lines.isEmpty());
    const QString fault = LayoutFault(*after);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The theme change may not make the box grow or shrink, so the sizes must be equal. The
    // position is not compared.
    QCOMPARE(after->inside.size(), watcher.boxes.front().inside.size());
}

void TestTApplication::RightToLeftTextStaysInsideTheSentence()
{
    // Where each character is drawn, from the label's own layout.
    const QString hebrew = QStringLiteral("שלום");
    std::optional<bool> left_to_right;
    bool one_line = false;
    qreal open = -1, first = -1, last = -1, close = -1, is = -1;
    BoxWatcher watcher;
    watcher.look = [&](QMessageBox* box) {
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr)
            return;
        // A plain-text label draws its text in one direction, that of its first strong character
        // outside any isolate, through a text layout of its font and width.
        const QString text = label->text();
        // The Hebrew word stands inside an isolate and is passed over, so the first strong
        // character is the i of "is" and the sentence counts as left to right.
        left_to_right = !text.isRightToLeft();
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setTextDirection(*left_to_right ? Qt::LeftToRight : Qt::RightToLeft);
        layout.setTextOption(option);
        // QTextLayout accepts lines between beginLayout() and endLayout() only, and a line needs
        // its width before its positions mean anything.
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(label->width());
        layout.endLayout();
        // The positions below are all read from this first line, so they hold only if it has the
        // whole text.
        one_line = line.textLength() == text.size();
        const auto x = [&](qsizetype at) { return line.cursorToX(static_cast<int>(at)); };
        const qsizetype start = text.indexOf(hebrew);
        // The text begins with the apostrophe at 0, the isolate mark at 1 and the Hebrew letters
        // at 2 to 5. So start is 2, first is read at 3 and last at 5.
        open = x(text.indexOf(QLatin1Char('\'')));
        // Between the first two letters and between the last two: the edges of the word are
        // where it meets the sentence, and belong to either.
        first = x(start + 1);
        last = x(start + hebrew.size() - 1);
        // The search begins at the word, as from the beginning it would find the opening
        // apostrophe again. Here it finds position 7, after the closing isolate mark at 6.
        close = x(text.indexOf(QLatin1Char('\''), start));
        is = x(text.indexOf(QStringLiteral("is")));
    };
    forms::RunHandler([&] { (void)calc::StrToInt(hebrew.toStdString()); });
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    QVERIFY2(left_to_right.has_value(), "the box shows its text in its label");
    QVERIFY(one_line);
    QVERIFY(*left_to_right);
    // The sentence left to right: the opening apostrophe, the Hebrew word, the closing one, "is".
    QVERIFY(open < first && open < last);
    QVERIFY(first < close && last < close);
    QVERIFY(close < is);
    // The word itself right to left: its first letters are drawn right of its last ones.
    QVERIFY(first > last);
}

void TestTApplication::FormReferenceIsSetBeforeConstruction()
{
    // Cleared first, so that the value compared below can come from this construction alone.
    seen_while_loading = nullptr;
    Application->CreateForm(ProbeForm1);
    QVERIFY(ProbeForm1 != nullptr);
    QCOMPARE(seen_while_loading, static_cast<const void*>(ProbeForm1));
    QCOMPARE(Application->MainForm(), ProbeForm1);
    TTestForm* second = nullptr;
    Application->CreateForm(second);
    QCOMPARE(Application->MainForm(), ProbeForm1); // the first form stays the main form
    TProbeForm* form = ProbeForm1;
    // The call is queued and runs once the loop has started. The widget as context drops it if the
    // window is destroyed earlier.
    QTimer::singleShot(0, form->widget(), [form] { form->Close(); });
    QCOMPARE(Application->Run(), 0);
    // Run() leaves no main form behind, so the first form created by the next test becomes the
    // main one.
    QCOMPARE(Application->MainForm(), nullptr);
}

void TestTApplication::FailedStartupShowsApplicationErrorAndExitsWithOne()
{
    const std::string saved = TTestForm::description;
    // The description is shared by all the test forms, so one wrong path makes the constructor
    // fail while CreateForm() is at work.
    TTestForm::description = ":/no/such/TFORM";
    BoxWatcher watcher;
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    // Put back before the first check. A failing check leaves the function at once, and the later
    // tests would then read the missing description as well.
    TTestForm::description = saved;
    // The pointer must be null again, although CreateForm() sets it before construction, or the
    // caller would hold a form that was never finished.
    QCOMPARE(form, nullptr);
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    const behaviour::BoxLook& look = behaviour::kStartupErrorLook;
    QCOMPARE(watcher.boxes.front().title, QString::fromUtf8(look.caption));
    QCOMPARE(watcher.boxes.front().text,
             QString::fromStdString(behaviour::Expand(behaviour::kMissingDescriptionText, "{resource}", "TFORM")));
    QCOMPARE(watcher.boxes.front().icon,
             std::string_view(look.icon) == "stop" ? QMessageBox::Critical : QMessageBox::NoIcon);
    QCOMPARE(watcher.boxes.front().buttons, QStringList{QString::fromUtf8(look.button)});
    // Looked at before Run(), because Run() clears it.
    QVERIFY(Application->Terminated());
    // The loop is not run and the program ends with 1; the next start is a normal one again.
    QCOMPARE(Application->Run(), 1);
    QVERIFY(!Application->Terminated());
}

void TestTApplication::EveryWayOfClosingEndsWithZero_data()
{
    using Action = std::function<void(TTestForm&)>;
    // The alias is repeated in the test function and names the same std::function type there.
    // QFETCH needs the column's type and the fetched one to agree.
    QTest::addColumn<Action>("action");
    QTest::newRow("Close button clicked")
        << Action([](TTestForm& f) { QTest::mouseClick(f.close_button(), Qt::LeftButton); });
    // The focus is in the edit, so the Close button has to be reached through its Alt+C shortcut.
    QTest::newRow("Alt+C in the edit") << Action([](TTestForm& f) {
        f.edit()->setFocus();
        QTest::keyClick(f.widget()->windowHandle(), Qt::Key_C, Qt::AltModifier);
    });
    QTest::newRow("Space on the Close button") << Action([](TTestForm& f) {
        f.close_button()->setFocus();
        QTest::keyClick(f.widget()->windowHandle(), Qt::Key_Space);
    });
    QTest::newRow("Enter on the Close button") << Action([](TTestForm& f) {
        f.close_button()->setFocus();
        QTest::keyClick(f.widget()->windowHandle(), Qt::Key_Return);
    });
    QTest::newRow("Alt+F4") << Action(
        [](TTestForm& f) { QTest::keyClick(f.widget()->windowHandle(), Qt::Key_F4, Qt::AltModifier); });
    // The signal is raised in this very process. Without a handler its default action would end
    // the test program on the spot, not the loop.
    QTest::newRow("SIGTERM at the session's end") << Action([](TTestForm&) { std::raise(SIGTERM); });
    QTest::newRow("title bar close box") << Action([](TTestForm& f) {
        // What the window system delivers for WM_DELETE_WINDOW.
        QCloseEvent close;
        QCoreApplication::sendEvent(f.widget()->windowHandle(), &close);
    });
}

void TestTApplication::EveryWayOfClosingEndsWithZero()
{
    using Action = std::function<void(TTestForm&)>;
    QFETCH(Action, action);
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    // QPointer turns null when the widget is destroyed, so the window's end can be checked after
    // Run() without touching freed memory.
    QPointer<QWidget> alive(form->widget());
    bool visible_after_request = false;
    bool active = false;
    // The locals are captured by reference, which holds because Run() returns before they go out
    // of scope.
    QTimer::singleShot(0, form->widget(), [&] {
        form->widget()->activateWindow();
        active = QTest::qWaitForWindowActive(form->widget());
        action(*form);
        // Asked to close, the window stays until the loop has ended.
        visible_after_request = alive && alive->isVisible();
    });
    QTimer guard;
    guard.setSingleShot(true);
    // Should the action fail to close the form, the loop is ended after ten seconds with 99. That
    // differs from the expected 0, so the test fails and doesn't hang.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    const int code = Application->Run();
    // The results gathered in the timer are checked here, after the loop, as a failed check inside
    // the lambda would leave just the lambda.
    QVERIFY(active);
    QCOMPARE(code, 0);
    QVERIFY(visible_after_request);
    QVERIFY(alive.isNull()); // destroyed at the program's end
}

void TestTApplication::ClosingASecondFormOnlyHidesIt()
{
    TTestForm* main_form = nullptr;
    TTestForm* second = nullptr;
    // The order matters: the form created first is the main form, whose closing ends the program.
    Application->CreateForm(main_form);
    Application->CreateForm(second);
    second->widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(second->widget()));
    second->Close();
    // The second form and its widget are still there after Close() and can be asked, so the form
    // has been hidden and not destroyed.
    QVERIFY(!second->widget()->isVisible());
    QVERIFY(!Application->Terminated());
    // Closing the main form ends the loop even though a second form still exists, and clears the
    // application for whatever runs next.
    QTimer::singleShot(0, main_form->widget(), [main_form] { main_form->Close(); });
    QCOMPARE(Application->Run(), 0);
}

// Supplies main() with a QApplication. The generated code has to be included after it, since the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestTApplication)
#include "tst_tapplication.moc"
