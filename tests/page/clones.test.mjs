// The clone tables: replies of "getlists" and "getStatusVBoxlist" fill them,
// and every action, on one row or on all clones, sends its command's members.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './support/harness.mjs';
import { ok, failed, jsonText, withOutcomes, MSG, VMWARE_PREFS } from './support/native-mock.mjs';

const { open } = usePage();

function tableRows(page, tableId) {
  return page.$$eval(`#${tableId} tbody tr[data-id]`, (rows) => rows.map((row) => [...row.cells].slice(0, 4).map((cell) => cell.innerText.replace(/\s+/g, ' ').trim())));
}

test('the VMware table shows the clones of "getlists" by number, with their states', async () => {
  const list = [  // in file-system order, as the program lists the folders
    { id: 0, name: 'web0', path: 'D:\\c\\0\\0.vmx', state: 'runing' },
    { id: 1, name: 'web1', path: 'D:\\c\\1\\1.vmx', state: 'paused' },
    { id: 10, name: 'web10', path: 'D:\\c\\10\\10.vmx', state: 'unknown' },
    { id: 2, name: 'web2', path: 'D:\\c\\2\\2.vmx', state: 'unknown' },
  ];
  const app = await open({ language: 'en', replies: { getlists: ok({ reslist: jsonText({ code: 200, data: list }) }) } });
  assert.deepEqual(await tableRows(app.page, 'vm-clones'), [
    ['0', 'web0', 'D:\\c\\0\\0.vmx', 'Running'],
    ['1', 'web1', 'D:\\c\\1\\1.vmx', 'Paused'],
    ['2', 'web2', 'D:\\c\\2\\2.vmx', 'Not running'],
    ['10', 'web10', 'D:\\c\\10\\10.vmx', 'Not running'],
  ]);
  assert.equal(await app.page.textContent('#vm-summary'), '4 in all · 1 running');
});

test('the VirtualBox table shows the records of "getStatusVBoxlist" with the tool\'s states', async () => {
  const record = (id, state, uuid = `uuid-${id}`) => ({ id, snapshot: id, name: `vb${id}`, uuid, path: `D:\\v\\${id}\\vb${id}\\vb${id}.vbox`, state, belongTo: 'master' });
  const list = [
    record(0, 'running (since 2024-05-01T10:00:00.000000000)'),
    record(1, 'paused (since 2024-05-01T10:05:00.000000000)'),
    record(2, 'powered off (since 2024-05-01T09:00:00.000000000)'),
    { ...record(3, 'dbug', 'dbug'), path: 'dbug' },   // cloned, states not read yet
  ];
  const app = await open({ language: 'en', replies: { getStatusVBoxlist: ok({ Rsultvboxlist: jsonText({ code: 200, data: list }) }) } });
  await app.showTab('vbox');
  assert.deepEqual(await tableRows(app.page, 'vb-clones'), [
    ['0', 'vb0 uuid-0', 'D:\\v\\0\\vb0\\vb0.vbox', 'Running since 2024-05-01 10:00:00'],
    ['1', 'vb1 uuid-1', 'D:\\v\\1\\vb1\\vb1.vbox', 'Paused since 2024-05-01 10:05:00'],
    ['2', 'vb2 uuid-2', 'D:\\v\\2\\vb2\\vb2.vbox', 'Powered off since 2024-05-01 09:00:00'],
    ['3', 'vb3', '', 'Not refreshed'],
  ]);
});

test('a list that cannot be read shows the reply\'s message in the table, in the page\'s language', async () => {
  const app = await open({ replies: { getStatusVBoxlist: failed(MSG.NO_VBOX_PREFS, { Rsultvboxlist: '-1' }) } });
  await app.showTab('vbox');
  await app.page.waitForSelector('#vb-clones .status-row .table-status-failed');
  const text = await app.page.textContent('#vb-clones .status-row');
  assert.match(text, /没有 VBoxPrefs\.json 文件/);
  assert.doesNotMatch(text, /no file with/);
});

test('with settings saved, a storage folder not made yet is an empty list, not a failure', async () => {
  const app = await open({ language: 'en', replies: { getlists: { code: -1, msg: MSG.NO_CONFIG, data: { reslist: '' } } } });
  assert.match(await app.page.textContent('#vm-clones .status-row'), /No clones yet/);
  assert.equal(await app.page.locator('#toasts .toast-error').count(), 0);
});

