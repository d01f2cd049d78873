// The right-hand card of a tab: heading with the clone count, refresh, the
// "make clones" control, the bar of actions on all clones, and the table.
// The tab module says what each action sends; this only lays them out.
// "Make clones" is unavailable while its input would be refused: the count
// typed beside it, or settings problems the tab reports; the reasons are
// listed under the heading.

import { h, bindText, clear, applyTexts } from './dom.js';
import { icon } from './icons.js';
import { createCloneTable } from './clone-table.js';
import { MAX_CLONES, readCloneCount, problemText } from './clone-checks.js';

export { MAX_CLONES };
const COUNT_LABELS = { number: 'clones.countLabel' };

export function createClonesCard({ idPrefix, captionKey, columns, actions, bulkExtras = [], i18n, onRefresh, onClone, onAction }) {
  const { t } = i18n;
  const table = createCloneTable({
    idPrefix, captionKey, columns, i18n,
    actions: actions.map((action) => ({ ...action, onClick: (row) => onAction(action, row) })),
  });

  const summary = h('span', { class: 'card-summary', id: `${idPrefix}-summary` });
  // A text field, so that whatever is typed stays visible and can be explained.
  const countInput = h('input', {
    type: 'text', class: 'input count-input', id: `${idPrefix}-clone-count`,
    value: '1', inputmode: 'numeric', autocomplete: 'off', spellcheck: 'false',
    'aria-describedby': `${idPrefix}-clone-check`, tAria: 'clones.countLabel', tTitle: 'clones.countLabel',
  });
  const refreshButton = h('button', {
    type: 'button', class: 'btn', id: `${idPrefix}-refresh`, dataset: { work: '' },
    on: { click: guarded(() => onRefresh()) },
  }, icon('refresh'), h('span', { t: 'clones.refresh' }));
  const cloneButton = h('button', {
    type: 'button', class: 'btn btn-primary', id: `${idPrefix}-clone`, dataset: { work: '' },
    on: { click: guarded(() => startCloning()) },
  }, icon('clone'), h('span', { t: 'clones.make' }));
  countInput.addEventListener('keydown', (event) => { if (event.key === 'Enter') { event.preventDefault(); cloneButton.click(); } });
  countInput.addEventListener('input', () => { countRefusal = null; showProblems(); });

  let settingsProblems = [];   // texts from the tab
  let countRefusal = null;     // the program's refusal of the count, until it is edited
  const checkList = h('ul', { class: 'clone-check-list' });
  const checkIcon = h('span', { class: 'clone-check-icon' });
  const check = h('div', { class: 'clone-check', id: `${idPrefix}-clone-check`, role: 'status', hidden: true },
    checkIcon, h('div', {}, h('span', { class: 'clone-check-head', t: 'clones.check' }), checkList));

  function countProblem() {
    if (countRefusal) return countRefusal;
    const { problem } = readCloneCount(countInput.value);
    return problem ? problemText(problem, COUNT_LABELS) : null;
  }

  function showProblems() {
    const bad = countProblem();
    countInput.toggleAttribute('aria-invalid', Boolean(bad));
    const all = [...settingsProblems, bad].filter(Boolean);
    clear(checkList);
    for (const text of all) checkList.append(h('li', { t: text[0], tArgs: text[1] }));
    applyTexts(checkList, t);
    check.hidden = all.length === 0;
    // Only settings still to fill in (a first start) is no fault.
    check.dataset.tone = all.every((text) => text[0] === 'reason.empty') ? 'setup' : 'refused';
    checkIcon.replaceChildren(icon(check.dataset.tone === 'setup' ? 'info' : 'alert'));
    const blocked = all.length > 0;
    cloneButton.toggleAttribute('data-blocked', blocked);
    cloneButton.setAttribute('aria-disabled', String(blocked || cloneButton.closest('.tab-panel[aria-busy="true"]') !== null));
  }

  const scope = h('span', { class: 'bulk-scope', id: `${idPrefix}-scope` });
  const scopeNote = h('span', { class: 'bulk-note', id: `${idPrefix}-scope-note`, hidden: true });
  const bulkButtons = actions.map((action) => h('button', {
    type: 'button',
    class: `btn btn-small${action.danger ? ' btn-danger-quiet' : ''}`,
    id: `${idPrefix}-all-${action.id}`,
    dataset: { action: action.id, work: '' },
    tTitle: action.tipAll,
    on: { click: guarded(() => onAction(action, null)) },
  }, icon(action.icon), h('span', { t: action.label })));

  const head = h('div', { class: 'card-head' },
    h('h2', { class: 'card-title', t: 'clones.title' }), summary,
    h('div', { class: 'head-tools' }, refreshButton, h('span', { class: 'tool-sep', 'aria-hidden': 'true' }),
      h('label', { class: 'count-label', for: countInput.id, t: 'field.count' }), countInput, cloneButton));
  const bulk = h('div', { class: 'bulk-bar', role: 'group', 'aria-labelledby': `${idPrefix}-bulk-label` },
    h('span', { class: 'bulk-label', id: `${idPrefix}-bulk-label` }, h('span', { t: 'clones.all' }), scope),
    h('div', { class: 'bulk-buttons' }, bulkButtons),
    bulkExtras,
    scopeNote);
  const element = h('section', { class: 'card clones-card', 'aria-labelledby': `${idPrefix}-clones-title` }, head, check, bulk, table.element);
  head.querySelector('h2').id = `${idPrefix}-clones-title`;

  function startCloning() {
    const { count } = readCloneCount(countInput.value);
    if (count === null || settingsProblems.length > 0 || countRefusal) {
      showProblems();
      if (countProblem()) countInput.focus();
      return;
    }
    onClone(count);
  }
  showProblems();

  function setRows(rows, isRunning) {
    table.setRows(rows);
    bindText(summary, 't', 'clones.summary', { total: rows.length, running: rows.filter(isRunning).length }, t);
  }

  function setStatus(kind, detail) {
    table.setStatus(kind, detail);
    if (kind !== 'loading') { summary.removeAttribute('data-t'); summary.textContent = ''; }
  }

  return {
    element,
    setRows,
    setStatus,
    rows: table.rows,
    setCount(count) {
      if (!Number.isInteger(count) || count <= 0) return;
      countInput.value = String(Math.min(count, MAX_CLONES));
      showProblems();
    },
    // The settings' problems that cloning would refuse, as texts (none: []).
    setSettingsProblems(texts) { settingsProblems = texts; showProblems(); },
    // The program refused the count: shown, and "Make clones" held, until it is edited.
    refuseCount(text) { countRefusal = text; showProblems(); countInput.focus(); },
    // How each machine of the last action went: failed rows are marked.
    setOutcomes: table.setOutcomes,
    // The state of a clone in the running batch, and the end of all of them.
    markRow: table.markRow,
    clearMarks: table.clearMarks,
    // The running batch's progress, shown between the bar and the table.
    showBatch(batchElement) { bulk.after(batchElement); },
    // Which clones "all" means: a short text with a longer one as its tooltip
    // (null: nothing to say), and a note with an offer when the list holds
    // clones "all" leaves out: { text, offer: { label, title (text keys), args, onClick } }.
    setScope(text, title, note = null) {
      if (text) {
        // One element keeps one set of arguments, for both of its texts.
        const args = { ...text[1], ...title[1] };
        bindText(scope, 't', text[0], args, t);
        bindText(scope, 'tTitle', title[0], args, t);
      } else {
        scope.removeAttribute('data-t');
        scope.removeAttribute('data-t-title');
        scope.textContent = '';
      }
      clear(scopeNote);
      scopeNote.hidden = !note;
      if (!note) return;
      scopeNote.append(h('span', { t: note.text[0], tArgs: note.text[1] }));
      if (note.offer) {
        scopeNote.append(h('button', {
          type: 'button', class: 'bulk-offer', id: `${idPrefix}-scope-offer`, dataset: { work: '' },
          t: note.offer.label, tTitle: note.offer.title, tArgs: note.offer.args,
          on: { click: guarded(() => note.offer.onClick()) },
        }));
      }
      applyTexts(scopeNote, t);
    },
  };
}

// A click handler that does nothing while the control is marked unavailable
// (the page keeps busy controls focusable and marks them with aria-disabled).
export function guarded(fn) {
  return (event) => {
    if (event.currentTarget.getAttribute('aria-disabled') === 'true') return;
    fn(event);
  };
}
