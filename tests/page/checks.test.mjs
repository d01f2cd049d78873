// Cloning input is checked in the page before anything is sent: "Make clones"
// is held with the reasons listed, the settings fields say what cloning would
// refuse (and can still be saved), and a refusal by the program itself names
// the field and the reason in the page's words and marks the field.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './support/harness.mjs';
import { ok, jsonText, refused, VMWARE_PREFS, VBOX_PREFS } from './support/native-mock.mjs';

const { open } = usePage();

const PREFIX = { vmware: 'vm', vbox: 'vb' };
const CLONE_FUNC = { vmware: 'Vm_Start_Cloning', vbox: 'cloneVBox' };
const SAVED = { vmware: { ...VMWARE_PREFS }, vbox: { ...VBOX_PREFS } };

// The tool lists a machine whose name cloning cannot take.
const MASTERS = ok({ RsultseLectlist: jsonText({ code: 200, data: [{ boot: 'master' }, { boot: 'team/base' }] }) });

// [tab, settings field, value, what the page says]
const BAD_SETTINGS = [
  ['vmware', 'MasterPath', '', 'Master machine (.vmx file): not set.'],
  ['vmware', 'MasterPath', 'D:\\masters\\win10\\win10.vmdk', 'Master machine (.vmx file): must be a .vmx file.'],
  ['vmware', 'MasterPath', 'D:\\masters\\"win10"\\win10.vmx', 'Master machine (.vmx file): contains a character that cannot be used (a double quote or a control character).'],
  ['vmware', 'StoragePath', '   ', 'Clone folder: not set.'],                 // blanks only
  ['vmware', 'StoragePath', 'D:\\clones\tnew\\', 'Clone folder: contains a character that cannot be used'],   // a tab
  ['vmware', 'NamePrefix', '', 'Name prefix: not set.'],
  ['vmware', 'NamePrefix', 'web/', 'Name prefix: contains a character that cannot be used (a double quote, \\, / or a control character).'],
  ['vmware', 'NamePrefix', 'web\\', 'Name prefix: contains a character that cannot be used'],
  ['vmware', 'NamePrefix', 'we"b', 'Name prefix: contains a character that cannot be used'],
  ['vbox', 'MasterName', '', 'Master machine: not set.'],                 // "(none chosen)"
  ['vbox', 'MasterName', 'team/base', 'Master machine: contains a character that cannot be used (a double quote, \\, / or a control character).'],
  ['vbox', 'StoragePath', '', 'Clone location (prefix): not set.'],
  ['vbox', 'NamePrefix', 'vb\u0007', 'Name prefix: contains a character that cannot be used'],   // a control character
];

// Counts typed beside "Make clones" that cloning refuses.
const BAD_COUNTS = ['0', '-1', '513', '10000', 'abc', '1.5', '', ' '];

async function setField(page, selector, value) {
  if (await page.locator(selector).evaluate((el) => el.tagName === 'SELECT')) await page.selectOption(selector, value);
  else await page.fill(selector, value);
}

test('bad settings hold "Make clones", say why under the field and beside the button, and send nothing', async () => {
  const app = await open({ language: 'en', replies: { resultseLectlist: MASTERS } });
  const { page } = app;
  for (const [tab, field, value, message] of BAD_SETTINGS) {
    const p = PREFIX[tab];
    const row = `${tab} ${field} ${JSON.stringify(value)}`;
    await app.showTab(tab);
    await setField(page, `#${p}-${field}`, value);
    assert.equal(await page.getAttribute(`#${p}-clone`, 'aria-disabled'), 'true', row);
    assert.ok((await page.textContent(`#${p}-clone-check`)).includes(message), `${row}: ${await page.textContent(`#${p}-clone-check`)}`);
    const warning = await page.textContent(`#${p}-${field}-warning`);
    assert.ok(value.trim() === '' ? warning === 'Needed for cloning.' : warning.includes(`Cloning will refuse this. ${message}`), `${row}: ${warning}`);

    await page.click(`#${p}-clone`, { force: true });
    await page.focus(`#${p}-clone-count`);
    await page.keyboard.press('Enter');
    await setField(page, `#${p}-${field}`, SAVED[tab][field]);
    assert.equal(await page.getAttribute(`#${p}-clone`, 'aria-disabled'), 'false', `${row}: restored`);
    assert.equal(await page.isVisible(`#${p}-clone-check`), false, `${row}: restored`);
    assert.equal(await page.isVisible(`#${p}-${field}-warning`), false, `${row}: restored`);
  }
  assert.equal(await page.locator('.dialog').count(), 0);   // not even the offer to save first
  assert.equal((await app.requests('Vm_Start_Cloning')).length + (await app.requests('cloneVBox')).length, 0);
});

test('a count outside 1 to 512 holds "Make clones" and says so; a good one lets it go', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  for (const tab of ['vmware', 'vbox']) {
    const p = PREFIX[tab];
    await app.showTab(tab);
    for (const count of BAD_COUNTS) {
      await page.fill(`#${p}-clone-count`, count);
      assert.equal(await page.getAttribute(`#${p}-clone`, 'aria-disabled'), 'true', `${tab} ${JSON.stringify(count)}`);
      assert.equal(await page.getAttribute(`#${p}-clone-count`, 'aria-invalid'), '', `${tab} ${JSON.stringify(count)}`);
      assert.match(await page.textContent(`#${p}-clone-check`), /Number of clones to make: must be a whole number from 1 to 512\./);
      await page.keyboard.press('Enter');
      await page.click(`#${p}-clone`, { force: true });
    }
    // Still held once a command in between has come and gone.
    await app.expectRequest(tab === 'vbox' ? 'getStatusVBoxlist' : 'getlists', () => page.click(`#${p}-refresh`));
    await app.idle();
    assert.equal(await page.getAttribute(`#${p}-clone`, 'aria-disabled'), 'true', `${tab} after a refresh`);
    assert.equal((await app.requests(CLONE_FUNC[tab])).length, 0, tab);
    await page.fill(`#${p}-clone-count`, '512');
    assert.equal(await page.isVisible(`#${p}-clone-check`), false);
    const request = await app.expectRequest(CLONE_FUNC[tab], () => page.click(`#${p}-clone`));
    assert.deepEqual(request.data, { number: 512 });
    await app.idle();
  }
});