// [tab, row id or null for all clones, action button, command, data sent]
// Reset and stop send the mode chosen in the bar (0 soft, 1 hard; here hard).
const ACTIONS = [
  ['vmware', 2, 'start', 'Vm_PowerON', { VmxId: 2, type: 1 }],
  ['vmware', 2, 'suspend', 'Vm_Pause', { VmxId: 2, type: 1 }],
  ['vmware', 2, 'unpause', 'Vm_UnPause', { VmxId: 2, type: 1 }],
  ['vmware', 2, 'reset', 'Vm_Reboot', { VmxId: 2, type: 1, Restart_Type: 1 }],
  ['vmware', 2, 'stop', 'Vm_Shutdown', { VmxId: 2, type: 1, off_Type: 1 }],
  ['vmware', 2, 'delete', 'Vm_Delete', { VmxId: 2, type: 1 }],
  ['vmware', null, 'start', 'Vm_PowerON', { VmxId: 0, type: 0 }],
  ['vmware', null, 'suspend', 'Vm_Pause', { VmxId: 0, type: 0 }],
  ['vmware', null, 'unpause', 'Vm_UnPause', { VmxId: 0, type: 0 }],
  ['vmware', null, 'reset', 'Vm_Reboot', { VmxId: 0, type: 0, Restart_Type: 1 }],
  ['vmware', null, 'stop', 'Vm_Shutdown', { VmxId: 0, type: 0, off_Type: 1 }],
  ['vmware', null, 'delete', 'Vm_Delete', { VmxId: 0, type: 0 }],
  ['vbox', 1, 'start', 'startVBox', { id: 1, type: 1 }],
  ['vbox', 1, 'pause', 'unpauseVBox', { id: 1, type: 1 }],    // the program's pause command
  ['vbox', 1, 'resume', 'repauseVBox', { id: 1, type: 1 }],   // the program's resume command
  ['vbox', 1, 'reset', 'restVBox', { id: 1, type: 1 }],
  ['vbox', 1, 'poweroff', 'offVBox', { id: 1, type: 1 }],
  ['vbox', 1, 'delete', 'delVBox', { id: 1, type: 1 }],
  ['vbox', null, 'start', 'startVBox', { id: 0, type: 0 }],
  ['vbox', null, 'pause', 'unpauseVBox', { id: 0, type: 0 }],
  ['vbox', null, 'resume', 'repauseVBox', { id: 0, type: 0 }],
  ['vbox', null, 'reset', 'restVBox', { id: 0, type: 0 }],
  ['vbox', null, 'poweroff', 'offVBox', { id: 0, type: 0 }],
  ['vbox', null, 'delete', 'delVBox', { id: 0, type: 0 }],
];

test('every action on one clone and on all clones sends its command with the right members', async () => {
  const app = await open({ language: 'en' });
  await app.page.selectOption('#vm-mode', '1');
  for (const [tab, rowId, action, func, data] of ACTIONS) {
    await app.showTab(tab);
    const prefix = tab === 'vbox' ? 'vb' : 'vm';
    const button = rowId === null ? `#${prefix}-all-${action}` : `#${prefix}-clones tr[data-id="${rowId}"] [data-action="${action}"]`;
    const list = tab === 'vbox' ? 'getStatusVBoxlist' : 'getlists';
    const refreshes = (await app.requests(list)).length;
    const request = await app.expectRequest(func, async () => {
      await app.page.click(button);
      if (await app.dialog().count()) await app.dialog().locator('.btn-danger').click();  // confirm
    });
    assert.deepEqual(request.data, data, `${tab} ${rowId ?? 'all'} ${action}`);
    await app.nextRequest(list, refreshes);   // the list is read again after the action
    await app.idle();
  }
});

test('VirtualBox labels say what the commands do: "unpauseVBox" is Pause, "repauseVBox" is Resume', async () => {
  const app = await open({ language: 'en' });
  await app.showTab('vbox');
  const label = (action) => app.page.getAttribute(`#vb-clones tr[data-id="0"] [data-action="${action}"]`, 'aria-label');
  assert.equal(await label('pause'), 'Pause vb0');
  assert.equal(await label('resume'), 'Resume vb0');
  assert.equal(await app.page.textContent('#vb-all-pause'), 'Pause');
  assert.match(await app.page.getAttribute('#vb-all-pause', 'title'), /controlvm pause/);
  assert.match(await app.page.getAttribute('#vb-all-resume', 'title'), /controlvm resume/);
});

// [tab, command, count field, list read afterwards]
const CLONING = [
  ['vmware', 'Vm_Start_Cloning', '#vm-clone-count', 'getlists'],
  ['vbox', 'cloneVBox', '#vb-clone-count', 'getStatusVBoxlist'],
];

