// Long batches: the program reports each machine's steps while the command
// works; the page shows a progress bar, the rows' states and a Cancel button,
// holds what would clash with the batch, and asks before quitting during one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './support/harness.mjs';
import { withOutcomes, cancelledWith, VBOX_LIST, MSG } from './support/native-mock.mjs';

const { open } = usePage();
const HOLD = { hold: true, code: 200, msg: MSG.OK, data: { state: true } };
const LOCKED = 'Error: The file is locked by another process';

// What the batch shows: the bar's texts and each row's state (rows without one left out).
async function shown(page, p) {
  return page.evaluate((prefix) => ({
    visible: !document.getElementById(`${prefix}-batch`).hidden,
    count: document.getElementById(`${prefix}-batch-count`).textContent,
    current: document.getElementById(`${prefix}-batch-current`).textContent,
    time: document.getElementById(`${prefix}-batch-time`).textContent,
    rows: Object.fromEntries([...document.querySelectorAll(`#${prefix}-clones tr[data-batch]`)]
      .map((row) => [row.dataset.id, row.querySelector('.row-batch').textContent])),
  }), p);
}

// Starting all four VMware clones: each step, then what the page shows after it.
// The remaining time is the average of the finished steps times the steps left.
const START_ALL_STEPS = [
  // sent, no step reported yet: the clones "all" covers wait
  [null, { count: '0 of 4', current: '', time: '', rows: { 0: 'Waiting', 1: 'Waiting', 2: 'Waiting', 3: 'Waiting' } }],
  // a machine named by its path
  [{ step: 'start', index: 0, id: 'D:\\clones\\0\\0.vmx', name: 'web0', elapsedMs: 0 },
    { count: '0 of 4', current: 'Working on web0', time: '', rows: { 0: 'Working…', 1: 'Waiting', 2: 'Waiting', 3: 'Waiting' } }],
  [{ step: 'done', index: 0, id: 'D:\\clones\\0\\0.vmx', name: 'web0', ok: true, error: '', elapsedMs: 10000 },
    { count: '1 of 4', current: 'Working on web0', time: '0:10 elapsed · about 0:30 left', rows: { 0: 'Done', 1: 'Waiting', 2: 'Waiting', 3: 'Waiting' } }],
  // a machine named by its number
  [{ step: 'start', index: 1, id: '1', name: 'web1', elapsedMs: 10000 },
    { count: '1 of 4', current: 'Working on web1', time: '0:10 elapsed · about 0:30 left', rows: { 0: 'Done', 1: 'Working…', 2: 'Waiting', 3: 'Waiting' } }],
  // a failure shows the tool's text; the estimate follows the slower average
  [{ step: 'done', index: 1, id: '1', name: 'web1', ok: false, error: LOCKED, elapsedMs: 30000 },
    { count: '2 of 4', current: 'Working on web1', time: '0:30 elapsed · about 0:30 left', rows: { 0: 'Done', 1: `Failed: ${LOCKED}`, 2: 'Waiting', 3: 'Waiting' } }],
  // a step of another command (another tag) changes nothing
  [{ step: 'done', index: 2, id: '2', name: 'web2', ok: true, error: '', elapsedMs: 99000, tag: 999 },
    { count: '2 of 4', current: 'Working on web1', time: '0:30 elapsed · about 0:30 left', rows: { 0: 'Done', 1: `Failed: ${LOCKED}`, 2: 'Waiting', 3: 'Waiting' } }],
  // a machine named by its name only
  [{ step: 'start', index: 2, id: '', name: 'web2', elapsedMs: 30000 },
    { count: '2 of 4', current: 'Working on web2', time: '0:30 elapsed · about 0:30 left', rows: { 0: 'Done', 1: `Failed: ${LOCKED}`, 2: 'Working…', 3: 'Waiting' } }],
  [{ step: 'done', index: 2, id: '', name: 'web2', ok: true, error: '', elapsedMs: 45000 },
    { count: '3 of 4', current: 'Working on web2', time: '0:45 elapsed · about 0:15 left', rows: { 0: 'Done', 1: `Failed: ${LOCKED}`, 2: 'Done', 3: 'Waiting' } }],
  [{ step: 'start', index: 3, id: '3', name: 'web3', elapsedMs: 45000 }, null],
  [{ step: 'done', index: 3, id: '3', name: 'web3', ok: true, error: '', elapsedMs: 61000 },
    { count: '4 of 4', current: 'Working on web3', time: '1:01 elapsed', rows: { 0: 'Done', 1: `Failed: ${LOCKED}`, 2: 'Done', 3: 'Done' } }],
  [{ step: 'end', elapsedMs: 61000 },
    { count: '4 of 4', current: '', time: '1:01 elapsed', rows: { 0: 'Done', 1: `Failed: ${LOCKED}`, 2: 'Done', 3: 'Done' } }],
];

