// What the user sees of a command: the busy state while it runs, and each
// reply's message as a notice, failures visibly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './support/harness.mjs';
import { MSG, failed, refused, withOutcomes, DISPATCHER_REPLIES, FIRST_RUN_REPLIES } from './support/native-mock.mjs';

const { open } = usePage();

test('while a command runs the page is busy, says what it waits for and takes no other; the reply ends it', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  await app.setReply('getlists', { hold: true, code: 200, msg: MSG.OK, data: { reslist: '{"code":200}' } });
  await app.expectRequest('getlists', () => page.click('#vm-refresh'));

  await page.waitForSelector('#busy-status[data-busy="true"]');
  const waiting = await page.textContent('#busy-status');
  assert.match(waiting, /Waiting for: Refresh VMware clones/);
  assert.doesNotMatch(waiting, /getlists/);
  assert.equal(await page.getAttribute('#main', 'aria-busy'), 'true');
  for (const control of ['#vm-refresh', '#vm-clone', '#vm-all-start', '#vm-clones [data-action="delete"]', '#vb-settings button[type="submit"]']) {
    assert.equal(await page.getAttribute(control, 'aria-disabled'), 'true', control);
  }
  const starts = (await app.requests('Vm_PowerON')).length;
  await page.click('#vm-clones tr[data-id="0"] [data-action="start"]', { force: true });  // a user can still press it
  await page.keyboard.press('F5');
  assert.equal((await app.requests('Vm_PowerON')).length, starts);   // nothing sent while busy
  assert.equal((await app.requests('getlists')).length, 2);          // the one at start and the held one

  await app.release('getlists');
  await app.idle();
  assert.equal(await page.textContent('#busy-status'), 'Ready');
  assert.equal(await page.getAttribute('#vm-refresh', 'aria-disabled'), 'false');
  assert.equal(await page.getAttribute('#main', 'aria-busy'), 'false');
});

test('a failed command shows its message in an alert that stays', async () => {
  const app = await open({ language: 'en', replies: { Vm_PowerON: failed(MSG.EXEC_FAILED, { state: false }) } });
  await app.expectRequest('Vm_PowerON', () => app.page.click('#vm-clones tr[data-id="2"] [data-action="start"]'));
  const alert = app.page.locator('#toasts .toast-error[role="alert"]');
  await alert.waitFor();
  assert.match(await alert.textContent(), /Start: web2/);
  assert.match(await alert.textContent(), /Execution failed, please check the environment!/);
  assert.doesNotMatch(await alert.textContent(), /failed:/);   // the page's words, not the program's
  assert.equal(await app.page.getAttribute('#last-notice', 'data-tone'), 'error');
});

test('a reply\'s message is shown in Chinese only, without the program\'s English text', async () => {
  const app = await open({ replies: { VboxPreferences: failed(MSG.NO_CONFIG, { state: false }) } });
  await app.showTab('vbox');
  await app.expectRequest('VboxPreferences', () => app.page.click('#vb-settings button[type="submit"]'));
  const alert = app.page.locator('#toasts .toast-error');
  await alert.waitFor();
  const text = await alert.textContent();
  assert.match(text, /保存 VirtualBox 设置/);
  assert.match(text, /没有配置文件/);
  assert.doesNotMatch(text, /There is no configuration file/);
});

test('a success the user asked for is a short notice with the reply\'s message', async () => {
  const app = await open({ language: 'en' });
  await app.expectRequest('Vm_Clone_Settings', () => app.page.click('#vm-settings button[type="submit"]'));
  const notice = app.page.locator('#toasts .toast-success', { hasText: 'Save the VMware settings' });
  await notice.waitFor();
  assert.match(await notice.textContent(), /Success/);
});

test('a failed load at start is reported too', async () => {
  const app = await open({ language: 'en', replies: { getStatusVBoxlist: failed(MSG.NO_VBOX_PREFS) } });
  await app.page.locator('#toasts .toast-error', { hasText: 'Refresh VirtualBox clones' }).waitFor();
});

