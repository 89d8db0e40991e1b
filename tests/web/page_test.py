#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in real browser engines: the window's behaviour table (the results, the error boxes,
the keys, the title rule, the failed start), and what the page runner adds to it (the layout,
the decimal symbol per language, the copy menu, closing and starting again, the phone viewport,
the accessibility tree, offline use), with no console error or CSP violation on the way.

    page_test.py --engine chromium|webkit|firefox --site build-web/site --table TABLE.json
                 --rows page_rows.json [--noform build-web/tests/web/noform] [--only NAME]

TABLE.json is the shared behaviour table as nodnok-behaviour-table prints it.

Chromium runs headless through chromedriver; WebKitGTK through WebKitWebDriver, on $DISPLAY
(the caller gives it an Xvfb), whose CLIPBOARD selection the copy menu's texts are read back from
with xclip. The site is served on 127.0.0.1 only, by a server of this
process's own, which the offline check stops.
"""
import argparse
import atexit
import functools
import http.server
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# A fresh browser profile for each session, all of them removed when this process ends.
_profiles = []


def profile_dir():
    _profiles.append(tempfile.mkdtemp(prefix='nodnok-chromium-'))
    return _profiles[-1]


atexit.register(lambda: [shutil.rmtree(d, ignore_errors=True) for d in _profiles])


CHROMIUM_FLAGS = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync']


# What every host of the page should send (docs/browser.md): no framing by another site, no
# guessing of types, and the module as WebAssembly.
HOST_HEADERS = [('Content-Security-Policy', "frame-ancestors 'none'"), ('X-Content-Type-Options', 'nosniff')]


class Site:
    """A static server for one folder, on 127.0.0.1 and a free port; stop() and start() again
    on the same port, and `folder` may be changed between requests (a new build deployed).

    The test host sends Cache-Control: no-store, so every request sees the newest build; a
    `static` host sends what many real ones do: a Last-Modified date weeks back and no
    Cache-Control, so the browser keeps files by its own heuristic."""

    def __init__(self, folder, static=False, answers=None):
        self.folder = folder
        self.static = static
        self.answers = answers or {}  # path -> (status, type, body): what a host sends in place of a file
        self.port = 0
        self.server = None
        self.start()

    def start(self):
        site = self

        class Quiet(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{'.wasm': 'application/wasm',
                                  '.webmanifest': 'application/manifest+json', '.js': 'text/javascript'})

            def log_message(self, *args):
                pass

            def do_GET(self):
                answer = site.answers.get(self.path)
                if not answer:
                    super().do_GET()
                    return
                status, kind, body = answer
                self.send_response(status)
                self.send_header('Content-Type', kind)
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def send_header(self, keyword, value):
                if site.static and keyword == 'Last-Modified':
                    value = self.date_time_string(time.time() - 30 * 24 * 3600)
                super().send_header(keyword, value)

            def end_headers(self):
                for header in HOST_HEADERS:
                    self.send_header(*header)
                if not site.static:
                    # Always the newest build: the browser's HTTP cache must not answer for the server.
                    self.send_header('Cache-Control', 'no-store')
                super().end_headers()

        def handler(*args, **kwargs):
            return Quiet(*args, directory=site.folder, **kwargs)

        class Server(http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                # A browser that stops reading (a module it has seen enough of) is no fault.
                if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
                    super().handle_error(request, client_address)

        self.server = Server(('127.0.0.1', self.port), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def url(self, path=''):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)


class Failures:
    def __init__(self, engine):
        self.engine = engine
        self.failed = []
        self.passed = 0

    def check(self, name, condition, detail=''):
        if condition:
            self.passed += 1
        else:
            self.failed.append('%s: %s' % (name, detail))
            print('FAIL [%s] %s: %s' % (self.engine, name, detail), flush=True)

    def equal(self, name, got, want):
        self.check(name, got == want, 'got %r, want %r' % (got, want))


def chromium(lang=None, mobile=False, languages=None):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in CHROMIUM_FLAGS + ['--user-data-dir=' + profile_dir(),
                                  '--force-renderer-accessibility', '--window-size=800,600']:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    if languages:
        # The user's languages for pages (navigator.languages), apart from the browser's own.
        options.add_argument('--accept-lang=' + languages)
    if mobile:
        options.add_experimental_option('mobileEmulation', {
            'deviceMetrics': {'width': 360, 'height': 640, 'pixelRatio': 2.0, 'touch': True, 'mobile': True}})
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    # Chromium on Linux takes its language from the environment alone.
    env = dict(os.environ)
    if lang:
        env.update(LANG=lang, LANGUAGE=lang.split('.')[0], LC_ALL=lang)
    service = webdriver.ChromeService('/usr/bin/chromedriver', env=env) if hasattr(webdriver, 'ChromeService') \
        else webdriver.chrome.service.Service('/usr/bin/chromedriver', env=env)
    driver = webdriver.Chrome(service=service, options=options)
    # Every CSP violation and uncaught error is recorded where the checks read it.
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': WATCH})
    return driver


def webkit(lang=None):
    options = webdriver.WebKitGTKOptions()
    options.binary_location = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
    options.add_argument('--automation')
    # The driver and the browser it starts inherit this process's environment.
    if lang:
        os.environ.update(LANG=lang, LC_ALL=lang)
    return webdriver.WebKitGTK(executable_path='/usr/bin/WebKitWebDriver', options=options)


def firefox(modules, lang=None):
    """Debian's firefox-esr, headless, over WebDriver BiDi (firefox_driver.py)."""
    import firefox_driver  # only here: the other engines need no node
    env = {'LANG': lang, 'LC_ALL': lang} if lang else {}
    # The page's own clipboard calls may read what a copy wrote, with no prompt.
    prefs = {'dom.events.asyncClipboard.readText': True, 'dom.events.testing.asyncClipboard': True}
    return firefox_driver.FirefoxDriver(modules, prefs=prefs, env=env)


def actions(driver):
    """Keys and clicks in a row, as the driver gives them."""
    return driver.actions() if hasattr(driver, 'actions') else ActionChains(driver)


# Records what the page must never show: a CSP violation or an uncaught error.
WATCH = """
window.__nodnokProblems = [];
document.addEventListener('securitypolicyviolation', function (e) {
  window.__nodnokProblems.push('CSP: ' + e.violatedDirective + ' ' + e.blockedURI);
});
window.addEventListener('error', function (e) { window.__nodnokProblems.push('error: ' + e.message); });
window.addEventListener('unhandledrejection', function (e) { window.__nodnokProblems.push('rejection: ' + e.reason); });
"""


