// SPDX-License-Identifier: MIT
// The main window under a long random workout of keys and clicks. A model of what the program
// itself decides runs beside the window: the focus, the result boxes, the working numbers and the
// error boxes; the edits' texts, caret and selection are Qt's, read as the edits hold them. Every
// command that fires is checked against the calculation core on the texts the edits held, every
// error box is checked and dismissed, and after every event the window must look as the model
// says: an edit changes only while keys reach it, keyboard entry selects its whole text, and a
// click into it selects nothing. The workout is reproducible from its
// seed, which every failure prints with the event number and the events before it.
//
//   NODNOK_WORKOUT_SEED=7 tst_workout                 another seed
//   NODNOK_WORKOUT_EVENTS=200000 tst_workout          a longer workout
//   for s in $(seq 1 50); do NODNOK_WORKOUT_SEED=$s tst_workout -silent || break; done

#include "../support/boxwatcher.h"
#include "app/Unit1.h"

#include "calc/commands.h"
#include "calc/errors.h"
#include "forms/dispatch.h"
#include "forms/qt/qtwidgets.h"
#include "forms/tapplication.h"
#include "rtl/exception.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

using forms::Application;
using forms::Widget;

namespace {

constexpr std::uint64_t kDefaultSeed = 20261222;
constexpr std::uint64_t kDefaultEvents = 20000;
// Events shown with a failure: enough to replay the edit's last texts by hand.
constexpr std::size_t kRecentEvents = 24;
// Put into the window's working numbers before every event, so a command that runs when none
// should (or twice when once was due) shows even when its result text is the one already shown.
constexpr std::int32_t kPoisonNumber1 = 0x13572468;
constexpr std::int32_t kPoisonNumber2 = -0x2468ACE0;
constexpr std::int32_t kPoisonRemainder = 0x0BADF00D;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

// The same draws from the same seed on every standard library: the engine is fully specified,
// the library's distributions are not, so the draws are plain arithmetic on its output.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    bool Percent(int chance) { return Below(100) < chance; }
    std::int64_t Between(std::int64_t low, std::int64_t high)
    {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int64_t>(span == 0 ? engine_() : engine_() % span);
    }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items)
    {
        return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }

private:
    std::mt19937_64 engine_;
};

// What a line edit holds, as QLineEdit reports it: no selection is start -1, length 0.
struct EditState {
    QString text;
    int cursor = 0;
    int selection_start = -1;
    int selection_length = 0;

    bool HasSelection() const { return selection_length > 0; }
    bool AllSelected() const { return text.isEmpty() || (selection_start == 0 && selection_length == text.size()); }

    static EditState Of(const QWidget* edit)
    {
        const auto* line = static_cast<const QLineEdit*>(edit);
        return {line->text(), line->cursorPosition(), line->selectionStart(), line->selectionLength()};
    }
    QString Describe() const
    {
        return QStringLiteral("\"%1\" (cursor %2, selection %3+%4)")
            .arg(text)
            .arg(cursor)
            .arg(selection_start)
            .arg(selection_length);
    }
};

// Records every message box as it is shown and dismisses it at once, from the box's own event
// loop: no polling, so thousands of boxes cost little. While a box is up it may first try to
// reach the window behind it, which must take none of that input.
class BoxDismisser : public QObject {
public:
    BoxDismisser(Dice& dice, QWidget& form) : dice_(dice), form_(form) { qApp->installEventFilter(this); }
    ~BoxDismisser() override { qApp->removeEventFilter(this); }
    BoxDismisser(const BoxDismisser&) = delete;
    BoxDismisser& operator=(const BoxDismisser&) = delete;

