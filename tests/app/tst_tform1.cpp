// SPDX-License-Identifier: MIT
// The main window as the user meets it: its layout and looks as designed, its keyboard, its two
// commands driven by real key and mouse events, and their error boxes.
#include "app/Unit1.h"

#include "../support/behaviour.h"
#include "../support/boxwatcher.h"
#include "../support/pixels.h"
#include "forms/qt/qtwidgets.h"
#include "forms/tapplication.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <private/qguiapplication_p.h>
#include <private/qlocale_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

#include <iterator>
#include <memory>
#include <string_view>

using forms::Application;
using forms::Widget;
using TBitBtn = forms::QtBitBtn;

namespace {

// The arrow glyph's normal cell, row by row: 3 olive (transparent), 0 black, 9 red.
const char* const kArrow[16] = {
    "3333333333333333", "3333333333333333", "3333333333333333", "3333330033333333",
    "3333330900333333", "3333330999003333", "0000000999990033", "0999999999999900",
    "0000000999990033", "3333330999003333", "3333330900333333", "3333330033333333",
    "3333333333333333", "3333333333333333", "3333333333333333", "3333333333333333",
};
// ArrowColour maps the glyph letters to the first three colours. The image comparisons are exact,
// so a shade one step off fails.
const QColor kOlive(128, 128, 0);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
// Grey and white occur in the disabled cell of the arrow and never in kArrow, so ArrowColour has
// no letter for them.
const QColor kGrey(127, 127, 127);
const QColor kWhite(255, 255, 255);
// The fill of the two result boxes. The pixel tests hand it to InkBounds as the background, so
// whatever differs from it counts as ink.
const QColor kCyan(128, 255, 255);

// A letter other than '3' or '0' comes out red, so a mistyped letter in kArrow is not caught here
// but shows as a colour mismatch in the glyph test.
QColor ArrowColour(char c)
{
    return c == '3' ? kOlive : c == '0' ? kBlack : kRed;
}

// A copy of one accessibility event, taken while it is handled. Name, role and description are
// stored as they were at that moment, because the sender may change its text or go away before the
// test looks.
struct Announcement {
    QAccessible::Event type;
    QObject* object;
    QString value;   // the text put in
    QString removed; // the text taken out
    // What the object that sent it said then.
    QAccessible::Role role;
    QString name;
    QString description;
};

// What assistive technology would be told while one lives: accessibility switched on as a screen
// reader switches it on, every update recorded instead of sent to the bus.
class AnnouncementRecorder {
public:
    // The order matters: seen_ must point at the vector before the handler is installed, and the
    // handler must be in place before accessibility goes active, or an early event would have
    // nowhere to go.
    AnnouncementRecorder()
    {
        seen_ = &announcements;
        QAccessible::installUpdateHandler(&Record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    // Undone in reverse, so that no event can reach Record once seen_ is null. Installing a null
    // handler gives updates back to Qt's own delivery.
    ~AnnouncementRecorder()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        seen_ = nullptr;
    }
    // Not copyable, because seen_ points into this very object: a copy's destructor would switch
    // recording off while the first one still lives.
    AnnouncementRecorder(const AnnouncementRecorder&) = delete;
    AnnouncementRecorder& operator=(const AnnouncementRecorder&) = delete;

    // In the order the events came. The tests read it through From, which filters it by sender and
    // type.
    std::vector<Announcement> announcements;

    // From `object`, or from anything when it is null.
    std::vector<Announcement> From(QObject* object, QAccessible::Event type) const
    {
        // Returns copies in recorded order, so a caller may erase from the result without touching
        // the recording.
        std::vector<Announcement> found;
        for (const Announcement& a : announcements) {
            if ((object == nullptr || a.object == object) && a.type == type)
                found.push_back(a);
        }
        return found;
    }

private:
    // Qt takes a plain function pointer as its update handler, which cannot carry an object. The
    // function is therefore static and finds the living recorder through seen_.
    static void Record(QAccessibleEvent* event)
    {
        // Starts without texts and with NoRole. The branches below fill in what the event carries,
        // so an empty value means that the event type has no text of its own or that the text was
        // empty.
        Announcement seen{event->type(), event->object(), {}, {}, QAccessible::NoRole, {}, {}};
        // The downcast is sound because Qt uses this event class for ValueChanged. The same
        // pairing of type and class holds for TextUpdated below.
        if (event->type() == QAccessible::ValueChanged)
            seen.value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        if (event->type() == QAccessible::TextUpdated) {
            seen.value = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
            seen.removed = static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
        }
        // An event's object may have no accessible interface. Its record then keeps NoRole and
        // empty names, and a filter on a role drops it.
        if (QAccessibleInterface* from = event->accessibleInterface()) {
            seen.role = from->role();
            seen.name = from->text(QAccessible::Name);
            seen.description = from->text(QAccessible::Description);
        }
        seen_->push_back(seen);
    }

    // One pointer for the whole program, so one recorder may live at a time: a second would take
    // over the events, and its destructor would end recording for the first.
    static inline std::vector<Announcement>* seen_ = nullptr;
};

QString Utf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A shown text of the table with the locale's decimal symbol in it.
QString WithDecimal(const QString& text)
{
    // The separator is asked for at the moment of the call, so one row of the table serves any
    // locale: with a comma as separator, "1{decimal}5" is expected as "1,5".
    return Utf8(behaviour::Expand(text.toStdString(), "{decimal}", std::string(1, Application->DecimalSeparator())));
}

// A name other than "stop" gives NoIcon, so a new icon name in the table needs a case here before
// it can be checked.
QMessageBox::Icon IconOf(std::string_view name)
{
    return name == "stop" ? QMessageBox::Critical : QMessageBox::NoIcon;
}

// A key of the table by its name.
Qt::Key QtKey(std::string_view name)
{
    // The names are matched exactly, case included. "Enter" stands for the main Return key; Qt has
    // a separate Key_Enter for the keypad, which these tables cannot name.
    static const std::pair<std::string_view, Qt::Key> named[] = {
        {"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"Esc", Qt::Key_Escape},
        {"Up", Qt::Key_Up},   {"Down", Qt::Key_Down},    {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
        {"F4", Qt::Key_F4},   {"F10", Qt::Key_F10},      {"Menu", Qt::Key_Menu},
    };
    for (const auto& [spelt, key] : named) {
        if (name == spelt)
            return key;
    }
    // Qt numbers the letter keys consecutively, as ASCII does: "C" gives Key_A + 2, which is
    // Key_C. Lower-case letters and digits fall through to Key_unknown, which the callers check
    // for in most places.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return Qt::Key(Qt::Key_A + (name[0] - 'A'));
    return Qt::Key_unknown;
}

// A key of the table as Qt names it, with its modifiers.
std::pair<Qt::Key, Qt::KeyboardModifiers> QtKeys(std::string_view keys)
{
    // SplitKey separates the modifiers from the key's own name, so QtKey has to know bare names
    // only.
    const behaviour::KeyParts parts = behaviour::SplitKey(keys);
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, parts.shift);
    modifiers.setFlag(Qt::ControlModifier, parts.ctrl);
    modifiers.setFlag(Qt::AltModifier, parts.alt);
    Qt::Key key = QtKey(parts.key);
    // The Shift modifier stays set beside Key_Backtab, the same pair that TabOrderWrapsBothWays
    // sends by hand.
    if (key == Qt::Key_Tab && parts.shift)
        key = Qt::Key_Backtab; // Qt names Shift+Tab a key of its own
    return {key, modifiers};
}

// The expected texts of the menu entries, taken from the behaviour tables. ResultBoxMenu and
// KeyboardOpensTheBoxMenu compare whole lists with them, so a wrong order fails as well as a wrong
// wording.
const QString kCopy = Utf8(behaviour::kCopyItem);
const QString kCopyExact = Utf8(behaviour::kCopyExactItem);

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data supplies
// the rows for the test of the same name, and init and cleanup surround each row, so each row
// starts with a new form and nothing typed.
class TestTForm1 : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init builds a form.
    void initTestCase() { Application->Initialize(); }
    void init();
    // Runs after a failed test too. A failing check returns from the middle of a test, so the form
    // is destroyed here and not at the end of the tests.
    void cleanup() { form_.reset(); }

    void WindowAsDesigned();
    // The name must be that of the test plus _data, since Qt Test pairs the two by name. Renaming
    // one alone leaves the test without its columns.
    void ControlsAsDesigned_data();
    void ControlsAsDesigned();
    void ButtonsAsDesigned_data();
    void ButtonsAsDesigned();
    void CreationOrderAndMembers();
    void ArrowGlyphAsDrawn();
    void ApplicationIcon();
    void ResultBoxesAreEmptyCyanBoxes();

    void FirstActivationFocusesEdit1();
    void TabOrderWrapsBothWays_data();
    void TabOrderWrapsBothWays();
    void KeyboardEntrySelectsTheText();

    void CommandsFillTheirOwnBox();
    void CommandResults_data();
    void CommandResults();
    void ErrorBoxes_data();
    void ErrorBoxes();
    void Keys_data();
    void Keys();
    void Sequences_data();
    void Sequences();
    void FocusReturnsAfterTheBox();
    void TwoErrorsInARow();
    void DoubleClickRunsTheCommandTwice();
    void LcmUsesTheLocaleSeparator_data();
    void LcmUsesTheLocaleSeparator();

    void AccessibleNamesAndRoles_data();
    void AccessibleNamesAndRoles();
    void ResultBoxesAnnounceTheirValue_data();
    void ResultBoxesAnnounceTheirValue();
    void ResultBoxMenu_data();
    void ResultBoxMenu();
    void LcmBoxTooltipIsTheExactValue();
    void KeyboardOpensTheBoxMenu_data();
    void KeyboardOpensTheBoxMenu();

private:
    void Type(forms::TEdit* control, const QString& text);
    QMenu* OpenMenu(QWidget* box);
    // Returns once the click has been handled, which for a failing command includes its modal box.
    // A test that expects an error therefore creates a BoxWatcher before pressing.
    void Press(forms::TBitBtn* button) { QTest::mouseClick(Widget(button), Qt::LeftButton); }
    // Null until the form has a native window, which show() in init gives it. Keys sent here take
    // Qt's usual route to shortcuts and the focused widget; keys sent to a widget skip the choice
    // of receiver.
    QWindow* Window() { return Form()->windowHandle(); }
    forms::TFormWindow* Form() { return Widget(form_.get()); }

    // Sole owner of the form under test. The widgets fetched from it belong to the form and must
    // not be used after cleanup.
    std::unique_ptr<TForm1> form_;
};

void TestTForm1::init()
{
    // Created without an owner, so form_ alone decides when it is destroyed.
    form_ = std::make_unique<TForm1>(nullptr);
    Form()->show();
    Form()->activateWindow();
    // Waiting is needed because the window system activates a window in its own time. Until then
    // no widget has the focus, and keys sent to the window would miss the edits. A failure here
    // skips the test itself.
    QVERIFY(QTest::qWaitForWindowActive(Form()));
}

// Replaces an edit's text the way a user would: click into it, select all, delete, then type one
// character at a time. The edit has the focus afterwards, so a test that cares about focus must
// set it after calling this.
void TestTForm1::Type(forms::TEdit* control, const QString& text)
{
    forms::QtEdit* edit = Widget(control);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Ctrl+A and Delete go to the window and reach the edit because the click has just focused it.
    // Without them a second call in the same test would add to the old text.
    QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Window(), Qt::Key_Delete);
    for (const QChar c : text) {
        // keyClick takes a char and is kept to ASCII. Other characters go through the branch
        // below, which sends the text of the key along with an unknown key code.
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // A letter of another keyboard layout: a key the test library has no name for.
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // The release completes the stroke with the same key and text as the press above.
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // A mismatch is recorded as a failure, but the check returns from this helper alone; the
    // calling test goes on with the wrong text in the edit.
    QCOMPARE(edit->text(), text);
}

void TestTForm1::WindowAsDesigned()
{
    QCOMPARE(Form()->objectName(), QStringLiteral("Form1"));
    QCOMPARE(Form()->windowTitle(), QStringLiteral("Вычислиние НОД и НОК"));
    QCOMPARE(Form()->size(), QSize(307, 300));
    // The background follows the application's button colour and not its window colour, which may
    // differ from one theme to another.
    QCOMPARE(Form()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    // pixelSize() is -1 for a font set in points, so this also checks that the size was given in
    // pixels.
    QCOMPARE(Form()->font().pixelSize(), 11);
    QVERIFY(!Form()->font().bold() && !Form()->font().italic() && !Form()->font().underline());
    QCOMPARE(Form()->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    // The stored position is the model's (626, 146), but the window system places the window.
    QVERIFY(!Form()->testAttribute(Qt::WA_Moved));
    // Equal cache keys mean that the window shares the application's icon, and not merely one that
    // looks alike.
    QCOMPARE(Form()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // Sizeable: smaller leaves the controls where they are.
    Form()->resize(150, 100);
    // The lowest control, ending at 256 + 25 = 281, far below the new height of 100. It would be
    // the first to move if a layout squeezed the controls into the window.
    QCOMPARE(Widget(form_->BitBtn3)->geometry(), QRect(32, 256, 89, 25));
}

void TestTForm1::ControlsAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // an empty size: sized to its caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("font_pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("fill"); // invalid: the window's colour shows through
    // Read from the live palette, so the rows hold under any theme. The colours written out as
    // numbers are the form's own and do not follow the theme.
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    // A default QColor is invalid, which is how a row says that the control does not paint a
    // background of its own.
    const QColor none;
    // The two result boxes start empty. Their tops, 144 and 200, are those of the buttons that
    // fill them.
    QTest::newRow("Label1") << "Label1" << QRect(128, 144, 145, 25) << "" << 11 << false << text << kCyan;
    QTest::newRow("Label2") << "Label2" << QRect(128, 200, 145, 25) << "" << 11 << false << text << kCyan;
    QTest::newRow("Label3") << "Label3" << QRect(32, 16, 0, 0) << "Введите 2 целых числа:" << 13 << true
                            << QColor(0, 128, 0) << none;
    QTest::newRow("Edit1") << "Edit1" << QRect(128, 40, 105, 21) << "" << 11 << false << text << none;
    QTest::newRow("Edit2") << "Edit2" << QRect(128, 80, 105, 21) << "" << 11 << false << text << none;
}

void TestTForm1::ControlsAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, font_pixels);
    QFETCH(bool, bold);
    QFETCH(QColor, ink);
    QFETCH(QColor, fill);
    // findChild searches the whole tree below the form, so the check of the parent that follows is
    // what proves the control sits directly on the form.
    auto* control = Form()->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), Form());
    // QSize counts as empty when either side is zero or less. Only Label3's row, 0 by 0, comes
    // this way: its position is fixed and its size must follow from its font and caption.
    if (geometry.size().isEmpty()) {
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    // The rows name labels and edits only, so a control that is no label is taken for an edit
    // below. A row for another kind of control would need a branch of its own.
    if (auto* label = qobject_cast<forms::QtLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
        QCOMPARE(qobject_cast<forms::QtEdit*>(control)->text(), caption);
    }
    QCOMPARE(control->font().pixelSize(), font_pixels);
    QCOMPARE(control->font().bold(), bold);
    // The face itself is the form reader's (tst_tform): the description names one family.
    QCOMPARE(control->palette().color(QPalette::WindowText), ink);
    // Without autoFillBackground a label leaves its window colour unpainted, so flag and colour
    // are checked together.
    QCOMPARE(control->autoFillBackground(), fill.isValid());
    if (fill.isValid())
        QCOMPARE(control->palette().color(QPalette::Window), fill);
}

void TestTForm1::ButtonsAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QKeySequence>("accelerator");
    QTest::addColumn<QSize>("glyph"); // one cell of the two
    QTest::addColumn<int>("font_pixels");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<bool>("handler");
    // Buttons take their text colour from another palette role than labels do, hence ButtonText
    // here and WindowText for the other controls.
    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    // The last column tells whether the form attaches a click handler. The two commands have one;
    // the Close button has none, although pressing it closes the window.
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(32, 144, 89, 25) << "НОД" << QKeySequence() << QSize(16, 16) << 11
                             << text << true;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(32, 200, 89, 25) << "НОК" << QKeySequence() << QSize(16, 16) << 11
                             << text << true;
    // "&Close": shown without its mark, the C its accelerator.
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect(32, 256, 89, 25) << "Close" << QKeySequence(Qt::ALT | Qt::Key_C)
                             << QSize(18, 18) << 13 << QColor(128, 0, 0) << false;
}

