#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's figures, each against its goal:

    bench.py weight  BUILD_WEB            the files a first visit loads, gzipped (goal: <= 80 KB)
    bench.py startup BUILD_WEB [RUNS]     cold start, navigation to the form ready, against the
                                          floor page, alternating in one headless Chromium
                                          (goal: <= 1.3x)
    bench.py ratio   BUILD_WEB BUILD [RUNS]  one million GCD commands in Chromium against the
                                          native build of the same loop (goal: <= 2.5x)
    bench.py paste   BUILD_WEB [RUNS]     a paste of ten million characters (ASCII, Cyrillic,
                                          astral) to its error box, against a short bad text, in
                                          Chromium and Firefox (goal: <= 300 ms more), and the
                                          heap in use after the box (goal: within 10 MB)

Pages are served on 127.0.0.1 only. Prints the figures; exits 1 if a goal is missed, unless
--report-only is given last (the suite's check that the measurement still runs).
"""
import atexit
import functools
import gzip
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver

# A fresh browser profile for each session, all of them removed when this process ends.
_profiles = []


def profile_dir():
    _profiles.append(tempfile.mkdtemp(prefix='nodnok-bench-'))
    return _profiles[-1]


atexit.register(lambda: [shutil.rmtree(d, ignore_errors=True) for d in _profiles])


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def chromium():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--user-data-dir=' + profile_dir()]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    return webdriver.Chrome(service=webdriver.chrome.service.Service('/usr/bin/chromedriver'), options=options)


def wait_for(driver, script, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.01)
    raise RuntimeError('timed out waiting for: ' + script)


def weight(build):
    site = os.path.join(build, 'site')
    # Everything in the site: the page and what it links, and the rest, which the service worker
    # fetches on that same first visit to keep for offline use.
    total = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as f:
            size = len(gzip.compress(f.read(), 9))
        total += size
        print('%-22s %7d bytes gzipped' % (name, size))
    print('first visit: %d bytes = %.1f KB gzipped (goal <= 80 KB)' % (total, total / 1024))
    return total <= 80 * 1024


def startup(build, runs):
    sites = {'nodnok': (os.path.join(build, 'site'), 'index.html'),
             'floor': (os.path.join(build, 'bench-site'), 'floor.html')}
    servers = {name: serve(folder) for name, (folder, _) in sites.items()}
    driver = chromium()
    try:
        # Cold: no HTTP cache, no service worker answering.
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})
        times = {name: [] for name in sites}

        def once(name):
            url = 'http://127.0.0.1:%d/%s' % (servers[name].server_address[1], sites[name][1])
            driver.get('about:blank')
            driver.get(url)
            return float(wait_for(driver, 'return document.documentElement.dataset.nodnokReadyAt || null'))

        once('nodnok'), once('floor')  # unmeasured
        for i in range(runs):
            order = ['nodnok', 'floor'] if i % 2 == 0 else ['floor', 'nodnok']
            for name in order:
                times[name].append(once(name))
    finally:
        driver.quit()
        for server in servers.values():
            server.shutdown()
    app, floor = statistics.median(times['nodnok']), statistics.median(times['floor'])
    print('cold start, navigation to ready, median of %d alternating runs: nodnok %.1f ms, floor %.1f ms,'
          ' ratio %.2f (goal <= 1.3)' % (runs, app, floor, app / floor))
    # The spread, as other work on the machine moves the floor's median more than the page's
    # (the floor waits on the server more, the page on the processor).
    for name in times:
        ordered = sorted(times[name])
        print('  %-6s fastest tenth %.1f ms, slowest tenth %.1f ms' %
              (name, ordered[len(ordered) // 10], ordered[len(ordered) - 1 - len(ordered) // 10]))
    return app / floor <= 1.3


def ratio(build, native_build, runs):
    native = os.path.join(native_build, 'bench', 'nodnok-gcd-loop')
    native_ms, native_sums = [], set()
    for _ in range(runs):
        ms, checksum = subprocess.run([native], check=True, capture_output=True, text=True).stdout.split()
        native_ms.append(float(ms))
        native_sums.add(checksum)
    server = serve(os.path.join(build, 'bench-site'))
    driver = chromium()
    page_ms, page_sums = [], set()
    try:
        url = 'http://127.0.0.1:%d/gcd_loop.html' % server.server_address[1]
        for _ in range(runs):
            driver.get(url)
            page_ms.append(float(wait_for(driver, 'return document.documentElement.dataset.ms || null')))
            page_sums.add(driver.execute_script('return document.documentElement.dataset.sum'))
    finally:
        driver.quit()
        server.shutdown()
    if native_sums != page_sums:
        print('the page and the native loop computed different results: %s vs %s' % (page_sums, native_sums))
        return False
    page, nat = statistics.median(page_ms), statistics.median(native_ms)
    print('one million GCD commands, median of %d: Chromium %.1f ms, native %.1f ms, ratio %.2f (goal <= 2.5)'
          % (runs, page, nat, page / nat))
    return page / nat <= 2.5


# A short bad text, and pastes of ten million characters: ASCII digits, Cyrillic letters, and
# characters beyond the BMP (two UTF-16 units, four bytes of UTF-8 each).
PASTES = [('short bad text', "'12a'"), ('10,000,000 digits', "'1'.repeat(10000000)"),
          ('10,000,000 Cyrillic', "'я'.repeat(10000000)"), ('10,000,000 astral', "'\\u{1F600}'.repeat(10000000)")]


def paste(build, runs):
    """From НОД to its box on the screen, each paste against the short text, in Chromium and in
    Firefox; and the program's heap in use before the paste and after its box is closed."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
    import page_test
    server = serve(os.path.join(build, 'site'))
    url = 'http://127.0.0.1:%d/' % server.server_address[1]
    engines = [('Chromium', chromium)]
    modules = os.path.join(build, 'tests', 'web', 'firefox')
    if os.path.isdir(os.path.join(modules, 'node_modules')):
        engines.append(('Firefox', lambda: page_test.firefox(modules, lang='C.UTF-8')))
    else:
        print('no puppeteer-core in %s (tests/web/firefox/install.sh): Chromium only' % modules)
    ok = True
    for engine, start in engines:
        driver = start()
        try:
            driver.set_script_timeout(300)
            driver.get(url)
            wait_for(driver, "return document.documentElement.dataset.nodnokReady || null")
            edit = driver.find_element('css selector', '#form [aria-label="Первое число"]')
            button = driver.find_element('css selector', '#form [aria-label="НОД"]')
            driver.execute_script("document.querySelector('#form [aria-label=\"Второе число\"]').value = '18'")
            frames = ("var done = arguments[arguments.length - 1]; requestAnimationFrame(function () {"
                      " setTimeout(function () { requestAnimationFrame(function () { setTimeout(done, 0); }); }, 0); });")
            shortest = None
            for name, text in PASTES:
                times, heap = [], []
                for _ in range(runs):
                    # The paste, laid out in the edit before НОД: what the paste costs is not the box's.
                    driver.execute_script('arguments[0].value = ' + text, edit)
                    driver.execute_async_script(frames)
                    before = driver.execute_script('return [_nodnok_page_heap_in_use(), wasmMemory.buffer.byteLength]')
                    ms, shown = driver.execute_async_script("""
                        var done = arguments[arguments.length - 1], button = arguments[0], start = performance.now();
                        button.focus();
                        button.dispatchEvent(new MouseEvent('click', {detail: 1, bubbles: true}));
                        requestAnimationFrame(function () { setTimeout(function () {
                          done([performance.now() - start, !!document.querySelector('dialog.errorbox[open]')]); }, 0); });""",
                                                            button)
                    if not shown:
                        print('%s, %s: no box' % (engine, name))
                        ok = False
                    driver.execute_script("var ok = document.querySelector('dialog.errorbox .ok'); if (ok) ok.click();")
                    driver.execute_async_script(frames)
                    after = driver.execute_script('return [_nodnok_page_heap_in_use(), wasmMemory.buffer.byteLength]')
                    times.append(ms)
                    heap.append((before, after))
                median = statistics.median(times)
                if shortest is None:
                    shortest = median
                grown = max(a[0] - b[0] for b, a in heap)
                print('%-8s %-20s box in %7.1f ms (median of %d; %+7.1f ms on the short text); heap in use %+.1f MB'
                      ' after the box; module memory %.0f MB' % (engine, name, median, runs, median - shortest,
                                                                   grown / 1e6, heap[-1][1][1] / 1e6))
                ok = ok and median - shortest <= 300 and grown <= 10e6
        finally:
            driver.quit()
    server.shutdown()
    print('goal: each paste within 300 ms of the short text, the heap in use within 10 MB of before')
    return ok


def main():
    report_only = sys.argv[-1] == '--report-only'
    if report_only:
        sys.argv.pop()
    what, build = sys.argv[1], os.path.abspath(sys.argv[2])
    if what == 'weight':
        ok = weight(build)
    elif what == 'startup':
        ok = startup(build, int(sys.argv[3]) if len(sys.argv) > 3 else 30)
    elif what == 'paste':
        ok = paste(build, int(sys.argv[3]) if len(sys.argv) > 3 else 3)
    elif what == 'ratio':
        ok = ratio(build, os.path.abspath(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 7)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0 if ok or report_only else 1


if __name__ == '__main__':
    sys.exit(main())