class Page:
    """One browser session on the site, with the window's controls found by their names."""

    NAMES = {}  # control name -> accessible name, from the table

    def __init__(self, driver, site, engine, failures, path=''):
        self.driver = driver
        self.site = site
        self.engine = engine
        self.failures = failures
        self.open(path)

    def open(self, path=''):
        self.driver.get(self.site.url(path))
        if self.engine != 'chromium':
            # No CDP here: the watch goes in after the load, which still catches what comes later.
            self.driver.execute_script(WATCH)
        self.wait_ready()

    def wait_ready(self, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            try:
                if self.driver.execute_script("return document.documentElement.dataset.nodnokReady === 'true'"):
                    return
            except WebDriverException:
                pass
            time.sleep(0.05)
        raise AssertionError('the page did not become ready')

    PROMPT = {}  # the prompt's name and text: it has no accessible name of its own

    def control(self, name):
        if name == self.PROMPT.get('name'):
            at = self.driver.execute_script(
                "var text = arguments[0];"
                "return Array.from(document.querySelectorAll('#form .label'))"
                ".findIndex(function (l) { return l.textContent === text; })", self.PROMPT['text'])
            if at < 0:
                raise AssertionError('the prompt is not on the page')
            return self.driver.find_elements(By.CSS_SELECTOR, '#form .label')[at]
        label = self.NAMES[name]
        return self.driver.find_element(By.CSS_SELECTOR, '#form [aria-label="%s"]' % label)

    def active_name(self):
        return self.driver.execute_script("var a = document.activeElement; return a ? a.getAttribute('aria-label') : null")

    def focus(self, name):
        self.driver.execute_script('arguments[0].focus()', self.control(name))

    def type_into(self, name, text):
        element = self.control(name)
        self.driver.execute_script('arguments[0].value = ""; arguments[0].focus()', element)
        if text:
            # Typed by keys, but set whole where an engine's keys cannot type the character.
            try:
                element.send_keys(text)
            except WebDriverException:
                pass
            if element.get_attribute('value') != text:
                self.driver.execute_script('arguments[0].value = arguments[1]', element, text)

    def keys(self, *keys):
        actions(self.driver).send_keys(*keys).perform()

    def press(self, name, key=Keys.ENTER):
        self.focus(name)
        self.keys(key)
        self.settle()

    def settle(self, seconds=0.15):
        time.sleep(seconds)

    def text(self, name):
        return self.driver.execute_script('return arguments[0].textContent', self.control(name))

    def box(self):
        """The open error box as [caption, text, role, OK focused, modal, buttons, stop icon], or
        None. Modal: a reader is told so, and what the pointer finds over the form is not the
        form."""
        return self.driver.execute_script("""
            var d = document.querySelector('dialog.errorbox[open]');
            if (!d) return null;
            var form = document.getElementById('form'), r = form && form.getBoundingClientRect();
            var over = r && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return [d.querySelector('.caption').textContent, d.querySelector('p').textContent,
                    d.getAttribute('role'), document.activeElement === d.querySelector('.ok'),
                    d.getAttribute('aria-modal') === 'true' && (!form || (!!over && !form.contains(over))),
                    Array.from(d.querySelectorAll('button')).map(function (b) { return b.textContent; }),
                    !!d.querySelector('svg.stop')];""")

    def box_layout(self):
        """Where the open box's parts lie: what is wrong with it, as sentences (none when the box
        is whole in the viewport and centred in it, its caption, stop icon, text and OK each of
        some size and inside it, and the four clear of one another, OK below the text)."""
        return self.driver.execute_script("""
            var d = document.querySelector('dialog.errorbox[open]');
            if (!d) return ['no box'];
            var rect = function (e) { var r = e.getBoundingClientRect(); return {l: r.left, t: r.top, r: r.right, b: r.bottom}; };
            var box = rect(d), problems = [];
            var parts = {caption: d.querySelector('.caption'), icon: d.querySelector('svg.stop'),
                         text: d.querySelector('p'), OK: d.querySelector('.ok')};
            var at = {};
            if (box.l < 0 || box.t < 0 || box.r > innerWidth || box.b > innerHeight)
                problems.push('the box is not whole in the viewport: ' + JSON.stringify(box));
            if (Math.abs((box.l + box.r) / 2 - innerWidth / 2) > 1 || Math.abs((box.t + box.b) / 2 - innerHeight / 2) > 1)
                problems.push('the box is not centred: ' + JSON.stringify(box));
            Object.keys(parts).forEach(function (name) {
                if (!parts[name]) { problems.push('no ' + name); return; }
                var r = at[name] = rect(parts[name]);
                if (r.r - r.l < 4 || r.b - r.t < 4) problems.push(name + ' has no size: ' + JSON.stringify(r));
                if (r.l < box.l - 0.5 || r.t < box.t - 0.5 || r.r > box.r + 0.5 || r.b > box.b + 0.5)
                    problems.push(name + ' is not inside the box: ' + JSON.stringify([r, box]));
            });
            var names = Object.keys(at);
            for (var i = 0; i < names.length; i++)
                for (var j = i + 1; j < names.length; j++) {
                    var a = at[names[i]], b = at[names[j]];
                    if (a.l < b.r - 0.5 && b.l < a.r - 0.5 && a.t < b.b - 0.5 && b.t < a.b - 0.5)
                        problems.push(names[i] + ' and ' + names[j] + ' overlap: ' + JSON.stringify([a, b]));
                }
            if (at.OK && at.text && at.OK.t < at.text.b - 0.5) problems.push('OK is not below the text');
            return problems;""")

    def wait_box(self, timeout=3):
        end = time.time() + timeout
        while time.time() < end:
            box = self.box()
            if box:
                return box
            time.sleep(0.05)
        return None

    def problems(self):
        found = list(self.driver.execute_script('return window.__nodnokProblems || []'))
        if self.engine == 'chromium':
            for entry in self.driver.get_log('browser'):
                if entry['level'] in ('SEVERE', 'WARNING'):
                    found.append(entry['message'])
        return found

    def ended(self):
        return self.driver.execute_script('return document.documentElement.dataset.nodnokExit || null')


class Pixels:
    """A PNG's pixels as RGB, through ImageMagick."""

    def __init__(self, png):
        size = subprocess.run(['identify', '-format', '%w %h', 'png:-'], input=png, capture_output=True, check=True)
        self.width, self.height = (int(v) for v in size.stdout.split())
        self.rgb = subprocess.run(['convert', 'png:-', '-depth', '8', 'rgb:-'], input=png, capture_output=True,
                                  check=True).stdout

    def at(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])


def check_layout(page, table, f):
    rows = table['page']
    f.equal('caption', page.driver.title, 'Вычислиние НОД и НОК')
    f.equal('first focus', page.active_name(), page.NAMES[rows['tab_order'][0]])
    form = page.driver.execute_script("var r = document.getElementById('form').getBoundingClientRect(); return [r.width, r.height]")
    f.equal('client area', [round(v) for v in form], [307, 300])
    for row in rows['controls']:
        rect = page.driver.execute_script("""
            var f = document.getElementById('form').getBoundingClientRect();
            var r = arguments[0].getBoundingClientRect();
            return [r.left - f.left, r.top - f.top, r.width, r.height];""", page.control(row['name']))
        f.equal('geometry ' + row['name'], [round(v) for v in rect], row['rect'])
        if 'caption' in row:
            f.equal('caption ' + row['name'], page.text(row['name']), row['caption'])
        if 'underlined' in row:
            underlined = page.driver.execute_script(
                "return Array.from(arguments[0].querySelectorAll('u')).map(function (u) { return u.textContent; })",
                page.control(row['name']))
            f.equal('underlined ' + row['name'], underlined, row['underlined'])
    colours = page.driver.execute_script("""
        var s = function (e) { return getComputedStyle(e).backgroundColor; };
        return [s(document.getElementById('form')), s(arguments[0]), getComputedStyle(arguments[1]).color];""",
                                         page.control('Label1'), page.control('BitBtn3'))
    f.equal('colours', colours, ['rgb(212, 208, 200)', 'rgb(128, 255, 255)', 'rgb(128, 0, 0)'])
    # The arrow as drawn: a photograph of the page (WebKitGTK's of one element is blank), read
    # where the glyph's pixels fall (the first whose centre is inside its box); the arrow's
    # corner is see-through. The box is read on both sides of the photograph, until the face is
    # where it stays and the form is on the photograph (the page is ready before its first
    # frame, which WebKitGTK may not have drawn yet when it is photographed).
    def glyph_box():
        return page.driver.execute_script("""
            var g = arguments[0].querySelector('.glyph');
            if (!g) return null;
            var r = g.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];""", page.control('BitBtn1'))
    corner = page.driver.execute_script(
        "var r = document.getElementById('form').getBoundingClientRect(); return [r.left, r.top];")
    for _ in range(20):
        box = glyph_box()
        png = page.driver.get_screenshot_as_png()
        shot = Pixels(png)
        drawn = shot.at(math.ceil(corner[0]) + 2, math.ceil(corner[1]) + 2) == (212, 208, 200)
        if box == glyph_box() and drawn:
            break
        time.sleep(0.1)
    f.check('arrow glyph shown', box is not None)
    if box is not None:
        left, top = math.ceil(box[0] - 0.5), math.ceil(box[1] - 0.5)
        f.equal('arrow glyph', [box[2], box[3], shot.at(left, top), shot.at(left + 8, top + 7), shot.at(left, top + 7)],
                [16, 16, (212, 208, 200), (255, 0, 0), (0, 0, 0)])


PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs', 'window-web.png')


def check_picture(page, f):
    """The window after 12 and 18, НОД and НОК, against the manual's picture (Chromium's, made by
    scripts/screenshot-web): the same size, and the same pixels but for the edges of letters,
    which each engine smooths its own way."""
    page.open()
    page.type_into('Edit1', '12')
    page.type_into('Edit2', '18')
    page.press('BitBtn1', Keys.ENTER)
    page.press('BitBtn2', Keys.SPACE)
    page.focus('BitBtn2')
    page.settle(0.3)
    left, top, active, focused = page.driver.execute_script("""
        var r = document.getElementById('form').getBoundingClientRect(), b = document.activeElement.getBoundingClientRect();
        return [Math.round(r.left), Math.round(r.top), document.hasFocus(),
                [b.left - r.left - 1, b.top - r.top - 1, b.right - r.left + 1, b.bottom - r.top + 1]];""")
    # Headless Firefox's window is never the system's active one, and a browser draws no focus in
    # a window that is not: there the focused button's frame is left out (the keys' rows check
    # where the focus is).
    def looked_at(x, y):
        return active or not (focused[0] <= x <= focused[2] and focused[1] <= y <= focused[3])

    shot = Pixels(page.driver.get_screenshot_as_png())
    with open(PICTURE, 'rb') as picture_file:
        want = Pixels(picture_file.read())
    # A pixel differs when nothing within a pixel of its place in the other picture is near its
    # colour, each picture against the other: a letter's edge a pixel off is no difference, a line
    # or a text missing from either is.
    def near(a, b):
        return a is not None and b is not None and max(abs(p - q) for p, q in zip(a, b)) <= 64

    def unmatched(colour_at, other_at):
        count = 0
        for y in range(want.height):
            for x in range(want.width):
                colour = colour_at(x, y)
                if looked_at(x, y) and not any(near(colour, other_at(x + i, y + j)) for i in (-1, 0, 1) for j in (-1, 0, 1)):
                    count += 1
        return count

    def in_shot(x, y):
        return shot.at(left + x, top + y)

    differ = unmatched(want.at, in_shot) + unmatched(in_shot, want.at)
    print('picture [%s]: %d pixels differ' % (page.engine, differ))
    # WebKitGTK draws the bold prompt a little wider than Chromium (about a hundred pixels of
    # its letters); a frame or a glyph missing is more.
    f.check('the window as the manual shows it', differ <= 120, '%d pixels differ' % differ)