void TestTForm1::ButtonsAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, shown);
    QFETCH(QKeySequence, accelerator);
    QFETCH(QSize, glyph);
    QFETCH(int, font_pixels);
    QFETCH(QColor, ink);
    QFETCH(bool, handler);
    // The cast is part of the search: a child with the right name but of another class is not
    // found.
    auto* button = Form()->findChild<TBitBtn*>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->geometry(), geometry);
    QCOMPARE(button->text(), shown);
    // For the first two buttons the expected sequence is empty, so a stray accelerator on them
    // fails as well.
    QCOMPARE(button->shortcut(), accelerator);
    // The face is the button's computed layout. Its glyph rectangle measures one cell: 16 by 16
    // for the arrow, although the image holding both of its cells is 32 wide.
    const forms::model::ButtonFace face = button->Face(false);
    QCOMPARE(QSize(face.glyph.width, face.glyph.height), glyph);
    QCOMPARE(button->font().pixelSize(), font_pixels);
    QVERIFY(!button->font().bold());
    QCOMPARE(button->palette().color(QPalette::ButtonText), ink);
    // OnClick converts to false while nothing is attached, so this checks for a handler without
    // running it.
    QCOMPARE(bool(button->OnClick), handler);
    // Caption first, then the glyph (blGlyphRight), level with the result box beside it.
    QVERIFY(face.glyph.x > face.caption.x + face.caption.width - 1);
}

