#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's figures, each against its goal:

    bench.py weight  BUILD_WEB            the files a first visit loads, gzipped (goal: <= 80 KB)
    bench.py startup BUILD_WEB [RUNS]     cold start, navigation to the form ready, against the
                                          floor page, alternating in one headless Chromium
                                          (goal: <= 1.3x)
    bench.py ratio   BUILD_WEB BUILD [RUNS]  one million GCD commands in Chromium against the
                                          native build of the same loop (goal: <= 2.5x)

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


def main():
    report_only = sys.argv[-1] == '--report-only'
    if report_only:
        sys.argv.pop()
    what, build = sys.argv[1], os.path.abspath(sys.argv[2])
    if what == 'weight':
        ok = weight(build)
    elif what == 'startup':
        ok = startup(build, int(sys.argv[3]) if len(sys.argv) > 3 else 30)
    elif what == 'ratio':
        ok = ratio(build, os.path.abspath(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 7)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0 if ok or report_only else 1


if __name__ == '__main__':
    sys.exit(main())