def check_results(page, table, f):
    for row in table['command_results']:
        page.type_into('Edit1', row['first'])
        page.type_into('Edit2', row['second'])
        page.press('BitBtn1', Keys.ENTER)
        page.press('BitBtn2', Keys.SPACE)
        f.equal('results %s: НОД' % row['name'], page.text('Label1'), row['gcd'])
        f.equal('results %s: НОК' % row['name'], page.text('Label2'), row['lcm'].replace('{decimal}', '.'))


def check_error_boxes(page, table, f, title):
    closers = [Keys.ENTER, Keys.SPACE, Keys.ESCAPE]
    look = table['command_error_look']
    for i, row in enumerate(table['error_boxes']):
        page.type_into('Edit1', row['first'])
        page.type_into('Edit2', row['second'])
        before = page.text('Label1' if row['button'] == 'BitBtn1' else 'Label2')
        page.press(row['button'], Keys.ENTER)
        box = page.wait_box()
        f.check('error box %s shown' % row['name'], box is not None)
        if not box:
            continue
        f.equal('error box %s' % row['name'], box[:3], [look['caption'].replace('{title}', title), row['text'], 'alertdialog'])
        f.equal('error box %s: button and icon' % row['name'], box[5:], [[look['button']], look['icon'] == 'stop'])
        f.check('error box %s: OK has the focus, the box is modal' % row['name'], box[3] and box[4], box)
        layout = page.box_layout()
        f.check('error box %s: its parts inside it and clear of one another' % row['name'], not layout, layout)
        # Typing while the box is up reaches nothing behind it.
        page.keys('9')
        page.keys(closers[i % len(closers)])
        page.settle()
        f.check('error box %s closed by %r' % (row['name'], closers[i % 3]), page.box() is None)
        f.equal('error box %s: focus back' % row['name'], page.active_name(), page.NAMES[row['button']])
        f.equal('error box %s: box unchanged' % row['name'],
                page.text('Label1' if row['button'] == 'BitBtn1' else 'Label2'), before)
        f.equal('error box %s: edit unchanged' % row['name'],
                page.control('Edit1').get_attribute('value'), row['first'])



# Where the focus is and what a reader is given of the page, while the box is up: whether the
# focus is in the box (on OK or its text), and whether the form and the announcer are hidden from a reader.
BOX_STATE = """
    var d = document.querySelector('dialog.errorbox[open]'), a = document.activeElement;
    var hidden = function (e) { return !!e && (!!e.closest('[aria-hidden=true]') || !!e.closest('[inert]')); };
    return [!!d && !!a && (a === d.querySelector('.ok') || a === d.querySelector('p')), hidden(document.getElementById('form')),
            hidden(document.querySelector('body > [role=status][aria-live=polite]'))];"""

# What of the pointer reaches the form's controls, recorded on the form itself.
POINTER_WATCH = """
    window.__nodnokReached = [];
    ['pointerdown', 'mousedown', 'mouseup', 'click', 'dblclick'].forEach(function (type) {
      document.getElementById('form').addEventListener(type, function (e) {
        window.__nodnokReached.push(type + ' ' + (e.target.getAttribute('aria-label') || e.target.className));
      }, true);
    });"""


def check_box_modality(page, table, f):
    """The box is modal: while it is up, the pointer reaches nothing of the form (a click on a
    button presses nothing, a click on an edit or a button moves no focus), Tab and Shift+Tab
    stay in the box, a focus that a script or a click moves out comes back to it, and a reader is
    given the box alone; after it, the focus is back on the button that was pressed and the form
    takes the pointer again."""
    page.open()
    page.type_into('Edit1', '0')
    page.type_into('Edit2', '5')
    page.press('BitBtn1', Keys.ENTER)
    f.check('modal box: shown', page.wait_box() is not None)
    f.equal('modal box: the focus in the box, the form and the announcer hidden from a reader',
            page.driver.execute_script(BOX_STATE), [True, True, True])
    page.driver.execute_script(POINTER_WATCH)
    for name in [row['name'] for row in table['page']['controls']]:
        actions(page.driver).click(page.control(name)).perform()
        page.settle()
    f.equal('modal box: no pointer event reaches the form',
            page.driver.execute_script('return window.__nodnokReached'), [])
    f.equal('modal box: clicks on the form press nothing and move no focus',
            [page.text('Label1'), page.box() and page.box()[3], page.driver.execute_script(BOX_STATE)[0]],
            ['', True, True])
    for spelled in ('Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab'):
        press_keys(page, spelled)
        f.check('modal box: %s stays in the box' % spelled, page.driver.execute_script(BOX_STATE)[0],
                page.active_name())
    # A browser gives focus events only in the system's active window, which headless Firefox's
    # never is: there the focus comes back as the window is active again (its focus event).
    active = page.driver.execute_script('return document.hasFocus()')
    for what, move in [('moves to an edit', "document.querySelector('#form .edit').focus()"),
                       ('takes away', 'document.activeElement.blur()')]:
        page.driver.execute_script(move)
        page.settle()
        if active:
            f.check('modal box: a focus a script %s comes back' % what, page.driver.execute_script(BOX_STATE)[0],
                    page.active_name())
        page.driver.execute_script("window.dispatchEvent(new FocusEvent('focus'))")
        page.settle()
        f.check('modal box: a focus a script %s is back once the window is active' % what,
                page.driver.execute_script(BOX_STATE)[0], page.active_name())
    for part in ('.caption', 'p'):
        actions(page.driver).click(page.driver.find_element(By.CSS_SELECTOR, 'dialog.errorbox ' + part)).perform()
        page.settle()
        f.check("modal box: a click on the box's %s leaves the focus on OK" % part, page.box()[3], page.active_name())
    if page.engine != 'firefox':  # (the Firefox driver here has no pointer held down)
        # The text can be selected with the pointer; the keys are still the box's, and Tab takes
        # the focus back to OK.
        text = page.driver.find_element(By.CSS_SELECTOR, 'dialog.errorbox p')
        ActionChains(page.driver).move_to_element_with_offset(text, -40, 0).click_and_hold().move_by_offset(60, 0) \
            .release().perform()
        page.settle()
        f.check("modal box: the box's text can be selected by the pointer",
                page.driver.execute_script('return String(window.getSelection()).length > 3'),
                page.driver.execute_script('return [String(window.getSelection()), document.activeElement.className]'))
        page.keys('9')
        page.keys(Keys.TAB)
        f.check("modal box: after the selection the keys are the box's, Tab goes to OK", page.box()[3], page.active_name())
    f.equal('modal box: still the one box', [page.box() is not None,
                                             page.driver.execute_script("return document.querySelectorAll('dialog.errorbox').length")],
            [True, 1])
    page.keys(Keys.ENTER)
    page.settle()
    f.equal('modal box: closed, the focus back on НОД', [page.box(), page.active_name()], [None, page.NAMES['BitBtn1']])
    f.equal('modal box: closed, the form and the announcer given to a reader again',
            page.driver.execute_script(BOX_STATE)[1:], [False, False])
    page.type_into('Edit1', '12')
    page.type_into('Edit2', '18')
    actions(page.driver).click(page.control('BitBtn1')).perform()
    page.settle()
    f.equal('modal box: closed, a click presses НОД', page.text('Label1'), '6')

KEYS = {'Tab': Keys.TAB, 'Enter': Keys.ENTER, 'Space': Keys.SPACE, 'Esc': Keys.ESCAPE, 'Up': Keys.ARROW_UP,
        'Down': Keys.ARROW_DOWN, 'Left': Keys.ARROW_LEFT, 'Right': Keys.ARROW_RIGHT, 'F4': Keys.F4, 'F10': Keys.F10}
MODIFIERS = {'Shift': Keys.SHIFT, 'Ctrl': Keys.CONTROL, 'Alt': Keys.ALT}


def press_keys(page, spelled):
    """A key as the table spells it: "Shift+Tab", "Alt+C", "Enter", "N"."""
    *modifiers, key = spelled.split('+')
    chain = actions(page.driver)
    for m in modifiers:
        chain = chain.key_down(MODIFIERS[m])
    chain = chain.send_keys(KEYS.get(key, key.lower()))
    for m in reversed(modifiers):
        chain = chain.key_up(MODIFIERS[m])
    chain.perform()


def check_keys(page, table, f):
    rows = table['page']
    order = rows['tab_order']
    for row in table['keys']:
        if row['keys'] == 'Alt+F4':
            # The browser's own: it closes the browser's window, which the page never sees.
            continue
        name = 'key %s' % row['name']
        page.open()
        page.type_into('Edit1', '12')
        page.type_into('Edit2', '18')
        # The focus reaches `on` by the keyboard: Tab from the last control round to it.
        page.focus(order[-1])
        for _ in range(order.index(row['on']) + 1):
            page.keys(Keys.TAB)
        f.equal(name + ': reached by Tab', page.active_name(), page.NAMES[row['on']])
        press_keys(page, row['keys'])
        page.settle(0.25)
        outcome = row['outcome']
        boxes = [page.text(b) for b in ('Label1', 'Label2')] if page.ended() is None else None
        if outcome == 'focus':
            f.equal(name, page.active_name(), page.NAMES[row['target']])
            if row['target'].startswith('Edit'):
                selected = page.driver.execute_script(
                    'var e = document.activeElement; return [e.selectionStart, e.selectionEnd, e.value.length]')
                f.check(name + ': the whole text selected', selected[0] == 0 and selected[1] == selected[2], selected)
        elif outcome == 'press':
            f.equal(name, page.text(rows['result_boxes'][row['target']]), row['text'])
        elif outcome == 'nothing':
            f.equal(name, [boxes, page.box(), page.ended()], [['', ''], None, None])
        elif outcome == 'type':
            f.equal(name, page.control(row['on']).get_attribute('value'), row['text'])
        elif outcome == 'close':
            end = time.time() + 3
            while time.time() < end and page.ended() is None:
                time.sleep(0.05)
            f.equal(name + ': exit code', page.ended(), '0')
        else:
            f.check(name, False, 'unknown outcome ' + outcome)