void TestTForm1::CreationOrderAndMembers()
{
    QStringList created;
    // Qt lists children in the order they were added, unless one is raised or lowered. Children
    // that are no widgets are skipped, since the expected list names controls only.
    for (QObject* child : Form()->children()) {
        if (child->isWidgetType())
            created << child->objectName();
    }
    // The list stands in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    QCOMPARE(created, (QStringList{"Label1", "Label2", "Label3", "Edit1", "Edit2", "BitBtn1", "BitBtn2", "BitBtn3"}));
    // Every member is filled, each with the control of its own name: a member the form's table
    // left out would stay empty.
    const std::pair<forms::TControl*, const char*> members[] = {
        {form_->Edit1, "Edit1"},   {form_->Edit2, "Edit2"},   {form_->BitBtn1, "BitBtn1"}, {form_->BitBtn2, "BitBtn2"},
        {form_->Label1, "Label1"}, {form_->Label2, "Label2"}, {form_->Label3, "Label3"},   {form_->BitBtn3, "BitBtn3"},
    };
    for (const auto& [member, name] : members) {
        QVERIFY2(member != nullptr, name);
        // A cast across the two base classes of the control: from its TControl side to its QWidget
        // side. The pointers must be equal, so a member holding a like-named copy would fail.
        QCOMPARE(dynamic_cast<QWidget*>(member), Form()->findChild<QWidget*>(QLatin1String(name)));
    }
}

void TestTForm1::ArrowGlyphAsDrawn()
{
    const QImage image(QStringLiteral(":/ARROW"));
    // Two cells of 16 by 16 side by side: normal on the left, disabled on the right.
    QCOMPARE(image.size(), QSize(32, 16));
    // Qt has no format of four bits a pixel, so a sixteen-colour image arrives as Indexed8, and
    // the number of table entries is what shows its depth.
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 16);
    // The greys are 127 and 191, each one below the usual 128 and 192, so an image saved again
    // with a standard palette is noticed here.
    QVERIFY(image.colorTable().contains(kGrey.rgb()));
    QVERIFY(image.colorTable().contains(QColor(191, 191, 191).rgb()));
    QCOMPARE(image.pixelColor(0, 15), kOlive); // the transparent colour, bottom left
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows run from the top: kArrow[7] begins with '0' and then '9', so pixel (0, 7) must
            // be black and (1, 7) red. The disabled twin of (1, 7) is (17, 7).
            QCOMPARE(image.pixelColor(x, y), ArrowColour(kArrow[y][x]));
            // The disabled cell: the arrow's outline in grey, white edges, nothing red.
            const QColor disabled = image.pixelColor(16 + x, y);
            QVERIFY(disabled == kOlive || disabled == kGrey || disabled == kWhite);
            // Only the outline is tied to a colour pixel by pixel. The other pixels of the
            // disabled cell may be any of the three, which leaves room for the white edges.
            if (kArrow[y][x] == '0')
                QCOMPARE(disabled, kGrey);
        }
    }
}

void TestTForm1::ApplicationIcon()
{
    const QImage icon(QStringLiteral(":/MAINICON"));
    QCOMPARE(icon.size(), QSize(32, 32));
    // colorCount() is 0 for an image without a colour table, so the lower bound demands a palette
    // and the upper one limits it to sixteen colours.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
    QVERIFY(!QApplication::windowIcon().isNull());
    // Both sides are brought to the same format first, because the icon's pixmap and the image as
    // loaded may store equal pixels differently.
    QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
             icon.convertToFormat(QImage::Format_RGB32));
}

void TestTForm1::ResultBoxesAreEmptyCyanBoxes()
{
    for (forms::QtLabel* box : {Widget(form_->Label1), Widget(form_->Label2)}) {
        // grab() renders the box off screen, so another window lying over it cannot spoil the
        // picture.
        const QImage image = box->grab().toImage();
        // The box's size in pixels, which holds at a device pixel ratio of 1; a scaled screen
        // would give a larger image.
        QCOMPARE(image.size(), QSize(145, 25));
        // An empty rectangle means that no pixel differs from the fill: neither text nor a frame
        // round the box.
        QCOMPARE(InkBounds(image, kCyan), QRect());
    }
}

void TestTForm1::FirstActivationFocusesEdit1()
{
    // Nothing here sets the focus: init has only shown and activated the window, so the form
    // itself must have given it to Edit1.
    QCOMPARE(QApplication::focusWidget(), Widget(form_->Edit1));
    QVERIFY(Widget(form_->Edit1)->text().isEmpty());
    QVERIFY(Widget(form_->Edit2)->text().isEmpty());
}