test('a command without a reply in time is given up, and a late reply still reaches the user', async () => {
  const app = await open({ language: 'en', replies: { getlists: { hold: true, code: 200, msg: MSG.OK, data: null } } , ready: false });
  const outcome = await app.page.evaluate(async () => {
    const { createBridge } = await import('./js/bridge.js');
    const bridge = createBridge({ timeoutFor: () => 50 });
    const late = new Promise((resolve) => bridge.onLateReply(resolve));
    const result = await bridge.call('getlists');
    const waitingAfter = bridge.waiting().length;
    window.__native.release('getlists');   // the start-up refresh
    window.__native.release('getlists');   // ours, too late
    return { result, waitingAfter, late: await late };
  });
  assert.equal(outcome.result.ok, false);
  assert.equal(outcome.result.error, 'timeout');
  assert.equal(outcome.waitingAfter, 0);
  assert.equal(outcome.late.func, 'getlists');
  assert.equal(outcome.late.msg, MSG.OK);
});

test('every step of a request starts its time-out afresh', async () => {
  const app = await open({ replies: { Vm_PowerON: { hold: true, code: 200, msg: MSG.OK, data: { state: true } } }, ready: false });
  const outcome = await app.page.evaluate(async () => {
    const { createBridge } = await import('./js/bridge.js');
    // Timers run by hand: pending[i] = {fn, cleared}.
    const pending = [];
    const timers = { set: (fn) => pending.push({ fn, cleared: false }) - 1, clear: (id) => { pending[id].cleared = true; } };
    const live = () => pending.filter((timer) => !timer.cleared);
    const bridge = createBridge({ timeoutFor: () => 1000, timers });
    let tag = null;
    const reply = bridge.call('Vm_PowerON', {}, { onTag: (value) => { tag = value; } });
    const seen = [live().length];
    for (const step of ['start', 'done']) {
      window.__native.progress({ func: 'Vm_PowerON', tag, step });
      seen.push(live().length, pending.length);
    }
    window.__native.progress({ func: 'Vm_PowerON', tag: tag + 100, step: 'start' });   // another request's step
    seen.push(pending.length);
    live()[0].fn();   // the last time-out runs out
    const result = await reply;
    return { seen, error: result.error, waiting: bridge.waiting().length };
  });
  // One live timer at a time, a new one per step, none for another request's step.
  assert.deepEqual(outcome.seen, [1, 1, 2, 1, 3, 3]);
  assert.equal(outcome.error, 'timeout');
  assert.equal(outcome.waiting, 0);
});

test('without the native function the page still opens and says it is not connected', async () => {
  const app = await open({ language: 'en', native: false, ready: false });
  await app.page.locator('#toasts .toast-error', { hasText: 'Not connected to the Tarnwick program' }).first().waitFor();
  assert.doesNotMatch(await app.page.textContent('#toasts'), /js_api_cross_call/);
  assert.equal(await app.page.textContent('#busy-status'), 'Ready');
  assert.deepEqual(app.problems.filter((p) => !/Failed to load resource/.test(p)), []);
});

const ERROR_WORDS = /vboxBootlist|VBoxPrefs|configuration file|settings file|no file|is registered|failed|could not/i;

test('a first start reads as a first start: no errors, "No clones yet", nothing about missing files', async () => {
  const app = await open({ language: 'en', replies: FIRST_RUN_REPLIES });
  const { page } = app;
  for (const p of ['vm', 'vb']) {
    assert.match(await page.textContent(`#${p}-clones .status-row`), /^No clones yet\. Choose the master machine/, p);
  }
  await page.click('#vm-refresh');   // asked for, the answer is the same
  await app.idle();
  assert.match(await page.textContent('#vm-clones .status-row'), /^No clones yet\./);
  assert.equal(await page.locator('#toasts .toast-error').count(), 0);
  assert.notEqual(await page.getAttribute('#last-notice', 'data-tone'), 'error');
  assert.match(await page.textContent('#last-notice'), /Refresh VMware clones · No VMware settings saved yet\./);
  await page.click('#last-notice');
  const log = await page.textContent('#notice-log');
  assert.match(log, /No VirtualBox settings saved yet\./);
  assert.doesNotMatch(`${await page.textContent('body')} ${log}`, ERROR_WORDS);
});

