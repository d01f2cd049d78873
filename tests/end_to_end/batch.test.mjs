// A long batch in the real program: tarnwick.exe under Wine with the stand-in
// vmrun.exe slowed down, so that each clone takes a while. The requests go
// through the page's js_api_cross_call as the page sends them; what comes
// back (replies and progress events) is recorded in the page in the order it
// arrives.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { startProgram, waitFor, windowsPath } from '../../tools/demo/program-session.mjs';

const CLONE_MS = 1500;   // each stand-in run lasts this long at least
let session;
let folder;
let page;

before(async () => {
  session = await startProgram({ build: process.env.TARNWICK_BUILD, env: { STANDIN_DELAY_MS: String(CLONE_MS) } });
  ({ folder, page } = session);
  await page.evaluate(() => {
    window.__arrived = [];
    window.addEventListener('tarnwick-progress', (event) => window.__arrived.push({ event: event.detail }));
    // Sends a request with a tag of the test's own; its reply is recorded too.
    window.__send = (func, tag, data) => js_api_cross_call(JSON.stringify({ func, tag, data }),
      (text) => window.__arrived.push({ reply: JSON.parse(text) }));
  });
});

after(async () => {
  await session?.close();
});

const arrived = () => page.evaluate(() => window.__arrived);
const send = (func, tag, data = {}) => page.evaluate(([f, t, d]) => window.__send(f, t, d), [func, tag, data]);
const replyOf = (tag) => async () => (await arrived()).find((a) => a.reply?.tag === tag)?.reply;
const eventOf = (tag, step, index) => async () =>
  (await arrived()).find((a) => a.event?.tag === tag && a.event.step === step && a.event.index === index);

test('a clone batch reports each clone, keeps the window answering, and stops when cancelled', async () => {
  const storage = path.join(folder, 'Clones/Batch');
  await send('Vm_Clone_Settings', 100, {
    InstallationPath: `"${windowsPath(path.join(folder, 'VMware Workstation'))}\\vmrun.exe"`,
    MasterPath: windowsPath(path.join(folder, 'Masters/Demo/Demo.vmx')),
    StoragePath: `${windowsPath(storage)}\\`, BootTask: '', CloneType: 'linked', CloneNumber: 5,
    NamePrefix: 'batch', StartIntervalTime: 0,
  });
  assert.equal((await waitFor('the settings saved', replyOf(100))).code, 200);

  await send('Vm_Start_Cloning', 101, { number: 5 });
  await waitFor('the first clone to start', eventOf(101, 'start', 0));
  // A window command sent while the first clone is being made is answered
  // before that clone is done.
  await send('desktop_size', 102);
  await waitFor('the desktop size', replyOf(102));
  await waitFor('the second clone to start', eventOf(101, 'start', 1));
  await send('cancel', 103, { tag: 101 });
  const cloned = await waitFor('the cancelled batch to answer', replyOf(101), 120000);
  await waitFor('the batch to end', eventOf(101, 'end', 2));

  const all = (await arrived()).filter((a) => (a.reply ?? a.event).tag !== 100);   // the settings' own
  const order = all.map((a) => (a.reply ? `reply ${a.reply.tag}` : `${a.event.step} ${a.event.tag}:${a.event.index}`));
  assert.deepEqual(order, [
    'start 101:0', 'reply 102', 'done 101:0', 'start 101:1', 'reply 103', 'done 101:1', 'reply 101', 'end 101:2',
  ]);
  for (const a of all.filter((x) => x.event)) {
    assert.equal(a.event.func, 'Vm_Start_Cloning');
    assert.equal(a.event.total, 5);
  }
  assert.equal(all.find((a) => a.event?.step === 'done' && a.event.index === 1).event.name, 'batch1');
  assert.equal(all.find((a) => a.reply?.tag === 103).reply.code, 200, 'cancel found the batch');
  assert.equal(cloned.code, -1);
  assert.equal(cloned.msg, 'cancelled');
  assert.deepEqual(cloned.data.outcomes.map((o) => [o.id, o.ok]), [[0, true], [1, true]]);

  // Exactly the two clones made are on disk and in the list.
  assert.deepEqual([0, 1, 2].map((n) => existsSync(path.join(storage, String(n), `${n}.vmx`))), [true, true, false]);
  await send('getlists', 104);
  const listed = await waitFor('the list', replyOf(104), 60000);
  assert.equal(listed.code, 200);
  const list = JSON.parse(listed.data.reslist);
  assert.deepEqual(list.data.map((clone) => clone.id), [0, 1], listed.data.reslist);
});
