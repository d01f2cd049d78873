// The program on its own: started the default way (no TARNWICK_DEVTOOLS_PORT,
// no page address), it shows the page built into it with no page server
// anywhere, and neither it nor its browser listens on any TCP port once the
// page is up, so no other program on the machine can reach either. Checked
// from outside the processes, in /proc. The program runs in a copy of the
// build's Wine prefix, so that the Wine server (which holds the sockets of
// Windows programs) serves this program alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { ROOT, waitFor, windowsPath } from '../../tools/demo/program-session.mjs';

const build = process.env.TARNWICK_BUILD ?? path.join(ROOT, 'build');
const OWN_PAGE = 'https://tarnwick.invalid/index.html';

// Inodes of the sockets in LISTEN state (TCP over IPv4 and IPv6), with their ports.
function listeningSockets() {
  const sockets = new Map();
  for (const table of ['/proc/net/tcp', '/proc/net/tcp6']) {
    for (const line of readFileSync(table, 'utf8').split('\n').slice(1)) {
      const fields = line.trim().split(/\s+/);
      if (fields[3] === '0A') sockets.set(fields[9], parseInt(fields[1].split(':').at(-1), 16));
    }
  }
  return sockets;
}

// Processes whose environment holds the text (the program, its browser and their helpers).
function processesWith(text) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0').includes(text)) found.push(Number(pid));
    } catch { /* gone, or not ours to read */ }
  }
  return found;
}

// The ports the processes hold listening sockets on.
function listeningPortsOf(pids) {
  const listening = listeningSockets();
  const ports = [];
  for (const pid of pids) {
    let fds = [];
    try { fds = readdirSync(`/proc/${pid}/fd`); } catch { continue; }
    for (const fd of fds) {
      let target = '';
      try { target = readlinkSync(`/proc/${pid}/fd/${fd}`); } catch { continue; }
      const inode = /^socket:\[(\d+)\]$/.exec(target)?.[1];
      if (inode && listening.has(inode)) ports.push(`${listening.get(inode)} (pid ${pid})`);
    }
  }
  return ports;
}

test('the check itself finds a listening socket of a process', async () => {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    assert.deepEqual(listeningPortsOf([process.pid]), [`${server.address().port} (pid ${process.pid})`]);
  } finally {
    server.close();
  }
});

test('started the default way, the page is built in and nothing listens', async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tarnwick-own-page-'));
  const prefix = path.join(folder, 'wineprefix');
  cpSync(path.join(build, 'wineprefix'), prefix, { recursive: true, verbatimSymlinks: true });
  // Wine's server and every process of the run (the program, the wrapper, the browser) have this.
  const marker = `WINEPREFIX=${prefix}`;
  const wine = { ...process.env, WINEPREFIX: prefix, WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=', LC_ALL: 'en_US.UTF-8' };
  delete wine.TARNWICK_DEVTOOLS_PORT;
  const programFolder = path.join(folder, 'program');
  execFileSync(path.join(ROOT, 'tools/demo/prepare-demo'), [build, programFolder], { env: wine, stdio: 'inherit' });
  const program = spawn('wine', [path.join(programFolder, 'tarnwick.exe')], {
    cwd: programFolder,
    env: { ...wine, STANDIN_STATE: windowsPath(path.join(programFolder, 'standin-state')),
           TARNWICK_BROWSER: path.join(ROOT, 'tools/browser/chromium-under-wine') },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let output = '';
  program.stdout.on('data', (chunk) => { output += chunk; });
  try {
    await waitFor('the page to load', async () => output.includes(`page loaded: ${OWN_PAGE} (HTTP 200)`), 90000);
    const ours = processesWith(marker);
    assert.ok(ours.length >= 3, `Wine's server, the program and its browser: found ${ours.length} processes`);
    assert.deepEqual(listeningPortsOf(ours), [], 'listening sockets of the program or its browser');
  } finally {
    program.kill();
    execFileSync('wineserver', ['-k'], { env: wine, stdio: 'ignore' });
    // The browser ends with the program; its profile is in the folder.
    await waitFor('the browser to end', async () => processesWith(marker).length === 0, 30000)
      .catch((error) => console.warn(error.message));
    rmSync(folder, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
  }
});
