#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Closing the program in the page installed as an app, in a real Chromium on an X display: the
app's own window goes away, as the desktop window does, while the same page in a browser tab
keeps its tab and says the program has ended.

    app_window_test.py --site build-web/site --table TABLE.json --rows page_rows.json

Chromium is Debian's, with windows (not headless) on $DISPLAY, which the caller gives a private
Xvfb, and driven over its DevTools pipe: only there does it offer the PWA domain, through which
the site is installed as the browser's own install does it and launched in its app window. Keys
are typed as X key events (xdotool) into the X window that shows the page, and the window's end
is seen both in the browser's list of targets and in the X server's list of windows.
"""
import argparse
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from page_test import Failures, Site

TIMEOUT = 20  # seconds any awaited change may take on a loaded machine


class Browser:
    """Chromium with its DevTools protocol on a pipe (fds 3 and 4), one flat session per page."""

    def __init__(self, url, app=False):
        self.profile = tempfile.mkdtemp(prefix='nodnok-app-')
        ours_in, theirs_in = os.pipe()  # commands: written here, read by the browser on fd 3
        theirs_out, ours_out = os.pipe()  # answers and events: written on fd 4, read here

        def fds():
            os.dup2(ours_in, 3)
            os.dup2(ours_out, 4)

        flags = ['--remote-debugging-pipe', '--user-data-dir=' + self.profile, '--no-first-run',
                 '--no-default-browser-check', '--disable-gpu', '--disable-quic', '--disable-sync',
                 '--disable-background-networking', '--disable-component-update', '--password-store=basic',
                 '--window-size=600,500']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        self.log = open(os.path.join(self.profile, 'stderr'), 'w')
        self.process = subprocess.Popen(['/usr/bin/chromium'] + flags + ['--app=' + url if app else url], pass_fds=(3, 4), preexec_fn=fds,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(ours_in)
        os.close(ours_out)
        self.commands, self.answers = theirs_in, theirs_out
        self.pending = b''
        self.last_id = 0

    def close(self):
        try:
            self.send('Browser.close', timeout=5)
        except Exception:  # already gone, or past answering: it is stopped below
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.answers)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def send(self, method, params=None, session=None, timeout=TIMEOUT):
        self.last_id += 1
        message = {'id': self.last_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        try:
            os.write(self.commands, json.dumps(message).encode() + b'\0')
        except BrokenPipeError:
            raise AssertionError('the browser had gone (its last window closed?) before %s' % method) from None
        end = time.time() + timeout
        while time.time() < end:
            ready, _, _ = select.select([self.answers], [], [], max(0.0, end - time.time()))
            if not ready:
                break
            chunk = os.read(self.answers, 1 << 16)
            if not chunk:
                raise AssertionError('the browser went away during ' + method)
            self.pending += chunk
            while b'\0' in self.pending:
                raw, self.pending = self.pending.split(b'\0', 1)
                answer = json.loads(raw)
                if answer.get('id') == self.last_id:
                    if 'error' in answer:
                        raise AssertionError('%s: %s' % (method, answer['error']))
                    return answer['result']
        raise AssertionError('no answer to ' + method)

    def pages(self):
        return {t['targetId']: t for t in self.send('Target.getTargets')['targetInfos'] if t['type'] == 'page'}

    def attach(self, target):
        return self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']

    def evaluate(self, session, expression):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True}, session)
        if 'exceptionDetails' in result:
            raise AssertionError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def x_windows(self):
        """The browser's visible X windows: id -> WM_CLASS instance ("crx_..." for an app's)."""
        ids = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.process.pid), '--name', ''],
                             capture_output=True, text=True).stdout.split()
        found = {}
        for w in ids:
            wm_class = subprocess.run(['xprop', '-id', w, 'WM_CLASS'], capture_output=True, text=True).stdout
            if '"' in wm_class:
                found[w] = wm_class.split('"')[1]
        return found


def x_viewable(window):
    """Whether the X window exists and is shown."""
    info = subprocess.run(['xwininfo', '-id', window], capture_output=True, text=True)
    return info.returncode == 0 and 'IsViewable' in info.stdout


def eventually(condition, timeout=TIMEOUT):
    end = time.time() + timeout
    while True:
        value = condition()
        if value or time.time() > end:
            return value
        time.sleep(0.05)


def xdotool_keys(spelled):
    """A key as the table spells it ("Alt+C", "Enter") as xdotool names it ("alt+c", "Return")."""
    names = {'Shift': 'shift', 'Ctrl': 'ctrl', 'Alt': 'alt', 'Tab': 'Tab', 'Enter': 'Return', 'Space': 'space',
             'Esc': 'Escape', 'Up': 'Up', 'Down': 'Down', 'Left': 'Left', 'Right': 'Right', 'F4': 'F4'}
    return '+'.join(names.get(part, part.lower()) for part in spelled.split('+'))


class Window:
    """One page of the site in one of the browser's X windows."""

    def __init__(self, browser, target, x_window, names):
        self.browser = browser
        self.target = target
        self.x_window = x_window
        self.names = names
        self.session = browser.attach(target)

    def js(self, expression):
        return self.browser.evaluate(self.session, expression)

    def ready(self):
        def shown():
            try:
                return self.js("document.documentElement.dataset.nodnokReady === 'true'")
            except AssertionError:  # asked while the page is still loading: its document comes later
                return False
        return eventually(shown)

    def control(self, name):
        return "document.querySelector('#form [aria-label=\"%s\"]')" % self.names[name]

    def active_name(self):
        return self.js("document.activeElement && document.activeElement.getAttribute('aria-label')")

    def ended(self):
        return self.js('document.documentElement.dataset.nodnokExit || null')

    def keys(self, *keys):
        # X gives the keys to the window with the input focus; there is no window manager to
        # give it, so it is set on the window itself.
        subprocess.run(['xdotool', 'windowfocus', '--sync', self.x_window], check=True)
        subprocess.run(['xdotool', 'key', '--delay', '20'] + list(keys), check=True)

    def click(self, name):
        """A click of the X pointer in the middle of a control, once the page sees the pointer
        over it (the content's place in the window is the frame's business, so it is found from
        the window's outer and inner sizes, then confirmed)."""
        at = self.js("""(function () {
            var r = %s.getBoundingClientRect();
            return [Math.round((outerWidth - innerWidth) / 2 + r.left + r.width / 2),
                    Math.round(outerHeight - innerHeight + r.top + r.height / 2)]; })()""" % self.control(name))
        # Brought to the top, as other windows may cover it (without a window manager every new
        # window opens at the same place).
        subprocess.run(['xdotool', 'windowraise', self.x_window], check=True)
        subprocess.run(['xdotool', 'mousemove', '--sync', '--window', self.x_window, str(at[0]), str(at[1])], check=True)
        if not eventually(lambda: self.js(self.control(name) + ".matches(':hover')")):
            raise AssertionError('the pointer at %r of the window is not over %s' % (at, name))
        subprocess.run(['xdotool', 'click', '1'], check=True)

    def reach(self, name, order):
        """Edit1 12, Edit2 18, and the focus brought to `name` by Tab from the last control."""
        self.js("%s.value = '12'; %s.value = '18'; %s.focus()" % (self.control('Edit1'), self.control('Edit2'),
                                                                   self.control(order[-1])))
        self.keys(*['Tab'] * (order.index(name) + 1))
        return eventually(lambda: self.active_name() == self.names[name])

    def gone(self):
        return not x_viewable(self.x_window) and self.target not in self.browser.pages()


