// SPDX-License-Identifier: MIT
// The whole shared behaviour table, and the application's and the form's policy, run in-process
// on the headless backend: the real program (Unit1, the application object, the interaction
// layer) with the platform in memory. Each row runs the program from its start to its end.
#include "app/Unit1.h"

#include "../support/behaviour.h"
#include "forms/backend.h"
#include "forms/headless/headless.h"
#include "forms/messages.h"
#include "forms/tapplication.h"
#include "forms/title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace {

namespace hl = forms::headless;
using forms::Application;

// Both values are read from the running application, so call this after Application->Initialize(),
// as the sessions do. {title} is filled in last, so a title is never itself searched for
// {decimal}.
std::string Expanded(const char* text)
{
    std::string out = behaviour::Expand(text, "{decimal}", std::string(1, Application->DecimalSeparator()));
    return behaviour::Expand(out, "{title}", Application->Title());
}

// Runs the program with its main window, the session being all the user does; returns its exit
// code.
int RunProgram(const std::function<void()>& session)
{
    // The order matters. The reset gives each run its own record, on which the exact counts of
    // boxes and announcements rest. The session is only handed over here and plays inside Run(),
    // by which time CreateForm has set Form1, which the sessions use throughout.
    hl::Reset();
    hl::SetSession(session);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}

// The table is built on every call because Form1 and its controls belong to the current run. A
// caller that dereferences the result must pass one of the eight names, since any other name gives
// null.
forms::TControl* Control(std::string_view name)
{
    const std::pair<std::string_view, forms::TControl*> controls[] = {
        {"Edit1", Form1->Edit1},     {"Edit2", Form1->Edit2},     {"BitBtn1", Form1->BitBtn1},
        {"BitBtn2", Form1->BitBtn2}, {"BitBtn3", Form1->BitBtn3}, {"Label1", Form1->Label1},
        {"Label2", Form1->Label2},   {"Label3", Form1->Label3},
    };
    for (const auto& [n, control] : controls)
        if (n == name)
            return control;
    return nullptr; // the form's background
}

// Pairs a button with the label its command writes to: BitBtn2 with Label2, and any other name
// with Label1.
forms::TLabel& ResultBox(std::string_view button)
{
    return button == "BitBtn2" ? *Form1->Label2 : *Form1->Label1;
}

// No focus gives an empty string, so the result can be compared with a table's text without a null
// check.
std::string FocusName()
{
    return hl::Focused() != nullptr ? hl::Focused()->Name() : "";
}

// The selection must run from 0 to the text's size, so "12" needs 0 to 2. An empty edit with the
// selection 0 to 0 also counts as wholly selected.
bool WholeTextSelected(const forms::TEdit& edit)
{
    const hl::Selection selection = hl::SelectionOf(edit);
    return selection.start == 0 && selection.end == edit.Text().size();
}

// Reaches control by Tab, from wherever the focus is.
void Reach(std::string_view name)
{
    // Sends no key if the focus is already there, and stops at the first match. The limit of eight
    // Tabs turns a control that cannot be reached into a failure instead of an endless loop.
    for (int i = 0; i < 8 && FocusName() != name; ++i)
        hl::Stroke(hl::KeyNamed("Tab"));
    // A failed ASSERT returns from this function only; Prepare and the session that called it
    // carry on.
    ASSERT_EQ(FocusName(), name) << "the focus never reached it by Tab";
}

// Both edits typed, from the first focus, then the focus taken to on.
void Prepare(std::string_view first, std::string_view second, std::string_view on)
{
    Reach("Edit1");
    hl::Type(first);
    Reach("Edit2");
    hl::Type(second);
    // With an empty name the focus stays in Edit2, which suits sessions that go on with the
    // pointer.
    if (!on.empty())
        Reach(on);
}

