// Page -> native -> page round trip through the real program: tarnwick.exe
// under Wine shows its page, and the page calls js_api_cross_call with
// "desktop_size" 1,000 times in a chain, timing each call from the call to
// its reply (performance.now() in the page): once with nothing else going on,
// once while a batch (starting 40 clones, each stand-in run lasting 100 ms)
// runs. Prints those rows, and one for the time from starting tarnwick.exe
// (under Wine, with its browser) to its page having the replies to its
// start-up requests.
//
//   node bench/program_roundtrip_bench.mjs      (scripts/bench runs it; needs a display)
import path from 'node:path';
import { startProgram, windowsPath } from '../tools/demo/program-session.mjs';

const CALLS = 1000;
const BATCH_CLONES = 40;

// In the page: `calls` chained "desktop_size" calls, each one's time in ms.
// With `batch`, the batch's request goes first and runs meanwhile; the calls
// stop early if it ends first.
async function measureInPage({ calls, batch }) {
  const send = (text) => new Promise((resolve) => js_api_cross_call(text, resolve));
  const request = JSON.stringify({ func: 'desktop_size', tag: 1 });
  for (let i = 0; i < 20; ++i) await send(request);   // warm-up
  let batchDone = false;
  const batchReply = batch ? send(JSON.stringify(batch)).then((text) => { batchDone = true; return text; }) : null;
  const measured = [];
  for (let i = 0; i < calls && !batchDone; ++i) {
    const start = performance.now();
    await send(request);
    measured.push(performance.now() - start);
  }
  if (batchReply) await batchReply;
  return measured;
}

function row(what, times) {
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  return `| "desktop_size" round trip, page to tarnwick.exe to page, ${what}, ${times.length} calls | ` +
         `median at most 1 ms; during a batch within 1.5x of idle | ` +
         `median ${at(0.5).toFixed(2)} ms, 95th percentile ${at(0.95).toFixed(2)} ms, max ${times.at(-1).toFixed(2)} ms |`;
}

const session = await startProgram({ build: process.env.TARNWICK_BUILD, env: { STANDIN_DELAY_MS: '100' } });
console.log(`| start to page ready: tarnwick.exe started until its built-in page has its start-up replies | - | ` +
            `${(session.startToReadyMs / 1000).toFixed(2)} s |`);
try {
  console.log(row('idle', await session.page.evaluate(measureInPage, { calls: CALLS })));
  const folder = session.folder;
  const settings = {
    func: 'Vm_Clone_Settings', tag: 2,
    data: { InstallationPath: `"${windowsPath(path.join(folder, 'VMware Workstation'))}\\vmrun.exe"`,
            MasterPath: windowsPath(path.join(folder, 'Masters/Demo/Demo.vmx')),
            StoragePath: windowsPath(path.join(folder, 'Clones/Bench')), BootTask: '', CloneType: 'linked',
            CloneNumber: BATCH_CLONES, NamePrefix: 'bench', StartIntervalTime: 0 },
  };
  await session.page.evaluate((text) => new Promise((resolve) => js_api_cross_call(text, resolve)),
    JSON.stringify(settings));
  const batch = { func: 'Vm_PowerON', tag: 3, data: { type: 0 } };
  console.log(row(`while starting ${BATCH_CLONES} clones`,
    await session.page.evaluate(measureInPage, { calls: CALLS, batch })));
} finally {
  await session.close();
}