void TestTForm1::TabOrderWrapsBothWays_data()
{
    QTest::addColumn<bool>("backward");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestTForm1::TabOrderWrapsBothWays()
{
    QFETCH(bool, backward);
    QList<QWidget*> order{Widget(form_->Edit1), Widget(form_->Edit2), Widget(form_->BitBtn1), Widget(form_->BitBtn2),
                          Widget(form_->BitBtn3)};
    // The start stays where it is, since both walks begin at Edit1. Backward the order becomes
    // Edit1, BitBtn3, BitBtn2, BitBtn1, Edit2.
    if (backward)
        std::reverse(order.begin() + 1, order.end());
    QList<QWidget*> visited;
    // Six visits for five stops: the sixth shows the wrap round to Edit1. The focus is noted
    // before each key, so the first entry is the starting point and the last key's effect goes
    // unnoted.
    for (int i = 0; i < 6; ++i) {
        visited << QApplication::focusWidget();
        QTest::keyClick(Window(), backward ? Qt::Key_Backtab : Qt::Key_Tab,
                        backward ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QCOMPARE(visited, order + QList<QWidget*>{Widget(form_->Edit1)});
}

void TestTForm1::KeyboardEntrySelectsTheText()
{
    Type(form_->Edit1, QStringLiteral("12"));
    // Away and back again, because the selection is made when the edit gains the focus by Tab;
    // after Type the focus is already there.
    QTest::keyClick(Window(), Qt::Key_Tab);
    QTest::keyClick(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Widget(form_->Edit1)->selectedText(), QStringLiteral("12"));
    // Typing replaces the selected "12". Had the text not been selected, the edit would now hold
    // both digits and the new one.
    QTest::keyClicks(Widget(form_->Edit1), QStringLiteral("7"));
    QCOMPARE(Widget(form_->Edit1)->text(), QStringLiteral("7"));
    // A click places the caret and selects nothing.
    QTest::keyClick(Window(), Qt::Key_Tab);
    QTest::mouseClick(Widget(form_->Edit1), Qt::LeftButton);
    QVERIFY(!Widget(form_->Edit1)->hasSelectedText());
}

void TestTForm1::CommandsFillTheirOwnBox()
{
    Type(form_->Edit1, QStringLiteral("12"));
    Type(form_->Edit2, QStringLiteral("18"));
    Press(form_->BitBtn1);
    // 6 is the greatest common divisor of 12 and 18; the second command gives the multiple, 12 *
    // 18 / 6 = 36.
    QCOMPARE(Widget(form_->Label1)->text(), QStringLiteral("6"));
    QVERIFY(Widget(form_->Label2)->text().isEmpty());
    Press(form_->BitBtn2);
    QCOMPARE(Widget(form_->Label1)->text(), QStringLiteral("6"));
    QCOMPARE(Widget(form_->Label2)->text(), QStringLiteral("36"));
    // Each box keeps its own command's last result.
    Type(form_->Edit1, QStringLiteral("4"));
    Type(form_->Edit2, QStringLiteral("-6"));
    // This time by keyboard: Space presses the focused button, so the command must answer to more
    // than the mouse.
    Widget(form_->BitBtn1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Window(), Qt::Key_Space);
    // The sign is kept: for 4 and -6 the divisor is shown as -2, not as 2. Label2 still holds 36
    // because its command was not run again.
    QCOMPARE(Widget(form_->Label1)->text(), QStringLiteral("-2"));
    QCOMPARE(Widget(form_->Label2)->text(), QStringLiteral("36"));
    // A text shows inked in the upper box now.
    const QRect ink = InkBounds(Widget(form_->Label1)->grab().toImage(), kCyan);
    // The box is 145 wide, so ink starting within the first 20 pixels means text set to the left;
    // a centred "-2" would start much further in.
    QVERIFY(!ink.isEmpty() && ink.left() < 20);
}

void TestTForm1::CommandResults_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("gcd");
    QTest::addColumn<QString>("lcm");
    // One row for each entry of the shared table, so a case added there is tested without a change
    // here.
    for (const behaviour::CommandResult& row : behaviour::kCommandResults)
        QTest::newRow(row.name) << Utf8(row.first) << Utf8(row.second) << Utf8(row.gcd) << Utf8(row.lcm);
}

void TestTForm1::CommandResults()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, gcd);
    QFETCH(QString, lcm);
    Type(form_->Edit1, first);
    Type(form_->Edit2, second);
    // The first command is run with Return and the second with Space, so both keys that press a
    // button are covered by each row.
    Widget(form_->BitBtn1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Window(), Qt::Key_Return);
    Widget(form_->BitBtn2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Window(), Qt::Key_Space);
    QCOMPARE(Widget(form_->Label1)->text(), gcd);
    // Only the multiple can be shown in rounded form with a decimal symbol, so only its expected
    // text is expanded. The divisor is compared as it stands.
    QCOMPARE(Widget(form_->Label2)->text(), WithDecimal(lcm));
}

void TestTForm1::ErrorBoxes_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    // Qt's texts are Unicode: the rows of every script run in any locale.
    for (const behaviour::ErrorBox& row : behaviour::kErrorBoxes)
        QTest::newRow(row.name) << Utf8(row.first) << Utf8(row.second) << Utf8(row.button) << Utf8(row.text);
}

void TestTForm1::ErrorBoxes()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(QString, text);
    // Results from before stay through a failure.
    Type(form_->Edit1, QStringLiteral("12"));
    // The two good runs fill the boxes with 6 and 36. If a failing command cleared or overwrote
    // either box, the last two checks would notice.
    Type(form_->Edit2, QStringLiteral("18"));
    Press(form_->BitBtn1);
    Press(form_->BitBtn2);
    Type(form_->Edit1, first);
    Type(form_->Edit2, second);
    // It must be alive before the button is pressed: the modal box holds up the click until it is
    // closed, and the watcher is what records it and closes it.
    BoxWatcher watcher;
    Press(Form()->findChild<TBitBtn*>(button));
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    const ShownBox& box = watcher.boxes.front();
    const behaviour::BoxLook& look = behaviour::kCommandErrorLook;
    QCOMPARE(box.text, text);
    // The caption in the table may contain {title}, which becomes the application's title, so the
    // box is checked against the title in force and not a fixed text.
    QCOMPARE(box.title, Utf8(behaviour::Expand(look.caption, "{title}", Application->Title())));
    QCOMPARE(box.icon, IconOf(look.icon));
    QCOMPARE(box.buttons, QStringList{Utf8(look.button)});
    // Plain text, so that characters such as '<' in a message are shown as they are and not read
    // as markup.
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(box.modal);
    // The box must belong to this form, which keeps it above the window and ties its modality to
    // it.
    QCOMPARE(box.owner.data(), Form());
    QCOMPARE(Widget(form_->Label1)->text(), QStringLiteral("6"));
    QCOMPARE(Widget(form_->Label2)->text(), QStringLiteral("36"));
}

void TestTForm1::Keys_data()
{
    QTest::addColumn<int>("row");
    // A row carries just its index, and the test reads the entry itself; the many fields then need
    // no columns of their own.
    for (std::size_t i = 0; i < std::size(behaviour::kKeys); ++i)
        QTest::newRow(behaviour::kKeys[i].name) << int(i);
}