test('the clone button sends the count, then reads the list again', async () => {
  const app = await open();
  for (const [tab, func, countField, list] of CLONING) {
    await app.showTab(tab);
    const refreshes = (await app.requests(list)).length;
    await app.page.fill(countField, '7');
    const request = await app.expectRequest(func, () => app.page.click(`#${tab === 'vbox' ? 'vb' : 'vm'}-clone`));
    assert.deepEqual(request.data, { number: 7 });
    await app.nextRequest(list, refreshes);
    await app.idle();
  }
});

test('cloning with unsaved settings offers to save them first', async () => {
  const app = await open({ language: 'en' });
  await app.page.fill('#vm-NamePrefix', 'edited');
  await app.page.click('#vm-clone');
  await app.dialog().getByText('Save and clone').click();
  const saved = await app.nextRequest('Vm_Clone_Settings', 0);
  assert.equal(saved.data.NamePrefix, 'edited');
  const cloned = await app.nextRequest('Vm_Start_Cloning', 0);
  assert.deepEqual(cloned.data, { number: 4 });   // the count field starts at the saved number
  const funcs = (await app.requests()).map((r) => r.func);
  assert.ok(funcs.indexOf('Vm_Clone_Settings') < funcs.indexOf('Vm_Start_Cloning'));
});

test('"resultseLectlist" fills the master drop-down; the reload button asks again', async () => {
  const app = await open();
  await app.showTab('vbox');
  await app.setReply('resultseLectlist', ok({ RsultseLectlist: jsonText({ code: 200, data: [{ boot: 'alpha' }, { boot: 'master' }] }) }));
  await app.expectRequest('resultseLectlist', () => app.page.click('#vb-MasterName-button'));
  await app.page.waitForSelector('#vb-MasterName option[value="alpha"]', { state: 'attached' });
  assert.deepEqual(await app.page.$$eval('#vb-MasterName option', (options) => options.map((o) => o.value)), ['', 'alpha', 'master']);
  assert.equal(await app.page.inputValue('#vb-MasterName'), 'master');
});

const THREE_VMWARE = [0, 1, 2].map((id) => ({ id, name: `web${id}`, path: `D:\\clones\\${id}\\${id}.vmx`, state: 'unknown' }));
const THREE_PREFS = ok({ resultjson: jsonText({ Prefs: [{ ...VMWARE_PREFS, CloneNumber: 3 }] }) });
const THREE_VBOX = [0, 1, 2].map((id) => ({ id, snapshot: id, name: `vb${id}`, uuid: `uuid-${id}`, path: `D:\\vbox\\${id}\\vb${id}\\vb${id}.vbox`, state: 'powered off', belongTo: 'master' }));
const LOCKED = 'Error: The file is locked by another process';   // a tool's own message

// [tab, button of an action on all clones, its command, the machines' outcomes]
const ONE_FAILED_OF_THREE = [
  ['vmware', '#vm-all-start', 'Vm_PowerON', [[0, 'web0', null], [1, 'web1', LOCKED], [2, 'web2', null]]],
  ['vbox', '#vb-all-start', 'startVBox', [[0, 'vb0', null], [1, 'vb1', LOCKED], [2, 'vb2', null]]],
];

test('one failed of three: the notice says how many and the first error, and the row is marked with the tool\'s text', async () => {
  const app = await open({ language: 'en', replies: {
    resultjson: THREE_PREFS,
    getlists: ok({ reslist: jsonText({ code: 200, data: THREE_VMWARE }) }),
    getStatusVBoxlist: ok({ Rsultvboxlist: jsonText({ code: 200, data: THREE_VBOX }) }),
  } });
  const { page } = app;
  for (const [tab, button, func, machines] of ONE_FAILED_OF_THREE) {
    const p = tab === 'vbox' ? 'vb' : 'vm';
    const list = tab === 'vbox' ? 'getStatusVBoxlist' : 'getlists';
    await app.showTab(tab);
    await app.setReply(func, withOutcomes(func, machines));
    const refreshes = (await app.requests(list)).length;
    await app.expectRequest(func, () => page.click(button));
    await app.nextRequest(list, refreshes);   // what went well shows in the list
    await app.idle();

    const alert = app.toasts().filter({ hasText: '1 of 3 failed.' }).filter({ hasText: machines[1][1] });
    assert.equal(await alert.getAttribute('class'), 'toast toast-error', tab);
    assert.match(await alert.textContent(), new RegExp(`First error — ${machines[1][1]}: ${LOCKED}`));
    assert.match(await page.textContent('#last-notice'), /1 of 3 failed\./);
    const marked = await page.$$eval(`#${p}-clones tr.row-failed`, (rows) => rows.map((row) => [row.dataset.id, row.querySelector('.row-error').textContent]));
    assert.deepEqual(marked, [['1', `Failed: ${LOCKED}`]], tab);

    // The next action starts afresh.
    await app.setReply(func, withOutcomes(func, [[0, machines[0][1], null]]));
    await app.expectRequest(func, () => page.click(`#${p}-clones tr[data-id="0"] [data-action="start"]`));
    await app.idle();
    assert.equal(await page.locator(`#${p}-clones tr.row-failed`).count(), 0, tab);
  }
});

