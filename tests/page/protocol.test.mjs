// The page, its tests' stand-in and docs/protocol.md against the program's own
// command table and result texts, read from the C++ sources as text: a command
// the page does not list gets the longest time-out, one the stand-in does not
// know answers as unknown in every page test, and a result text that differs
// by one character turns a known answer into an unknown one. No browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { COMMAND_NAMES } from '../../ui/js/commands.js';
import { RESULT_TEXTS } from '../../ui/js/texts.js';
import { DISPATCHER_REPLIES } from './support/native-mock.mjs';

const read = (path) => readFileSync(new URL(`../../${path}`, import.meta.url), 'utf8');

// {"name", Handler, kWindow|kWorker} rows: name -> 'window' | 'worker'.
function programCommands() {
  const rows = [...read('commands/command_table.cpp').matchAll(/^\s*\{"([^"]+)",\s*[\w:]+,\s*k(Window|Worker)\}/gm)];
  return rows.map(([, name, thread]) => [name, thread.toLowerCase()]);
}

// | `"name"` | window|worker | ... rows of the command tables.
function documentedCommands() {
  return [...read('docs/protocol.md').matchAll(/^\| `"([^"]+)"` \| (\w+) \|/gm)].map(([, name, thread]) => [name, thread]);
}

// The msg texts of result_texts.h (string constants; the sentinels are no msg).
const SENTINELS = new Set(['kNoList', 'kNoVmwareSettings']);
function programTexts() {
  const constants = [...read('commands/result_texts.h').matchAll(/constexpr char (k\w+)\[\]\s*=\s*"((?:[^"\\]|\\.)*)"/g)];
  return constants.filter(([, name]) => !SENTINELS.has(name)).map(([, , text]) => JSON.parse(`"${text}"`));
}

// | NAME | `"text"` | rows of the result text table.
function documentedTexts() {
  return Object.fromEntries([...read('docs/protocol.md').matchAll(/^\| ([A-Z_]+) \| `("[^`]*")`/gm)].map(([, name, text]) => [name, JSON.parse(text)]));
}

function assertSameList(actual, expected, what) {
  const missing = expected.filter((x) => !actual.includes(x));
  const extra = actual.filter((x) => !expected.includes(x));
  assert.deepEqual([...actual].sort(), [...expected].sort(), `${what}: missing ${JSON.stringify(missing)}, not in the program ${JSON.stringify(extra)}`);
}

test('the page, the stand-in and the protocol notes name exactly the program\'s commands', () => {
  const program = programCommands();
  assert.ok(program.length > 30, 'the command table was read');   // a changed row layout must not pass as "no commands"
  const names = program.map(([name]) => name);
  const listed = [
    ['ui/js/commands.js', COMMAND_NAMES],
    ['the stand-in\'s replies', Object.keys(DISPATCHER_REPLIES)],
    ['docs/protocol.md', documentedCommands().map(([name]) => name)],
  ];
  for (const [what, list] of listed) assertSameList(list, names, what);
  // Where each runs: the notes say which commands queue and can be cancelled.
  assert.deepEqual(Object.fromEntries(documentedCommands()), Object.fromEntries(program), 'docs/protocol.md: window or worker');
});

test('the page\'s result texts are the program\'s, character for character', () => {
  const program = programTexts();
  assert.ok(program.length > 5, 'the result texts were read');
  assertSameList(Object.values(RESULT_TEXTS), program, 'RESULT_TEXTS in ui/js/texts.js');
  assert.deepEqual(documentedTexts(), { ...RESULT_TEXTS }, 'docs/protocol.md: result texts');
});
