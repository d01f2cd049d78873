// The progress of the batch a tab has sent: a bar with "n of N", the time
// spent and an estimate of the time left (the average time of the finished
// steps times the steps left), the machine in work and a Cancel button; and
// each clone of the batch marked in the table as waiting, working, done or
// failed. Hidden while the tab runs no batch.
//
// The program reports steps as {func, tag, step, index, total, id, name, ok,
// error, elapsedMs, position}; step is "queued", "start", "done" or "end".
// Only the steps of this tab's own request (by its tag) are shown.

import { h, bindText } from './dom.js';
import { icon } from './icons.js';

export function createBatchView({ idPrefix, i18n, run, card, onProgress }) {
  const { t } = i18n;
  let batch = null;   // the batch in work, or null

  const fill = h('div', { class: 'batch-fill' });
  const track = h('div', {
    class: 'batch-track', id: `${idPrefix}-batch-bar`, role: 'progressbar', 'aria-valuemin': '0', tAria: 'batch.label',
  }, fill);
  const count = h('span', { class: 'batch-count', id: `${idPrefix}-batch-count` });
  const current = h('span', { class: 'batch-current', id: `${idPrefix}-batch-current` });
  const time = h('span', { class: 'batch-time', id: `${idPrefix}-batch-time` });
  const cancelLabel = h('span', { t: 'batch.cancel' });
  const cancelButton = h('button', {
    type: 'button', class: 'btn btn-small btn-danger-quiet', id: `${idPrefix}-batch-cancel`,
    tTitle: 'batch.cancelTitle', on: { click: () => cancel() },
  }, icon('stop'), cancelLabel);
  const element = h('div', { class: 'batch', id: `${idPrefix}-batch`, hidden: true, 'aria-live': 'polite' },
    h('div', { class: 'batch-line' }, count, current, h('span', { class: 'batch-fill-space' }), time, cancelButton),
    track);

  onProgress?.((detail) => {
    if (!batch || batch.tag === null || Number(detail.tag) !== batch.tag) return;
    step(detail);
  });

  // A batch is about to be sent; rowIds: the clones it works on, as far as
  // the table knows them (none for a clone run: its machines are new).
  function begin(rowIds) {
    batch = {
      tag: null, total: rowIds.length, done: 0, queued: null, name: '',
      elapsedMs: 0, doneElapsedMs: 0, ended: false, cancelling: false,
    };
    card.clearMarks();
    for (const id of rowIds) card.markRow(id, { state: 'waiting' });
    cancelButton.disabled = false;
    bindText(cancelLabel, 't', 'batch.cancel', null, t);
    element.hidden = false;
    render();
  }

  function attach(tag) {
    if (batch) batch.tag = tag;
  }

  // The reply has come: the bar goes, the marks give way to the outcomes.
  function end() {
    batch = null;
    element.hidden = true;
    card.clearMarks();
  }

  function step(detail) {
    const total = Number.isInteger(detail.total) && detail.total >= 0 ? detail.total : batch.total;
    batch.total = total;
    if (Number.isFinite(detail.elapsedMs)) batch.elapsedMs = Math.max(batch.elapsedMs, detail.elapsedMs);
    if (detail.step === 'queued') {
      batch.queued = Number.isInteger(detail.position) ? detail.position : 1;
    } else if (detail.step === 'start') {
      batch.queued = null;
      batch.name = typeof detail.name === 'string' ? detail.name : '';
      markMachine(detail, { state: 'working' });
    } else if (detail.step === 'done') {
      batch.queued = null;
      batch.done += 1;
      if (Number.isFinite(detail.elapsedMs)) batch.doneElapsedMs = detail.elapsedMs;
      const error = typeof detail.error === 'string' ? detail.error : '';
      markMachine(detail, detail.ok === true ? { state: 'done' } : { state: 'failed', error });
    } else if (detail.step === 'end') {
      batch.ended = true;   // the reply is on its way: nothing left to cancel
      cancelButton.disabled = true;
    }
    render();
  }

  // The row of a machine, by its id (number, path or uuid, as the lists give
  // it) or its name.
  function markMachine(detail, mark) {
    const id = detail.id === undefined || detail.id === null ? '' : String(detail.id);
    const name = typeof detail.name === 'string' ? detail.name : '';
    const row = card.rows().find((r) => (id !== '' && (String(r.id) === id || r.path === id || r.uuid === id)) || (name !== '' && r.name === name));
    if (row) card.markRow(row.id, mark);
  }

  function render() {
    const { total, done } = batch;
    track.setAttribute('aria-valuemax', String(total));
    track.setAttribute('aria-valuenow', String(done));
    fill.style.width = total > 0 ? `${Math.min(100, (done / total) * 100)}%` : '0%';
    element.dataset.state = batch.queued !== null ? 'queued' : batch.ended ? 'ended' : 'running';
    if (batch.queued !== null) bindText(count, 't', 'batch.queued', { position: batch.queued }, t);
    else if (total > 0) bindText(count, 't', 'batch.count', { done, total }, t);
    else bindText(count, 't', 'batch.starting', null, t);
    if (batch.name && batch.queued === null && !batch.ended) bindText(current, 't', 'batch.current', { name: batch.name }, t);
    else { current.removeAttribute('data-t'); current.textContent = ''; }
    const elapsed = duration(batch.elapsedMs);
    if (done > 0 && total > done) {
      const left = duration((batch.doneElapsedMs / done) * (total - done));
      bindText(time, 't', 'batch.timeLeft', { elapsed, left }, t);
    } else if (batch.elapsedMs > 0 || done > 0) {
      bindText(time, 't', done < total ? 'batch.timeEstimating' : 'batch.time', { elapsed }, t);
    } else {
      time.removeAttribute('data-t');
      time.textContent = '';
    }
  }

  async function cancel() {
    if (!batch || batch.tag === null || batch.cancelling) return;
    batch.cancelling = true;
    cancelButton.disabled = true;
    bindText(cancelLabel, 't', 'batch.cancelling', null, t);
    // -1: the command had already finished; its own reply says how it went.
    await run('cancel', { tag: batch.tag }, {
      quiet: true,
      describe: (r) => (r.ok ? undefined : { tone: 'info', lines: [['batch.cancelTooLate']] }),
    });
  }

  return { element, begin, attach, end, running: () => batch !== null };
}

// 75000 -> "1:15"; 3725000 -> "1:02:05".
export function duration(ms) {
  const seconds = Math.max(0, Math.round(ms / 1000));
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  const rest = String(seconds % 60).padStart(2, '0');
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, '0')}:${rest}` : `${minutes}:${rest}`;
}
