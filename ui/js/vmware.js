// The VMware Workstation tab: settings (saved with "Vm_Clone_Settings", read
// with "resultjson"), the clone list ("getlists"), cloning ("Vm_Start_Cloning")
// and the power and delete commands on one clone (type 1, VmxId) or on all
// (type 0: clones 0 to CloneNumber - 1 of the saved settings).

import { h } from './dom.js';
import { createSettingsForm } from './settings-form.js';
import { MAX_CLONES } from './clones-card.js';
import { createClonePanel } from './clone-panel.js';
import { readPrefs, readVmwareList, folderOf, vmwareStateKind } from './replies.js';
import { chooseInto, stateBadge, confirmParagraphs, refreshWhenSetUp, idList } from './panel-parts.js';
import { checkVmwareClone } from './clone-checks.js';
import { RESULT_TEXTS } from './texts.js';

// "getlists" when the settings file or the storage folder is missing.
const NO_CONFIG_MESSAGE = RESULT_TEXTS.NO_CONFIG;

// Sent with "getversions" at start; the program writes them only when VMware
// Workstation is installed and no settings file exists yet. The storage folder
// is left empty on purpose: the user picks it (an empty one deletes nothing).
export const VMWARE_DEFAULTS = {
  InstallationPath: '',
  MasterPath: '',
  StoragePath: '',
  BootTask: '',
  CloneType: 'linked',
  CloneNumber: 3,
  NamePrefix: 'clone',
  StartIntervalTime: 10,
};

// The labels of the fields cloning checks, by their names in a refusal.
const FIELD_LABELS = { MasterPath: 'vm.field.master', StoragePath: 'vm.field.storage', NamePrefix: 'field.prefix', number: 'clones.countLabel' };
const CHECKED_FIELDS = ['MasterPath', 'StoragePath', 'NamePrefix'];

const MODES = [
  { value: 0, label: 'vm.mode.soft', word: 'soft' },
  { value: 1, label: 'vm.mode.hard', word: 'hard' },
];

// What each action sends. modeMember: reset and stop also send the mode.
const ACTIONS = [
  { id: 'start', icon: 'play', label: 'act.start', tip: 'tip.vm.start', tipAll: 'tipAll.vm.start', func: 'Vm_PowerON' },
  { id: 'suspend', icon: 'suspend', label: 'act.suspend', tip: 'tip.vm.suspend', tipAll: 'tipAll.vm.suspend', func: 'Vm_Pause' },
  { id: 'unpause', icon: 'resume', label: 'act.unpause', tip: 'tip.vm.unpause', tipAll: 'tipAll.vm.unpause', func: 'Vm_UnPause' },
  { id: 'reset', icon: 'reset', label: 'act.reset', tip: 'tip.vm.reset', tipAll: 'tipAll.vm.reset', func: 'Vm_Reboot', modeMember: 'Restart_Type' },
  { id: 'stop', icon: 'stop', label: 'act.stop', tip: 'tip.vm.stop', tipAll: 'tipAll.vm.stop', func: 'Vm_Shutdown', modeMember: 'off_Type' },
  { id: 'delete', icon: 'trash', label: 'act.delete', tip: 'tip.vm.delete', tipAll: 'tipAll.vm.delete', func: 'Vm_Delete', danger: true },
];

// The request members of "Vm_Clone_Settings" from the form's values. The
// program builds clone paths as folder + number, so the folder gets its
// closing backslash here.
export function vmwareSettingsRequest(values) {
  return {
    InstallationPath: values.InstallationPath.trim(),
    MasterPath: values.MasterPath.trim(),
    StoragePath: withClosingBackslash(values.StoragePath.trim()),
    BootTask: values.BootTask,
    CloneType: values.CloneType,
    CloneNumber: values.CloneNumber,
    NamePrefix: values.NamePrefix.trim(),
    StartIntervalTime: values.StartIntervalTime,
  };
}

function withClosingBackslash(path) {
  return path === '' || /[\\/]$/.test(path) ? path : `${path}\\`;
}