# What the page did during a sequence, recorded in it: the error boxes made and the most up at
# once, each result box's announcements (what the page's announcer, the live region a screen
# reader hears, is told that begins with the box's name), and every contextmenu event with
# whether the page held the browser's own menu back.
SEQUENCE_WATCH = """
var w = window.__nodnokSequence = {made: 0, most: 0, announced: {}, context: []};
new MutationObserver(function (records) {
  records.forEach(function (r) {
    r.addedNodes.forEach(function (n) { if (n.matches && (n.matches('dialog.errorbox') || n.querySelector('dialog.errorbox'))) w.made++; });
  });
  w.most = Math.max(w.most, document.querySelectorAll('dialog.errorbox').length);
}).observe(document.body, {childList: true});
document.querySelectorAll('#form [role=status]').forEach(function (box) {
  w.announced[box.getAttribute('aria-label')] = 0;
});
// Told by the page's announcer: its name, then the result.
var announcer = document.querySelector('body > [role=status][aria-live=polite]');
if (announcer) new MutationObserver(function () {
  var told = announcer.textContent;
  Object.keys(w.announced).forEach(function (name) { if (told.indexOf(name + ' ') === 0) w.announced[name]++; });
}).observe(announcer, {childList: true, characterData: true, subtree: true});
window.addEventListener('contextmenu', function (e) { w.context.push(e.defaultPrevented); });
"""


def sequence_keys(page, keys_and_pauses):
    """Keys as the table spells them, each after its pause in seconds, in one go: the Menu key,
    which WebDriver has no name for, through the engine's own input (DevTools in Chromium, the X
    server in WebKitGTK), and in Firefox as the key's events."""
    for spelled, pause in keys_and_pauses:
        time.sleep(pause)
        *modifiers, key = spelled.split('+')
        if key == 'Menu':
            if page.engine == 'chromium':
                for kind in ('rawKeyDown', 'keyUp'):
                    page.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                        'type': kind, 'key': 'ContextMenu', 'code': 'ContextMenu', 'windowsVirtualKeyCode': 93})
            elif page.engine == 'firefox':
                # WebDriver BiDi has no such key: the events Firefox makes of it, as a script can.
                page.driver.execute_script("""
                    ['keydown', 'keyup'].forEach(function (type) {
                      document.activeElement.dispatchEvent(new KeyboardEvent(type, {key: 'ContextMenu',
                        code: 'ContextMenu', bubbles: true, cancelable: true}));
                    });""")
            else:
                subprocess.run(['xdotool', 'key', 'Menu'], check=True)
            continue
        press_keys(page, spelled)


def sequence_step(page, verb, what, expect_box):
    driver = page.driver
    if verb == 'type':
        actions(driver).send_keys(what).perform()
    elif verb == 'click' and what == 'background':
        # A point of the client area that no control covers, from the form's centre.
        form = driver.find_element(By.CSS_SELECTOR, '#form')
        actions(driver).move_to_element_with_offset(form, 295 - 153, 10 - 150).click().perform()
    elif verb == 'click':
        actions(driver).click(page.control(what)).perform()
    elif verb == 'dblclick':
        actions(driver).double_click(page.control(what)).perform()
    elif verb == 'rightclick':
        actions(driver).context_click(page.control(what)).perform()
    elif verb == 'invoke':
        driver.execute_script('arguments[0].click()', page.control(what))
    elif verb == 'choose':
        items = driver.find_elements(By.CSS_SELECTOR, '.menu [role=menuitem]')
        if len(items) <= int(what):
            return False
        items[int(what)].click()
    elif verb == 'closemenu':
        sequence_keys(page, [('Esc', 0)])
    elif verb == 'dismiss':
        if page.wait_box(3 if expect_box else 0.5):
            sequence_keys(page, [('Enter', 0)])
    else:
        return False
    return True


def check_sequences(page, table, f):
    order = table['page']['tab_order']
    for row in table['sequences']:
        name = 'sequence %s' % row['name']
        page.open()
        if row['on']:
            page.type_into('Edit1', row['first'])
            page.type_into('Edit2', row['second'])
            # Reached by the keyboard: Tab from the last control round to it.
            page.focus(order[-1])
            for _ in range(order.index(row['on']) + 1):
                page.keys(Keys.TAB)
        page.driver.execute_script(SEQUENCE_WATCH)
        steps = [step.partition(':') for step in row['steps'].split('; ')] if row['steps'] else []
        known = True
        i = 0
        while i < len(steps) and known:
            verb, _, what = steps[i]
            if verb == 'key':
                # A key and the quick ones after it go in one go, 20 ms apart.
                keys = [(what, 0)]
                while i + 1 < len(steps) and steps[i + 1][0] == 'quick':
                    i += 1
                    keys.append((steps[i][2], 0.02))
                sequence_keys(page, keys)
            else:
                known = sequence_step(page, verb, what, row['boxes'] > 0)
            page.settle(0.3)
            i += 1
        f.check(name + ': the runner knows every step', known, row['steps'])
        menu = page.driver.execute_script("""
            var m = document.querySelector('.menu');
            if (!m) return null;
            var r = m.getBoundingClientRect();
            return [Array.from(m.querySelectorAll('[role=menuitem]')).map(function (b) { return b.textContent; }),
                    r.left, r.top];""")
        program_menu = menu is not None and menu[0][:1] == [table['copy_item']]
        f.equal(name + ': the program\'s menu open', program_menu, bool(row['menu']))
        if program_menu and row['under']:
            under = page.driver.execute_script(
                'var r = arguments[0].getBoundingClientRect(); return [r.left, r.bottom]', page.control(row['under']))
            f.equal(name + ': under ' + row['under'], [round(v) for v in menu[1:]], [round(v) for v in under])
        watch = page.driver.execute_script('return window.__nodnokSequence')
        if program_menu:
            # Opened by the program, the browser's own menu held back.
            f.check(name + ': no menu of the browser\'s over it', all(watch['context']), watch['context'])
        if page.engine == 'webkit':
            # The browser's own menu of an edit, if one opened, holds the X server's keyboard.
            subprocess.run(['xdotool', 'key', 'Escape'], check=True)
            page.settle()
        elif menu is not None:
            sequence_keys(page, [('Esc', 0)])
            page.settle()
        f.equal(name + ': focus', page.active_name(), page.NAMES[row['focus']])
        f.equal(name + ': error boxes shown, never two at once', [watch['made'], watch['most'] <= 1],
                [row['boxes'], True])
        if row['box']:
            f.equal(name + ': ' + row['box'], page.text(row['box']), row['result'].replace('{decimal}', '.'))
            if row['announced'] >= 0:
                f.equal(name + ': ' + row['box'] + ' announced', watch['announced'].get(page.NAMES[row['box']]),
                        row['announced'])
        if row['edit1']:
            f.equal(name + ': Edit1', page.control('Edit1').get_attribute('value'), row['edit1'])
        press_keys(page, 'Alt+C')
        end = time.time() + 3
        while time.time() < end and page.ended() is None:
            time.sleep(0.05)
        f.equal(name + ': Alt+C then closes', page.ended(), '0')


def check_menu_keys(page, table, f):
    """The copy menu's own keys, as a system menu's: the arrows go round its items that can be
    chosen, either way; Tab closes it, the focus back where it was."""
    rounded = [r for r in table['result_box_menus'] if r['exact']][0]
    page.open()
    page.type_into('Edit1', rounded['first'])
    page.type_into('Edit2', rounded['second'])
    page.press('BitBtn2')
    sequence_keys(page, [('Menu', 0)])
    page.settle()
    focused = "return document.activeElement ? document.activeElement.textContent : null"
    seen = [page.driver.execute_script(focused)]
    for key in ('Up', 'Up', 'Down', 'Down'):
        sequence_keys(page, [(key, 0)])
        seen.append(page.driver.execute_script(focused))
    first, last = table['copy_item'], table['copy_exact_item']
    f.equal('menu keys: Up and Down go round', seen, [first, last, first, last, first])
    sequence_keys(page, [('Tab', 0)])
    page.settle()
    f.equal('menu keys: Tab closes it, the focus back on НОК',
            [page.driver.execute_script("return !!document.querySelector('.menu')"), page.active_name()],
            [False, page.NAMES['BitBtn2']])


