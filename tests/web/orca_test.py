#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page under Orca 43 on Chromium, in a desktop of its own (the caller gives it Xvfb, a
window manager and a private D-Bus session): after each command Orca speaks the result box's
name and its new result while the focus stays where it was, and it reads the error box as an
alert with its text.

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
        for button, box, first, second, result in [('BitBtn1', 'Результат НОД', '12', '18', '6'),
                                                   ('BitBtn2', 'Результат НОК', '2147483647', '2147483646',
                                                    '4.61168601198494E18')]:
            page.type_into('Edit1', first)
            page.type_into('Edit2', second)
            page.focus('Edit2')
            heard = len(orca.spoken())
            # The command as a click, so the focus stays in the edit, as the result is announced.
            driver.execute_script("arguments[0].dispatchEvent(new MouseEvent('click', {detail: 1, bubbles: true}))",
                                  page.control(button))
            # Chromium gives the live region's name and text as one utterance: "Результат НОД 6".
            said = eventually(lambda: any(box in u and result in u for u in orca.spoken()[heard:]))
            check(said, '%s: Orca says "%s" and "%s"' % (button, box, result), str(orca.spoken()[heard:]))
        heard = len(orca.spoken())
        page.type_into('Edit1', '0')
        page.type_into('Edit2', '5')
        page.press('BitBtn1', Keys.ENTER)
        said = eventually(lambda: any('Division by zero.' in u for u in orca.spoken()[heard:]))
        spoken = orca.spoken()[heard:]
        check(said and any('alert' in u.lower() for u in spoken), 'the error box: Orca reads an alert and its text',
              str(spoken))
        page.keys(Keys.ENTER)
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