    std::vector<ShownBox> boxes;
    QStringList problems;
    QStringList ways; // how each box was dismissed, for the failure report

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr)
            return false;
        boxes.push_back(DescribeBox(box));
        QMetaObject::invokeMethod(
            this, [this, guarded = QPointer<QMessageBox>(box)] { Dismiss(guarded); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Dismiss(QMessageBox* box)
    {
        if (box == nullptr || !box->isVisible())
            return;
        QWindow* behind = form_.windowHandle();
        if (dice_.Percent(25)) {
            // Into the first edit and a digit after: if either got through, the edit would change.
            auto* edit = form_.findChild<QWidget*>(QStringLiteral("Edit1"));
            QTest::mouseClick(behind, Qt::LeftButton, {}, edit->geometry().center());
            QTest::keyClick(behind, '7');
            ways << QStringLiteral("poked the window behind");
        }
        switch (dice_.Below(3)) {
        case 0:
            ways << QStringLiteral("clicked OK");
            if (!box->buttons().isEmpty())
                QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
            break;
        case 1:
            ways << QStringLiteral("pressed Enter");
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            break;
        default:
            ways << QStringLiteral("pressed Esc");
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            break;
        }
        if (box->isVisible()) {
            problems << QStringLiteral("the error box stayed open after it was %1").arg(ways.last());
            box->done(QMessageBox::Ok);
        }
    }

    Dice& dice_;
    QWidget& form_;
};

enum class Command { Gcd, Lcm };

QtMessageHandler test_log = nullptr;

// The offscreen platform says this for every message box it shows; thousands of them would bury
// a warning that matters.
void WithoutBoxSizeNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != QLatin1String("This plugin does not support propagateSizeHints()") && test_log != nullptr)
        test_log(type, context, message);
}

} // namespace

class TestWorkout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application->Initialize();
        test_log = qInstallMessageHandler(WithoutBoxSizeNotes);
    }
    void cleanupTestCase() { qInstallMessageHandler(test_log); }
    void RandomEventsAgreeWithTheCore();
};

namespace {

// Drives one window with random events and keeps the model of what it must show.
class Workout {
public:
    Workout(TForm1& form, std::uint64_t seed)
        : form_(form), widget_(*Widget(&form)), window_(widget_.windowHandle()), seed_(seed), dice_(seed),
          dismisser_(dice_, widget_), controls_{Widget(form.Edit1), Widget(form.Edit2), Widget(form.BitBtn1),
                                                Widget(form.BitBtn2), Widget(form.BitBtn3)},
          separator_(Application->DecimalSeparator())
    {
    }

    // Runs at least `events` events; the failure report, or empty when all agreed.
    QString Run(std::uint64_t events);
    // Sets the edits by hand as a user would and asks for the divisor; the failure, or empty.
    QString Finish(const QString& first, const QString& second, const QString& divisor);

    std::array<int, 4> outcomes{}; // GCD shown, GCD error, LCM shown, LCM error
    std::uint64_t Sent() const { return sent_; }

private:
    enum Focus { kEdit1, kEdit2, kGcdButton, kLcmButton, kCloseButton, kFocusCount };

    bool OnEdit() const { return focus_ == kEdit1 || focus_ == kEdit2; }
    EditState FocusedEdit() const { return Edit(focus_); }
    EditState Edit(int edit) const { return EditState::Of(controls_[static_cast<std::size_t>(edit)]); }
    // Keys go to the focused edit, if any: from now on this step, its text is the edit's own.
    void KeysReachTheFocus();
    // After a keyboard move of the focus: an edit entered so selects its whole text.
    void CheckKeyboardEntry();

    // One event each.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Type(QChar c);
    void Click(int control, bool twice);
    void ClickAside();

    void MoveFocus(int to);
    void Fire(Command command);
    void Log(const QString& what);

    void Step();
    void TypeSnippet();
    QString Snippet();
    QChar RandomChar();

    QString Check();
    QString Report(const QString& problem) const;

    TForm1& form_;
    QWidget& widget_;
    QWindow* window_;
    std::uint64_t seed_;
    Dice dice_;
    BoxDismisser dismisser_;
    std::array<QWidget*, kFocusCount> controls_;
    char separator_;