// Counts the whole recorded lines equal to "box: text", so Announced("Label1", "6") counts
// "Label1: 6" but not "Label1: 60" or "Label2: 6".
int Announced(std::string_view box, std::string_view text)
{
    const std::string line = std::string(box) + ": " + std::string(text);
    const auto& announced = hl::Recorded().announced;
    return static_cast<int>(std::count(announced.begin(), announced.end(), line));
}

// Call this as the last step of a session, because the application is terminated afterwards.
void Closes(const char* keys)
{
    hl::Stroke(hl::KeyNamed(keys));
    EXPECT_TRUE(Application->Terminated()) << keys << " did not close the window";
    EXPECT_GT(hl::Recorded().quits, 0);
}

TEST(HeadlessBehaviour, Keys)
{
    // Every row gets a fresh run, so a row that closes the program or moves the focus leaves
    // nothing behind for the next.
    for (const behaviour::Key& row : behaviour::kKeys) {
        SCOPED_TRACE(row.name);
        const int code = RunProgram([&] {
            Prepare("12", "18", row.on);
            hl::Stroke(hl::KeyNamed(row.keys));
            switch (row.outcome) {
            case behaviour::Outcome::kFocus:
                EXPECT_EQ(FocusName(), row.target);
                // The cast gives null when the focus is on a button or nowhere, so the selection
                // is checked only where an edit was entered.
                if (auto* edit = dynamic_cast<forms::TEdit*>(hl::Focused())) {
                    EXPECT_TRUE(WholeTextSelected(*edit)) << "entered by the keyboard with its text unselected";
                }
                break;
            // The command must write its result and leave the focus on the control that had it.
            // With 12 and 18, for example, BitBtn1 puts 6 in Label1.
            case behaviour::Outcome::kPress:
                EXPECT_EQ(ResultBox(row.target).Caption(), row.text);
                EXPECT_EQ(FocusName(), row.on);
                break;
            case behaviour::Outcome::kNothing:
                EXPECT_EQ(Form1->Label1->Caption(), "");
                EXPECT_EQ(Form1->Label2->Caption(), "");
                EXPECT_EQ(FocusName(), row.on);
                break;
            case behaviour::Outcome::kType:
                // The cast is to a reference, so a row with this outcome must name an edit in its
                // on field; another control would throw std::bad_cast.
                EXPECT_EQ(dynamic_cast<forms::TEdit&>(*Control(row.on)).Text(), row.text);
                break;
            case behaviour::Outcome::kClose:
                EXPECT_TRUE(Application->Terminated());
                break;
            }
            if (row.outcome != behaviour::Outcome::kClose) {
                EXPECT_FALSE(Application->Terminated());
            }
            EXPECT_TRUE(hl::Recorded().boxes.empty());
        });
        // The code is 0 both when the keys closed the window and when the session simply came to
        // its end.
        EXPECT_EQ(code, 0);
    }
}

TEST(HeadlessBehaviour, CommandResults)
{
    for (const behaviour::CommandResult& row : behaviour::kCommandResults) {
        SCOPED_TRACE(row.name);
        RunProgram([&] {
            Prepare(row.first, row.second, "");
            hl::Click(Form1->BitBtn1);
            hl::Click(Form1->BitBtn2);
            EXPECT_EQ(Form1->Label1->Caption(), Expanded(row.gcd));
            EXPECT_EQ(Form1->Label2->Caption(), Expanded(row.lcm));
            // The label's name is part of the counted line, which keeps equal results apart: 5 and
            // 5 give 5 in both labels, yet each label must be heard exactly once.
            EXPECT_EQ(Announced("Label1", Form1->Label1->Caption()), 1);
            EXPECT_EQ(Announced("Label2", Form1->Label2->Caption()), 1);
        });
    }
}