test('settings cloning would refuse are still saved as they are, with the warning shown first', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  await page.fill('#vm-MasterPath', 'D:\\masters\\base.vmdk');
  assert.equal(await page.textContent('#vm-MasterPath-warning'), 'Cloning will refuse this. Master machine (.vmx file): must be a .vmx file.');
  const request = await app.expectRequest('Vm_Clone_Settings', () => page.click('#vm-settings button[type="submit"]'));
  assert.equal(request.data.MasterPath, 'D:\\masters\\base.vmdk');
  await page.waitForSelector('#vm-settings .save-state[data-state="saved"]');
  assert.equal(await page.isVisible('#vm-MasterPath-warning'), true);
});

// [tab, field the program refused, its reason, control marked, what the page says]
// The program alone knows whether a file exists or a text fits the code page.
const REFUSALS = [
  ['vmware', 'MasterPath', 'not_found', '#vm-MasterPath', 'Master machine (.vmx file): the file does not exist.'],
  ['vmware', 'NamePrefix', 'not_in_code_page', '#vm-NamePrefix', 'Name prefix: contains characters this Windows code page cannot carry.'],
  ['vmware', 'number', 'out_of_range', '#vm-clone-count', 'Number of clones to make: must be a whole number from 1 to 512.'],
  ['vbox', 'MasterName', 'bad_character', '#vb-MasterName', 'Master machine: contains a character that cannot be used (a double quote, \\, / or a control character).'],
  ['vbox', 'StoragePath', 'not_in_code_page', '#vb-StoragePath', 'Clone location (prefix): contains characters this Windows code page cannot carry.'],
];

test('a clone request the program refuses names the field and the reason in the page\'s words and marks the field', async () => {
  const app = await open({ language: 'en' });
  const { page } = app;
  for (const [tab, field, reason, marked, message] of REFUSALS) {
    const p = PREFIX[tab];
    const func = CLONE_FUNC[tab];
    await app.showTab(tab);
    const reply = refused(func, field, reason);
    await app.setReply(func, reply);
    await app.expectRequest(func, () => page.click(`#${p}-clone`));
    const alert = app.toasts().filter({ hasText: message });
    await alert.waitFor();
    assert.equal(await alert.getAttribute('class'), 'toast toast-error');
    assert.doesNotMatch(await alert.textContent(), new RegExp(reply.msg.replace(/[.()]/g, '\\$&')), 'the program\'s own sentence is not shown');
    assert.equal(await page.getAttribute(marked, 'aria-invalid'), '', `${field} marked`);
    const where = field === 'number' ? `#${p}-clone-check` : `#${p}-${field}-error`;
    assert.ok((await page.textContent(where)).includes(message), `${field}: ${await page.textContent(where)}`);
    if (field === 'number') {   // held until the count is edited
      assert.equal(await page.getAttribute(`#${p}-clone`, 'aria-disabled'), 'true');
      await page.fill(marked, '3');
      assert.equal(await page.getAttribute(`#${p}-clone`, 'aria-disabled'), 'false');
    }
  }
});