    // The model.
    std::array<QString, 2> texts_before_; // the edits' texts when the step began
    std::array<bool, 2> typed_into_{};    // keys reached the edit this step
    std::array<QPoint, 2> last_double_click_{QPoint(-100, -100), QPoint(-100, -100)};
    int focus_ = kEdit1;
    QString label1_;
    QString label2_;
    calc::WorkingNumbers numbers_;
    QStringList expected_boxes_;

    std::uint64_t sent_ = 0;
    std::deque<QString> recent_;
    QString problem_; // from a step that could not be checked the usual way
};

QString ToQString(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

bool IsNumber(const QString& text)
{
    try {
        calc::StrToInt(ToBytes(text));
        return true;
    } catch (const calc::EConvertError&) {
        return false;
    }
}

void Workout::Log(const QString& what)
{
    ++sent_;
    recent_.push_back(QStringLiteral("#%1 %2").arg(sent_).arg(what));
    if (recent_.size() > kRecentEvents)
        recent_.pop_front();
}

void Workout::MoveFocus(int to)
{
    if (to == focus_)
        return;
    focus_ = to;
}

void Workout::Fire(Command command)
{
    // The texts the edits hold, whole, as the command will read them.
    const std::string text1 = ToBytes(Edit(kEdit1).text);
    const std::string text2 = ToBytes(Edit(kEdit2).text);
    // The text from fresh numbers, as a command is a function of the two texts; the window's
    // fields follow the same command run on the model's numbers.
    calc::WorkingNumbers fresh;
    const bool gcd = command == Command::Gcd;
    try {
        const calc::ResultText shown =
            gcd ? calc::GcdCommand(text1, text2, fresh) : calc::LcmCommand(text1, text2, separator_, fresh);
        (gcd ? label1_ : label2_) = ToQString(shown.view());
        ++outcomes[gcd ? 0 : 2];
    } catch (const rtl::Exception& error) {
        // As the box shows it: the typed text set apart where it goes beyond ASCII.
        expected_boxes_ << ToQString(forms::Utf8DisplayText(forms::ErrorBoxDisplayOf(error)));
        ++outcomes[gcd ? 1 : 3];
    }
    try {
        if (gcd)
            calc::GcdCommand(text1, text2, numbers_);
        else
            calc::LcmCommand(text1, text2, separator_, numbers_);
    } catch (const rtl::Exception&) {
        // What the fields hold after a failure is part of the model.
    }
}

void Workout::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const bool shift_tab = key == Qt::Key_Backtab;
    const int from = focus_;
    QString name = QKeySequence(key | modifiers).toString();
    if (shift_tab)
        name = QStringLiteral("Shift+Tab");
    if (key == Qt::Key_Tab || shift_tab) {
        const int to = (focus_ + (shift_tab ? kFocusCount - 1 : 1)) % kFocusCount;
        MoveFocus(to);
    } else if (!OnEdit()) {
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Up: {
            const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
            MoveFocus((focus_ + (forward ? 1 : kFocusCount - 1)) % kFocusCount);
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Space:
            if (focus_ == kCloseButton) {
                problem_ = QStringLiteral("the workout pressed Close"); // it never should
                return;
            }
            Fire(focus_ == kGcdButton ? Command::Gcd : Command::Lcm);
            break;
        default:
            break; // no other key presses a button or moves the focus
        }
    } else {
        KeysReachTheFocus(); // Enter, Esc, Up and Down included: they must change nothing else
    }
    const bool moved = focus_ != from;
    Log(name);
    if (shift_tab)
        QTest::keyClick(window_, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(window_, key, modifiers);
    if (moved)
        CheckKeyboardEntry();
}

void Workout::KeysReachTheFocus()
{
    if (OnEdit())
        typed_into_[static_cast<std::size_t>(focus_)] = true;
}

void Workout::CheckKeyboardEntry()
{
    if (!OnEdit() || !problem_.isEmpty())
        return;
    const EditState entered = FocusedEdit();
    if (!entered.AllSelected())
        problem_ = QStringLiteral("Edit%1 entered by keyboard holds %2, not all selected")
                       .arg(focus_ + 1)
                       .arg(entered.Describe());
}

void Workout::Type(QChar c)
{
    KeysReachTheFocus();
    if (c.unicode() < 128) {
        Log(QStringLiteral("'%1'").arg(c));
        QTest::keyClick(window_, c.toLatin1());
    } else {
        // A letter of another keyboard layout: a key the test library has no name for.
        Log(QStringLiteral("'%1' (U+%2)").arg(c).arg(c.unicode(), 4, 16, QLatin1Char('0')));
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Workout::Click(int control, bool twice)
{
    QWidget* target = controls_[static_cast<std::size_t>(control)];
    const QRect area = target->rect().adjusted(1, 1, -1, -1);
    QPoint at;
    do {
        at = QPoint(static_cast<int>(dice_.Between(area.left(), area.right())),
                    static_cast<int>(dice_.Between(area.top(), area.bottom())));
        // An edit takes a press soon after a double click near the same spot as a triple click
        // and selects everything. Soon is real time, which would make a slow run go another way
        // than a fast one, so the workout keeps its clicks apart.
    } while (control <= kEdit2
             && (at - last_double_click_[static_cast<std::size_t>(control)]).manhattanLength()
                    <= QApplication::startDragDistance());
    if (control <= kEdit2 && twice)
        last_double_click_[static_cast<std::size_t>(control)] = at;
    MoveFocus(control);
    if (control == kGcdButton || control == kLcmButton) {
        // A double click on a button counts as two clicks.
        for (int i = 0; i < (twice ? 2 : 1); ++i)
            Fire(control == kGcdButton ? Command::Gcd : Command::Lcm);
    }
    Log(QStringLiteral("%1 %2 at %3,%4")
            .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"), target->objectName())
            .arg(at.x())
            .arg(at.y()));
    const QPoint in_window = target->mapTo(&widget_, at);
    if (twice)
        QTest::mouseDClick(window_, Qt::LeftButton, {}, in_window);
    else
        QTest::mouseClick(window_, Qt::LeftButton, {}, in_window);
    if (control == kEdit1 || control == kEdit2) {
        // Where the caret lands and which word a double click takes (none on a blank) is the
        // edit's own business; a single click selects nothing.
        const EditState now = EditState::Of(target);
        if (!twice && now.HasSelection())
            problem_ = QStringLiteral("a click into %1 selected text: %2").arg(target->objectName(), now.Describe());
    }
}

void Workout::ClickAside()
{
    // The labels and the window's own face take neither the focus nor the click.
    static const std::array<QString, 4> kAside{QStringLiteral("Label1"), QStringLiteral("Label2"),
                                               QStringLiteral("Label3"), QString()};
    const QString name = dice_.Pick(kAside);
    QPoint at;
    if (name.isEmpty()) {
        at = QPoint(static_cast<int>(dice_.Between(280, 300)), static_cast<int>(dice_.Between(10, 290)));
    } else {
        const QRect area = widget_.findChild<QWidget*>(name)->geometry().adjusted(1, 1, -1, -1);
        at = QPoint(static_cast<int>(dice_.Between(area.left(), area.right())),
                    static_cast<int>(dice_.Between(area.top(), area.bottom())));
    }
    Log(QStringLiteral("click %1 at %2,%3")
            .arg(name.isEmpty() ? QStringLiteral("the window") : name)
            .arg(at.x())
            .arg(at.y()));
    if (dice_.Percent(30))
        QTest::mouseDClick(window_, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(window_, Qt::LeftButton, {}, at);
}

QChar Workout::RandomChar()
{
    static const QString kSigns = QStringLiteral("+-");
    static const QString kHex = QStringLiteral("abcdefABCDEF");
    static const QString kLetters = QStringLiteral("ghijklmnopqrstuvwyzGHIJKLMNOPQRSTUVWYZ");
    static const QString kOther = QStringLiteral(".,_*/#'\"<>");
    // A Cyrillic letter, a no-break space, an Arabic-Indic digit: none of them is a number's.
    static const QString kForeign = QStringLiteral("ж\u00a0٣é");
    const int kind = dice_.Below(100);
    auto from = [this](const QString& set) { return set[dice_.Below(static_cast<int>(set.size()))]; };
    if (kind < 40)
        return QChar(u'0' + dice_.Below(10));
    if (kind < 50)
        return from(kSigns);
    if (kind < 56)
        return QChar(u'$');
    if (kind < 62)
        return dice_.Percent(50) ? QChar(u'x') : QChar(u'X');
    if (kind < 72)
        return from(kHex);
    if (kind < 80)
        return from(kLetters);
    if (kind < 92)
        return QChar(u' ');
    if (kind < 97)
        return from(kOther);
    return from(kForeign);
}

QString Workout::Snippet()
{
    static const std::array<std::int64_t, 6> kEdges{2147483647LL, -2147483648LL, 0, 1, -1, 4294967295LL};
    static const std::array<QString, 5> kHexPrefixes{QStringLiteral("$"), QStringLiteral("x"), QStringLiteral("X"),
                                                     QStringLiteral("0x"), QStringLiteral("0X")};
    static const std::array<std::uint32_t, 6> kHexEdges{0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0, 1, 0x10000000u};
    QString text;
    const int kind = dice_.Below(100);
    if (kind < 15) { // a decimal number at or beside the edges of 32 bits
        text = QString::number(dice_.Pick(kEdges) + (dice_.Percent(50) ? 0 : dice_.Between(-3, 3)));
    } else if (kind < 30) { // hexadecimal, sometimes one digit too many
        const auto digits =
            static_cast<std::uint64_t>(dice_.Pick(kHexEdges)) + static_cast<std::uint64_t>(dice_.Between(0, 2));
        QString hex = QString::number(dice_.Percent(10) ? digits * 16 + 15 : digits, 16);
        if (dice_.Percent(50))
            hex = hex.toUpper();
        if (dice_.Percent(20))
            hex.prepend(QString(dice_.Below(4), u'0'));
        text =
            (dice_.Percent(30) ? QString(dice_.Percent(50) ? u'-' : u'+') : QString()) + dice_.Pick(kHexPrefixes) + hex;
    } else if (kind < 60) { // small numbers with common factors, so the results vary
        text = QString::number(dice_.Between(1, 60) * dice_.Pick(std::array<std::int64_t, 5>{1, 6, 12, 36, 720}));
        if (dice_.Percent(25))
            text.prepend(u'-');
    } else if (kind < 72) { // any 32-bit number
        text = QString::number(dice_.Between(-2147483648LL, 2147483647LL));
    } else if (kind < 82) { // near the largest magnitudes, for the longest multiples
        text = QString::number(dice_.Between(2147480000LL, 2147483647LL) * (dice_.Percent(50) ? 1 : -1));
    } else if (kind < 90) { // beyond 32 bits
        text = QString::number(dice_.Between(2147483648LL, 99999999999LL) * (dice_.Percent(50) ? 1 : -1));
    } else { // zero, the units and the one quotient that overflows: -2147483648 by -1
        text = QString::number(dice_.Pick(std::array<std::int64_t, 5>{0, 1, -1, -2147483648LL, 2}));
    }
    if (dice_.Percent(15))
        text.prepend(QString(1 + dice_.Below(3), u' '));
    if (dice_.Percent(5))
        text.append(RandomChar());
    return text;
}

void Workout::TypeSnippet()
{
    if (dice_.Percent(85))
        Key(Qt::Key_A, Qt::ControlModifier); // replace what is there
    for (const QChar c : Snippet()) {
        if (c == u' ')
            Key(Qt::Key_Space);
        else
            Type(c);
        if (!problem_.isEmpty())
            return;
    }
}

void Workout::Step()
{
    const int roll = dice_.Below(100);
    if (OnEdit()) {
        const auto length = FocusedEdit().text.size();
        if (length > 24 && dice_.Percent(30)) {
            // Long texts are cleared now and then, at once or key by key.
            if (dice_.Percent(50)) {
                Key(Qt::Key_A, Qt::ControlModifier);
                Key(Qt::Key_Backspace);
            } else {
                Key(Qt::Key_End);
                for (int i = dice_.Below(static_cast<int>(length)); i >= 0 && problem_.isEmpty(); --i)
                    Key(Qt::Key_Backspace);
            }
            return;
        }
        if (!IsNumber(FocusedEdit().text) && dice_.Percent(35)) {
            // Most texts turn out not to be numbers; a fresh one now and then keeps both kinds
            // of outcome coming.
            TypeSnippet();
        } else if (roll < 14) {
            const QChar c = RandomChar();
            if (c == u' ')
                Key(Qt::Key_Space);
            else
                Type(c);
        } else if (roll < 34) {
            TypeSnippet();
        } else if (roll < 42) {
            Key(Qt::Key_Backspace);
        } else if (roll < 44) {
            Key(Qt::Key_Delete);
        } else if (roll < 50) {
            Key(dice_.Pick(std::array<Qt::Key, 6>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right,
                                                  Qt::Key_Home, Qt::Key_End}));
        } else if (roll < 52) {
            Key(dice_.Percent(50) ? Qt::Key_Up : Qt::Key_Down);
        } else if (roll < 54) {
            Key(Qt::Key_A, Qt::ControlModifier);
        } else if (roll < 66) {
            Key(Qt::Key_Tab);
        } else if (roll < 70) {
            Key(Qt::Key_Backtab);
        } else if (roll < 74) {
            Key(dice_.Percent(75) ? Qt::Key_Return : Qt::Key_Escape);
        } else if (roll < 81) {
            Click(dice_.Below(2), false);
        } else if (roll < 85) {
            Click(dice_.Below(2), true);
        } else if (roll < 96) {
            Click(kGcdButton + dice_.Below(2), dice_.Percent(20));
        } else {
            ClickAside();
        }
        return;
    }
    const bool command_button = focus_ != kCloseButton;
    if (roll < 30 && command_button) {
        Key(dice_.Percent(50) ? Qt::Key_Return : Qt::Key_Space);
    } else if (roll < 55) {
        Key(Qt::Key_Tab);
    } else if (roll < 63) {
        Key(Qt::Key_Backtab);
    } else if (roll < 73) {
        Key(dice_.Pick(std::array<Qt::Key, 4>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}));
    } else if (roll < 78) {
        // Keys a button has no use for; C and c would press Close.
        QChar c;
        do
            c = RandomChar();
        while (c == u'c' || c == u'C' || c == u' ');
        Type(c);
    } else if (roll < 81) {
        Key(dice_.Pick(
            std::array<Qt::Key, 5>{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_Escape, Qt::Key_End}));
    } else if (roll < 89) {
        Click(dice_.Below(2), dice_.Percent(25));
    } else if (roll < 98) {
        Click(kGcdButton + dice_.Below(2), dice_.Percent(20));
    } else {
        ClickAside();
    }
}

QString Workout::Check()
{
    if (!problem_.isEmpty())
        return problem_;
    if (!dismisser_.problems.isEmpty())
        return dismisser_.problems.join(QStringLiteral("; "));
    if (Application->Terminated() || !widget_.isVisible())
        return QStringLiteral("the window is closing");
    if (QApplication::activeWindow() != &widget_ && !dismisser_.boxes.empty())
        static_cast<void>(QTest::qWaitFor([this] { return QApplication::activeWindow() == &widget_; }, 1000));
    if (QApplication::activeWindow() != &widget_)
        return QStringLiteral("the window is not the active one: %1 is")
            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    QWidget* const focused = QApplication::focusWidget();
    if (focused != controls_[static_cast<std::size_t>(focus_)]) {
        return QStringLiteral("the focus is on %1, not on %2")
            .arg(focused != nullptr ? focused->objectName() : QStringLiteral("nothing"),
                 controls_[static_cast<std::size_t>(focus_)]->objectName());
    }
    for (int i : {kEdit1, kEdit2}) {
        // Only keys change an edit's text: not clicks, buttons, boxes or keys sent elsewhere.
        const auto index = static_cast<std::size_t>(i);
        const EditState shown = Edit(i);
        if (!typed_into_[index] && shown.text != texts_before_[index]) {
            return QStringLiteral("Edit%1 holds %2, not \"%3\": no key reached it")
                .arg(i + 1)
                .arg(shown.Describe(), texts_before_[index]);
        }
    }
    // Boxes before results: a missing box says more than the text it left unchanged.
    const std::vector<ShownBox>& boxes = dismisser_.boxes;
    if (boxes.size() != static_cast<std::size_t>(expected_boxes_.size())) {
        QStringList seen;
        for (const ShownBox& box : boxes)
            seen << QStringLiteral("\"%1\"").arg(box.text);
        return QStringLiteral("%1 error boxes shown [%2], %3 expected [\"%4\"]")
            .arg(boxes.size())
            .arg(seen.join(QStringLiteral(", ")))
            .arg(expected_boxes_.size())
            .arg(expected_boxes_.join(QStringLiteral("\", \"")));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ShownBox& box = boxes[i];
        const QString& text = expected_boxes_[static_cast<qsizetype>(i)];
        if (box.text != text)
            return QStringLiteral("the error box reads \"%1\", not \"%2\"").arg(box.text, text);
        if (box.title != QString::fromStdString(Application->Title()))
            return QStringLiteral("the error box is captioned \"%1\", not \"%2\"")
                .arg(box.title, QString::fromStdString(Application->Title()));
        if (box.icon != QMessageBox::Critical || box.buttons != QStringList{QStringLiteral("OK")}
            || box.format != Qt::PlainText)
            return QStringLiteral("the error box is not a plain stop box with one OK: buttons %1")
                .arg(box.buttons.join(QStringLiteral(",")));
        if (!box.modal || box.owner != &widget_ || box.open_boxes != 1)
            return QStringLiteral("the error box is not the one modal box over the window (%1 open)")
                .arg(box.open_boxes);
    }
    if (Widget(form_.Label1)->text() != label1_)
        return QStringLiteral("Label1 shows \"%1\", not \"%2\"").arg(Widget(form_.Label1)->text(), label1_);
    if (Widget(form_.Label2)->text() != label2_)
        return QStringLiteral("Label2 shows \"%1\", not \"%2\"").arg(Widget(form_.Label2)->text(), label2_);
    if (form_.Number1 != numbers_.Number1 || form_.Number2 != numbers_.Number2
        || form_.Remainder != numbers_.Remainder) {
        return QStringLiteral("the working numbers are %1, %2, %3, not %4, %5, %6 (%7, %8, %9 if no command ran)")
            .arg(form_.Number1)
            .arg(form_.Number2)
            .arg(form_.Remainder)
            .arg(numbers_.Number1)
            .arg(numbers_.Number2)
            .arg(numbers_.Remainder)
            .arg(kPoisonNumber1)
            .arg(kPoisonNumber2)
            .arg(kPoisonRemainder);
    }
    return {};
}

QString Workout::Report(const QString& problem) const
{
    QStringList lines;
    lines << QStringLiteral("seed %1 (rerun with NODNOK_WORKOUT_SEED=%1), after event %2: %3")
                 .arg(seed_)
                 .arg(sent_)
                 .arg(problem);
    if (!dismisser_.ways.isEmpty())
        lines << QStringLiteral("  boxes of this step: %1").arg(dismisser_.ways.join(QStringLiteral(", ")));
    lines << QStringLiteral("  the last events:");
    for (const QString& event : recent_)
        lines << QStringLiteral("    ") + event;
    return lines.join(QLatin1Char('\n'));
}

QString Workout::Run(std::uint64_t events)
{
    while (sent_ < events) {
        form_.Number1 = numbers_.Number1 = kPoisonNumber1;
        form_.Number2 = numbers_.Number2 = kPoisonNumber2;
        form_.Remainder = numbers_.Remainder = kPoisonRemainder;
        dismisser_.boxes.clear();
        dismisser_.ways.clear();
        expected_boxes_.clear();
        texts_before_ = {Edit(kEdit1).text, Edit(kEdit2).text};
        typed_into_ = {};
        Step();
        if (const QString problem = Check(); !problem.isEmpty())
            return Report(problem);
    }
    return {};
}

QString Workout::Finish(const QString& first, const QString& second, const QString& divisor)
{
    dismisser_.boxes.clear();
    expected_boxes_.clear();
    texts_before_ = {Edit(kEdit1).text, Edit(kEdit2).text};
    typed_into_ = {};
    Click(kEdit1, false);
    Key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : first)
        Type(c);
    Click(kEdit2, false);
    Key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : second)
        Type(c);
    Click(kGcdButton, false);
    if (const QString problem = Check(); !problem.isEmpty())
        return Report(problem);
    if (Widget(form_.Label1)->text() != divisor)
        return Report(QStringLiteral("the divisor shown at the end is \"%1\"").arg(Widget(form_.Label1)->text()));
    return {};
}

} // namespace

