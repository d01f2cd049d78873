// node page_check.mjs VERSION
//
// Reads the page of a running Tarnwick through its browser's debugging port
// (2088, asked for with TARNWICK_DEVTOOLS_PORT): the page must be shown with
// VERSION in its version label, and the program must answer a request from it
// ("getversions" with ProgramVersion VERSION). Then it asks the program to
// quit ("close" without tray). Exits 0 when all of that holds.
//
// A program that shows the page from the default address of a page server
// rather than from inside itself finds nothing there; ui/ is then served here
// and the page opened from it.
import { createRequire } from 'node:module';
import { startServer } from '../page/support/static-server.mjs';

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

// 'ready' (the page answered its start-up requests), 'missing' (a loaded
// document that is not Tarnwick's page, e.g. the browser's error page) or
// undefined while still loading.
const pageState = (page) => page.evaluate(() => {
  if (document.body?.dataset.ready === 'true') return 'ready';
  if (document.readyState === 'complete' && !document.getElementById('version')) return 'missing';
  return undefined;
});

let server;
let browser;
try {
  browser = await poll('the debugging port', () => chromium.connectOverCDP('http://127.0.0.1:2088', { timeout: 5000 }), 60000);
  const page = await poll('a page', async () => browser.contexts().flatMap((c) => c.pages())[0], 30000);
  if (await poll('the page to load', () => pageState(page), 60000) === 'missing') {
    server = await startServer();
    console.log(`page_check: no page at ${page.url()}; serving ui/ at ${server.origin}`);
    await page.goto(`${server.origin}/index.html`);
    await poll('the served page to be ready', async () => await pageState(page) === 'ready', 60000);
  }

  const label = await page.textContent('#version');
  if (!label.includes(version)) throw new Error(`the version label says "${label}", not ${version}`);

  const reply = JSON.parse(await page.evaluate(() => new Promise((resolve) => {
    window.js_api_cross_call(JSON.stringify({ func: 'getversions', tag: 41, data: {} }), resolve);
  })));
  if (reply.code !== 200 || reply.tag !== 41 || reply.data?.ProgramVersion !== version) {
    throw new Error(`unexpected getversions reply ${JSON.stringify(reply)}`);
  }
  console.log(`page_check: page shown, label "${label.trim()}", getversions answered ProgramVersion ${version}`);

  // No callback: the program ends before it could answer.
  await page.evaluate(() => window.js_api_cross_call(JSON.stringify({ func: 'close', tag: 42, data: { tray: false } })));
} catch (error) {
  console.error(`page_check: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser?.close().catch(() => {});   // only the connection
  await server?.close();
}