def closing_ways(table):
    """Each way the table says closes the window, as (name, control it starts on, keys or None for
    a click on Close, whether the window is made full screen first)."""
    # F11 makes the window full screen, where the page's display mode is no longer "standalone"
    # but "fullscreen", an app's window or not.
    ways = [('a click on Close', 'BitBtn3', None, False), ('a click on Close in full screen', 'BitBtn3', None, True)]
    for row in table['keys']:
        if row['outcome'] != 'close':
            continue
        if row['keys'] == 'Alt+F4':
            # The window manager's key: it asks the browser to close its window, which no page sees.
            continue
        ways.append(('key ' + row['name'], row['on'], row['keys'], False))
    return ways


def full_screen(window, on):
    """F11, as the user presses it, and the page told so; False if it was not."""
    window.keys('F11')
    want = 'fullscreen' if on else 'browser'
    return eventually(lambda: window.js("matchMedia('(display-mode: %s)').matches" % want))


def press(window, order, on, keys):
    if not window.reach(on, order):
        raise AssertionError('Tab did not bring the focus to %s (it is on %r)' % (on, window.active_name()))
    if keys is None:
        window.click('BitBtn3')
    else:
        window.keys(xdotool_keys(keys))


def new_app_window(browser, open_it):
    """The page's target and the app's X window that open_it() brings up, or None."""
    pages, windows = browser.pages(), browser.x_windows()
    target = open_it()
    x_window = eventually(lambda: [w for w, c in browser.x_windows().items() if w not in windows and c.startswith('crx_')])
    if target is None:
        target = eventually(lambda: [t for t in browser.pages() if t not in pages])
        target = target[0] if target else None
    return (target, x_window[0]) if target and x_window else None