void TestTForm1::Keys()
{
    QFETCH(int, row);
    const behaviour::Key& key = behaviour::kKeys[row];
    auto* on = Form()->findChild<QWidget*>(Utf8(key.on));
    QVERIFY(on != nullptr);
    // Set directly and not typed, since this test is about the single key that follows. The boxes
    // stay empty until a key presses a command.
    Widget(form_->Edit1)->setText(QStringLiteral("12"));
    Widget(form_->Edit2)->setText(QStringLiteral("18"));
    // Reached by the keyboard: from elsewhere, which selects an edit's text.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // The reason matters: an edit selects its text when it is focused by Tab, not on any change of
    // focus. An edit that already had the focus would get no event at all, hence the clearing
    // above.
    on->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), on);
    BoxWatcher watcher;
    const auto [pressed, modifiers] = QtKeys(key.keys);
    // Catches a key name in the table that QtKey does not know, which would otherwise be sent as a
    // key without effect and could pass as kNothing.
    QVERIFY2(pressed != Qt::Key_unknown, key.keys);
    QTest::keyClick(Window(), pressed, modifiers);
    // An empty target means that the row names none, and the pointer is then null; it is used for
    // the kFocus and kPress outcomes alone.
    auto* target = key.target[0] == '\0' ? nullptr : Form()->findChild<QWidget*>(Utf8(key.target));
    switch (key.outcome) {
    case behaviour::Outcome::kFocus:
        QCOMPARE(QApplication::focusWidget(), target);
        // An edit reached by a key must have its whole text selected, just as with Tab. For a
        // button the cast gives null and the check is skipped.
        if (auto* edit = qobject_cast<forms::QtEdit*>(target))
            QCOMPARE(edit->selectedText(), edit->text());
        break;
    case behaviour::Outcome::kPress:
        // BitBtn1 writes to Label1, and any other target is taken to write to Label2, so a kPress
        // row must name one of the two commands.
        QCOMPARE((target == Widget(form_->BitBtn1) ? Widget(form_->Label1) : Widget(form_->Label2))->text(),
                 Utf8(key.text));
        QVERIFY(watcher.boxes.empty());
        break;
    case behaviour::Outcome::kNothing:
        // Both boxes were empty when the form was made, so any text in them means that a command
        // ran.
        QVERIFY(Widget(form_->Label1)->text().isEmpty() && Widget(form_->Label2)->text().isEmpty());
        QVERIFY(watcher.boxes.empty());
        QVERIFY(Form()->isVisible());
        break;
    case behaviour::Outcome::kType:
        QCOMPARE(qobject_cast<forms::QtEdit*>(on)->text(), Utf8(key.text));
        QVERIFY(Form()->isVisible());
        break;
    case behaviour::Outcome::kClose:
        // Not the application's main form here, so closed it is hidden.
        QTRY_VERIFY(!Form()->isVisible());
        break;
    }
}

void TestTForm1::Sequences_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(behaviour::kSequences); ++i)
        QTest::newRow(behaviour::kSequences[i].name) << int(i);
}

namespace {

// The result box whose menu is open; empty for none of the program's (an edit's own may be).
QString OpenBoxMenu()
{
    // The active popup need not be a menu; the casts turn any other popup, and no popup at all,
    // into null.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A result box is the parent of its own menu, which is how the menu is traced to its box. A
    // menu whose parent is no label gives an empty name.
    auto* box = menu != nullptr ? qobject_cast<forms::QtLabel*>(menu->parentWidget()) : nullptr;
    return box != nullptr ? box->objectName() : QString();
}

} // namespace

