// What both tabs do the same way around their clone card: the list refresh,
// cloning, the actions on one clone or on all, the check of the settings
// cloning would refuse, and the progress of a running batch. Each tab gives
// only what is its own: its form, columns and actions, the command names and
// reply members, its checks, what an action sends and how it is confirmed.
//
// tab: {
//   idPrefix, captionKey, columns, actions, bulkExtras,
//   form, save(values) -> Promise<boolean>,
//   fieldLabels, checkedFields, checkClone(values) -> [problem],
//   list: { func, member, read(text) -> rows, noListMessage, firstStartKey },
//   cloneFunc, isRunning(row), afterRows(rows),
//   actionData(action, row) -> data, confirmAction(action, row) -> Promise<boolean>,
//   allRowIds() -> the ids "all" acts on,
// }

import { h } from './dom.js';
import { createClonesCard } from './clones-card.js';
import { askToSaveFirst, showRefusal } from './panel-parts.js';
import { problemText, warningText } from './clone-checks.js';
import { outcomesOf } from './outcomes.js';
import { replyText } from './notices.js';
import { createBatchView } from './batch-view.js';

export function createClonePanel({ run, i18n, dialogs, onProgress, tab }) {
  const { t } = i18n;
  const { form, list, fieldLabels } = tab;

  const card = createClonesCard({
    idPrefix: tab.idPrefix,
    captionKey: tab.captionKey,
    i18n,
    actions: tab.actions,
    bulkExtras: tab.bulkExtras ?? [],
    columns: tab.columns,
    onRefresh: () => refresh(),
    onClone: (count) => makeClones(count),
    onAction: (action, row) => perform(action, row),
  });
  const batch = createBatchView({ idPrefix: tab.idPrefix, i18n, run, card, onProgress });
  card.showBatch(batch.element);

  const element = h('div', { class: 'panel-grid' }, h('section', { class: 'card settings-card' }, form.element), card.element);
  card.setStatus('idle');

  // Settings that cloning would refuse: a note under each field (they can
  // still be saved) and "Make clones" held with the reasons.
  function checkCloneInput() {
    const problems = tab.checkClone(form.values());
    for (const field of tab.checkedFields) {
      const problem = problems.find((p) => p.field === field);
      form.setWarning(field, problem ? warningText(problem, fieldLabels) : null);
    }
    card.setSettingsProblems(problems.map((p) => problemText(p, fieldLabels)));
  }

  function showRows(rows) {
    card.setRows(rows, tab.isRunning);
    tab.afterRows(rows);
  }

  async function refresh({ quiet = false } = {}) {
    card.setStatus('loading');
    // No list yet means, with settings saved, no clones yet (the first clone
    // makes the list), not a failure; without settings, a first start.
    const noList = (r) => r.msg === list.noListMessage;
    const describe = (r) => (!noList(r) ? undefined
      : { tone: 'info', lines: [form.saved() ? ['list.noneYet'] : [list.firstStartKey]] });
    const result = await run(list.func, {}, { quiet, describe });
    if (!result.ok) {
      if (noList(result) && form.saved()) showRows([]);
      else if (noList(result)) card.setStatus('setup');
      else card.setStatus('failed', replyText(result));
      return false;
    }
    showRows(list.read(result.data?.[list.member]));
    return true;
  }

  // Sends a batch with its rows shown waiting; the reply's outcomes then mark
  // the rows that failed.
  async function runBatch(func, data, options, rowIds) {
    card.setOutcomes([]);
    batch.begin(rowIds);
    const result = await run(func, data, { ...options, panel: tab.idPrefix, onTag: (tag) => batch.attach(tag) });
    batch.end();
    card.setOutcomes(outcomesOf(result) ?? []);
    return result;
  }

  async function makeClones(count) {
    if (form.isDirty() && !(await saveFirst())) return;
    const result = await runBatch(tab.cloneFunc, { number: count }, { labelArgs: { count }, fieldLabels }, []);
    if (showRefusal({ result, form, card, labels: fieldLabels })) return;
    // The list shows what was made, and (VirtualBox) reads the new clones'
    // states, without which the power commands cannot find them.
    if (!result.error) await refresh({ quiet: true });
  }

  const saveFirst = () => askToSaveFirst({ dialogs, t, form, save: tab.save });

  // row null: the action on all clones.
  async function perform(action, row) {
    if (!(await tab.confirmAction(action, row))) return;
    const result = await runBatch(action.func, tab.actionData(action, row), {
      label: row ? 'op.one' : 'op.all',
      labelArgs: { action: [action.label], name: row?.name ?? '' },
    }, row ? [row.id] : tab.allRowIds());
    // Some machines may have changed even when others failed.
    if (!result.error) await refresh({ quiet: true });
  }

  return { card, element, refresh, showRows, checkCloneInput };
}
