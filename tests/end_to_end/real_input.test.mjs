// A person's hands on the program's window: real X mouse and keyboard input
// (xdotool) to tarnwick.exe under Wine, first on a small page that records
// every event, then on the real page. The debugging port is used only to read
// what the page shows and to find where its controls are.
//
// Needs an X display (scripts/test starts one), xdotool and the build
// (TARNWICK_BUILD, default build/).
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProgram, waitFor, windowsPath } from '../../tools/demo/program-session.mjs';
import { handsOn, centreOf } from './support/x-input.mjs';

const FIXTURES = fileURLToPath(new URL('./fixtures/', import.meta.url));
const hands = handsOn('Tarnwick');

describe('the window under real input, on a page that records it', () => {
  let session;
  let page;
  const log = () => page.evaluate(() => window.inputLog.splice(0));
  const logUntil = async (what, done) => {
    const seen = [];
    await waitFor(what, async () => { seen.push(...await log()); return done(seen); }, 15000)
      .catch((error) => { throw new Error(`${error.message}; the page saw ${JSON.stringify(seen)}`); });
    return seen;
  };

  before(async () => {
    session = await startProgram({ build: process.env.TARNWICK_BUILD, root: FIXTURES, page: 'input.html' });
    page = session.page;
  });
  after(async () => { await session?.close(); });

  test('a click presses and releases the button where it was clicked, and clicks it', async () => {
    const at = await centreOf(page, '#button');
    await hands.click(at.x, at.y);
    const seen = await logUntil('the click', (s) => s.some((e) => e.startsWith('click')));
    const point = `${Math.round(at.x)},${Math.round(at.y)}`;
    assert.deepEqual(seen.filter((e) => !e.startsWith('drag')).map((e) => e.split(' ').slice(0, 3).join(' ')),
      [`pointerdown button ${point}`, `pointerup button ${point}`, `click button ${point}`]);
  });

  test('a double click is a double click', async () => {
    const at = await centreOf(page, '#button');
    await hands.moveTo(at.x + 300, at.y + 300);  // away from the last click: this one starts a count of its own
    await log();
    await hands.click(at.x, at.y, { repeat: 2 });
    const seen = await logUntil('the double click', (s) => s.some((e) => e.startsWith('dblclick')));
    assert.deepEqual(seen.filter((e) => e.startsWith('click') || e.startsWith('dblclick')).map((e) => e.split(' ')[0] + ' ' + e.split(' ')[3]),
      ['click 1', 'click 2', 'dblclick 2']);
  });

  test('a drag moves with the button held and ends where the mouse went up', async () => {
    const from = await centreOf(page, '#handle');
    const to = { x: from.x + 150, y: from.y + 60 };
    await hands.drag(from, to);
    const seen = await logUntil('the end of the drag', (s) => s.some((e) => e.startsWith('pointerup')));
    assert.ok(seen.some((e) => e.startsWith('drag ')), `no move with the button held in ${seen}`);
    const release = seen.find((e) => e.startsWith('pointerup')).split(' ');
    assert.equal(release[2], `${Math.round(to.x)},${Math.round(to.y)}`);
  });

  test('typing into a field after clicking it', async () => {
    const at = await centreOf(page, '#field');
    await hands.click(at.x, at.y);
    await hands.type('Hello, 42!');
    await waitFor('the typed text', async () => (await page.inputValue('#field')) === 'Hello, 42!', 15000);
    await log();
  });

  test('keys carry their DOM key and code', async () => {
    const at = await centreOf(page, '#field');
    await hands.click(at.x, at.y);
    await log();
    // [xdotool key, the keydown the page must see]
    const cases = [
      ['F5', 'keydown F5 F5 '],
      ['ctrl+s', 'keydown s KeyS ctrl'],
      ['ctrl+1', 'keydown 1 Digit1 ctrl'],
      ['ctrl+2', 'keydown 2 Digit2 ctrl'],
      ['Escape', 'keydown Escape Escape '],
      ['Return', 'keydown Enter Enter '],
      ['KP_Enter', 'keydown Enter NumpadEnter '],
      ['Left', 'keydown ArrowLeft ArrowLeft '],
      ['Home', 'keydown Home Home '],
      ['Delete', 'keydown Delete Delete '],
      ['BackSpace', 'keydown Backspace Backspace '],
      ['shift+a', 'keydown A KeyA shift'],
      ['F12', 'keydown F12 F12 '],
      ['Tab', 'keydown Tab Tab '],
    ];
    for (const [combo] of cases) await hands.keys(combo);
    const expected = cases.map(([, keydown]) => keydown);
    const seen = await logUntil('every key', (s) => expected.every((k) => s.includes(k)));
    for (const keydown of expected) assert.ok(seen.includes(keydown), `missing "${keydown}" in ${JSON.stringify(seen)}`);
  });

  test('the wheel scrolls what is under the pointer, both ways', async () => {
    const at = await centreOf(page, '#scroller');
    await hands.wheel(at.x, at.y, 3);
    await waitFor('scrolling down', async () => (await page.$eval('#scroller', (e) => e.scrollTop)) > 0, 15000);
    const down = await page.$eval('#scroller', (e) => e.scrollTop);
    await hands.wheel(at.x, at.y, -1);
    await waitFor('scrolling back up', async () => (await page.$eval('#scroller', (e) => e.scrollTop)) < down, 15000);
  });
});

