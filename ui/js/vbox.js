// The VirtualBox tab: settings (saved with "VboxPreferences", read with
// "ResultVBoxPrefs"), the masters to choose from ("resultseLectlist"), the
// clone list with states ("getStatusVBoxlist"), cloning ("cloneVBox") and the
// power and delete commands on one clone (type 1, id) or on all (type 0).
// Kept as is: "unpauseVBox" pauses and "repauseVBox" resumes; the program and
// users' scripts know the commands by these names.

import { h } from './dom.js';
import { createSettingsForm } from './settings-form.js';
import { MAX_CLONES } from './clones-card.js';
import { createClonePanel } from './clone-panel.js';
import { readPrefs, readVboxList, readSelectableMasters, folderOf, vboxState } from './replies.js';
import { chooseInto, stateBadge, confirmParagraphs, refreshWhenSetUp } from './panel-parts.js';
import { checkVboxClone } from './clone-checks.js';
import { RESULT_TEXTS } from './texts.js';

// Sent with "getversions" at start, together with the VMware defaults (the two
// share the member names NamePrefix, CloneNumber, StoragePath and
// StartIntervalTime, so those hold the same values).
export const VBOX_DEFAULTS = {
  InstallationPath: '',
  MasterName: '',
  StoragePath: '',
  CloneTypy: 'link',
  CloneNumber: 3,
  NamePrefix: 'clone',
  StartIntervalTime: 10,
};

const NO_LIST_MESSAGE = RESULT_TEXTS.NO_VBOX_LIST;
const NO_PREFS_MESSAGE = RESULT_TEXTS.NO_VBOX_PREFS;

// The labels of the fields cloning checks, by their names in a refusal.
const FIELD_LABELS = { MasterName: 'vbox.field.master', StoragePath: 'vbox.field.storage', NamePrefix: 'field.prefix', number: 'clones.countLabel' };
const CHECKED_FIELDS = ['MasterName', 'StoragePath', 'NamePrefix'];
const UNREFRESHED_UUID = 'dbug';  // Kept as is: the program's placeholder before the first status refresh

const ACTIONS = [
  { id: 'start', icon: 'play', label: 'act.start', tip: 'tip.vbox.start', tipAll: 'tipAll.vbox.start', func: 'startVBox' },
  { id: 'pause', icon: 'pause', label: 'act.pause', tip: 'tip.vbox.pause', tipAll: 'tipAll.vbox.pause', func: 'unpauseVBox' },
  { id: 'resume', icon: 'resume', label: 'act.resume', tip: 'tip.vbox.resume', tipAll: 'tipAll.vbox.resume', func: 'repauseVBox' },
  { id: 'reset', icon: 'reset', label: 'act.reset', tip: 'tip.vbox.reset', tipAll: 'tipAll.vbox.reset', func: 'restVBox' },
  { id: 'poweroff', icon: 'power', label: 'act.poweroff', tip: 'tip.vbox.poweroff', tipAll: 'tipAll.vbox.poweroff', func: 'offVBox' },
  { id: 'delete', icon: 'trash', label: 'act.delete', tip: 'tip.vbox.delete', tipAll: 'tipAll.vbox.delete', func: 'delVBox', danger: true },
];

export function vboxSettingsRequest(values) {
  return {
    InstallationPath: values.InstallationPath.trim(),
    MasterName: values.MasterName,
    StoragePath: values.StoragePath.trim(),
    CloneTypy: values.CloneTypy,
    CloneNumber: values.CloneNumber,
    NamePrefix: values.NamePrefix.trim(),
    StartIntervalTime: values.StartIntervalTime,
  };
}