TEST(HeadlessBehaviour, ErrorBoxes)
{
    const behaviour::BoxLook& look = behaviour::kCommandErrorLook;
    for (const behaviour::ErrorBox& row : behaviour::kErrorBoxes) {
        SCOPED_TRACE(row.name);
        RunProgram([&] {
            Prepare(row.first, row.second, row.button);
            // The stroke returns with the box still up, which lets the session inspect it before
            // dismissing it.
            hl::Stroke(hl::KeyNamed("Enter"));
            const hl::Box* box = hl::BoxUp();
            // This ASSERT returns from the session's lambda, so the rest of this row is skipped
            // and the loop goes on to the next row.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text, row.text);
            EXPECT_EQ(box->caption, Expanded(look.caption));
            EXPECT_EQ(box->button, look.button);
            EXPECT_EQ(box->icon, look.icon);
            EXPECT_EQ(box->owner, "Form1");
            EXPECT_TRUE(box->lines.empty()) << "a short text in the scrolling view";
            EXPECT_FALSE(hl::WindowActive(*Form1));
            // Everything read through the box pointer comes before this call. The recorded list of
            // boxes is a history, so it still holds one entry after the dismissal.
            hl::DismissBox();
            // The window as it was: active, the focus back on the button, no result, nothing heard.
            EXPECT_TRUE(hl::WindowActive(*Form1));
            EXPECT_EQ(FocusName(), row.button);
            EXPECT_EQ(ResultBox(row.button).Caption(), "");
            EXPECT_TRUE(hl::Recorded().announced.empty());
            EXPECT_EQ(hl::Recorded().boxes.size(), 1U);
        });
    }
}

// A text no plain box holds: a scrolling view of lines no wider than the view, which together
// hold the whole text.
TEST(HeadlessBehaviour, LongErrorText)
{
    RunProgram([] {
        Prepare(std::string(3000, '7') + " 1x " + std::string(700, 'y'), "5", "BitBtn1");
        hl::Stroke(hl::KeyNamed("Enter"));
        const hl::Box* box = hl::BoxUp();
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->lines.empty());
        std::string joined;
        for (const std::string& line : box->lines) {
            // Each character counts as 6 units wide, so a line of 50 characters takes 300 of the
            // view's width.
            EXPECT_LE(static_cast<int>(line.size()) * 6, hl::kLongViewTextWidth);
            joined += line;
        }
        // The lines are joined with nothing between them, so a break may neither drop a character
        // nor add one, not even the space it follows.
        EXPECT_EQ(joined, box->text);
        // Broken after the space, so "1x " ends its line.
        EXPECT_TRUE(std::any_of(box->lines.begin(), box->lines.end(),
                                [](const std::string& line) { return line.ends_with(" 1x "); }));
        hl::DismissBox();
    });
}