void TestWorkout::RandomEventsAgreeWithTheCore()
{
    const std::uint64_t seed = FromEnvironment("NODNOK_WORKOUT_SEED", kDefaultSeed);
    const std::uint64_t events = FromEnvironment("NODNOK_WORKOUT_EVENTS", kDefaultEvents);
    // Made as the program makes it, so it is the main form: the one an error box falls back to
    // for its owner when no window is active, as between the two clicks of a double click.
    Application->CreateForm(Form1);
    QVERIFY(Form1 != nullptr);
    // The program's own end takes the window down whatever way the workout ends.
    const auto end_program = qScopeGuard([] {
        Application->Terminate();
        Application->Run();
    });
    Widget(Form1)->show();
    Widget(Form1)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Widget(Form1)));
    QCOMPARE(QApplication::focusWidget(), Widget(Form1->Edit1));

    Workout workout(*Form1, seed);
    const QString failure = workout.Run(events);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // A workout that never reached one of the four outcomes would prove little of it.
    const std::array<const char*, 4> kOutcomes{"a divisor", "a divisor's error", "a multiple", "a multiple's error"};
    for (std::size_t i = 0; i < kOutcomes.size(); ++i) {
        QVERIFY2(workout.outcomes[i] > 0,
                 qPrintable(QStringLiteral("seed %1 never showed %2").arg(seed).arg(QLatin1String(kOutcomes[i]))));
    }
    qInfo("seed %llu: %llu events; divisors %d shown, %d failed; multiples %d shown, %d failed",
          static_cast<unsigned long long>(seed), static_cast<unsigned long long>(workout.Sent()), workout.outcomes[0],
          workout.outcomes[1], workout.outcomes[2], workout.outcomes[3]);
    const QString end = workout.Finish(QStringLiteral("12"), QStringLiteral("18"), QStringLiteral("6"));
    QVERIFY2(end.isEmpty(), qPrintable(end));
}

QTEST_MAIN(TestWorkout)
#include "tst_workout.moc"
