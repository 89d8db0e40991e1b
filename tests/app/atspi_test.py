#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The real program as a screen reader sees it over AT-SPI, driven through the same interfaces:
# the names and roles of the window and its controls, the edits filled through EditableText,
# the commands pressed through Action, each result read from its box's Text interface, the
# events that announce it, the error box as an alert with its text, Orca's speech as the edits
# are entered with Tab, and Close ending the program with exit code 0.
#     atspi_test.py NODNOK [--stderr FILE] [--orca LOG] [--late]
#     atspi_test.py NODNOK --late-bus [--stderr FILE]
# --late adds a run with the accessibility status off at start and turned on while the program
# runs, as Orca turns it on (IsEnabled only): it must then appear on the desktop tree. On X11 Qt
# reads the bus's address from the screen and is on the tree whatever the status, so this is for
# Wayland. --late-bus starts the program before there is any accessibility bus, then the bus,
# then turns the status on: a screen reader started after the program, on any desktop.
# Runs inside a private D-Bus session (see atspi_test.sh), where it starts the accessibility bus
# itself. With --orca, Orca runs with its debug output in LOG (the caller reads its speech there);
# it needs the window focused, so only on X11. Every wait is bounded.
import argparse
import os
import re
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# Imported once there is an accessibility bus: importing it looks for one and would start it.
pyatspi = None