describe('the real page by hand: tabs, settings, clones and a start, all by clicks and keys', () => {
  let session;
  let page;
  let folder;

  // Clicks into a field, selects what is there and types over it.
  const typeInto = async (selector, text) => {
    const at = await centreOf(page, selector);
    await hands.click(at.x, at.y);
    await hands.keys('ctrl+a');
    await hands.type(text);
    await waitFor(`${selector} to hold ${text}`, async () => (await page.inputValue(selector)) === text, 15000);
  };
  const clickOn = async (selector) => {
    const at = await centreOf(page, selector);
    await hands.click(at.x, at.y);
  };
  const selected = () => page.$eval('[role="tab"][aria-selected="true"]', (tab) => tab.id);
  const idle = () => page.waitForSelector('#busy-status[data-busy="false"]', { timeout: 60000 });

  before(async () => {
    session = await startProgram({ build: process.env.TARNWICK_BUILD });
    ({ page, folder } = session);
    if (await page.textContent('#btn-lang') === 'EN') await clickOn('#btn-lang');
    await waitFor('the English texts', async () => (await page.textContent('#btn-lang')) !== 'EN', 15000);
  });
  after(async () => { await session?.close(); });

  test('the tabs switch by click and by Ctrl+1 and Ctrl+2', async () => {
    await clickOn('#tab-vbox');
    await waitFor('the VirtualBox tab', async () => (await selected()) === 'tab-vbox', 15000);
    await clickOn('#tab-vmware');
    await waitFor('the VMware tab', async () => (await selected()) === 'tab-vmware', 15000);
    await hands.keys('ctrl+2');
    await waitFor('Ctrl+2 to select VirtualBox', async () => (await selected()) === 'tab-vbox', 15000);
    await hands.keys('ctrl+1');
    await waitFor('Ctrl+1 to select VMware', async () => (await selected()) === 'tab-vmware', 15000);
  });

  test('VMware: settings typed in and saved with Ctrl+S, two clones made, one started, all by hand', async () => {
    await typeInto('#vm-InstallationPath', `"${windowsPath(path.join(folder, 'VMware Workstation'))}\\vmrun.exe"`);
    await typeInto('#vm-MasterPath', windowsPath(path.join(folder, 'Masters/Demo/Demo.vmx')));
    await typeInto('#vm-StoragePath', windowsPath(path.join(folder, 'Clones/Hands')));
    await typeInto('#vm-NamePrefix', 'hand');
    await typeInto('#vm-CloneNumber', '2');
    await typeInto('#vm-StartIntervalTime', '0');
    await hands.keys('ctrl+s');
    await page.waitForSelector('#vm-settings .save-state[data-state="saved"]', { timeout: 30000 });
    await idle();

    await typeInto('#vm-clone-count', '2');
    await clickOn('#vm-clone');
    const rows = () => page.$$eval('#vm-clones tbody tr[data-id]', (trs) => trs.map((tr) => tr.cells[3].innerText.trim()));
    await waitFor('two clones, not running', async () => {
      const states = await rows();
      return states.length === 2 && states.every((s) => s.startsWith('Not running'));
    });
    await idle();

    await clickOn('#vm-clones tr[data-id="1"] [data-action="start"]');
    await waitFor('clone 1 running', async () => {
      const states = await rows();
      return states[0]?.startsWith('Not running') && states[1]?.startsWith('Running');
    });
  });
});