TEST(HeadlessBehaviour, Sequences)
{
    for (const behaviour::Sequence& row : behaviour::kSequences) {
        SCOPED_TRACE(row.name);
        const int code = RunProgram([&] {
            // An empty on field means that nothing is typed and the steps start from the program's
            // first focus. The row's text fields mark "not used" by an empty string, not by null,
            // since their first character is read.
            if (row.on[0] != '\0')
                Prepare(row.first, row.second, row.on);
            // Steps run in the order written, each a verb and its object. For click, dblclick and
            // rightclick a name outside Control's table means the form's background, while invoke
            // dereferences the control and so needs a name from the table. The object of choose is
            // a decimal index counted from 0, so 1 picks the second item.
            for (const auto& [verb, what] : behaviour::SplitSteps(row.steps)) {
                SCOPED_TRACE(std::string(verb) + ":" + std::string(what));
                if (verb == "key")
                    hl::Stroke(hl::KeyNamed(what));
                else if (verb == "quick")
                    hl::QueuedStroke(hl::KeyNamed(what));
                else if (verb == "type")
                    hl::Type(what);
                else if (verb == "click")
                    hl::Click(Control(what));
                else if (verb == "dblclick")
                    hl::DoubleClick(Control(what));
                else if (verb == "rightclick")
                    hl::RightClick(Control(what));
                else if (verb == "invoke")
                    hl::ClickWithoutPointer(*Control(what));
                else if (verb == "choose")
                    hl::ChooseMenuItem(static_cast<std::size_t>(std::stoi(std::string(what))));
                else if (verb == "closemenu")
                    hl::CloseMenu();
                else if (verb == "dismiss")
                    hl::DismissBox();
                else
                    ADD_FAILURE() << "no such step";
            }
            // The menu has to be read before the Esc below, which closes it. With no menu open
            // both texts compare as empty, so a row with empty menu and under fields expects none.
            const hl::Menu* menu = hl::MenuOpen();
            EXPECT_EQ(menu != nullptr ? menu->over : "", row.menu);
            EXPECT_EQ(menu != nullptr ? menu->under : "", row.under);
            hl::Stroke(hl::KeyNamed("Esc")); // closes any menu; else nothing
            EXPECT_EQ(hl::MenuOpen(), nullptr);
            EXPECT_EQ(FocusName(), row.focus);
            if (row.on[0] == '\0') {
                EXPECT_TRUE(WholeTextSelected(*Form1->Edit1));
            }
            // Counts every box shown during the run, including those already dismissed.
            EXPECT_EQ(static_cast<int>(hl::Recorded().boxes.size()), row.boxes);
            EXPECT_EQ(hl::Recorded().stacked_boxes, 0) << "two boxes up at once";
            EXPECT_EQ(hl::BoxUp(), nullptr);
            if (row.box[0] != '\0') {
                EXPECT_EQ(dynamic_cast<forms::TLabel&>(*Control(row.box)).Caption(), row.result);
                // A negative count leaves the announcements unchecked, while 0 demands that the
                // result was not announced at all.
                if (row.announced >= 0) {
                    EXPECT_EQ(Announced(row.box, row.result), row.announced);
                }
            }
            if (row.edit1[0] != '\0') {
                EXPECT_EQ(Form1->Edit1->Text(), row.edit1);
            }
            EXPECT_FALSE(Application->Terminated());
            // Closing comes after all other checks, and shows that the window still answers its
            // keys after the steps.
            Closes("Alt+C");
        });
        EXPECT_EQ(code, 0);
    }
}

TEST(HeadlessBehaviour, ResultBoxMenus)
{
    for (const behaviour::ResultBoxMenu& row : behaviour::kResultBoxMenus) {
        SCOPED_TRACE(row.name);
        RunProgram([&] {
            auto& box = dynamic_cast<forms::TLabel&>(*Control(row.box));
            // With an empty first field no command is run, so the menu is tested over a result box
            // that has no text yet.
            if (row.first[0] != '\0') {
                Prepare(row.first, row.second, box.Name() == "Label1" ? "BitBtn1" : "BitBtn2");
                hl::Stroke(hl::KeyNamed("Enter"));
            }
            EXPECT_EQ(hl::HintOf(box), row.exact);
            hl::RightClick(&box);
            const hl::Menu* menu = hl::MenuOpen();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->over, row.box);
            EXPECT_EQ(menu->under, "") << "a right click's menu opens at the pointer";
            // The exact text decides the menu's shape: when there is one, the hint shows it and a
            // second item copies it; otherwise the hint is empty and the plain copy item stands
            // alone.
            const bool exact = row.exact[0] != '\0';
            ASSERT_EQ(menu->items.size(), exact ? 2U : 1U);
            EXPECT_EQ(menu->items[0].Caption, behaviour::kCopyItem);
            EXPECT_EQ(menu->items[0].Enabled, !box.Caption().empty());
            if (exact) {
                EXPECT_EQ(menu->items[1].Caption, behaviour::kCopyExactItem);
                // The exact item is tried first and the menu then opened anew for item 0, so the
                // last check also shows that the plain caption replaces the exact text on the
                // clipboard.
                hl::ChooseMenuItem(1);
                EXPECT_EQ(hl::Recorded().clipboard, row.exact);
                hl::RightClick(&box);
            }
            // Over an empty box this item is disabled, and the clipboard must still be empty after
            // choosing it.
            hl::ChooseMenuItem(0);
            EXPECT_EQ(hl::Recorded().clipboard, box.Caption());
        });
    }
}