// Controls while a VMware batch runs: [selector, held].
const HELD_DURING_VMWARE_BATCH = [
  ['#vm-refresh', 'true'],                                    // the list would change under the batch
  ['#vm-clone', 'true'],
  ['#vm-all-stop', 'true'],
  ['#vm-clones tr[data-id="2"] [data-action="delete"]', 'true'],
  ['#vm-settings button[type="submit"]', 'true'],
  ['#vb-refresh', 'false'],                                   // the other tab's commands queue behind it
  ['#vb-all-start', 'false'],
  ['#vm-batch-cancel', null],                                 // never held
];

test('a batch shows its progress, the rows\' states and holds only its own tab until its reply', async () => {
  const app = await open({ language: 'en', replies: { Vm_PowerON: HOLD } });
  const { page } = app;
  assert.equal(await page.isVisible('#vm-batch'), false);
  const request = await app.expectRequest('Vm_PowerON', () => page.click('#vm-all-start'));
  for (const [selector, held] of HELD_DURING_VMWARE_BATCH) assert.equal(await page.getAttribute(selector, 'aria-disabled'), held, selector);

  for (const [detail, expected] of START_ALL_STEPS) {
    if (detail) await app.progress({ func: 'Vm_PowerON', tag: request.tag, total: 4, ...detail });
    if (!expected) continue;
    assert.deepEqual(await shown(page, 'vm'), { visible: true, ...expected }, JSON.stringify(detail));
  }
  assert.equal(await page.getAttribute('#vm-batch-bar', 'aria-valuenow'), '4');
  assert.equal(await page.isDisabled('#vm-batch-cancel'), true);   // after "end" there is nothing left to cancel

  // The reply ends it: the bar goes, the outcomes mark the failed row, all is available again.
  await app.release('Vm_PowerON', withOutcomes('Vm_PowerON', [[0, 'web0', null], [1, 'web1', LOCKED], [2, 'web2', null], [3, 'web3', null]]));
  await app.idle();
  assert.equal((await shown(page, 'vm')).visible, false);
  assert.deepEqual((await shown(page, 'vm')).rows, {});
  assert.deepEqual(await page.$$eval('#vm-clones tr.row-failed', (rows) => rows.map((row) => row.dataset.id)), ['1']);
  for (const [selector] of HELD_DURING_VMWARE_BATCH.slice(0, 5)) assert.notEqual(await page.getAttribute(selector, 'aria-disabled'), 'true', selector);
  assert.deepEqual(app.problems, []);
});

test('a batch queued behind another says so, then follows its machines by uuid', async () => {
  const app = await open({ language: 'en', replies: { startVBox: HOLD } });
  const { page } = app;
  await app.showTab('vbox');
  const request = await app.expectRequest('startVBox', () => page.click('#vb-clones tr[data-id="1"] [data-action="start"]'));
  const steps = [
    [{ step: 'queued', position: 2 }, { count: 'Queued behind another command (place 2)', rows: { 1: 'Waiting' } }],
    [{ step: 'queued', position: 1 }, { count: 'Queued behind another command (place 1)', rows: { 1: 'Waiting' } }],
    [{ step: 'start', index: 0, id: VBOX_LIST[1].uuid, name: '' }, { count: '0 of 1', rows: { 1: 'Working…' } }],
    [{ step: 'done', index: 0, id: VBOX_LIST[1].uuid, name: '', ok: false, error: '' }, { count: '1 of 1', rows: { 1: 'Failed (the tool gave no message)' } }],
  ];
  for (const [detail, expected] of steps) {
    await app.progress({ func: 'startVBox', tag: request.tag, total: 1, ...detail });
    const { count, rows } = await shown(page, 'vb');
    assert.deepEqual({ count, rows }, expected, detail.step);
  }
  assert.equal(await page.getAttribute('#vb-batch', 'data-state'), 'running');
  await app.release('startVBox');
  await app.idle();
});

// [what was done before the cancel took effect, the lines of the notice]
const CANCELLED = [
  [[[4, 'web4', null]], ['Cancelled after 1 machine(s).']],
  [[[4, 'web4', null], [5, 'web5', LOCKED]], ['Cancelled after 2 machine(s).', '1 of 2 failed.', `First error — web5: ${LOCKED}`]],
  [[], ['Cancelled after 0 machine(s).']],   // cancelled while queued: nothing was made, and that is no failure
];

