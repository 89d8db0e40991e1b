# SPDX-License-Identifier: MIT
"""The system's Firefox as the page's runner drives the other engines: a small part of
selenium's WebDriver interface (what page_test.py uses) over firefox/driver.js, which drives
firefox-esr over WebDriver BiDi with puppeteer-core. Debian has no geckodriver; BiDi is Firefox's
own, and needs none.

    driver = FirefoxDriver(modules='build-web/tests/web/firefox')   # where npm put puppeteer-core
"""
import base64
import json
import os
import subprocess

from selenium.common.exceptions import JavascriptException, NoSuchElementException, WebDriverException
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))

# selenium's key characters as puppeteer names the keys.
KEY_NAMES = {Keys.ENTER: 'Enter', Keys.RETURN: 'Enter', Keys.TAB: 'Tab', Keys.SPACE: ' ', Keys.ESCAPE: 'Escape',
             Keys.ARROW_UP: 'ArrowUp', Keys.ARROW_DOWN: 'ArrowDown', Keys.ARROW_LEFT: 'ArrowLeft',
             Keys.ARROW_RIGHT: 'ArrowRight', Keys.PAGE_UP: 'PageUp', Keys.PAGE_DOWN: 'PageDown', Keys.HOME: 'Home',
             Keys.END: 'End', Keys.F4: 'F4', Keys.F10: 'F10', Keys.SHIFT: 'Shift', Keys.CONTROL: 'Control', Keys.ALT: 'Alt',
             Keys.BACKSPACE: 'Backspace', Keys.DELETE: 'Delete'}


def key_name(key):
    return KEY_NAMES.get(key, key)


class FirefoxElement:
    def __init__(self, driver, ref):
        self.driver = driver
        self.ref = ref

    def _op(self, op, **fields):
        return self.driver.call('element', element=self.ref, op=op, **fields)

    def click(self):
        self._op('click')

    def send_keys(self, text):
        self._op('type', text=text)

    def get_attribute(self, name):
        return self._op('property', name=name)

    @property
    def text(self):
        return self._op('text')


class FirefoxActions:
    """selenium's ActionChains, as far as the runner uses it."""

    def __init__(self, driver):
        self.driver = driver
        self.steps = []
        self.clicks = []

    def send_keys(self, *keys):
        for key in keys:
            for char in ([key] if key in KEY_NAMES else list(key)):
                self.steps.append({'press': key_name(char)})
        return self

    def key_down(self, key):
        self.steps.append({'down': key_name(key)})
        return self

    def key_up(self, key):
        self.steps.append({'up': key_name(key)})
        return self

    def context_click(self, element):
        self.clicks.append((element, 'rightclick', {}))
        return self

    def click(self, element=None):
        if element is None:  # where move_to_element_with_offset put the pointer
            element, x, y = self.at
            box = self.driver.execute_script(
                'var r = arguments[0].getBoundingClientRect(); return [r.width, r.height]', element)
            self.clicks.append((element, 'clickat', {'x': box[0] / 2 + x, 'y': box[1] / 2 + y}))
        else:
            self.clicks.append((element, 'click', {}))
        return self

    def double_click(self, element):
        self.clicks.append((element, 'dblclick', {}))
        return self

    # selenium's offset is from the element's centre; the click follows with click().
    def move_to_element_with_offset(self, element, x, y):
        self.at = (element, x, y)
        return self

    def perform(self):
        for element, op, fields in self.clicks:
            element._op(op, **fields)
        if self.steps:
            self.driver.call('keys', steps=self.steps)


class FirefoxDriver:
    def __init__(self, modules, prefs=None, env=None, width=800, height=600):
        environment = dict(os.environ, NODNOK_FIREFOX_MODULES=modules)
        self.process = subprocess.Popen(['node', os.path.join(HERE, 'firefox', 'driver.js')], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, env=environment, text=True, encoding='utf-8')
        self.serial = 0
        self.call('launch', prefs=prefs or {}, env=env or {}, width=width, height=height)

    def call(self, cmd, **fields):
        self.serial += 1
        self.process.stdin.write(json.dumps(dict(fields, id=self.serial, cmd=cmd)) + '\n')
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise WebDriverException('the Firefox driver ended')
        answer = json.loads(line)
        if 'error' in answer:
            error = answer['error']
            raise (JavascriptException if cmd == 'exec' else WebDriverException)(error)
        return answer.get('value')

    def _arguments(self, args):
        return [{'element': a.ref['element']} if isinstance(a, FirefoxElement) else a for a in args]

    def get(self, url):
        self.call('get', url=url)

    def refresh(self):
        self.call('refresh')

    @property
    def title(self):
        return self.call('title')

    def set_script_timeout(self, seconds):
        self.call('timeout', ms=int(seconds * 1000))

    def execute_script(self, script, *args):
        return self.call('exec', body=script, args=self._arguments(args), **{'async': False})

    def execute_async_script(self, script, *args):
        return self.call('exec', body=script, args=self._arguments(args), **{'async': True})

    def find_elements(self, by, css):
        return [FirefoxElement(self, ref) for ref in self.call('find', css=css)]

    def find_element(self, by, css):
        found = self.find_elements(by, css)
        if not found:
            raise NoSuchElementException(css)
        return found[0]

    def get_screenshot_as_png(self):
        return base64.b64decode(self.call('screenshot'))

    def actions(self):
        return FirefoxActions(self)

    def quit(self):
        try:
            self.call('quit')
        except (WebDriverException, BrokenPipeError, ValueError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