CAPTION = "Вычислиние НОД и НОК"
# Every control, in the order the window holds them, then the notification the boxes announce by.
CONTROLS = [
    ("label", "Результат НОД"),
    ("label", "Результат НОК"),
    ("label", "Введите 2 целых числа:"),
    ("text", "Первое число"),
    ("text", "Второе число"),
    ("push button", "НОД"),
    ("push button", "НОК"),
    ("push button", "Close"),
    ("notification", ""),
]
# The commands run, with what each must show and announce in its box.
COMMANDS = [
    ("12", "18", "НОД", "Результат НОД", "6"),
    ("12", "18", "НОК", "Результат НОК", "36"),
    ("2147483647", "2147483646", "НОК", "Результат НОК", "4.61168601198494E18"),
    # Signed remainders: the divisor can be negative.
    ("4", "-6", "НОД", "Результат НОД", "-2"),
]
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:[{\[]|$)")
# On a loaded machine the bus and the program are slow; no wait is a measurement.
PATIENCE = 30.0

failures = 0


def fail(message):
    global failures
    failures += 1
    print("FAIL: " + message, flush=True)


def ok(message):
    print("ok: " + message, flush=True)


def check(condition, message, detail=""):
    if condition:
        ok(message)
    else:
        fail(message + (": " + detail if detail else ""))
    return condition


def pump(seconds=0.0):
    """Lets queued bus messages (events) arrive for up to `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def eventually(predicate, timeout=PATIENCE):
    """The predicate's first true value within the timeout, else None."""
    end = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = predicate()
        except Exception:  # an object that went away while being asked
            value = None
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(0.05)


def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def set_status(on, names=("IsEnabled", "ScreenReaderEnabled")):
    """What a screen reader does: Orca sets IsEnabled, the desktop's switch ScreenReaderEnabled."""
    bus = session_bus()
    for name in names:
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", on))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)


def start_bus():
    for path in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.path.exists(path):
            launcher = subprocess.Popen([path, "--launch-immediately"])
            break
    else:
        print("SKIP: at-spi-bus-launcher is not installed")
        sys.exit(77)

    def registered():
        reply = session_bus().call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                                        None, Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    if not eventually(registered):
        fail("the accessibility bus did not start")
        sys.exit(1)
    global pyatspi
    import pyatspi as atspi
    pyatspi = atspi
    return launcher


class Orca:
    """Orca 43 with its debug output, which holds every utterance as SPEECH OUTPUT: '...'. Its log
    file is written in blocks; on a terminal it is written line by line, so Orca gets one."""

    def __init__(self, log):
        self.log = log
        # Orca will not start while any other Orca of the same user runs on the machine (another
        # test's, say): it says so and ends, and is started again once that one has gone.
        end = time.monotonic() + 4 * PATIENCE
        while True:
            self.output = open(log, "w")
            self.process = subprocess.Popen(["script", "-q", "-f", "-e", "-c", "exec orca --debug-file=/dev/tty",
                                             "/dev/null"], stdin=subprocess.DEVNULL, stdout=self.output,
                                            stderr=subprocess.STDOUT)
            eventually(lambda: self.refused() or self.says("Screen reader on.") or self.process.poll() is not None,
                       timeout=60)
            if not self.refused() or time.monotonic() >= end:
                return
            self.process.wait()
            self.output.close()
            print("note: another Orca runs on this machine; waiting for it to end", flush=True)
            time.sleep(2)

    def refused(self):
        with open(self.log, errors="replace") as log:
            return "Another screen reader process is already running" in log.read()

    def spoken(self):
        with open(self.log, errors="replace") as log:
            lines = log.read().replace("\r", "").split("\n")
        # The utterance, then its voice: SPEECH OUTPUT: '6.'{'established': False}
        return [m.group(1) for m in (UTTERANCE.search(line) for line in lines) if m]

    def says(self, *utterances, after=0):
        """Whether Orca spoke these one after the other, since its `after`-th utterance."""
        said = self.spoken()[after:]
        n = len(utterances)
        return any(tuple(said[i:i + n]) == utterances for i in range(len(said) - n + 1))

    def stop(self):
        # SIGTERM to Orca itself, which says goodbye and shuts down; script then ends too.
        children = "/proc/%d/task/%d/children" % (self.process.pid, self.process.pid)
        try:
            with open(children) as found:
                for pid in found.read().split():
                    os.kill(int(pid), signal.SIGTERM)
        except OSError:
            pass
        try:
            self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.output.close()


def window_of(process):
    """The program's frame on the desktop tree, once it is there."""
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() != process.pid:
                continue
            for j in range(app.childCount):
                child = app.getChildAtIndex(j)
                if child is not None and child.name == CAPTION:
                    return child
        return None
    return find


def app_of(process):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == process.pid:
            return app
    return None


def role(obj):
    return obj.getRoleName()


def states(obj):
    return obj.getState()


def shown_text(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s has no Press action: %s" % (button.name, names))
        return
    action.doAction(names.index("Press"))


def expect_exit(process, how):
    try:
        code = process.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        fail(how + ": still running")
        process.kill()
        process.wait()
        return
    check(code == 0, how + " ends the program with exit code 0", "exit code %d" % code)


class Events:
    """Every announcing event the program sends while it lives."""

    def __init__(self):
        self.seen = []
        self.kinds = ["object:state-changed:showing", "object:text-changed:insert", "object:text-changed:delete"]
        for kind in self.kinds:
            pyatspi.Registry.registerEventListener(self.record, kind)

    def record(self, event):
        try:
            source = event.source
            self.seen.append((event.type, event.detail1, role(source), source.name, source.description,
                              event.any_data if isinstance(event.any_data, str) else None))
        except Exception:
            pass

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.record, kind)

    def clear(self):
        pump()
        self.seen = []

    def notification(self, name, shown):
        return next((e for e in self.seen if e[0] == "object:state-changed:showing" and e[1] == 1
                     and e[2] == "notification" and e[3] == name and e[4] == shown), None)

    def inserted(self, name, shown):
        return next((e for e in self.seen if e[0] == "object:text-changed:insert" and e[3] == name
                     and e[5] == shown), None)


def start_program(nodnok, stderr):
    return subprocess.Popen([nodnok], stderr=stderr)


def focus(process):
    """Orca follows the focused window; with no window manager, give it the focus by hand."""
    if not os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
        return
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid), "--name", ""],
                           capture_output=True, text=True, timeout=PATIENCE).stdout.split()
    for window in found:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True, timeout=PATIENCE)


def screenshot(name):
    """Weston's picture of the whole desktop, as NAME.png in $NODNOK_SCREENSHOTS, where it is set."""
    where = os.environ.get("NODNOK_SCREENSHOTS")
    if not where or not os.environ.get("WAYLAND_DISPLAY"):
        return
    pump(1.0)  # drawn and shown
    before = set(os.listdir(where))
    subprocess.run(["weston-screenshooter"], cwd=where, capture_output=True, timeout=PATIENCE)
    taken = sorted(set(os.listdir(where)) - before)
    if taken:
        os.replace(os.path.join(where, taken[-1]), os.path.join(where, name + ".png"))
        print("screenshot: " + os.path.join(where, name + ".png"), flush=True)