// Runs one scripted sequence: bring the focus to the starting control, carry out the steps in
// order, then compare menu, focus, boxes, results and announcements with the row. An empty field
// mostly means that the row does not check that point, though an empty menu means that no box's
// menu may be open.
void TestTForm1::Sequences()
{
    QFETCH(int, row);
    const behaviour::Sequence& sequence = behaviour::kSequences[row];
    // Shown and active: the first focus is the first of the tab order.
    if (sequence.on[0] != '\0') {
        Widget(form_->Edit1)->setText(Utf8(sequence.first));
        Widget(form_->Edit2)->setText(Utf8(sequence.second));
        auto* on = Form()->findChild<QWidget*>(Utf8(sequence.on));
        QVERIFY(on != nullptr);
        // Reached by real Tab presses. Eight is more than a full round of the five tab stops, so
        // the loop ends even when the control cannot be reached, and the check after it reports
        // that.
        for (int i = 0; i < 8 && QApplication::focusWidget() != on; ++i)
            QTest::keyClick(Window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), on);
    }
    BoxWatcher watcher;
    // Created after the starting state is set up, so the recording holds what the steps caused and
    // nothing from before.
    AnnouncementRecorder recorder;
    const std::vector<behaviour::StepParts> steps = behaviour::SplitSteps(sequence.steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& [verb, what] = steps[i];
        const QString name = Utf8(what);
        // Null when the step names a key, a text or a number. Only the verbs that work on a
        // control use it, so such a step must spell the control's name exactly.
        QWidget* control = Form()->findChild<QWidget*>(name);
        // A lambda, so that a null control is not touched by steps that have no position. It is
        // mapped to the form because the clicks below are sent to the window.
        const auto centre = [&] { return control->mapTo(Form(), control->rect().center()); };
        // Looks one step ahead, because a "quick" step belongs to the key before it. A "quick"
        // without a "key" in front ends in the failure at the bottom.
        if (verb == "key" && i + 1 < steps.size() && steps[i + 1].verb == "quick") {
            // Both keys queued before the first is handled, as two 20 ms apart are.
            QWidget* focused = QApplication::focusWidget();
            for (std::string_view keys : {what, steps[i + 1].what}) {
                const auto [key, modifiers] = QtKeys(keys);
                // postEvent takes ownership of the event, which must therefore be made with new.
                // Queued this way, the second key is already waiting when the first is handled.
                QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, key, modifiers));
                QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
            }
            // Runs the event loop, which delivers the four queued events to the widget that had
            // the focus at the start.
            QTest::qWait(50);
            // The "quick" step has been sent along with this one and must not be run again.
            ++i;
        } else if (verb == "key") {
            const auto [key, modifiers] = QtKeys(what);
            QVERIFY2(key != Qt::Key_unknown, sequence.steps);
            QTest::keyClick(Window(), key, modifiers);
        } else if (verb == "type") {
            for (const QChar c : name)
                QTest::keyClick(Window(), c.toLatin1());
        } else if (verb == "click" && what == "background") {
            QPoint empty;
            // Looks for a spot that no control covers, on a grid of 5 pixels. It starts at 5, so a
            // found point is never (0, 0), the value that means nothing found yet. With the
            // controls as designed, (5, 5) is free already.
            for (int y = 5; y < Form()->height() && empty.isNull(); y += 5)
                for (int x = 5; x < Form()->width() && empty.isNull(); x += 5)
                    if (Form()->childAt(x, y) == nullptr)
                        empty = QPoint(x, y);
            QTest::mouseClick(Window(), Qt::LeftButton, {}, empty);
        } else if (verb == "click") {
            // Sent to the window and not to the control, so Qt decides by position what is hit, as
            // with a real mouse.
            QTest::mouseClick(Window(), Qt::LeftButton, {}, centre());
        } else if (verb == "dblclick") {
            QTest::mouseDClick(Window(), Qt::LeftButton, {}, centre());
        } else if (verb == "rightclick") {
            QTest::mouseClick(Window(), Qt::RightButton, {}, centre());
        } else if (verb == "invoke") {
            // A screen reader's press action: Qt clicks the button once its press has been shown.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
            // The spy must listen before the action starts, or a click that comes at once would be
            // missed.
            QSignalSpy clicked(qobject_cast<QAbstractButton*>(control), &QAbstractButton::clicked);
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // Waits up to two seconds for the click, since the button may report it after doAction
            // has returned.
            QVERIFY(clicked.wait(2000));
        } else if (verb == "choose") {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            // The step's number counts entries from 0, and the menu opens with none current, so it
            // takes one Down more than the number: "choose 1" presses Down twice and lands on the
            // second entry.
            for (int down = 0; down <= std::stoi(std::string(what)); ++down)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else if (verb == "closemenu") {
            QVERIFY(QApplication::activePopupWidget() != nullptr);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        } else if (verb == "dismiss") {
            // Dismissing takes time in the event loop, so this retries until no modal window is
            // left.
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr); // the watcher's OK
        } else {
            QFAIL(sequence.steps);
        }
    }
    // Checked before anything is closed, as the menu may be what the sequence was meant to open.
    // Where the row names none, an edit's own menu is allowed.
    QCOMPARE(OpenBoxMenu(), Utf8(sequence.menu));
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // The menu must open at the lower left corner of the named control, as one opened by
        // keyboard does.
        if (sequence.under[0] != '\0') {
            auto* under = Form()->findChild<QWidget*>(Utf8(sequence.under));
            QCOMPARE(menu->pos(), under->mapToGlobal(QPoint(0, under->height())));
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // The window system hands activation back in its own time after a box or menu closes, so this
    // retries; the focus is compared only once the window is active again.
    QTRY_COMPARE(QApplication::activeWindow(), Form());
    QCOMPARE(QApplication::focusWidget(), Form()->findChild<QWidget*>(Utf8(sequence.focus)));
    // Rows without a starting control begin as the window opens, in Edit1, whose whole text must
    // still be selected.
    if (sequence.on[0] == '\0') {
        QCOMPARE(Widget(form_->Edit1)->selectedText(), Widget(form_->Edit1)->text());
    }
    QCOMPARE(int(watcher.boxes.size()), sequence.boxes);
    // Each box was alone while it was open: a second one stacked on the first would give a count
    // of 2.
    for (const ShownBox& box : watcher.boxes)
        QCOMPARE(box.open_boxes, 1);
    if (sequence.box[0] != '\0') {
        auto* box = Form()->findChild<forms::QtLabel*>(Utf8(sequence.box));
        QCOMPARE(box->text(), Utf8(sequence.result));
        // A negative number means that the row does not say how often the result is announced.
        if (sequence.announced >= 0) {
            std::vector<Announcement> shown = recorder.From(nullptr, QAccessible::ObjectShow);
            // Other things that are shown, such as menus and error boxes, send ObjectShow too.
            // What remains are the notifications that carry this box's name.
            std::erase_if(shown, [&](const Announcement& a) {
                return a.role != QAccessible::Notification || a.name != box->accessibleName();
            });
            QCOMPARE(int(shown.size()), sequence.announced);
        }
    }
    if (sequence.edit1[0] != '\0') {
        QCOMPARE(Widget(form_->Edit1)->text(), Utf8(sequence.edit1));
    }
    // After the steps the window must still be open and still answer: Alt+C, the accelerator of
    // Close, has to shut it.
    QVERIFY(Form()->isVisible());
    QTest::keyClick(Window(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!Form()->isVisible());
}

void TestTForm1::FocusReturnsAfterTheBox()
{
    Type(form_->Edit1, QStringLiteral("1"));
    Type(form_->Edit2, QStringLiteral("x"));
    BoxWatcher watcher;
    Press(form_->BitBtn2);
    QCOMPARE(watcher.boxes.size(), std::size_t{1});
    // The activation comes back after the box has closed, not at the same instant, hence the retry
    // before the focus is looked at.
    QTRY_COMPARE(QApplication::activeWindow(), Form());
    QCOMPARE(QApplication::focusWidget(), Widget(form_->BitBtn2));
    // By keyboard from the edit the same: the focus is where it was.
    Widget(form_->Edit2)->setFocus(Qt::TabFocusReason);
    // Coming from Edit2, the button takes the focus anew, so the check below tells a focus that
    // was restored from one that never moved.
    Widget(form_->BitBtn1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Window(), Qt::Key_Return);
    // The same watcher goes on counting, so two is one box from each command.
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
    QTRY_COMPARE(QApplication::activeWindow(), Form());
    QCOMPARE(QApplication::focusWidget(), Widget(form_->BitBtn1));
}

void TestTForm1::TwoErrorsInARow()
{
    // With 0 as the first number both commands fail with the same message, so this pair gives two
    // errors without any typing in between.
    Type(form_->Edit1, QStringLiteral("0"));
    Type(form_->Edit2, QStringLiteral("5"));
    BoxWatcher watcher;
    Press(form_->BitBtn1);
    Press(form_->BitBtn2);
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Division by zero."));
    QCOMPARE(watcher.boxes[1].text, QStringLiteral("Division by zero."));
    // One open box each: the second command's box appeared after the first had gone.
    QCOMPARE(watcher.boxes[0].open_boxes, 1);
    QCOMPARE(watcher.boxes[1].open_boxes, 1);
    // The window goes on working.
    Type(form_->Edit1, QStringLiteral("12"));
    // Edit2 still holds 5, so the multiple is 12 * 5 = 60.
    Press(form_->BitBtn2);
    QCOMPARE(Widget(form_->Label2)->text(), QStringLiteral("60"));
}

void TestTForm1::DoubleClickRunsTheCommandTwice()
{
    Type(form_->Edit1, QStringLiteral("12"));
    Type(form_->Edit2, QStringLiteral("oops"));
    BoxWatcher watcher;
    // In the form's coordinates, which are also those of the window that gets the click, so no
    // mapping is needed.
    const QPoint centre = Widget(form_->BitBtn1)->geometry().center();
    // Qt Test sends two presses and releases, and each must count as a click of its own: two runs
    // of the command, and so two boxes.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, centre);
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
    Type(form_->Edit2, QStringLiteral("18"));
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, centre);
    QCOMPARE(Widget(form_->Label1)->text(), QStringLiteral("6"));
    // Still two: the double click on valid numbers added no box.
    QCOMPARE(watcher.boxes.size(), std::size_t{2});
}

void TestTForm1::LcmUsesTheLocaleSeparator_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("lcm");
    // The numbers typed in the test are neighbours and so share no divisor but 1. Their multiple
    // is the product 4611686011984936962, which rounds to fifteen digits as 4.61168601198494E18.
    QTest::newRow("Russian") << QByteArray("ru_RU.UTF-8") << ',' << "4,61168601198494E18";
    QTest::newRow("British") << QByteArray("en_GB.UTF-8") << '.' << "4.61168601198494E18";
    QTest::newRow("American") << QByteArray("en_US.UTF-8") << '.' << "4.61168601198494E18";
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << ',' << "4,61168601198494E18";
}

void TestTForm1::LcmUsesTheLocaleSeparator()
{
    QFETCH(QByteArray, locale);
    QFETCH(char, separator);
    QFETCH(QString, lcm);
    // What a platform that reports settings changes does (X11 reports none): it installs its
    // system locale, which makes Qt read the settings again, then tells the application.
    auto change_to = [](const QByteArray& name) {
        // LC_ALL overrides the other locale variables, so this one is enough. It must be set
        // before Qt is made to read the settings again.
        qputenv("LC_ALL", name);
        const QSystemLocale platform;
        QEvent change(QEvent::LocaleChange);
        // sendEvent delivers at once, so the application has taken up the new locale when this
        // returns.
        QCoreApplication::sendEvent(qApp, &change);
    };
    const QByteArray saved = qgetenv("LC_ALL");
    Type(form_->Edit1, QStringLiteral("2147483647"));
    Type(form_->Edit2, QStringLiteral("2147483646"));
    change_to(locale);
    const char read = Application->DecimalSeparator();
    Press(form_->BitBtn2);
    const QString shown = Widget(form_->Label2)->text();
    // The old locale is put back before anything is compared. A failing check returns at once, and
    // the tests after this one would otherwise run in the wrong locale.
    change_to(saved);
    QCOMPARE(read, separator);
    QCOMPARE(shown, lcm);
}