TEST(HeadlessBehaviour, Titles)
{
    // The title must come from the file name alone, whatever directory stands before it. No
    // program run is needed for this.
    for (const behaviour::Title& row : behaviour::kTitles)
        EXPECT_EQ(forms::TitleFromPath(std::string("/opt/apps/") + row.file), row.title) << row.file;
}

// The application's policy: a start-up that cannot make the main window shows why, with the
// start-up box's look, and the program ends with exit code 1 without running.
class MissingForm : public TForm1 {
public:
    // Hands TForm1 the description name TFORMX, the same name the test expects in the error text.
    explicit MissingForm(forms::TObject* Owner) : TForm1(Owner, "TFORMX") {}
};

TEST(HeadlessPolicy, MissingDescription)
{
    hl::Reset();
    bool ran = false;
    hl::SetSession([&] { ran = true; });
    MissingForm* form = nullptr;
    Application->Initialize();
    Application->CreateForm(form);
    EXPECT_EQ(form, nullptr);
    // The application is already terminated before Run() is called, so Run() must return 1 without
    // playing the session; the ran flag shows that it did not.
    EXPECT_TRUE(Application->Terminated());
    ASSERT_EQ(hl::Recorded().boxes.size(), 1U);
    const hl::Box& box = hl::Recorded().boxes[0];
    EXPECT_EQ(box.caption, behaviour::kStartupErrorLook.caption);
    EXPECT_EQ(box.button, behaviour::kStartupErrorLook.button);
    EXPECT_EQ(box.icon, behaviour::kStartupErrorLook.icon);
    EXPECT_EQ(box.text, behaviour::Expand(behaviour::kMissingDescriptionText, "{resource}", "TFORMX"));
    EXPECT_EQ(box.owner, "");
    hl::DismissBox();
    EXPECT_EQ(Application->Run(), 1);
    EXPECT_FALSE(ran);
}

// A Close button closes the form it is on: another form than the main one is hidden, and the
// program goes on.
TEST(HeadlessPolicy, CloseButtonClosesItsOwnForm)
{
    RunProgram([] {
        TForm1* second = nullptr;
        Application->CreateForm(second);
        ASSERT_NE(second, nullptr);
        // The second form is shown explicitly first, so that finding it not shown after the click
        // proves that its own button hid it.
        forms::backend::ShowWindow(second->Window());
        hl::Click(second->BitBtn3);
        EXPECT_FALSE(forms::backend::IsShown(second->Window()));
        EXPECT_TRUE(forms::backend::IsShown(Form1->Window()));
        EXPECT_FALSE(Application->Terminated());
        hl::Click(Form1->BitBtn3);
        EXPECT_TRUE(Application->Terminated());
    });
}

// The same result set again repaints nothing, and outside a command announces nothing; a
// command's success is heard each time.
TEST(HeadlessPolicy, SameCaptionRepaintsNothing)
{
    RunProgram([] {
        Prepare("12", "18", "BitBtn1");
        hl::Stroke(hl::KeyNamed("Enter"));
        hl::Stroke(hl::KeyNamed("Enter"));
        EXPECT_EQ(Announced("Label1", "6"), 2);
        // Only the first Enter changed the caption, from empty to "6", so two announcements go
        // with a single repaint.
        EXPECT_EQ(hl::RepaintsOf(*Form1->Label1), 1);
        Form1->Label1->SetCaption("6");
        EXPECT_EQ(Announced("Label1", "6"), 2);
        EXPECT_EQ(hl::RepaintsOf(*Form1->Label1), 1);
        // A caption that differs is announced even when it is set outside a command.
        Form1->Label1->SetCaption("7");
        EXPECT_EQ(Announced("Label1", "7"), 1);
    });
}

} // namespace