test('Cancel sends the batch\'s tag, and the cancelled reply reads as cancelled with its outcomes', async () => {
  const app = await open({ language: 'en', replies: { Vm_Start_Cloning: { ...HOLD, msg: MSG.CLONE_OK } } });
  const { page } = app;
  for (const [machines, lines] of CANCELLED) {
    await page.fill('#vm-clone-count', '3');
    const request = await app.expectRequest('Vm_Start_Cloning', () => page.click('#vm-clone'));
    await app.progress({ func: 'Vm_Start_Cloning', tag: request.tag, step: 'start', index: 0, total: 3, id: '', name: 'web4', elapsedMs: 0 });
    assert.equal(await page.textContent('#vm-batch-current'), 'Working on web4');   // a new clone, not in the table yet

    const cancel = await app.expectRequest('cancel', () => page.click('#vm-batch-cancel'));
    assert.deepEqual(cancel.data, { tag: request.tag });
    assert.equal(await page.isDisabled('#vm-batch-cancel'), true);   // asked once
    assert.equal(await page.textContent('#vm-batch-cancel'), 'Cancelling…');

    await page.evaluate(() => document.getElementById('toasts').replaceChildren());
    await app.release('Vm_Start_Cloning', cancelledWith('Vm_Start_Cloning', machines));
    await app.idle();
    const notice = app.toasts().filter({ hasText: 'Make 3 VMware clones' });
    await notice.waitFor();
    assert.equal(await notice.getAttribute('class'), 'toast toast-info', JSON.stringify(machines));
    assert.deepEqual(await notice.locator('.toast-line').allTextContents(), lines);
    assert.equal(await app.toasts().filter({ hasText: 'Cancel a running command' }).count(), 0);   // the cancel itself was found: no word about it
    assert.equal(await page.getAttribute('#last-notice', 'data-tone'), 'info');
    assert.equal(await page.isVisible('#vm-batch'), false);
  }
});

test('a Cancel that comes after the batch ended is no failure', async () => {
  const app = await open({ language: 'en', replies: { Vm_PowerON: HOLD, cancel: { code: -1, msg: MSG.NOTHING_TO_CANCEL, data: null, hold: true } } });
  const { page } = app;
  await app.expectRequest('Vm_PowerON', () => page.click('#vm-all-start'));
  await app.expectRequest('cancel', () => page.click('#vm-batch-cancel'));
  await app.release('Vm_PowerON');
  await app.release('cancel');
  await app.idle();
  await page.waitForFunction(() => window.__native.held.length === 0);
  assert.equal(await page.locator('#toasts .toast-error').count(), 0);
  assert.notEqual(await page.getAttribute('#last-notice', 'data-tone'), 'error');
});

// [a batch running, the question's title]
const QUIT_QUESTIONS = [
  [false, 'Quit Tarnwick?'],
  [true, 'Stop the running batch and quit?'],
];

test('quitting during a batch asks whether to stop it; when idle the usual question is asked', async () => {
  for (const [during, title] of QUIT_QUESTIONS) {
    const app = await open({ language: 'en', replies: { Vm_PowerON: HOLD } });
    const { page } = app;
    if (during) await app.expectRequest('Vm_PowerON', () => page.click('#vm-all-start'));
    await page.click('#btn-quit');   // the window's own controls stay usable
    assert.equal(await page.textContent('.dialog-title'), title);
    const body = await page.textContent('.dialog-body');
    assert.equal(body.includes('"Start: all clones" is still running.'), during, body);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.value), 'cancel');
    await page.click('.dialog button[data-value="cancel"]');
    assert.equal((await app.requests('close')).length, 0);

    await page.click('#btn-quit');
    const request = await app.expectRequest('close', () => page.click('.dialog button[data-value="quit"]'));
    assert.deepEqual(request.data, { tray: false });
  }
});

// [milliseconds, as the bar shows them]
const DURATIONS = [
  [0, '0:00'],
  [59499, '0:59'],        // rounded to the second
  [59500, '1:00'],
  [3599000, '59:59'],
  [3725000, '1:02:05'],   // hours once a batch runs that long
  [-5, '0:00'],           // a clock that went back shows no negative time
];

test('times read as m:ss, and h:mm:ss from an hour on', async () => {
  const app = await open({ ready: false });
  const shownTimes = await app.page.evaluate(async (cases) => {
    const { duration } = await import('./js/batch-view.js');
    return cases.map(([ms]) => duration(ms));
  }, DURATIONS);
  assert.deepEqual(shownTimes, DURATIONS.map(([, text]) => text));
});