def full_run(nodnok, stderr, events, orca=None):
    set_status(True)
    program = start_program(nodnok, stderr)
    frame = eventually(window_of(program))
    if not check(frame is not None, "the window is on the desktop tree"):
        program.kill()
        program.wait()
        return
    focus(program)
    screenshot("window")
    if orca is not None:
        check(eventually(lambda: orca.says(CAPTION + " frame.")), "Orca presents the window as a frame")
    check(role(frame) == "frame", "the window is a frame", role(frame))
    children = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    got = [(role(c), c.name) for c in children]
    check(got == CONTROLS, "names and roles of every control", str(got))
    controls = {c.name: c for c in children if c.name}
    for name in ("Результат НОД", "Результат НОК", "Введите 2 целых числа:"):
        box = controls.get(name)
        if box is None:
            continue
        check(not states(box).contains(pyatspi.STATE_FOCUSABLE), name + " never takes the focus")
        check("Text" in pyatspi.listInterfaces(box), name + " has a Text interface")
    check(shown_text(controls["Введите 2 целых числа:"]) == "Введите 2 целых числа:", "the prompt reads its caption")
    # The key a screen reader names for a button is its Press action's binding: Alt+C for Close,
    # none for the command buttons.
    for name, binding in (("НОД", ""), ("НОК", ""), ("Close", "Alt+C")):
        if not check(name in controls, "the button %s is there" % name):
            continue
        action = controls[name].queryAction()
        bindings = {action.getName(i): action.getKeyBinding(i) for i in range(action.nActions)}
        check(bindings.get("Press") == binding, "%s is pressed by %s" % (name, binding or "no key"), str(bindings))
    notification = children[-1]
    check(not states(notification).contains(pyatspi.STATE_SHOWING), "the notification is not on the screen")
    first, second = controls["Первое число"], controls["Второе число"]

    for text1, text2, button, box, shown in COMMANDS:
        first.queryEditableText().setTextContents(text1)
        second.queryEditableText().setTextContents(text2)
        typed = eventually(lambda: shown_text(first) == text1 and shown_text(second) == text2)
        check(typed, "typed %s and %s through EditableText" % (text1, text2))
        events.clear()
        heard = len(orca.spoken()) if orca is not None else 0
        other = "Результат НОК" if box == "Результат НОД" else "Результат НОД"
        other_before = shown_text(controls[other])
        press(controls[button])
        read = eventually(lambda: shown_text(controls[box]) == shown)
        check(read, "%s %s %s: %s reads %s" % (button, text1, text2, box, shown), repr(shown_text(controls[box])))
        announced = eventually(lambda: events.notification(box, shown))
        check(announced, "%s: a notification '%s' with '%s' is shown" % (button, box, shown), str(events.seen))
        check(events.inserted(box, shown), "%s: the text change '%s' on %s" % (button, shown, box), str(events.seen))
        check(shown_text(controls[other]) == other_before, "%s: %s is untouched" % (button, other))
        if orca is not None:
            # The notification's role and name, a pause, then its description: the result.
            spoken = eventually(lambda: orca.says("notification %s." % box, shown + ".", after=heard))
            check(spoken, "%s: Orca says '%s', then '%s'" % (button, box, shown), str(orca.spoken()[heard:]))

    # The error box: an alert, captioned with the title, whose text is read; the box keeps its result.
    before = shown_text(controls["Результат НОД"])
    second.queryEditableText().setTextContents("12a")
    eventually(lambda: shown_text(second) == "12a")
    events.clear()
    press(controls["НОД"])
    app = app_of(program)

    def alert():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and role(child) == "alert":
                return child
        return None

    heard = len(orca.spoken()) if orca is not None else 0
    box = eventually(alert)
    if check(box is not None, "the error box is an alert"):
        screenshot("error-box")
        if orca is not None:
            message = "'12a' is not a valid integer value."
            spoken = eventually(lambda: any(message in said for said in orca.spoken()[heard:]))
            check(spoken, "Orca reads the error box's text", str(orca.spoken()[heard:]))
        check(box.name == os.path.basename(nodnok).split(".")[0], "the alert is captioned with the title", box.name)
        texts = [box.getChildAtIndex(i).name for i in range(box.childCount)]
        check("'12a' is not a valid integer value." in texts, "the alert reads the message", str(texts))
        check(not events.notification("Результат НОД", "12a"), "an error announces nothing")
        okay = pyatspi.findDescendant(box, lambda o: role(o) == "push button" and o.name == "OK")
        if check(okay is not None, "the alert has an OK button"):
            press(okay)
            check(eventually(lambda: alert() is None), "OK dismisses the alert")
    check(shown_text(controls["Результат НОД"]) == before, "the НОД box keeps %s after the error" % before)

    if orca is not None:
        tab_into_edits(orca, controls)

    press(controls["Close"])
    expect_exit(program, "Close")