test('after "Delete all" the status bar shows the deletion, and the empty list reads "No clones yet"', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  // Deleting all clones removes the clone folders, the storage folder with them.
  await app.setReply('getlists', failed(MSG.NO_CONFIG, { reslist: '' }));
  await app.setReply('getStatusVBoxlist', failed(MSG.NO_VBOX_LIST, { Rsultvboxlist: '-1' }));
  for (const p of ['vm', 'vb']) {
    await app.showTab(p === 'vb' ? 'vbox' : 'vmware');
    await page.click(`#${p}-all-delete`);
    await page.click('.dialog button[data-value="confirm"]');
    await page.waitForFunction((id) => /No clones yet/.test(document.querySelector(`#${id}-clones .status-row`)?.textContent ?? ''), p);
    await app.idle();
    assert.equal(await page.textContent('#last-notice .last-text'), 'Delete: all clones · Success', p);
  }
  assert.equal(await page.locator('#toasts .toast-error').count(), 0);
  assert.doesNotMatch(await page.textContent('body'), ERROR_WORDS);
});

test('the status bar shows the user\'s last action, not what the page did by itself', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  assert.equal(await page.textContent('#last-notice .last-text'), 'Messages');   // nothing asked for yet
  await app.expectRequest('Vm_Pause', () => page.click('#vm-clones tr[data-id="0"] [data-action="suspend"]'));
  await app.idle();   // the list was read again after it
  const box = await page.locator('.titlebar-fill').boundingBox();
  await page.mouse.move(box.x + 20, box.y + 10);
  await page.mouse.down();
  await page.mouse.up();
  await app.nextRequest('move_end', 0);
  assert.equal(await page.textContent('#last-notice .last-text'), 'Suspend: web0 · Success');
});

// Names the program knows its commands by; none is for the user to read.
const COMMAND_NAMES = [
  ...Object.keys(DISPATCHER_REPLIES).filter((func) => !['show', 'minimize', 'close'].includes(func)),
  'js_api_cross_call', 'CloneTypy', 'RsultseLectlist', 'Rsultvboxlist', 'reslist', 'runing',
];

async function everythingShown(page) {
  await page.click('#last-notice');
  return page.evaluate(() => {
    const attributes = [...document.querySelectorAll('[title], [aria-label], [placeholder]')]
      .flatMap((el) => [el.title, el.getAttribute('aria-label'), el.placeholder]);
    return [document.body.innerText, ...attributes].filter(Boolean).join('\n');
  });
}

test('nothing the user reads names the program\'s commands, in either language', async () => {
  for (const language of ['en', 'zh-CN']) {
    const app = await open({ language, replies: {
      resultseLectlist: failed(MSG.CLONE_FAILED, { RsultseLectlist: '-1' }),
      Vm_Start_Cloning: withOutcomes('Vm_Start_Cloning', [[0, 'web0', 'Error: no space left']]),
      cloneVBox: refused('cloneVBox', 'NamePrefix', 'bad_character'),
      getStatusVBoxlist: [{ code: 200, msg: MSG.OK, data: { Rsultvboxlist: '{"code":200}' } }, { hold: true, code: 200, msg: MSG.OK, data: null }],
    } });
    const { page } = app;
    await page.fill('#vm-clone-count', '1');
    await app.expectRequest('Vm_Start_Cloning', () => page.click('#vm-clone'));
    await app.idle();
    await app.showTab('vbox');
    await app.expectRequest('resultseLectlist', () => page.click('#vb-MasterName-button'));
    await app.expectRequest('cloneVBox', () => page.click('#vb-clone'));
    await app.idle();
    await page.hover('#vb-all-delete');
    await app.expectRequest('getStatusVBoxlist', () => page.click('#vb-refresh'));   // held: the page waits for it
    await page.waitForSelector('#busy-status[data-busy="true"]');
    const shown = await everythingShown(page);
    for (const name of COMMAND_NAMES) assert.ok(!shown.includes(name), `${language}: "${name}" is shown`);
  }
});