export function createVmwarePanel({ run, i18n, dialogs, onProgress }) {
  const { t } = i18n;
  let mode = 0;
  let panel = null;   // the form reports changes while the tab is still being built

  const form = createSettingsForm({
    idPrefix: 'vm',
    titleKey: 'settings.title',
    i18n,
    onSubmit: (values) => save(values),
    onChange: () => panel?.checkCloneInput(),
    fields: [
      // Kept as is: "Vm_shoose_dir" answers in "installpath"; the program's names.
      { name: 'InstallationPath', kind: 'text', mono: true, label: 'vm.field.tool', hint: 'vm.hint.tool',
        button: { icon: 'folder', label: 'vm.choose.tool', onClick: () => choose('Vm_shoose_dir', 'installpath', 'InstallationPath', 'folder') } },
      { name: 'MasterPath', kind: 'text', mono: true, label: 'vm.field.master', hint: 'vm.hint.master',
        button: { icon: 'file', label: 'vm.choose.master', onClick: () => choose('FileDialog', 'file', 'MasterPath', 'file') } },
      { name: 'StoragePath', kind: 'text', mono: true, label: 'vm.field.storage', hint: 'vm.hint.storage',
        button: { icon: 'folder', label: 'vm.choose.storage', onClick: () => choose('Vm_shoose', 'StoragePath', 'StoragePath', 'folder') } },
      { name: 'CloneType', kind: 'choice', label: 'vm.field.type',
        options: [{ value: 'linked', label: 'vm.type.linked' }, { value: 'full', label: 'vm.type.full' }] },
      { name: 'NamePrefix', kind: 'text', half: true, label: 'field.prefix' },
      { name: 'CloneNumber', kind: 'number', half: true, label: 'field.count', min: 1, max: MAX_CLONES },
      { name: 'StartIntervalTime', kind: 'number', label: 'field.interval', hint: 'vm.hint.interval', min: 0, max: 86400 },
      { name: 'BootTask', kind: 'hidden' },  // Kept as is: saved back as loaded; stored settings hold it
    ],
  });
  form.setValues(VMWARE_DEFAULTS);

  const modeSelect = h('select', { class: 'input input-small', id: 'vm-mode', 'aria-labelledby': 'vm-mode-label', on: { change: () => { mode = Number(modeSelect.value); } } },
    MODES.map((m) => h('option', { value: String(m.value), t: m.label })));
  panel = createClonePanel({
    run, i18n, dialogs, onProgress,
    tab: {
      idPrefix: 'vm',
      captionKey: 'vm.table.caption',
      actions: ACTIONS,
      bulkExtras: [h('label', { class: 'bulk-mode' }, h('span', { id: 'vm-mode-label', t: 'vm.mode' }), modeSelect)],
      columns: [
        { label: 'col.id', className: 'col-id', cell: (row) => String(row.id) },
        { label: 'col.name', className: 'col-name', cell: (row) => row.name },
        { label: 'col.path', className: 'col-path', cell: (row) => h('span', { class: 'path', title: row.path, text: row.path }) },
        { label: 'col.state', className: 'col-state', cell: (row) => stateBadge(vmwareStateKind(row.state)) },
      ],
      form,
      save,
      fieldLabels: FIELD_LABELS,
      checkedFields: CHECKED_FIELDS,
      checkClone: checkVmwareClone,
      // This answer means, with settings saved, that the storage folder holds
      // nothing yet (the first clone makes it).
      list: { func: 'getlists', member: 'reslist', read: readVmwareList, noListMessage: NO_CONFIG_MESSAGE, firstStartKey: 'first.vmSettings' },
      cloneFunc: 'Vm_Start_Cloning',
      isRunning: (row) => vmwareStateKind(row.state) === 'running',
      afterRows: () => showScope(),
      actionData,
      confirmAction,
      // "All" is clones 0 to the saved count - 1.
      allRowIds: () => { const count = form.saved()?.CloneNumber ?? 0; return card.rows().map((row) => row.id).filter((id) => id < count); },
    },
  });
  const { card, element } = panel;
  panel.checkCloneInput();

  function choose(func, member, field, what) {
    return chooseInto({ run, form, func, member, field, what });
  }

  async function save(values) {
    const request = vmwareSettingsRequest(values);
    const result = await run('Vm_Clone_Settings', request);
    if (result.ok) {
      form.setValue('StoragePath', request.StoragePath);
      form.setSaved(form.values());
      showSavedScope();
    }
    return result.ok;
  }

  // Reads the saved settings into the form; false when there are none.
  async function loadSettings() {
    const firstStart = (r) => !r.ok && r.msg === NO_CONFIG_MESSAGE;
    const result = await run('resultjson', {}, { quiet: true, describe: (r) => (firstStart(r) ? { tone: 'info', lines: [['first.vmSettings']] } : undefined) });
    const prefs = result.ok ? readPrefs(result.data?.resultjson) : null;
    if (!prefs) {
      form.setSaved(null);
      showSavedScope();
      return false;
    }
    form.setValues({
      InstallationPath: prefs.InstallationPath ?? '',
      MasterPath: prefs.MasterPath ?? '',
      StoragePath: prefs.StoragePath ?? '',
      BootTask: prefs.BootTask ?? '',
      CloneType: prefs.CloneTypy ?? '',  // Kept as is: sent as "CloneType", stored as "CloneTypy"
      CloneNumber: prefs.CloneNumber ?? '',
      NamePrefix: prefs.NamePrefix ?? '',
      StartIntervalTime: prefs.StartIntervalTime ?? '',
    });
    form.setSaved(form.values());
    showSavedScope();
    return true;
  }

  function showSavedScope() {
    card.setCount(form.saved()?.CloneNumber);
    showScope();
  }

  // "All" means clones 0 to the saved count - 1. Clones in the list beyond
  // that are left out; say so and offer to save a count that covers them.
  function showScope() {
    const count = form.saved()?.CloneNumber;
    if (!Number.isInteger(count) || count <= 0) { card.setScope(null); return; }
    const beyond = card.rows().map((row) => row.id).filter((id) => id >= count);
    const total = Math.max(count, ...beyond) + 1;
    const note = beyond.length === 0 ? null : {
      text: ['vm.all.beyond', { extra: beyond.length, ids: idList(beyond) }],
      offer: total <= MAX_CLONES ? { label: 'vm.all.cover', title: 'vm.all.coverTitle', args: { total, last: total - 1 }, onClick: () => saveCount(total) } : null,
    };
    card.setScope([count === 1 ? 'vm.all.scopeOne' : 'vm.all.scope', { last: count - 1 }], ['vm.all.scopeTitle', { count, last: count - 1 }], note);
  }

  // Saves the saved settings again with another count; unsaved edits of the
  // other fields stay in the form, unsaved.
  async function saveCount(total) {
    const saved = form.saved();
    if (!saved) return;
    const request = vmwareSettingsRequest({ ...saved, CloneNumber: total });
    const result = await run('Vm_Clone_Settings', request);
    if (!result.ok) return;
    form.setValue('CloneNumber', total);
    form.setSaved({ ...saved, StoragePath: request.StoragePath, CloneNumber: total });
    showScope();
  }

  // row null: the action on all clones (type 0: clones 0 to the saved count - 1).
  function actionData(action, row) {
    const data = row ? { VmxId: row.id, type: 1 } : { VmxId: 0, type: 0 };
    if (action.modeMember) data[action.modeMember] = mode;
    return data;
  }

  function confirmAction(action, row) {
    const saved = form.saved();
    const count = saved?.CloneNumber ?? 0;
    const modeLabel = t(MODES[mode].label);
    if (action.id === 'delete' && row) {
      return dialogs.confirm({
        title: t('dlg.vm.deleteOne.title', { id: row.id }),
        confirmLabel: t('dlg.delete'),
        paragraphs: confirmParagraphs(t, {
          key: 'dlg.vm.deleteOne.body',
          args: { id: row.id, name: row.name, folder: folderOf(row.path) || `${saved?.StoragePath ?? ''}${row.id}\\` },
          code: ['folder'],
          notes: [['dlg.vm.deleteOne.note']],
        }),
      });
    }
    if (action.id === 'delete') {
      const folder = saved?.StoragePath ?? '';
      return dialogs.confirm({
        title: t('dlg.vm.deleteAll.title'),
        confirmLabel: t('dlg.delete'),
        paragraphs: confirmParagraphs(t, {
          key: 'dlg.vm.deleteAll.body',
          args: { folder: folder || '—', count: card.rows().length },
          code: ['folder'],
          notes: [['dlg.vm.deleteAll.note', { folder: folder || '—' }], folder ? null : ['dlg.noFolder']],
        }),
      });
    }
    if (!row && (action.id === 'stop' || action.id === 'reset')) {
      const which = action.id === 'stop' ? 'stopAll' : 'resetAll';
      return dialogs.confirm({
        title: t(`dlg.vm.${which}.title`),
        confirmLabel: t(`dlg.${action.id}`),
        paragraphs: confirmParagraphs(t, { key: `dlg.vm.${which}.body`, args: { last: Math.max(count - 1, 0), mode: modeLabel }, irreversible: false }),
      });
    }
    return Promise.resolve(true);
  }

  return {
    element,
    loadSettings,
    refresh: panel.refresh,
    refreshWhenSetUp: () => refreshWhenSetUp({ form, card, refresh: panel.refresh }),
    save: () => form.submit(),
  };
}
