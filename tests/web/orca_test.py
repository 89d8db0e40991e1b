#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page under Orca 43 on Chromium, in a desktop of its own (the caller gives it Xvfb, a
window manager and a private D-Bus session), counting what Orca says: after each command that
succeeds, the result box's name and its result once, while the focus stays where it was, the same
result again too; the error box as an alert with its text, read once; and after the box, nothing
old again, only the button the focus is back on.

    orca_test.py SITE ORCA_LOG
"""
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, '..', 'app'))
import page_test  # noqa: E402
from atspi_test import Orca, eventually  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

failures = []


def check(condition, what, detail=''):
    print(('ok: ' if condition else 'FAIL: ') + what + ('' if condition else ' ' + detail), flush=True)
    if not condition:
        failures.append(what)


def main():
    site_dir, log = sys.argv[1], sys.argv[2]
    orca = Orca(log)
    check(eventually(lambda: orca.says('Screen reader on.'), timeout=60), 'Orca is on')
    site = page_test.Site(site_dir)
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    # A window on the display, not headless: Orca reads the browser over AT-SPI.
    for flag in [f for f in page_test.CHROMIUM_FLAGS if not f.startswith('--headless')] + [
            '--user-data-dir=' + os.path.join(os.environ['HOME'], 'chromium'), '--force-renderer-accessibility',
            '--window-size=640,480']:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    driver = webdriver.Chrome(service=webdriver.chrome.service.Service('/usr/bin/chromedriver'), options=options)
    try:
        page_test.Page.NAMES = {'Edit1': 'Первое число', 'Edit2': 'Второе число', 'BitBtn1': 'НОД', 'BitBtn2': 'НОК'}
        page = page_test.Page(driver, site, 'chromium', page_test.Failures('orca'))

        def command(button, box, first, second, result, what):
            """A command that succeeds, as a click, so the focus stays in the edit: Orca says the
            result box's name and its result once (Chromium gives both as one utterance:
            "Результат НОД 6"), and nothing of the rest of the window."""
            page.type_into('Edit1', first)
            page.type_into('Edit2', second)
            page.focus('Edit2')
            time.sleep(1.5)  # what the typing and the focus make Orca say is over
            heard = len(orca.spoken())
            driver.execute_script("arguments[0].dispatchEvent(new MouseEvent('click', {detail: 1, bubbles: true}))",
                                  page.control(button))
            eventually(lambda: any(box in u and result in u for u in orca.spoken()[heard:]))
            time.sleep(2)  # a second telling would come by now
            said = orca.spoken()[heard:]
            told = [u for u in said if box in u and result in u]
            check(len(told) == 1, '%s: Orca says "%s %s" once' % (what, box, result), str(said))
            others = [u for u in said if u not in told and ('Результат' in u or 'Введите' in u)]
            check(not others, '%s: and nothing else of the window' % what, str(said))

        command('BitBtn1', 'Результат НОД', '12', '18', '6', 'НОД of 12 and 18')
        command('BitBtn1', 'Результат НОД', '24', '30', '6', 'НОД of 24 and 30, the same result')
        command('BitBtn1', 'Результат НОД', '24', '30', '6', 'НОД pressed again')
        command('BitBtn2', 'Результат НОК', '2147483647', '2147483646', '4.61168601198494E18', 'НОК')

        page.type_into('Edit1', '0')
        page.type_into('Edit2', '5')
        page.focus('BitBtn1')
        time.sleep(1.5)
        heard = len(orca.spoken())
        page.keys(Keys.ENTER)
        eventually(lambda: any('Division by zero.' in u for u in orca.spoken()[heard:]))
        time.sleep(2)
        spoken = orca.spoken()[heard:]
        check(any('alert' in u.lower() for u in spoken), 'the error box: Orca says it is an alert', str(spoken))
        # Once: not again as the box's content, nor on the focus going to OK, nor on a change of
        # Orca's mode.
        told = sum(u.count('Division by zero.') for u in spoken)
        check(told == 1, 'the error box: its text read once (%d times)' % told, str(spoken))
        heard = len(orca.spoken())
        page.keys(Keys.ENTER)
        eventually(lambda: orca.spoken()[heard:])
        time.sleep(3)
        spoken = orca.spoken()[heard:]
        check(not any('Division by zero.' in u or 'Результат' in u or 'Введите' in u or '4.61168601198494E18' in u
                      for u in spoken), 'after the box: nothing old is read again', str(spoken))
        check(any('НОД' in u for u in spoken), 'after the box: the focus is back on НОД', str(spoken))
    finally:
        driver.quit()
        site.stop()
        orca.stop()
    print('Orca spoke:')
    for utterance in orca.spoken():
        print('  ' + utterance)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