def check_layout_keys(page, f):
    """An accelerator is its key's place, whatever the layout types there: Alt+C on a Russian
    layout, whose key types "с", still closes. The key as the engine reads it from a Russian
    keyboard: through DevTools' input in Chromium, as the event it makes in WebKitGTK."""
    page.open()
    if page.engine == 'chromium':
        for kind in ('rawKeyDown', 'keyUp'):
            page.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'key': '\u0441', 'code': 'KeyC', 'windowsVirtualKeyCode': 67, 'modifiers': 1})
    else:
        page.driver.execute_script("""
            ['keydown', 'keyup'].forEach(function (type) {
              document.activeElement.dispatchEvent(new KeyboardEvent(type, {key: '\u0441', code: 'KeyC',
                altKey: true, bubbles: true, cancelable: true}));
            });""")
    end = time.time() + 3
    while time.time() < end and page.ended() is None:
        time.sleep(0.05)
    f.equal('Alt+C on a Russian layout closes', page.ended(), '0')


def check_live_regions_atspi(page, table, f):
    """WebKitGTK's accessibility tree over AT-SPI, as Orca reads it: each result box a status
    that is no live region itself, and the page's one polite live region telling the result with
    its box's name."""
    import pyatspi
    page.open()
    page.type_into('Edit1', '12')
    page.type_into('Edit2', '18')
    page.press('BitBtn1')
    boxes = {row['accessible']: None for row in table['page']['controls'] if row['role'] == 'status'}
    told = []
    end = time.time() + 10
    while time.time() < end and (None in boxes.values() or not told):
        told = []

        def walk(node, depth):
            try:
                attributes = sorted(a for a in node.getAttributes() if a.split(':')[0] in ('live', 'atomic'))
                if node.name in boxes:
                    boxes[node.name] = attributes
                elif 'live:polite' in attributes:
                    told.append(node.queryText().getText(0, -1))
                for i in range(node.childCount if depth < 40 else 0):
                    walk(node.getChildAtIndex(i), depth + 1)
            except Exception:  # a node gone while it is read: the next walk reads it again
                pass
        walk(pyatspi.Registry.getDesktop(0), 0)
        time.sleep(0.2)
    for name, attributes in boxes.items():
        f.equal('AT-SPI %s: no live region itself' % name, attributes, ['atomic:true', 'live:off'])
    f.equal('AT-SPI: the one live region tells the result with its box', told, ['Результат НОД 6'])


def check_closing(driver_for, site, engine, table, f):
    # The keys that close are rows of the table (check_keys); here the pointer, and after it a
    # new start from the page's note. (In an installed app's window the window closes instead:
    # app_window_test.py.)
    ways = [
        ('a click on Close', lambda p: p.control('BitBtn3').click()),
    ]
    driver = driver_for()
    try:
        page = Page(driver, site, engine, f)
        for name, way in ways:
            page.open()
            way(page)
            end = time.time() + 3
            while time.time() < end and page.ended() is None:
                time.sleep(0.05)
            f.equal('closing by %s: exit code' % name, page.ended(), '0')
            f.check('closing by %s: the form is gone' % name,
                    driver.execute_script("return document.getElementById('form') === null"))
        # And the note offers to start again.
        driver.find_element(By.CSS_SELECTOR, '.ended button').click()
        page.wait_ready()
        f.equal('started again', page.active_name(), page.NAMES['Edit1'])
        f.equal('closing: no problems', page.problems(), [])
    finally:
        driver.quit()


def check_titles(driver_for, site_dir, engine, table, f):
    work = tempfile.mkdtemp(prefix='nodnok-title-')
    try:
        shutil.copytree(site_dir, work, dirs_exist_ok=True)
        with open(os.path.join(site_dir, 'index.html'), encoding='utf-8') as page_file:
            index = page_file.read()
        for row in table['titles']:
            # The table names a program file; the page's module is that name with .js after it,
            # which the title rule cuts off with the rest after the first point.
            module = row['file'] + '.js'
            shutil.copy(os.path.join(site_dir, 'nodnok.js'), os.path.join(work, module))
            with open(os.path.join(work, module + '.html'), 'w', encoding='utf-8') as out:
                out.write(re.sub(r'src="nodnok\.js(\?[^"]*)?"', 'src="%s"' % module, index))
        site = Site(work)
        driver = driver_for()
        try:
            for row in table['titles']:
                page = Page(driver, site, engine, f, row['file'] + '.js.html')
                page.type_into('Edit1', 'x')
                page.press('BitBtn1')
                box = page.wait_box()
                f.equal('title %s' % row['file'], box and box[0], row['title'])
        finally:
            driver.quit()
            site.stop()
    finally:
        shutil.rmtree(work)


def check_separators(site, table, f):
    large = [r for r in table['command_results'] if '{decimal}' in r['lcm']][0]
    for row in table['page']['separators']:
        driver = chromium(lang=row['lang'])
        try:
            page = Page(driver, site, 'chromium', f)
            page.type_into('Edit1', large['first'])
            page.type_into('Edit2', large['second'])
            page.press('BitBtn2')
            f.equal('separator %s' % row['name'], page.text('Label2'), large['lcm'].replace('{decimal}', row['decimal']))
        finally:
            driver.quit()
    # The user's first language for pages, not the browser's own, gives the symbol.
    for languages, decimal in [('de-DE,en-US', ','), ('en-US,ru-RU', '.')]:
        driver = chromium(lang='ru_RU.UTF-8' if decimal == '.' else 'C.UTF-8', languages=languages)
        try:
            page = Page(driver, site, 'chromium', f)
            page.type_into('Edit1', large['first'])
            page.type_into('Edit2', large['second'])
            page.press('BitBtn2')
            f.equal('separator for the first of %s' % languages, page.text('Label2'),
                    large['lcm'].replace('{decimal}', decimal))
        finally:
            driver.quit()
    # A change of the browser's language is read again at once.
    driver = chromium(lang='C.UTF-8')
    try:
        page = Page(driver, site, 'chromium', f)
        # The user's languages for pages become Russian first.
        driver.execute_cdp_cmd('Emulation.setUserAgentOverride', {
            'userAgent': driver.execute_script('return navigator.userAgent'), 'acceptLanguage': 'ru-RU'})
        driver.execute_script("window.dispatchEvent(new Event('languagechange'))")
        page.type_into('Edit1', large['first'])
        page.type_into('Edit2', large['second'])
        page.press('BitBtn2')
        f.equal('separator after languagechange', page.text('Label2'), large['lcm'].replace('{decimal}', ','))
    finally:
        driver.quit()


