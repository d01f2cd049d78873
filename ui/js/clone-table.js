// The table of clones, shared by both tabs: one row per clone with its id,
// name, path and state badge, and a button per action at the end of the row.
// A row whose machine failed in the last action is marked with the tool's
// message; the mark stays through refreshes until the next action. While a
// batch runs, its rows show their state in it: waiting, working, done or
// failed (with the tool's message).
//
// columns: [{ label (text key), className, cell(row) -> Node | string }]
// actions: [{ id, icon, label (text key), tip (text key), danger, onClick(row) }]

import { h, applyTexts, clear } from './dom.js';
import { icon } from './icons.js';

export function createCloneTable({ idPrefix, captionKey, columns, actions, i18n }) {
  const { t } = i18n;
  const body = h('tbody');
  const table = h('table', { class: 'clone-table', id: `${idPrefix}-clones` },
    h('caption', { class: 'sr-only', t: captionKey }),
    h('thead', {}, h('tr', {},
      columns.map((column) => h('th', { scope: 'col', class: column.className, t: column.label })),
      h('th', { scope: 'col', class: 'col-actions', t: 'col.actions' }))));
  table.append(body);
  const scroller = h('div', { class: 'table-scroll' }, table);
  let rows = [];
  let failures = new Map();   // clone id -> the tool's message
  const marks = new Map();    // clone id -> {state, error} in the running batch

  // Marks the row in place, so that a focused button in it keeps the focus.
  function markRow(id, mark) {
    marks.set(id, mark);
    const tr = body.querySelector(`tr[data-id="${CSS.escape(String(id))}"]`);
    if (!tr) return;
    tr.dataset.batch = mark.state;
    tr.querySelector('.row-batch')?.remove();
    const note = batchNote(mark);
    tr.cells[columns.length - 1].append(note);
    applyTexts(note, t);
  }

  function clearMarks() {
    const had = marks.size > 0;
    marks.clear();
    if (had && rows.length > 0) setRows(rows);
  }

  // outcomes: [{id, ok, error}] of the last action (none: []).
  function setOutcomes(outcomes) {
    failures = new Map(outcomes.filter((o) => !o.ok).map((o) => [o.id, o.error]));
    if (rows.length > 0) setRows(rows);
  }

  function setRows(next) {
    rows = next;
    scroller.classList.remove('is-loading');
    clear(body);
    if (rows.length === 0) { setStatus('empty'); return; }
    for (const row of rows) body.append(renderRow(row));
    applyTexts(body, t);
  }

  function renderRow(row) {
    const failed = failures.has(row.id);
    const error = failures.get(row.id) ?? '';
    const mark = failed ? h('div', {
      class: 'row-error', title: error || null,
      t: error ? 'row.failed' : 'row.failedNoText', tArgs: error ? { error } : null,
    }) : null;
    const batchMark = marks.get(row.id);
    return h('tr', { dataset: batchMark ? { id: String(row.id), batch: batchMark.state } : { id: String(row.id) }, class: failed ? 'row-failed' : null },
      columns.map((column, index) => h('td', { class: column.className }, column.cell(row), index === columns.length - 1 ? [mark, batchMark ? batchNote(batchMark) : null] : null)),
      h('td', { class: 'col-actions' }, h('div', { class: 'row-actions' }, actions.map((action) => h('button', {
        type: 'button',
        class: `icon-btn${action.danger ? ' icon-btn-danger' : ''}`,
        dataset: { action: action.id, work: '' },
        tAria: 'row.action',
        tTitle: action.tip,
        tArgs: { action: [action.label], name: row.name || `#${row.id}` },
        on: { click: (event) => { if (event.currentTarget.getAttribute('aria-disabled') !== 'true') action.onClick(row); } },
      }, icon(action.icon))))));
  }

  function batchNote({ state, error }) {
    return h('div', {
      class: 'row-batch', dataset: { state }, title: error || null,
      t: state === 'failed' ? (error ? 'row.failed' : 'row.failedNoText') : `row.${state}`,
      tArgs: error ? { error } : null,
    });
  }

  // kind: 'idle' | 'setup' | 'loading' | 'empty' | 'failed'; detail: what the
  // reply said, for 'failed' (a text of texts.js as [key, args], or a string).
  // While loading, rows already shown stay (dimmed) until the new list arrives.
  function setStatus(kind, detail = '') {
    scroller.dataset.status = kind;
    if (kind === 'loading' && rows.length > 0) { scroller.classList.add('is-loading'); return; }
    scroller.classList.remove('is-loading');
    if (kind === 'failed') rows = [];
    clear(body);
    const message = h('div', { class: `table-status table-status-${kind}` },
      kind === 'loading' ? h('span', { class: 'spinner', 'aria-hidden': 'true' }) : icon(kind === 'failed' ? 'alert' : 'info'),
      h('span', { t: `list.${kind}` }),
      detailElement(detail));
    body.append(h('tr', { class: 'status-row' }, h('td', { colspan: String(columns.length + 1) }, message)));
    applyTexts(body, t);
  }

  function detailElement(detail) {
    if (!detail) return null;
    if (Array.isArray(detail)) return h('span', { class: 'status-detail', t: detail[0], tArgs: detail[1] ?? null });
    return h('code', { text: detail });
  }

  return { element: scroller, setRows, setStatus, setOutcomes, markRow, clearMarks, rows: () => rows };
}