test('a clone run that made nothing says so plainly', async () => {
  const app = await open({ language: 'en' });
  for (const [tab, func, prefix] of [['vmware', 'Vm_Start_Cloning', 'web'], ['vbox', 'cloneVBox', 'vb']]) {
    await app.showTab(tab);
    const machines = [0, 1, 2].map((id) => [id, `${prefix}${id}`, `Error: cannot create ${prefix}${id}`]);
    await app.setReply(func, withOutcomes(func, machines));
    await app.page.fill(`#${tab === 'vbox' ? 'vb' : 'vm'}-clone-count`, '3');
    await app.expectRequest(func, () => app.page.click(`#${tab === 'vbox' ? 'vb' : 'vm'}-clone`));
    const alert = app.toasts().filter({ hasText: 'No clone was made: all 3 failed.' }).filter({ hasText: `${prefix}0:` });
    await alert.waitFor();
    assert.match(await alert.textContent(), new RegExp(`First error — ${prefix}0: Error: cannot create ${prefix}0`));
    assert.doesNotMatch(await alert.textContent(), /registered/);   // not the program's unrelated failure text
    await app.idle();
  }
});

test('"All clones" says which clones it covers, and offers to cover clones the list holds beyond the saved count', async () => {
  const five = [0, 1, 2, 3, 4].map((id) => ({ id, name: `web${id}`, path: `D:\\clones\\${id}\\${id}.vmx`, state: 'unknown' }));
  const app = await open({ language: 'en', replies: { resultjson: THREE_PREFS, getlists: ok({ reslist: jsonText({ code: 200, data: five }) }) } });
  const { page } = app;
  assert.equal(await page.textContent('#vm-scope'), 'clones 0–2');
  assert.equal(await page.textContent('#vm-scope-note'), 'The list holds 2 more not covered by "All" (No. 3, 4).Cover all 5');
  await page.fill('#vm-NamePrefix', 'edited');   // an unsaved edit stays an unsaved edit

  const request = await app.expectRequest('Vm_Clone_Settings', () => page.click('#vm-scope-offer'));
  assert.deepEqual(request.data, {
    InstallationPath: VMWARE_PREFS.InstallationPath, MasterPath: VMWARE_PREFS.MasterPath, StoragePath: VMWARE_PREFS.StoragePath,
    BootTask: '', CloneType: 'linked', CloneNumber: 5, NamePrefix: 'web', StartIntervalTime: VMWARE_PREFS.StartIntervalTime,
  });
  await app.idle();
  assert.equal(await page.textContent('#vm-scope'), 'clones 0–4');
  assert.equal(await page.isVisible('#vm-scope-note'), false);
  assert.equal(await page.inputValue('#vm-CloneNumber'), '5');
  assert.equal(await page.inputValue('#vm-NamePrefix'), 'edited');
  assert.equal(await page.getAttribute('#vm-settings .save-state', 'data-state'), 'dirty');

  await app.showTab('vbox');
  assert.equal(await page.textContent('#vb-scope'), 'all 2 listed');   // VirtualBox acts on the whole list
});

test('the buttons for all clones describe all clones, and states are shown in the page\'s words only', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  for (const p of ['vm', 'vb']) {
    const titles = await page.$$eval(`#${p}-all-delete, .bulk-buttons button, #${p}-clones tr[data-id="0"] [data-action]`, (buttons) => buttons.map((b) => [b.id, b.dataset.action, b.title]));
    const bulk = titles.filter(([id]) => id.startsWith(`${p}-all-`));
    const row = titles.filter(([id]) => !id);
    for (const [id, action, title] of bulk) {
      const single = row.find(([, a]) => a === action)[2];
      assert.notEqual(title, single, id);
      assert.doesNotMatch(title, /this clone/, id);
    }
  }
  assert.match(await page.getAttribute('#vm-all-delete', 'title'), /every clone/);
  // The state cells of both tables (the clones are running, paused, unknown, powered off).
  await app.showTab('vbox');
  const tooltips = await page.$$eval('.clone-table td.col-state', (cells) => cells.map((cell) => [cell, ...cell.querySelectorAll('[title]')].map((el) => el.title).join(' ')));
  assert.equal(tooltips.length, 6);
  for (const raw of ['runing', 'unknown', 'paused', 'running', 'powered off']) {
    assert.ok(!tooltips.some((title) => title.includes(raw)), raw);
  }
});