class Clipboard:
    """The system clipboard a copy goes to, as a test can see it: in headless Chromium the
    browser's own, through the page with the permission granted; in headless Firefox its own too,
    through the page, which its preferences let read it; in WebKitGTK the X server's
    CLIPBOARD selection, which the browser owns after a copy, through xclip."""

    def __init__(self, page):
        self.page = page
        if page.engine == 'chromium':
            page.driver.execute_cdp_cmd('Browser.grantPermissions', {
                'origin': page.site.url().rstrip('/'), 'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})

    def write(self, text):
        if self.page.engine != 'webkit':
            error = self.page.driver.execute_async_script(
                'var done = arguments[arguments.length - 1];'
                'navigator.clipboard.writeText(arguments[0]).then(function () { done(null); },'
                ' function (e) { done(String(e)); });', text)
            if error:
                raise AssertionError('the clipboard could not be set: ' + error)
        else:
            # xclip stays behind as the selection's owner until the browser takes it over.
            subprocess.run(['xclip', '-selection', 'clipboard', '-i'], input=text.encode(), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def read(self):
        if self.page.engine != 'webkit':
            return self.page.driver.execute_async_script(
                'var done = arguments[arguments.length - 1];'
                'navigator.clipboard.readText().then(done, function (e) { done("unreadable: " + e); });')
        out = subprocess.run(['xclip', '-selection', 'clipboard', '-o'], capture_output=True, timeout=10)
        return out.stdout.decode('utf-8') if out.returncode == 0 else 'unreadable: ' + out.stderr.decode()

    def after_copy(self, before, timeout=10):
        """The clipboard once it no longer holds `before` (a copy is written asynchronously), or
        `before` if nothing came in the time."""
        end = time.time() + timeout
        text = self.read()
        while text == before and time.time() < end:
            time.sleep(0.05)
            text = self.read()
        return text


MENU_ITEMS = "return Array.from(document.querySelectorAll('.menu [role=menuitem]'))"


def check_menus(page, table, f):
    # What is on the clipboard before each copy: a text no item copies, so a copy that never
    # arrives cannot pass for the one before it.
    poison = 'poison'
    for row in table['result_box_menus']:
        page.open()
        clipboard = Clipboard(page)
        if row['first']:
            page.type_into('Edit1', row['first'])
            page.type_into('Edit2', row['second'])
            page.press('BitBtn1' if row['box'] == 'Label1' else 'BitBtn2')
        shown = page.text(row['box'])
        f.equal('tooltip %s' % row['name'], page.control(row['box']).get_attribute('title') or '', row['exact'])
        # Each item that can be chosen, with what it must leave on the clipboard.
        copies = ([(table['copy_item'], shown)] if shown else []) + \
            ([(table['copy_exact_item'], row['exact'])] if row['exact'] else [])
        for caption, want in copies + [(None, None)]:
            actions(page.driver).context_click(page.control(row['box'])).perform()
            page.settle()
            items = page.driver.execute_script(MENU_ITEMS + ".map(function (b) { return [b.textContent, !b.disabled]; })")
            menu = [[table['copy_item'], bool(shown)]] + ([[table['copy_exact_item'], True]] if row['exact'] else [])
            f.equal('menu %s' % row['name'], items, menu)
            if caption is None:
                page.keys(Keys.ESCAPE)
                page.settle()
                f.check('menu %s closed by Esc' % row['name'], not page.driver.find_elements(By.CSS_SELECTOR, '.menu'))
                continue
            clipboard.write(poison)
            chosen = [b for b in page.driver.find_elements(By.CSS_SELECTOR, '.menu [role=menuitem]')
                      if b.text == caption]
            f.check('menu %s: %s is there' % (row['name'], caption), chosen)
            if not chosen:
                continue
            chosen[0].click()
            f.equal('%s on %s: copied' % (caption, row['name']), clipboard.after_copy(poison), want)
            f.check('menu %s closed by %s' % (row['name'], caption),
                    not page.driver.find_elements(By.CSS_SELECTOR, '.menu'))


def check_menu_at_edge(page, table, f):
    """The copy menu opened at the window's right edge stays inside it, each item on one line."""
    rounded = [r for r in table['result_box_menus'] if r['exact']][0]
    page.open()
    page.type_into('Edit1', rounded['first'])
    page.type_into('Edit2', rounded['second'])
    page.press('BitBtn2')
    box = page.control('Label2')
    page.driver.execute_script("""
        var r = arguments[0].getBoundingClientRect();
        arguments[0].dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true,
            clientX: window.innerWidth - 3, clientY: r.top + 5}));""", box)
    page.settle()
    shape = page.driver.execute_script("""
        var m = document.querySelector('.menu'); if (!m) return null;
        var items = Array.from(m.querySelectorAll('[role=menuitem]'));
        var line = parseFloat(getComputedStyle(items[0]).lineHeight) || 13;
        return [m.getBoundingClientRect().right <= window.innerWidth + 0.01,
                items.map(function (b) { return b.getClientRects().length === 1 && b.scrollHeight < 2 * line + 8; })];""")
    f.equal('menu at the right edge: inside the window, one line an item', shape, [True, [True, True]])
    page.keys(Keys.ESCAPE)


def check_accessibility_tree(page, table, f):
    """Chromium's own accessibility tree, as a screen reader gets it."""
    page.open()
    nodes = page.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']

    def value(node, key):
        return (node.get(key) or {}).get('value')

    def props(node):
        return {p['name']: (p.get('value') or {}).get('value') for p in node.get('properties', [])}

    by_name = {}
    for node in nodes:
        if not node.get('ignored'):
            by_name.setdefault(value(node, 'name'), []).append(node)
    f.check('AX: the document is named by the caption',
            any(value(n, 'role') == 'RootWebArea' for n in by_name.get('Вычислиние НОД и НОК', [])))
    for row in table['page']['controls']:
        roles = [value(n, 'role') for n in by_name.get(row['accessible'], [])]
        f.check('AX %s: %s %s' % (row['name'], row['role'], row['accessible']), row['role'] in roles, roles)
        if row['role'] == 'status':
            # Read when a command gives it, by the page's announcer (below); not a live region of
            # its own, which a reader would read again after each error box.
            live = [props(n) for n in by_name.get(row['accessible'], []) if value(n, 'role') == 'status']
            f.check('AX %s: not a live region itself' % row['name'], live and live[0].get('live') in (None, 'off'), live)
    regions = [(value(n, 'role'), value(n, 'name'), props(n).get('live')) for n in nodes
               if not n.get('ignored') and props(n).get('live') not in (None, 'off')]
    f.equal('AX: one live region, the announcer (the prompt is none)', regions, [('status', '', 'polite')])
    page.type_into('Edit1', '12')
    page.type_into('Edit2', '18')
    page.press('BitBtn1')
    page.settle(0.3)
    told = page.driver.execute_script(
        "return Array.from(document.querySelectorAll('[aria-live=polite]')).map(function (e) { return e.textContent; })")
    f.equal('AX: the announcer tells the result with its box', told, ['Результат НОД 6'])
    page.press('BitBtn1')
    page.settle(0.3)
    told = page.driver.execute_script(
        "return Array.from(document.querySelectorAll('[aria-live=polite]')).map(function (e) { return e.textContent; })")
    f.equal('AX: the same result again is told again', told, ['Результат НОД 6\u200b'])
    langs = page.driver.execute_script("""return [document.documentElement.lang, arguments[0].lang];""", page.control('BitBtn3'))
    f.equal('AX: the page is Russian, Close English', langs, ['ru', 'en'])
    page.type_into('Edit1', '0')
    page.type_into('Edit2', '5')
    page.press('BitBtn1')
    page.wait_box()
    nodes = page.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
    dialogs = [n for n in nodes if value(n, 'role') == 'alertdialog' and not n.get('ignored')]
    f.check('AX: the error box is an alert dialog named by the title',
            dialogs and value(dialogs[0], 'name') == 'nodnok' and value(dialogs[0], 'description') == 'Division by zero.',
            [(value(n, 'name'), value(n, 'description')) for n in dialogs])
    f.check('AX: the form behind the box is hidden from the reader',
            not any(value(n, 'name') == 'НОД' and not n.get('ignored') for n in nodes))
    f.equal('AX: the box is English, and the announcer empty',
            page.driver.execute_script("return [document.querySelector('dialog.errorbox').lang,"
                                       " document.querySelector('[aria-live=polite]').textContent]"), ['en', ''])
    page.keys(Keys.ENTER)


def check_phone(site, table, f):
    driver = chromium(mobile=True)
    try:
        page = Page(driver, site, 'chromium', f)
        width = driver.execute_script('return [window.innerWidth, document.documentElement.scrollWidth]')
        f.check('phone: the form fits 360 pixels across', width[0] == 360 and width[1] <= 360, width)
        page.type_into('Edit1', '12')
        page.type_into('Edit2', '18')

        def tap(element, hold=0.0):
            box = driver.execute_script(
                "var r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]", element)
            point = [{'x': box[0], 'y': box[1]}]
            driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': point})
            time.sleep(hold)
            driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
            page.settle(0.3)

        tap(page.control('BitBtn1'))
        tap(page.control('BitBtn2'))
        f.equal('phone: taps run the commands', [page.text('Label1'), page.text('Label2')], ['6', '36'])
        rounded = [r for r in table['result_box_menus'] if r['exact']][0]
        page.type_into('Edit1', rounded['first'])
        page.type_into('Edit2', rounded['second'])
        tap(page.control('BitBtn2'))
        tap(page.control('Label2'), hold=0.8)
        items = driver.execute_script(MENU_ITEMS + ".map(function (b) { return b.textContent; })")
        f.equal('phone: a long press opens the copy menu', items, [table['copy_item'], table['copy_exact_item']])
        clipboard = Clipboard(page)
        clipboard.write('poison')
        tap(driver.find_elements(By.CSS_SELECTOR, '.menu [role=menuitem]')[1])
        f.equal('phone: a tap on the exact item copies the exact multiple', clipboard.after_copy('poison'), rounded['exact'])
        f.equal('phone: no problems', page.problems(), [])
    finally:
        driver.quit()


def check_offline(driver_for, site_dir, engine, f):
    site = Site(site_dir)
    driver = driver_for()
    try:
        page = Page(driver, site, engine, f)
        controlled = False
        end = time.time() + 10
        while time.time() < end and not controlled:
            controlled = driver.execute_script(
                'return !!(navigator.serviceWorker && navigator.serviceWorker.controller)')
            if not controlled:
                time.sleep(0.2)
                if time.time() > end - 7:
                    driver.refresh()
                    page.wait_ready()
        f.check('offline: the service worker has the page', controlled)
        if engine == 'chromium':
            errors = driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}).get('installabilityErrors')
            f.equal('the browser can install the page as an app', errors, [])
        site.stop()
        driver.refresh()
        page.wait_ready()
        page.type_into('Edit1', '12')
        page.type_into('Edit2', '18')
        page.press('BitBtn1')
        f.equal('offline: reloaded without the server, it still computes', page.text('Label1'), '6')
        f.equal('offline: no problems', [p for p in page.problems() if 'ERR_CONNECTION_REFUSED' not in p], [])
    finally:
        driver.quit()


# Texts a user may paste, each far longer than an edit shows: the box must show each whole, the
# program must go on after it. The first is what a short paste gives, for the time it takes.
LONG_PASTES = [
    ('2,000,000 digits', "'1'.repeat(2000000)"),
    ('1,000,000 Cyrillic letters', "'я'.repeat(1000000)"),
    ('1,000,000 Hebrew letters', "'ש'.repeat(1000000)"),
    ('500,000 emoji', "'\\u{1F600}'.repeat(500000)"),
    ('10,000,000 digits and spaces', "'12 '.repeat(3333333) + '1'"),
    ('10,000,000 Cyrillic letters', "'я'.repeat(10000000)"),
    ('10,000,000 astral characters', "'\\u{1F600}'.repeat(5000000)"),
    ('1,000,000 digits after all of them', "'9'.repeat(1000000)"),
]


# Halves of surrogate pairs without their other halves, which a script can leave in an edit: each
# is read as U+FFFD, and nothing after it is lost.
LONE_HALVES = [("'\\uD800'", '\ufffd'), ("'1\\uDC00x'", '1\ufffdx'), ("'\\uD800' + '5'.repeat(20)", '\ufffd' + '5' * 20)]


def check_long_pastes(page, f):
    page.open()
    page.type_into('Edit2', '18')
    for text, read in LONE_HALVES:
        page.driver.execute_script('arguments[0].value = ' + text, page.control('Edit1'))
        page.press('BitBtn1', Keys.ENTER)
        box = page.wait_box()
        f.equal('a lone half of a surrogate pair %s: read as U+FFFD' % text, box and box[1],
                "'\u2068%s\u2069' is not a valid integer value." % read)
        page.keys(Keys.ENTER)
        page.settle()
    for name, text in LONG_PASTES:
        # Pasted whole, as a paste puts it in; then НОД by its key.
        page.driver.execute_script('arguments[0].value = ' + text, page.control('Edit1'))
        page.press('BitBtn1', Keys.ENTER)
        box = page.wait_box(timeout=60)
        f.check('long paste %s: the box' % name, box is not None, page.ended())
        if box is None:
            page.driver.execute_script("var o = document.querySelector('dialog.errorbox .ok'); if (o) o.click();")
            continue
        # The whole text between the apostrophes, set apart where it is beyond ASCII.
        same = page.driver.execute_script("""
            var typed = arguments[0].value, shown = document.querySelector('dialog.errorbox[open] p').textContent;
            var marked = /[^\\x00-\\x7f]/.test(typed) ? '\\u2068' + typed + '\\u2069' : typed;
            return [shown === "'" + marked + "' is not a valid integer value.", shown.length, typed.length];""",
                                          page.control('Edit1'))
        f.check('long paste %s: the whole text in the box' % name, same[0], same)
        page.keys(Keys.ENTER)
        page.settle()
        f.check('long paste %s: the box closed' % name, page.box() is None)
    page.type_into('Edit1', '12')
    page.press('BitBtn1', Keys.ENTER)
    f.equal('long pastes: the program goes on', [page.text('Label1'), page.ended()], ['6', None])


def check_long_box_keys(page, f):
    """A text taller than the box scrolls from the keyboard, wherever the box's focus is, and
    the text itself can take the focus."""
    page.open()
    page.type_into('Edit2', '18')
    page.driver.execute_script("arguments[0].value = '12345678 '.repeat(3000)", page.control('Edit1'))
    page.press('BitBtn1', Keys.ENTER)
    f.check('long box: shown', page.wait_box() is not None)
    layout = page.box_layout()
    f.check('long box: its parts inside it and clear of one another', not layout, layout)
    where = "var p = document.querySelector('dialog.errorbox[open] p'); return [p.scrollTop, p.scrollHeight - p.clientHeight, document.activeElement === p];"
    start = page.driver.execute_script(where)
    f.check('long box: taller than the box, at its start', start[1] > 100 and start[0] == 0, start)
    page.keys(Keys.ARROW_DOWN)
    page.keys(Keys.PAGE_DOWN)
    down = page.driver.execute_script(where)
    f.check('long box: Down and Page Down scroll the text from OK', down[0] > 0 and not down[2], down)
    page.keys(Keys.END)
    end = page.driver.execute_script(where)
    f.check('long box: End goes to the end', end[0] == end[1] and abs(end[1] - start[1]) < 100, [start, end])
    page.keys(Keys.HOME)
    f.equal('long box: Home goes back', page.driver.execute_script(where)[0], 0)
    page.keys(Keys.TAB)
    f.check('long box: Tab gives the text the focus', page.driver.execute_script(where)[2])
    page.keys(Keys.ARROW_DOWN)
    f.check('long box: Down scrolls it there too', page.driver.execute_script(where)[0] > 0)
    page.keys(Keys.TAB)
    f.check('long box: Tab goes back to OK', page.box() and page.box()[3])
    page.keys(Keys.ENTER)
    page.settle()
    f.check('long box: Enter closes it', page.box() is None)
    f.equal('long box: the focus is back', page.active_name(), page.NAMES['BitBtn1'])


NOTE = """var n = document.querySelector('.ended.failed');
    return n ? [document.documentElement.dataset.nodnokFailed || null,
                Array.from(n.querySelectorAll('p')).map(function (p) { return [p.lang, p.textContent]; }),
                n.getAttribute('role'), n.querySelector('button') ? n.querySelector('button').textContent : null,
                document.getElementById('form') === null,
                document.activeElement === n.querySelector('button')] : null"""


def wait_note(driver, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        note = driver.execute_script(NOTE)
        if note:
            return note
        time.sleep(0.05)
    return None


def check_note(f, name, note, kind, words=()):
    """The page's note: why, in Russian and then in English (marked so), and a button to start
    again, in place of the form."""
    f.check('%s: the note' % name, note is not None)
    if not note:
        return
    f.equal('%s: why' % name, note[0], kind)
    langs = [p[0] for p in note[1]]
    f.check('%s: Russian, then English' % name, langs[:2] == ['ru', 'en'] and all(p[1] for p in note[1][:2]), note[1])
    f.check('%s: an alert with a button to start again, in place of the form' % name,
            note[2] == 'alert' and note[3] == 'Запустить снова (Start again)' and note[4] and note[5], note)
    for word in words:
        f.check('%s: says %s' % (name, word), all(word in p[1] for p in note[1][:2]), note[1])


def check_stopped(page, f):
    """The program's module fails while it runs (an abort, an error out of its code): the page
    says so in place of the form, and starts again from its note."""
    for name, fault in [('an abort', "abort('the test stops the program')"),
                        ('an error out of the program', "NodnokPage.call(function () { throw new Error('the test'); })")]:
        page.open()
        try:
            page.driver.execute_script(fault)
        except WebDriverException:
            pass  # the abort comes out of the script too
        check_note(f, 'stopped by %s' % name, wait_note(page.driver), 'stopped')
        page.driver.find_element(By.CSS_SELECTOR, '.ended.failed button').click()
        page.wait_ready()
        page.type_into('Edit1', '12')
        page.type_into('Edit2', '18')
        page.press('BitBtn1')
        f.equal('stopped by %s: started again, it computes' % name, page.text('Label1'), '6')


def check_start_failures(driver_for, site_dir, engine, f):
    """A page that cannot start its program says why and what to do."""
    work = tempfile.mkdtemp(prefix='nodnok-start-')
    page = os.path.join(work, 'site')
    shutil.copytree(site_dir, page)
    with open(os.path.join(site_dir, 'nodnok.wasm'), 'rb') as module_file:
        module = module_file.read()
    error_page = b'<!doctype html><html><head><title>Not here</title></head><body><h1>Not here</h1></body></html>'
    cases = [
        ('no module on the server', 'missing', {'/nodnok.wasm': (404, 'text/html', error_page)}, ()),
        ('the module cut short', 'damaged', {'/nodnok.wasm': (200, 'application/wasm', module[:len(module) // 2])}, ()),
        ('an HTML page for the module', 'html', {'/nodnok.wasm': (200, 'text/html', error_page)}, ()),
        ('an HTML page for the module, said to be WebAssembly', 'html',
         {'/nodnok.wasm': (200, 'application/wasm', error_page)}, ()),
    ]
    driver = driver_for()
    try:
        for name, kind, answers, words in cases:
            site = Site(page, answers=answers)
            try:
                driver.get(site.url())
                check_note(f, 'start: ' + name, wait_note(driver), kind, words)
            finally:
                site.stop()
        # From a file: an engine that lets the page load its module runs it, one that does not
        # says to serve it over HTTP.
        driver.get('file://' + os.path.join(page, 'index.html'))
        end = time.time() + 10
        while time.time() < end and not driver.execute_script(
                "return document.documentElement.dataset.nodnokReady || document.documentElement.dataset.nodnokFailed || null"):
            time.sleep(0.05)
        state = driver.execute_script("return [document.documentElement.dataset.nodnokReady || null,"
                                      " document.documentElement.dataset.nodnokFailed || null]")
        if engine == 'chromium' or state[1]:
            check_note(f, 'start: from a file', wait_note(driver), 'file', ['http.server', 'HTTP'])
        else:
            f.equal('start: from a file, the form', state, ['true', None])
    finally:
        driver.quit()
        shutil.rmtree(work)


def wait_kept(page, cache_part, timeout=15):
    """Whether, within the time, a service worker controls the page, none is installing or
    waiting, and a set whose name holds cache_part is kept (the new build's, once it is in)."""
    end = time.time() + timeout
    while time.time() < end:
        keys = page.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            if (!navigator.serviceWorker || !navigator.serviceWorker.controller) { done(null); return; }
            navigator.serviceWorker.getRegistration().then(function (r) {
              if (!r || r.installing || r.waiting) { done(null); return; }
              caches.keys().then(done, function () { done(null); });
            });""")
        if keys and any(cache_part in key for key in keys):
            return True
        time.sleep(0.2)
    return False


def marked_build(source, folder, mark):
    """A copy of the site as another build would be: its style and script marked with `mark`,
    and its service worker's set named anew."""
    shutil.copytree(source, folder)
    with open(os.path.join(folder, 'nodnok.css'), 'a', encoding='utf-8') as css:
        css.write(':root { --nodnok-build: "%s"; }\n' % mark)
    with open(os.path.join(folder, 'nodnok.js'), 'a', encoding='utf-8') as js:
        js.write(';document.documentElement.dataset.nodnokBuild = "%s";\n' % mark)
    # The new contents' addresses, where the page and its worker name them (site.cmake).
    for name in ('index.html', 'sw.js'):
        with open(os.path.join(folder, name), encoding='utf-8') as text_file:
            text = text_file.read()
        text = re.sub(r'(nodnok\.(css|js))\?[0-9a-f]+', r'\1?build-' + mark, text)
        if name == 'sw.js':
            set_name = re.search(r"PREFIX \+ '([0-9a-f]+)'", text)
            if not set_name:
                raise AssertionError('no set name in sw.js')
            text = text.replace(set_name.group(0), "PREFIX + 'build-%s'" % mark)
        with open(os.path.join(folder, name), 'w', encoding='utf-8') as text_file:
            text_file.write(text)
    return 'build-' + mark


def build_marks(page):
    return page.driver.execute_script(
        "return [getComputedStyle(document.documentElement).getPropertyValue('--nodnok-build').trim(),"
        " document.documentElement.dataset.nodnokBuild || '']")


def check_updates(driver_for, site_dir, engine, f):
    """A static host with old dates and no Cache-Control, one build deployed after another: one
    or two reloads give the whole new build, its style and script too, not the browser's copies
    of the old ones."""
    work = tempfile.mkdtemp(prefix='nodnok-update-')
    site = None
    driver = driver_for()
    try:
        first = marked_build(site_dir, os.path.join(work, 'first'), 'A')
        second = marked_build(site_dir, os.path.join(work, 'second'), 'B')
        site = Site(os.path.join(work, 'first'), static=True)
        page = Page(driver, site, engine, f)
        f.check('update: the first build is kept', wait_kept(page, first))
        f.equal('update: the first build shows', build_marks(page), ['"A"', 'A'])
        # Deployed: the first reload finds the new worker, which fills its set; the second shows it.
        site.folder = os.path.join(work, 'second')
        driver.refresh()
        page.wait_ready()
        f.check('update: the second build is kept after one reload', wait_kept(page, second))
        driver.refresh()
        page.wait_ready()
        f.equal('update: after two reloads the second build shows, whole', build_marks(page), ['"B"', 'B'])
        page.type_into('Edit1', '12')
        page.type_into('Edit2', '18')
        page.press('BitBtn1')
        f.equal('update: the second build computes', page.text('Label1'), '6')
        f.equal('update: no problems', page.problems(), [])
    finally:
        driver.quit()
        if site:
            site.stop()
        shutil.rmtree(work)


def check_two_copies(driver_for, site_dir, engine, f):
    """Two copies of the site on one origin, at /a/ and /b/: each keeps its own set of files,
    works offline after the other has been visited, and is an app of its own."""
    work = tempfile.mkdtemp(prefix='nodnok-copies-')
    driver = driver_for()
    site = None
    try:
        names = {}
        for copy in ('a', 'b'):
            names[copy] = marked_build(site_dir, os.path.join(work, copy), copy)
        site = Site(work)
        page = Page(driver, site, engine, f, 'a/')
        f.check('two copies: /a/ is kept', wait_kept(page, names['a']))
        ids = {}
        if engine == 'chromium':
            ids['a'] = driver.execute_cdp_cmd('Page.getAppId', {}).get('appId')
        page.open('b/')
        f.check('two copies: /b/ is kept', wait_kept(page, names['b']))
        if engine == 'chromium':
            ids['b'] = driver.execute_cdp_cmd('Page.getAppId', {}).get('appId')
            f.check('two copies: each is an app of its own', ids['a'] and ids['b'] and ids['a'] != ids['b'], ids)
        keys = driver.execute_async_script(
            'var done = arguments[arguments.length - 1]; caches.keys().then(done, function () { done(null); });')
        f.check('two copies: both sets are kept', keys and all(any(names[c] in k for k in keys) for c in names), keys)
        site.stop()
        for copy in ('a', 'b'):
            page.open(copy + '/')
            f.equal('two copies: /%s/ works offline' % copy, build_marks(page), ['"%s"' % copy, copy])
    finally:
        driver.quit()
        if site:
            site.server.server_close()
        shutil.rmtree(work)


def check_noform(driver_for, noform_dir, engine, table, f):
    site = Site(noform_dir)
    driver = driver_for()
    try:
        driver.get(site.url())
        box = None
        end = time.time() + 10
        while time.time() < end and not box:
            box = driver.execute_script("""var d = document.querySelector('dialog.errorbox[open]');
                return d ? [d.querySelector('.caption').textContent, d.querySelector('p').textContent] : null""")
            time.sleep(0.05)
        f.equal('no description: the start-up box', box,
                [table['startup_error_look']['caption'], table['missing_description_text'].replace('{resource}', 'TFORM1')])
        actions(driver).send_keys(Keys.ENTER).perform()
        time.sleep(0.2)
        f.equal('no description: exit code', driver.execute_script('return document.documentElement.dataset.nodnokExit || null'), '1')
    finally:
        driver.quit()
        site.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--engine', choices=['chromium', 'webkit', 'firefox'], required=True)
    parser.add_argument('--firefox-modules', default=os.environ.get('NODNOK_FIREFOX_MODULES'),
                        help='where npm installed puppeteer-core (firefox/package.json)')
    parser.add_argument('--site', required=True)
    parser.add_argument('--table', required=True)
    parser.add_argument('--rows', required=True)
    parser.add_argument('--noform')
    parser.add_argument('--only')
    args = parser.parse_args()
    with open(args.table, encoding='utf-8') as table_file:
        table = json.load(table_file)
    with open(args.rows, encoding='utf-8') as rows_file:
        table['page'] = json.load(rows_file)
    Page.NAMES = {row['name']: row['accessible'] for row in table['page']['controls']}
    Page.PROMPT = table['page']['prompt']
    engine = args.engine
    f = Failures(engine)
    driver_for = {'chromium': lambda: chromium(lang='C.UTF-8'), 'webkit': lambda: webkit(lang='C.UTF-8'),
                  'firefox': lambda: firefox(args.firefox_modules, lang='C.UTF-8')}[engine]
    site = Site(args.site)

    def session(checks, expected=None):
        driver = driver_for()
        try:
            page = Page(driver, site, engine, f)
            for check in checks:
                check(page)
            f.equal('session: no console errors or CSP violations',
                    [p for p in page.problems() if not (expected and expected in p)], [])
        finally:
            driver.quit()

    steps = [
        ('layout', lambda: session([lambda p: check_layout(p, table, f), lambda p: check_picture(p, f)])),
        ('results', lambda: session([lambda p: check_results(p, table, f)])),
        ('errors', lambda: session([lambda p: check_error_boxes(p, table, f, 'nodnok')])),
        ('modal box', lambda: session([lambda p: check_box_modality(p, table, f)])),
        ('keys', lambda: session([lambda p: check_keys(p, table, f)])),
        ('sequences', lambda: session([lambda p: check_sequences(p, table, f)])),
        ('layouts', lambda: session([lambda p: check_layout_keys(p, f)])),
        ('menus', lambda: session([lambda p: check_menus(p, table, f), lambda p: check_menu_at_edge(p, table, f),
                                   lambda p: check_menu_keys(p, table, f)])),
        ('closing', lambda: check_closing(driver_for, site, engine, table, f)),
        ('titles', lambda: check_titles(driver_for, args.site, engine, table, f)),
        ('offline', lambda: check_offline(driver_for, args.site, engine, f)),
        ('updates', lambda: check_updates(driver_for, args.site, engine, f)),
        ('pastes', lambda: session([lambda p: check_long_pastes(p, f)])),
        ('long box', lambda: session([lambda p: check_long_box_keys(p, f)])),
        ('stopped', lambda: session([lambda p: check_stopped(p, f)], expected='Aborted(the test stops the program)')),
        ('start', lambda: check_start_failures(driver_for, args.site, engine, f)),
        ('copies', lambda: check_two_copies(driver_for, args.site, engine, f)),
    ]
    if args.noform:
        steps.append(('noform', lambda: check_noform(driver_for, args.noform, engine, table, f)))
    if engine == 'webkit':
        steps.append(('live regions', lambda: session([lambda p: check_live_regions_atspi(p, table, f)])))
    if engine == 'chromium':
        steps += [
            ('separators', lambda: check_separators(site, table, f)),
            ('accessibility', lambda: session([lambda p: check_accessibility_tree(p, table, f)])),
            ('phone', lambda: check_phone(site, table, f)),
        ]
    for name, step in steps:
        if args.only and name != args.only:
            continue
        started = time.time()
        try:
            step()
        except Exception:  # a step that breaks is one failure, and the others still run
            f.check(name, False, traceback.format_exc())
        print('%s [%s] %.1f s' % (name, engine, time.time() - started), flush=True)
    site.stop()
    print('%s: %d checks passed, %d failed' % (engine, f.passed, len(f.failed)))
    return 1 if f.failed else 0


if __name__ == '__main__':
    sys.exit(main())
