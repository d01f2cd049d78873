// node page_check.mjs VERSION
//
// Reads the page of a running Tarnwick through its browser's debugging port
// (2088, asked for with TARNWICK_DEVTOOLS_PORT): the program must answer a
// request from the page ("getversions" with ProgramVersion VERSION) and the
// page's version label must show VERSION. Then it asks the program to quit
// ("close" without tray). Exits 0 when all of that holds, 1 when not, and 3
// when the program shows no page of its own (its default address is a page
// server's that nothing serves): the caller then serves ui/ and tries again.
import { createRequire } from 'node:module';

const require = createRequire(new URL('../page/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [version] = process.argv.slice(2);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function poll(what, check, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check().catch(() => undefined);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(250);
  }
}

// The program's page among the browser's tabs (the browser's own first tab
// stays blank), and its state: 'ready' (it answered its start-up requests),
// 'missing' (a loaded document that is not Tarnwick's page, such as the
// browser's error page, or nothing but blank tabs 15 s after connecting: a
// load that failed leaves them so) or undefined while still loading.
async function programPage(browser, connected) {
  const pages = browser.contexts().flatMap((c) => c.pages()).filter((p) => p.url() !== 'about:blank');
  if (pages.length === 0) return Date.now() - connected > 15000 ? { state: 'missing', url: 'about:blank' } : undefined;
  const page = pages[0];
  const state = await page.evaluate(() => {
    if (document.body?.dataset.ready === 'true') return 'ready';
    return document.readyState === 'complete' && !document.getElementById('version') ? 'missing' : undefined;
  });
  return state && { state, page, url: page.url() };
}

let browser;
try {
  browser = await poll('the debugging port', () => chromium.connectOverCDP('http://127.0.0.1:2088', { timeout: 5000 }), 60000);
  const connected = Date.now();
  const { state, page, url } = await poll('the page to load', () => programPage(browser, connected), 90000);
  if (state === 'missing') {
    console.log(`page_check: no page of the program's own (at ${url})`);
    process.exitCode = 3;
  } else {
    const reply = await page.evaluate(() => new Promise((resolve) => {
      if (typeof window.js_api_cross_call !== 'function') return resolve('no js_api_cross_call in the page');
      window.js_api_cross_call(JSON.stringify({ func: 'getversions', tag: 41, data: {} }), (text) => resolve(JSON.parse(text)));
      setTimeout(() => resolve('no reply in 20 s'), 20000);
    }));
    if (reply?.code !== 200 || reply.tag !== 41 || reply.data?.ProgramVersion !== version) {
      throw new Error(`unexpected getversions reply: ${JSON.stringify(reply)}`);
    }
    const label = await page.textContent('#version');
    if (!label.includes(version)) throw new Error(`the version label says "${label}", not ${version}`);
    console.log(`page_check: page shown, label "${label.trim()}", getversions answered ProgramVersion ${version}`);

    // No callback: the program ends before it could answer.
    await page.evaluate(() => window.js_api_cross_call(JSON.stringify({ func: 'close', tag: 42, data: { tray: false } })));
  }
} catch (error) {
  console.error(`page_check: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser?.close().catch(() => {});   // only the connection
}