def tab_into_edits(orca, controls):
    """Tab into each edit as a user does: Orca must speak its whole text, selected, and no digit
    run that is not that text (it once dropped the last character: "214748364" for 2147483646)."""
    first, second = controls["Первое число"], controls["Второе число"]
    for edit, text in ((first, "2147483646"), (second, "12")):
        edit.queryEditableText().setTextContents(text)
    eventually(lambda: shown_text(first) == "2147483646" and shown_text(second) == "12")
    heard = len(orca.spoken())
    controls["НОК"].queryComponent().grabFocus()
    # Orca done with the button (and with the window, should it present that again) before a key.
    eventually(lambda: orca.says("НОК push button.", after=heard))
    pump(1.0)
    # From НОК to Close, spoken as it reads; Orca is let finish with it before the next key, as a
    # focus that moves on at once is not spoken at all.
    heard = len(orca.spoken())
    subprocess.run(["xdotool", "key", "Tab"], capture_output=True, timeout=PATIENCE)
    spoken = eventually(lambda: orca.says("Close push button.", after=heard))
    check(spoken, "Tab onto Close: Orca says 'Close push button.'", str(orca.spoken()[heard:]))
    pump(0.5)
    # Then round to the first edit, then the second.
    for edit, text in ((first, "2147483646"), (second, "12")):
        heard = len(orca.spoken())
        subprocess.run(["xdotool", "key", "Tab"], capture_output=True, timeout=PATIENCE)
        spoken = eventually(lambda: orca.says("%s text." % edit.name, "%s selected." % text, after=heard))
        pump(0.5)
        said = orca.spoken()[heard:]
        print("Orca, tabbing into %s with %s: %s" % (edit.name, text, said), flush=True)
        check(spoken, "Tab into %s: Orca says '%s text.', then '%s selected.'" % (edit.name, edit.name, text),
              str(said))
        numbers = {number for utterance in said for number in re.findall(r"\d+", utterance)}
        check(numbers == {text}, "Tab into %s: every number Orca speaks is the whole %s" % (edit.name, text),
              str(sorted(numbers)))


def appears_later(program, set_on):
    """Turns the status on as Orca does and waits for the program on the tree; then closes it."""
    turned_on = time.monotonic()
    set_on()
    frame = eventually(window_of(program))
    if check(frame is not None, "turned on later, the window appears on the tree"):
        print("measured: on the tree %.2f s after the status turned on" % (time.monotonic() - turned_on))
        close = pyatspi.findDescendant(frame, lambda o: role(o) == "push button" and o.name == "Close")
        if close is not None:
            press(close)
    expect_exit(program, "Close after a late start")


def late_run(nodnok, stderr):
    """The status off at start and turned on later, with the accessibility bus there all along."""
    set_status(False)
    program = start_program(nodnok, stderr)
    # Given time to appear if it ignored the status; it must not.
    pump(3.0)
    check(window_of(program)() is None, "with the status off the window is not on the tree")
    appears_later(program, lambda: set_status(True, names=("IsEnabled",)))


def late_bus_run(nodnok, stderr):
    """The program first, with no accessibility bus; then the bus, then the status on."""
    program = start_program(nodnok, stderr)
    time.sleep(2.0)
    launcher = start_bus()
    # Qt reads the status when the bus appears, and finds it off.
    pump(1.0)
    try:
        appears_later(program, lambda: set_status(True, names=("IsEnabled",)))
    finally:
        launcher.terminate()
        launcher.wait(timeout=PATIENCE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("nodnok")
    parser.add_argument("--stderr", default=None)
    parser.add_argument("--orca", default=None)
    parser.add_argument("--late", action="store_true")
    parser.add_argument("--late-bus", action="store_true")
    args = parser.parse_args()
    stderr = open(args.stderr, "a") if args.stderr else None
    if args.late_bus:
        late_bus_run(args.nodnok, stderr)
        finish()


    launcher = start_bus()
    orca = None
    if args.orca:
        set_status(True)
        orca = Orca(args.orca)
        check(eventually(lambda: orca.says("Screen reader on."), timeout=60), "Orca is on")
    events = Events()
    try:
        full_run(args.nodnok, stderr, events, orca)
        if args.late:
            late_run(args.nodnok, stderr)
    finally:
        events.close()
        if orca is not None:
            orca.stop()
        launcher.terminate()
        launcher.wait(timeout=PATIENCE)
    finish()


def finish():
    if failures:
        print("%d failure(s)" % failures)
        sys.exit(1)
    print("all passed")
    sys.exit(0)


if __name__ == "__main__":
    main()
