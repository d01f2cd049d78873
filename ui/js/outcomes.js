// Commands that run a tool once per machine say how each run went:
// data.outcomes = [{id, name, ok, error}], one per machine, in order. These
// read that list and word it for a notice.

import { RESULT_TEXTS } from './texts.js';

const CLONE_COMMANDS = new Set(['Vm_Start_Cloning', 'cloneVBox']);

export function isCloneCommand(func) {
  return CLONE_COMMANDS.has(func);
}

// The outcomes of a reply, or null when the reply carries none.
export function outcomesOf(result) {
  const list = result?.data?.outcomes;
  if (!Array.isArray(list)) return null;
  return list.filter((o) => o && typeof o === 'object').map((o) => ({
    id: Number.isInteger(o.id) ? o.id : Number.parseInt(o.id, 10),
    name: typeof o.name === 'string' ? o.name : '',
    ok: o.ok === true,
    error: typeof o.error === 'string' ? o.error : '',
  }));
}

// The reply of a batch the user cancelled: what was done before it stopped,
// as information, not as a failure. Null for any other reply.
export function describeCancelled(result) {
  if (result?.ok || result?.msg !== RESULT_TEXTS.CANCELLED) return null;
  const outcomes = outcomesOf(result) ?? [];
  const failed = outcomes.filter((o) => !o.ok);
  const lines = [['outcome.cancelled', { done: outcomes.length }]];
  if (failed.length > 0) lines.push(...failureLines(failed, outcomes.length, false));
  return { tone: 'info', lines };
}

function failureLines(failed, total, noneMade) {
  const first = failed[0];
  const name = first.name || `#${first.id}`;
  return [
    noneMade ? ['outcome.noneMade', { total }] : ['outcome.failed', { failed: failed.length, total }],
    first.error ? ['outcome.firstError', { name, error: first.error }] : ['outcome.firstErrorNoText', { name }],
  ];
}

// {tone, lines} for a reply with outcomes, or null when it has none worth
// saying (a single machine that went well keeps the plain success notice).
export function describeOutcomes(result) {
  const outcomes = outcomesOf(result);
  if (!outcomes) return null;
  const total = outcomes.length;
  const failed = outcomes.filter((o) => !o.ok);
  const cloning = isCloneCommand(result.func);
  if (cloning && total === 0) return { tone: 'error', lines: [['outcome.nothing']] };
  if (failed.length === 0) return total > 1 ? { tone: 'success', lines: [['outcome.allOk', { total }]] } : null;
  return { tone: 'error', lines: failureLines(failed, total, cloning && failed.length === total) };
}