def check_app_window(browser, site, table, names, f):
    # Installed as the browser's own install does it: from the page's manifest, into a window of
    # its own (the protocol's install alone would leave it opening in a tab).
    manifest = site.url()
    browser.send('PWA.install', {'manifestId': manifest, 'installUrlOrBundleUrl': site.url('index.html')})
    browser.send('PWA.changeAppUserSettings', {'manifestId': manifest, 'displayMode': 'standalone'})
    order = table['page']['tab_order']

    def launched():
        browser.send('PWA.launch', {'manifestId': manifest})

    def moved():
        # Opened in a tab, then moved into the app's window, as the browser's "Open in app"
        # moves it: the same page, whose display mode changes under it.
        target = browser.send('Target.createTarget', {'url': site.url()})['targetId']
        tab = Window(browser, target, None, names)
        if not tab.ready() or not tab.js("matchMedia('(display-mode: browser)').matches"):
            raise AssertionError('the page did not start in a tab')
        browser.send('PWA.openCurrentPageInApp', {'manifestId': manifest}, tab.session)
        return target

    ways = [(name, on, keys, full, launched) for name, on, keys, full in closing_ways(table)]
    ways.append(('a click on Close after moving from a tab', 'BitBtn3', None, False, moved))
    for name, on, keys, full, open_it in ways:
        opened = new_app_window(browser, open_it)
        f.check('app window %s: opened in a window of its own' % name, opened,
                'targets %r, X windows %r' % (list(browser.pages()), browser.x_windows()))
        if not opened:
            continue
        app = Window(browser, opened[0], opened[1], names)
        f.check('app window %s: the program started' % name, app.ready())
        f.check('app window %s: shown as an app' % name,
                eventually(lambda: app.js("matchMedia('(display-mode: standalone)').matches")))
        if full:
            f.check('app window %s: F11 made it full screen' % name, full_screen(app, True))
        press(app, order, on, keys)
        f.check('app window %s: the window closed' % name, eventually(app.gone),
                'targets %r, X windows %r' % (list(browser.pages()), browser.x_windows()))


def check_app_flag(site, table, names, f):
    """The window `chromium --app=URL` opens, an app's window with no install: Close ends it, and
    with its last window the browser."""
    browser = Browser(site.url(), app=True)
    try:
        start = eventually(lambda: list(browser.pages()))
        windows = eventually(browser.x_windows)
        f.check('--app window: shown', start and windows, '%r %r' % (start, windows))
        if not (start and windows):
            return
        app = Window(browser, start[0], list(windows)[0], names)
        f.check('--app window: the program started', app.ready())
        f.equal('--app window: shown as an app', app.js("matchMedia('(display-mode: standalone)').matches"), True)
        press(app, table['page']['tab_order'], 'BitBtn3', None)
        f.check('--app window: the window closed', eventually(lambda: not x_viewable(app.x_window)))
        f.check('--app window: the browser ended with it', eventually(lambda: browser.process.poll() is not None))
    finally:
        browser.close()


def check_tab(browser, tab, order, f):
    """The page in the browser's tab it started with: a tab that a script may close (its history
    holds this one page), which the page nevertheless keeps."""
    f.equal('tab: a script may close it (one page in its history)', tab.js('history.length'), 1)
    f.equal('tab: shown as a page in the browser', tab.js("matchMedia('(display-mode: browser)').matches"), True)
    for name, on, keys, full in [('a click on Close', 'BitBtn3', None, False), ('Alt+C', 'Edit1', 'Alt+C', False),
                                 ('a click on Close in full screen', 'BitBtn3', None, True)]:
        try:
            f.check('tab %s: the program started' % name, tab.ready())
            if full:
                f.check('tab %s: F11 made it full screen' % name, full_screen(tab, True))
            press(tab, order, on, keys)
            f.equal('tab %s: the program ended' % name, eventually(tab.ended), '0')
            f.equal('tab %s: the note says so' % name, tab.js("document.querySelector('.ended p').textContent"),
                    'Программа завершена.')
            # Started again from the note: had the page closed its tab, no page would come back.
            tab.js("document.querySelector('.ended button').click()")
            f.check('tab %s: started again from the note' % name, tab.ready())
        except AssertionError as e:  # the page is no longer there to answer
            f.check('tab %s: the tab stays' % name, False, repr(e))
            return
        f.check('tab %s: the tab and its window stay' % name,
                tab.target in browser.pages() and x_viewable(tab.x_window))
        if full:
            f.check('tab %s: F11 again left full screen' % name, full_screen(tab, False))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--table', required=True)
    parser.add_argument('--rows', required=True)
    args = parser.parse_args()
    with open(args.table, encoding='utf-8') as table_file:
        table = json.load(table_file)
    with open(args.rows, encoding='utf-8') as rows_file:
        table['page'] = json.load(rows_file)
    names = {row['name']: row['accessible'] for row in table['page']['controls']}
    f = Failures('chromium app window')
    site = Site(args.site)
    browser = Browser(site.url())
    try:
        start = eventually(lambda: list(browser.pages()))
        windows = eventually(browser.x_windows)
        if not (start and windows):
            raise AssertionError('the browser showed no page in a window: %r %r' % (start, windows))
        tab = Window(browser, start[0], list(windows)[0], names)
        # A window of another site beside it keeps the browser up should the tab wrongly close.
        browser.send('Target.createTarget', {'url': 'about:blank', 'newWindow': True})
        check_tab(browser, tab, table['page']['tab_order'], f)
        check_app_window(browser, site, table, names, f)
        f.check('the browser still runs, with its tab', browser.process.poll() is None and tab.target in browser.pages())
    except Exception as e:  # one failure, reported with the rest
        f.check('run', False, repr(e))
    finally:
        browser.close()
    try:
        check_app_flag(site, table, names, f)
    except Exception as e:
        f.check('--app run', False, repr(e))
    site.stop()
    print('chromium app window: %d checks passed, %d failed' % (f.passed, len(f.failed)))
    return 1 if f.failed else 0


if __name__ == '__main__':
    sys.exit(main())