void TestTForm1::AccessibleNamesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("valued"); // the caption is read as the value, after the name
    // A frame, as screen readers expect an application's window to be.
    QTest::newRow("window") << ""
                            << "Вычислиние НОД и НОК" << int(QAccessible::Window) << false;
    QTest::newRow("prompt") << "Label3"
                            << "Введите 2 целых числа:" << int(QAccessible::StaticText) << false;
    QTest::newRow("first edit") << "Edit1"
                                << "Первое число" << int(QAccessible::EditableText) << false;
    QTest::newRow("second edit") << "Edit2"
                                 << "Второе число" << int(QAccessible::EditableText) << false;
    QTest::newRow("НОД button") << "BitBtn1"
                                << "НОД" << int(QAccessible::Button) << false;
    QTest::newRow("НОК button") << "BitBtn2"
                                << "НОК" << int(QAccessible::Button) << false;
    // What it shows, "&Close" without the mark of its accelerator: said aloud, it finds the button.
    QTest::newRow("Close button") << "BitBtn3"
                                  << "Close" << int(QAccessible::Button) << false;
    QTest::newRow("НОД result") << "Label1"
                                << "Результат НОД" << int(QAccessible::StaticText) << true;
    QTest::newRow("НОК result") << "Label2"
                                << "Результат НОК" << int(QAccessible::StaticText) << true;
}

void TestTForm1::AccessibleNamesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(bool, valued);
    // An empty name stands for the window itself, which findChild could not find, since it
    // searches below the form and not the form.
    auto* widget = control.isEmpty() ? Form() : Form()->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface != nullptr && iface->isValid());
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
    // Reachable from the window (the window from the application), as a screen reader walks it.
    QVERIFY(iface->parent() != nullptr);
    // The parent of the window is the application object and that of a control the form, so no
    // unnamed container may come in between.
    QCOMPARE(iface->parent()->object(), control.isEmpty() ? static_cast<QObject*>(qApp) : Form());
    // The link must hold both ways: a parent that does not list the control would leave it out of
    // a walk from the top.
    QVERIFY(iface->parent()->indexOfChild(iface) >= 0);
    if (auto* label = qobject_cast<forms::QtLabel*>(widget)) {
        // A named result box still reads out its result (a caption stands in for one here: both
        // start empty); the prompt's name is its caption, read once.
        if (valued)
            label->SetCaption("-2147483648");
        // For the prompt the value must be empty, or a reader would say the same text twice, as
        // name and as value.
        QCOMPARE(iface->text(QAccessible::Value), valued ? label->text() : QString());
        QCOMPARE(iface->text(QAccessible::Name), name);
        QVERIFY(!iface->state().focusable);
        // What the box shows, with where it is, for a reader of the screen's text.
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), int(label->text().size()));
        QCOMPARE(text->text(0, text->characterCount()), label->text());
        const QRect first = text->characterRect(0);
        // The first character's rectangle starts at the label's own corner in screen coordinates,
        // and looking up its centre must lead back to offset 0.
        QCOMPARE(first.topLeft(), label->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(text->offsetAtPoint(first.center()), 0);
    }
}

void TestTForm1::ResultBoxesAnnounceTheirValue_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("again");  // the same command ran just before: the box shows the result
    QTest::addColumn<QString>("box"); // the box that must announce; empty: none may
    // The plain cases start from an empty box, so the text taken out is empty too.
    QTest::newRow("НОД") << "12"
                         << "18"
                         << "BitBtn1" << false << "Label1";
    QTest::newRow("НОК") << "12"
                         << "18"
                         << "BitBtn2" << false << "Label2";
    QTest::newRow("НОК, rounded form") << "2147483647"
                                       << "2147483646"
                                       << "BitBtn2" << false << "Label2";
    // Asked again, the same result is heard again.
    QTest::newRow("НОД, same result again") << "12"
                                            << "18"
                                            << "BitBtn1" << true << "Label1";
    QTest::newRow("НОК, same result again") << "4"
                                            << "-6"
                                            << "BitBtn2" << true << "Label2";
    QTest::newRow("НОК, invalid text") << "12a"
                                       << "5"
                                       << "BitBtn2" << false << "";
    QTest::newRow("НОД, division by zero") << "0"
                                           << "5"
                                           << "BitBtn1" << false << "";
}

void TestTForm1::ResultBoxesAnnounceTheirValue()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(bool, again);
    QFETCH(QString, box);
    Type(form_->Edit1, first);
    Type(form_->Edit2, second);
    auto* pressed = Form()->findChild<TBitBtn*>(button);
    // Runs before the recorder exists, so what is recorded is the repeated command alone.
    if (again)
        Press(pressed);
    BoxWatcher watcher;
    // Taken just before the press: empty for a new box, the same result for a repeated command.
    // The update must report it as the text removed.
    const QString before = box.isEmpty() ? QString() : Form()->findChild<forms::QtLabel*>(box)->text();
    AnnouncementRecorder recorder;
    Press(pressed);
    for (forms::QtLabel* result : {Widget(form_->Label1), Widget(form_->Label2)}) {
        // A text change on the box, for a reader that follows the box...
        const std::vector<Announcement> told = recorder.From(result, QAccessible::TextUpdated);
        // When the row names no box, neither label matches, so both must stay silent. After an
        // error nothing new may be read out.
        if (result->objectName() != box) {
            QVERIFY2(told.empty(), qPrintable(result->objectName()));
            continue;
        }
        // Exactly one update: a second would be read aloud twice, and none at all would leave the
        // same result unheard when it is asked for again.
        QCOMPARE(told.size(), std::size_t{1});
        QVERIFY(!result->text().isEmpty());
        QCOMPARE(told.front().value, result->text());
        QCOMPARE(told.front().removed, before);
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(result)->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), result->text());
    }
    // ...and a notification shown, which a screen reader speaks whatever has the focus: the box's
    // name, then the result.
    QVERIFY(recorder.From(nullptr, QAccessible::ValueChanged).empty());
    std::vector<Announcement> shown = recorder.From(nullptr, QAccessible::ObjectShow);
    // The error box is shown too, and it is no notification.
    std::erase_if(shown, [](const Announcement& a) { return a.role != QAccessible::Notification; });
    if (box.isEmpty()) {
        QVERIFY(shown.empty());
        return;
    }
    auto* result = Form()->findChild<forms::QtLabel*>(box);
    QCOMPARE(shown.size(), std::size_t{1});
    // The notification is named after its box and has the result as its description, so it makes
    // sense when heard away from the box.
    QCOMPARE(shown.front().name, result->accessibleName());
    QCOMPARE(shown.front().description, result->text());
    // Reachable from the window, but never on the screen.
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(shown.front().object);
    QCOMPARE(notification->parent()->object(), Form());
    // Asking the parent for the index and then for the child at that index must lead back to the
    // same interface.
    QCOMPARE(notification->parent()->child(notification->parent()->indexOfChild(notification)), notification);
    // Marked invisible and without an area, so a reader that goes by the screen does not come
    // across it.
    QVERIFY(notification->state().invisible);
    QVERIFY(notification->rect().isEmpty());
}

QMenu* TestTForm1::OpenMenu(QWidget* box)
{
    // Through the window, which turns a right click into the context-menu request.
    QTest::mouseClick(Window(), Qt::RightButton, {}, box->mapTo(Form(), QPoint(20, 10)));
    // Null when no popup opened or the popup is no menu; the caller must check.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void TestTForm1::ResultBoxMenu_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("first"); // empty: the box is left as it started
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("exact"); // the whole multiple offered besides; empty: none
    for (const behaviour::ResultBoxMenu& row : behaviour::kResultBoxMenus)
        QTest::newRow(row.name) << Utf8(row.box) << Utf8(row.first) << Utf8(row.second) << Utf8(row.exact);
}

