#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The real program as a screen reader sees it over AT-SPI, driven through the same interfaces:
# the names and roles of the window and its controls, the edits filled through EditableText,
# the commands pressed through Action, each result read from its box's Text interface, the
# events that announce it, the error box as an alert with its text, Orca's speech as the edits
# are entered with Tab, and Close ending the program with exit code 0.
#     atspi_test.py NODNOK [--stderr FILE] [--orca LOG] [--late]
#     atspi_test.py NODNOK --late-bus [--stderr FILE]
#     atspi_test.py NODNOK --error-boxes [--stderr FILE]
# --late adds a run with the accessibility status off at start and turned on while the program
# runs, as Orca turns it on (IsEnabled only): it must then appear on the desktop tree. On X11 Qt
# reads the bus's address from the screen and is on the tree whatever the status, so this is for
# Wayland. --late-bus starts the program before there is any accessibility bus, then the bus,
# then turns the status on: a screen reader started after the program, on any desktop.
# --error-boxes shows the error box for a short text, then for long ones, and checks that each
# long box stands as the short one does, only larger: its caption, the stop icon, the whole text
# and OK inside the box and clear of each other, OK dismissing it (on X11 with a real click at its
# centre), with a screenshot of each.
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
    """The picture of the whole desktop, as NAME.png in $NODNOK_SCREENSHOTS, where it is set:
    weston's, or on X11 the root window's."""
    where = os.environ.get("NODNOK_SCREENSHOTS")
    if not where:
        return
    pump(1.0)  # drawn and shown
    if not os.environ.get("WAYLAND_DISPLAY"):
        subprocess.run(["import", "-window", "root", os.path.join(where, name + ".png")], capture_output=True,
                       timeout=PATIENCE)
        print("screenshot: " + os.path.join(where, name + ".png"), flush=True)
        return
    before = set(os.listdir(where))
    subprocess.run(["weston-screenshooter"], cwd=where, capture_output=True, timeout=PATIENCE)
    taken = sorted(set(os.listdir(where)) - before)
    if taken:
        os.replace(os.path.join(where, taken[-1]), os.path.join(where, name + ".png"))
        print("screenshot: " + os.path.join(where, name + ".png"), flush=True)


def start_window(nodnok, stderr):
    """The program started with the status on, and its frame once it is on the tree and focused;
    no frame (and the program ended) if it never appears."""
    set_status(True)
    program = start_program(nodnok, stderr)
    frame = eventually(window_of(program))
    if not check(frame is not None, "the window is on the desktop tree"):
        program.kill()
        program.wait()
        return program, None
    focus(program)
    return program, frame


def full_run(nodnok, stderr, events, orca=None):
    program, frame = start_window(nodnok, stderr)
    if frame is None:
        return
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
    alert = alert_of(app_of(program))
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


def alert_of(app):
    def find():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and role(child) == "alert":
                return child
        return None
    return find


def extents(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def inside(part, whole):
    return (whole[0] <= part[0] and whole[1] <= part[1] and part[0] + part[2] <= whole[0] + whole[2]
            and part[1] + part[3] <= whole[1] + whole[3])


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def box_parts(box):
    """Where the box and its parts stand, and the text it shows (a view's lines joined)."""
    parts = {"box": extents(box)}
    shown = []
    for obj in pyatspi.findAllDescendants(box, lambda o: states(o).contains(pyatspi.STATE_SHOWING)):
        kind = role(obj)
        if kind == "image":
            parts["icon"] = extents(obj)
        elif kind == "push button" and obj.name == "OK":
            parts["OK"] = extents(obj)
        elif kind == "label" and obj.name:
            parts["text"] = extents(obj)
            shown.append(obj.name)
        elif kind == "text":
            parts["text"] = extents(obj)
            shown.append(shown_text(obj).replace("\n", ""))
    return parts, shown


# The lengths of the long texts typed into the first edit, after a short one.
LONG_TEXTS = (60, 300, 32767, 1000000)


def error_box_run(nodnok, stderr):
    program, frame = start_window(nodnok, stderr)
    if frame is None:
        return
    controls = {c.name: c for c in (frame.getChildAtIndex(i) for i in range(frame.childCount)) if c.name}
    first = controls["Первое число"]
    alert = alert_of(app_of(program))
    title = os.path.basename(nodnok).split(".")[0]
    short = None
    for typed in ["12a"] + ["1" * length for length in LONG_TEXTS]:
        name = "error box for %d characters" % len(typed)
        first.queryEditableText().setTextContents(typed)
        eventually(lambda: first.queryText().characterCount == len(typed))
        press(controls["НОД"])
        box = eventually(alert)
        if not check(box is not None, name + ": shown"):
            continue
        pump(0.5)  # laid out and placed
        screenshot("error-box-%d" % len(typed))
        parts, shown = box_parts(box)
        print("%s: %s" % (name, ", ".join("%s %s" % item for item in parts.items())), flush=True)
        check(box.name == title, name + ": captioned " + title, box.name)
        check(shown == ["'%s' is not a valid integer value." % typed], name + ": shows the whole message",
              "%d texts, %s characters" % (len(shown), [len(text) for text in shown]))
        if not check(all(part in parts for part in ("icon", "text", "OK")), name + ": an icon, a text and OK",
                     str(parts)):
            continue
        check(all(inside(parts[part], parts["box"]) for part in ("icon", "text", "OK")),
              name + ": icon, text and OK inside the box", str(parts))
        check(not overlap(parts["icon"], parts["text"]) and not overlap(parts["text"], parts["OK"])
              and not overlap(parts["icon"], parts["OK"]), name + ": icon, text and OK clear of each other",
              str(parts))
        if short is None:
            short = parts
        else:
            # As the short box, only larger: no narrower (its caption has the same room), the icon
            # at the same place, OK of the same size.
            check(parts["box"][2] >= short["box"][2] and parts["box"][3] >= short["box"][3],
                  name + ": no smaller than the short box", "%s, short %s" % (parts["box"], short["box"]))
            offset = lambda p: (p["icon"][0] - p["box"][0], p["icon"][1] - p["box"][1])  # noqa: E731
            check(offset(parts) == offset(short), name + ": the icon where the short box has it",
                  "%s, short %s" % (offset(parts), offset(short)))
            check(parts["OK"][2:] == short["OK"][2:], name + ": OK as large as the short box's")
        if os.environ.get("WAYLAND_DISPLAY"):
            # No pointer to move on a headless compositor: OK pressed as a screen reader presses it.
            okay = pyatspi.findDescendant(box, lambda o: role(o) == "push button" and o.name == "OK")
            press(okay)
            how = "OK pressed"
        else:
            x, y, width, height = parts["OK"]
            subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"],
                           capture_output=True, timeout=PATIENCE)
            how = "a click at OK's centre"
        check(eventually(lambda: alert() is None, timeout=10), "%s: %s dismisses it" % (name, how))
        if alert() is not None:
            subprocess.run(["xdotool", "key", "Return"], capture_output=True, timeout=PATIENCE)
            eventually(lambda: alert() is None, timeout=10)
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
    parser.add_argument("--error-boxes", action="store_true")
    args = parser.parse_args()
    stderr = open(args.stderr, "a") if args.stderr else None
    if args.late_bus:
        late_bus_run(args.nodnok, stderr)
        finish()


    launcher = start_bus()
    if args.error_boxes:
        try:
            error_box_run(args.nodnok, stderr)
        finally:
            launcher.terminate()
            launcher.wait(timeout=PATIENCE)
        finish()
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
