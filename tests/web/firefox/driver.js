// SPDX-License-Identifier: MIT
// The system's Firefox (firefox-esr) driven over WebDriver BiDi by puppeteer-core, for the
// page's runner (page_test.py, which speaks to this process): one request a line on stdin, as
// JSON, one answer a line on stdout. No browser is downloaded; nothing listens on a port of ours.
//   {"id": 1, "cmd": "get", "url": "http://127.0.0.1:PORT/"}  ->  {"id": 1, "value": null}
// Elements go back and forth as {"element": N}; a failure as {"id": 1, "error": "..."}.
'use strict';
const path = require('path');
const readline = require('readline');
const puppeteer = require(path.join(process.env.NODNOK_FIREFOX_MODULES || __dirname, 'node_modules', 'puppeteer-core'));

let browser = null;
let page = null;
let scriptTimeout = 30000;
const elements = new Map();
let nextElement = 1;

function keep(handle) {
  const id = nextElement++;
  elements.set(id, handle);
  return { element: id };
}

function take(value) {
  if (value && typeof value === 'object' && !Array.isArray(value) && 'element' in value) {
    const handle = elements.get(value.element);
    if (!handle) throw new Error('no such element ' + value.element);
    return handle;
  }
  return value;
}

// A selenium-style script (a function body over `arguments`) as a function of the page: its
// source goes to the browser as it is, and runs there whatever the page's CSP allows scripts.
function pageFunction(body, isAsync) {
  // eslint-disable-next-line no-new-func
  return isAsync
    ? new Function('return function () { var args = Array.prototype.slice.call(arguments); return new Promise(function (resolve) {' +
                   ' args.push(resolve); (function () {' + body + '\n}).apply(null, args); }); };')()
    : new Function('return function () {' + body + '\n};')();
}

const commands = {
  async launch(request) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: request.executable || '/usr/bin/firefox-esr',
      headless: true,
      protocol: 'webDriverBiDi',
      extraPrefsFirefox: request.prefs || {},
      env: Object.assign({}, process.env, request.env || {}),
      args: ['--width=' + (request.width || 800), '--height=' + (request.height || 600)],
    });
    page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width: request.width || 800, height: request.height || 600 });
    return null;
  },
  async get(request) {
    elements.clear();
    await page.goto(request.url, { waitUntil: 'load' }).catch((e) => {
      // A page whose module fails still loads; only a navigation that never happens is an error.
      if (!/net::|NS_ERROR/.test(String(e))) throw e;
    });
    return null;
  },
  async refresh() {
    elements.clear();
    await page.reload({ waitUntil: 'load' });
    return null;
  },
  async title() {
    return page.title();
  },
  async timeout(request) {
    scriptTimeout = request.ms;
    return null;
  },
  async exec(request) {
    const run = page.evaluate(pageFunction(request.body, request.async), ...request.args.map(take));
    if (!request.async) return run;
    let timer;
    const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('script timeout')), scriptTimeout); });
    try {
      return await Promise.race([run, late]);
    } finally {
      clearTimeout(timer);
    }
  },
  async find(request) {
    const found = await page.$$(request.css);
    return found.map(keep);
  },
  async element(request) {
    const handle = take(request.element);
    switch (request.op) {
      case 'click': await handle.click(); return null;
      case 'rightclick': await handle.click({ button: 'right' }); return null;
      case 'dblclick': await handle.click({ count: 2 }); return null;
      // A click at a point of the element, from its top-left corner.
      case 'clickat': await handle.click({ offset: { x: request.x, y: request.y } }); return null;
      case 'type': await handle.type(request.text); return null;
      case 'property': return handle.evaluate((e, name) => (name in e ? e[name] : e.getAttribute(name)), request.name);
      case 'text': return handle.evaluate((e) => e.innerText);
      default: throw new Error('no such element operation ' + request.op);
    }
  },
  // Keys as puppeteer names them ("Enter", "Shift", "я"), pressed, held and let go in order.
  async keys(request) {
    for (const step of request.steps) {
      if (step.down) await page.keyboard.down(step.down);
      else if (step.up) await page.keyboard.up(step.up);
      else await page.keyboard.press(step.press);
    }
    return null;
  },
  async screenshot() {
    return page.screenshot({ encoding: 'base64' });
  },
  async quit() {
    if (browser) await browser.close();
    browser = null;
    return null;
  },
};

const lines = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
lines.on('line', (line) => {
  const request = JSON.parse(line);
  queue = queue.then(async () => {
    let answer;
    try {
      answer = { id: request.id, value: await commands[request.cmd](request) };
    } catch (e) {
      answer = { id: request.id, error: String(e && e.stack || e) };
    }
    process.stdout.write(JSON.stringify(answer === undefined ? null : answer) + '\n');
    if (request.cmd === 'quit') process.exit(0);
  });
});
lines.on('close', () => { queue.then(() => (browser ? browser.close() : null)).then(() => process.exit(0)); });