void TestTForm1::ResultBoxMenu()
{
    QFETCH(QString, box);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, exact);
    auto* result = Form()->findChild<forms::QtLabel*>(box);
    if (!first.isEmpty()) {
        Type(form_->Edit1, first);
        Type(form_->Edit2, second);
        Press(result == Widget(form_->Label1) ? Widget(form_->BitBtn1) : Widget(form_->BitBtn2));
        QVERIFY(!result->text().isEmpty());
    }
    // Noted before the menu opens, since the box must leave the focus where the command's click
    // put it.
    QWidget* const focused = QApplication::focusWidget();
    const QStringList entries = exact.isEmpty() ? QStringList{kCopy} : QStringList{kCopy, kCopyExact};
    // Runs parallel to entries: position i is what entry i must put on the clipboard, first the
    // text shown and then the whole number.
    const QStringList copied = QStringList{result->text()} + (exact.isEmpty() ? QStringList{} : QStringList{exact});
    // The menu closes once an entry is used, so it is opened anew for each one.
    for (int i = 0; i < entries.size(); ++i) {
        // A known text first: without it, an entry that copies nothing could pass on what an
        // earlier round had left on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("poison"));
        // The menu is deleted some time after it closes. The guarded pointer then turns null by
        // itself, which is what the wait further down looks for.
        const QPointer<QMenu> menu = OpenMenu(result);
        QVERIFY(menu != nullptr);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, entries);
        QAction* entry = menu->actions().at(i);
        // Nothing to copy from an empty box.
        QCOMPARE(entry->isEnabled(), !copied.at(i).isEmpty());
        if (entry->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            QCOMPARE(QGuiApplication::clipboard()->text(), copied.at(i));
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
            // The disabled entry was not used, so the clipboard must be untouched after Esc.
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("poison"));
        }
        QTRY_VERIFY(menu == nullptr);
        // The box shows what it showed, and the focus stayed where it was: the boxes never take it.
        QCOMPARE(result->text(), copied.front());
        QCOMPARE(result->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QApplication::focusWidget(), focused);
    }
}

void TestTForm1::LcmBoxTooltipIsTheExactValue()
{
    struct Step {
        const char* first;
        const char* second;
        const char* button;
        const char* tooltip; // Label2's afterwards
    };
    // The order matters, because the box carries its state from step to step: the failing steps
    // and the other command expect the tooltip left by the step before them.
    const Step steps[] = {
        {"2147483647", "2147483646", "BitBtn2", "4611686011984936962"},
        {"12", "18", "BitBtn2", ""}, // plain digits: none
        {"2147483647", "2147483034", "BitBtn2", "4611684697724944998"},
        {"12", "x", "BitBtn2", "4611684697724944998"}, // an error keeps the box
        {"0", "5", "BitBtn2", "4611684697724944998"},
        {"12", "18", "BitBtn1", "4611684697724944998"}, // the other box's command
        {"-2147483648", "2147483647", "BitBtn2", "4611686016279904256"},
        {"2147483647", "2147483646", "BitBtn2", "4611686011984936962"},
    };
    BoxWatcher watcher;
    for (const Step& step : steps) {
        Type(form_->Edit1, QString::fromUtf8(step.first));
        Type(form_->Edit2, QString::fromUtf8(step.second));
        Press(Form()->findChild<TBitBtn*>(QString::fromUtf8(step.button)));
        // The tooltip exists only while the box shows a rounded multiple. For 12 and 18 the box
        // shows 36 in full, so the earlier tooltip must go.
        QCOMPARE(Widget(form_->Label2)->toolTip(), QString::fromUtf8(step.tooltip));
        QVERIFY(Widget(form_->Label1)->toolTip().isEmpty());
    }
    // And it is what the box shows when the pointer rests on it.
    const QPoint at(20, 10);
    // The position is given twice, in the box's coordinates and in the screen's. Sending the event
    // replaces the wait for the pointer to rest.
    QHelpEvent rest(QEvent::ToolTip, at, Widget(form_->Label2)->mapToGlobal(at));
    QApplication::sendEvent(Widget(form_->Label2), &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("4611686011984936962"));
    // Tooltips belong to the application, not to this form, so it is hidden here and cannot linger
    // into the next test.
    QToolTip::hideText();
}

void TestTForm1::KeyboardOpensTheBoxMenu_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("box"); // whose menu opens; empty: no copy menu
    QTest::newRow("Menu key on НОД") << "BitBtn1" << int(Qt::Key_Menu) << int(Qt::NoModifier) << "Label1";
    QTest::newRow("Shift+F10 on НОД") << "BitBtn1" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "Label1";
    QTest::newRow("Menu key on НОК") << "BitBtn2" << int(Qt::Key_Menu) << int(Qt::NoModifier) << "Label2";
    QTest::newRow("Shift+F10 on НОК") << "BitBtn2" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "Label2";
    QTest::newRow("Menu key on Close") << "BitBtn3" << int(Qt::Key_Menu) << int(Qt::NoModifier) << "";
    // F10 without Shift must not open the copy menu, so this row differs from the second in its
    // modifier alone.
    QTest::newRow("F10 alone on НОД") << "BitBtn1" << int(Qt::Key_F10) << int(Qt::NoModifier) << "";
}

void TestTForm1::KeyboardOpensTheBoxMenu()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, box);
    // Both boxes hold a rounded multiple or a divisor, so each menu has something to copy.
    Type(form_->Edit1, QStringLiteral("2147483647"));
    Type(form_->Edit2, QStringLiteral("2147483646"));
    Press(form_->BitBtn1);
    Press(form_->BitBtn2);
    auto* pressed = Form()->findChild<TBitBtn*>(button);
    // The menu is chosen by the focused button, so the focus has to be set after both presses,
    // which moved it to BitBtn2.
    pressed->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("poison"));
    if (key == Qt::Key_Menu) {
        // What the X11 and Wayland platforms make of the Menu key: a context-menu request that no
        // mouse made, for the window's focus.
        const QPoint at = Window()->mapFromGlobal(QCursor::pos());
        // The false argument says that the keyboard asked and not the mouse. The pointer's
        // position is passed along as a platform would, though the menu must not open there.
        QWindowSystemInterface::handleContextMenuEvent(Window(), false, at, QCursor::pos(), Qt::NoModifier);
        // Handles whatever window system events are still queued, so the menu is open before it is
        // looked for.
        QWindowSystemInterface::flushWindowSystemEvents();
    } else {
        QTest::keyClick(Window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (box.isEmpty()) {
        // Another menu may have opened, or none; either will do as long as it does not offer to
        // copy a result.
        if (menu != nullptr) {
            for (QAction* action : menu->actions())
                QVERIFY(action->text() != kCopy);
            menu->close();
        }
        return;
    }
    QVERIFY(menu != nullptr);
    auto* result = Form()->findChild<forms::QtLabel*>(box);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    // The multiple is shown rounded, so its box offers the exact number as well. The divisor, 1
    // for these numbers, is shown whole and has the one entry.
    const QStringList entries = box == "Label1" ? QStringList{kCopy} : QStringList({kCopy, kCopyExact});
    QCOMPARE(texts, entries);
    // Under the box it belongs to, not at the pointer or the button.
    QCOMPARE(menu->pos(), result->mapToGlobal(QPoint(0, result->height())));
    // Chosen by keyboard too.
    QTest::keyClick(menu, Qt::Key_Down);
    // One Down makes the first entry current, so Return copies the text as shown, not the exact
    // number.
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(menu == nullptr);
    QCOMPARE(QGuiApplication::clipboard()->text(), result->text());
    // Opening the menu and choosing from it must leave the focus on the button that the key was
    // meant for.
    QCOMPARE(QApplication::focusWidget(), pressed);
}

// Supplies main() with a QApplication and runs the slots. The class is declared in this source
// file, so the code moc generates for it has to be included below.
QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