export function createVboxPanel({ run, i18n, dialogs, onProgress }) {
  const { t } = i18n;
  let panel = null;   // the form reports changes while the tab is still being built

  const form = createSettingsForm({
    idPrefix: 'vb',
    titleKey: 'settings.title',
    i18n,
    onSubmit: (values) => save(values),
    onChange: () => panel?.checkCloneInput(),
    fields: [
      { name: 'InstallationPath', kind: 'text', mono: true, label: 'vbox.field.tool', hint: 'vbox.hint.tool',
        button: { icon: 'folder', label: 'vbox.choose.tool', onClick: () => choose('vbox_shoose_dir', 'InstallationPath', 'InstallationPath') } },
      { name: 'MasterName', kind: 'select', label: 'vbox.field.master', hint: 'vbox.hint.master', emptyLabel: 'vbox.master.none',
        button: { icon: 'refresh', label: 'vbox.master.reload', onClick: () => loadMasters() } },
      // The program has one storage folder chooser; it serves this tab as well.
      { name: 'StoragePath', kind: 'text', mono: true, label: 'vbox.field.storage', hint: 'vbox.hint.storage',
        button: { icon: 'folder', label: 'vbox.choose.storage', onClick: () => choose('Vm_shoose', 'StoragePath', 'StoragePath') } },
      // Kept as is: "CloneTypy", the name the program reads and stores.
      { name: 'CloneTypy', kind: 'choice', label: 'vbox.field.type',
        options: [{ value: 'link', label: 'vbox.type.link' }, { value: '', label: 'vbox.type.full' }] },
      { name: 'NamePrefix', kind: 'text', half: true, label: 'field.prefix' },
      { name: 'CloneNumber', kind: 'number', half: true, label: 'field.count', min: 1, max: MAX_CLONES },
      { name: 'StartIntervalTime', kind: 'number', label: 'field.interval', hint: 'vbox.hint.interval', min: 0, max: 86400 },
    ],
  });
  form.setValues(VBOX_DEFAULTS);

  panel = createClonePanel({
    run, i18n, dialogs, onProgress,
    tab: {
      idPrefix: 'vb',
      captionKey: 'vbox.table.caption',
      actions: ACTIONS,
      columns: [
        { label: 'col.id', className: 'col-id', cell: (row) => String(row.id) },
        { label: 'col.name', className: 'col-name', cell: (row) => [
          h('span', { class: 'name', text: row.name }),
          row.uuid && row.uuid !== UNREFRESHED_UUID ? h('span', { class: 'sub mono', text: row.uuid, title: row.uuid }) : null] },
        { label: 'col.path', className: 'col-path', cell: (row) => h('span', { class: 'path', title: row.path, text: shownPath(row.path) }) },
        { label: 'col.state', className: 'col-state', cell: (row) => {
          const state = vboxState(row.state);
          const since = state.since ? h('span', { class: 'sub', t: 'state.since', tArgs: { time: state.since.replace('T', ' ') } }) : null;
          // A state the page has no word for is shown in the tool's word.
          if (state.kind === 'other') return h('span', { class: 'state-cell' }, h('span', { class: 'badge badge-other', text: state.word }), since);
          return stateBadge(state.kind, since);
        } },
      ],
      form,
      save,
      fieldLabels: FIELD_LABELS,
      checkedFields: CHECKED_FIELDS,
      checkClone: checkVboxClone,
      // No list file: no clones yet (or, without settings, a first start).
      list: { func: 'getStatusVBoxlist', member: 'Rsultvboxlist', read: readVboxList, noListMessage: NO_LIST_MESSAGE, firstStartKey: 'first.vboxSettings' },
      cloneFunc: 'cloneVBox',
      isRunning: (row) => vboxState(row.state).kind === 'running',
      afterRows: showScope,
      actionData: (action, row) => (row ? { id: row.id, type: 1 } : { id: 0, type: 0 }),
      confirmAction,
      allRowIds: () => card.rows().map((row) => row.id),
    },
  });
  const { card, element } = panel;
  panel.checkCloneInput();

  function shownPath(path) {
    return path === UNREFRESHED_UUID ? '' : path;
  }

  function choose(func, member, field) {
    return chooseInto({ run, form, func, member, field, what: 'folder' });
  }

  async function save(values) {
    const result = await run('VboxPreferences', vboxSettingsRequest(values));
    if (result.ok) {
      form.setSaved(form.values());
      card.setCount(values.CloneNumber);
      // The machines to choose from come from the tool just saved.
      await loadMasters({ quiet: true });
    }
    return result.ok;
  }

  async function loadSettings() {
    const firstStart = (r) => !r.ok && r.msg === NO_PREFS_MESSAGE;
    const result = await run('ResultVBoxPrefs', {}, { quiet: true, describe: (r) => (firstStart(r) ? { tone: 'info', lines: [['first.vboxSettings']] } : undefined) });
    const prefs = result.ok ? readPrefs(result.data?.RsultBoxPrefs) : null;
    if (!prefs) {
      form.setSaved(null);
      return false;
    }
    form.setValues({
      InstallationPath: prefs.InstallationPath ?? '',
      MasterName: prefs.MasterName ?? '',
      StoragePath: prefs.StoragePath ?? '',
      CloneTypy: prefs.CloneTypy ?? '',
      CloneNumber: prefs.CloneNumber ?? '',
      NamePrefix: prefs.NamePrefix ?? '',
      StartIntervalTime: prefs.StartIntervalTime ?? '',
    });
    form.setSaved(form.values());
    card.setCount(Number(prefs.CloneNumber));
    return true;
  }

  async function loadMasters({ quiet = false } = {}) {
    const result = await run('resultseLectlist', {}, { quiet });
    if (!result.ok) return false;
    const names = readSelectableMasters(result.data?.RsultseLectlist);
    const wasSaved = !form.isDirty();
    form.setSelectOptions('MasterName', names.map((name) => ({ value: name, text: name })));
    if (wasSaved && form.saved()) form.setSaved(form.values());
    return true;
  }

  // "All" means every clone in the list.
  function showScope(rows) {
    if (rows.length > 0) card.setScope(['vbox.all.scope', { count: rows.length }], ['vbox.all.scopeTitle']);
    else card.setScope(null);
  }

  function confirmAction(action, row) {
    const saved = form.saved();
    const master = saved?.MasterName || '—';
    const count = card.rows().length;
    if (action.id === 'delete' && row) {
      const unrefreshed = row.uuid === UNREFRESHED_UUID || row.uuid === '';
      const folder = folderOf(shownPath(row.path));
      return dialogs.confirm({
        title: t('dlg.vbox.deleteOne.title', { id: row.id }),
        confirmLabel: t('dlg.delete'),
        paragraphs: confirmParagraphs(t, {
          key: 'dlg.vbox.deleteOne.body',
          args: { id: row.id, name: row.name, folder: folder || t('dlg.vbox.folderUnknown') },
          code: ['folder'],
          notes: [['dlg.vbox.deleteOne.note', { master: row.belongTo || master, snapshot: row.snapshot }],
            unrefreshed ? ['dlg.vbox.unrefreshed'] : null],
        }),
      });
    }
    if (action.id === 'delete') {
      const folder = saved?.StoragePath ?? '';
      return dialogs.confirm({
        title: t('dlg.vbox.deleteAll.title'),
        confirmLabel: t('dlg.delete'),
        paragraphs: confirmParagraphs(t, {
          key: 'dlg.vbox.deleteAll.body',
          args: { count, folder: folder || '—' },
          code: ['folder'],
          notes: [['dlg.vbox.deleteAll.note', { master }], folder ? null : ['dlg.noFolder']],
        }),
      });
    }
    if (!row && (action.id === 'poweroff' || action.id === 'reset')) {
      const which = action.id === 'poweroff' ? 'poweroffAll' : 'resetAll';
      return dialogs.confirm({
        title: t(`dlg.vbox.${which}.title`),
        confirmLabel: t(`dlg.${action.id}`),
        paragraphs: confirmParagraphs(t, { key: `dlg.vbox.${which}.body`, args: { count }, irreversible: false }),
      });
    }
    return Promise.resolve(true);
  }

  return {
    element,
    loadSettings,
    loadMasters,
    refresh: panel.refresh,
    refreshWhenSetUp: () => refreshWhenSetUp({ form, card, refresh: panel.refresh }),
    save: () => form.submit(),
  };
}
