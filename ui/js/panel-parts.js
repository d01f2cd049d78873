// Pieces both tabs use: filling a field from a native chooser, state badges
// and the wording of confirmations.

import { h } from './dom.js';
import { richParagraph, textWithCode } from './dialog.js';
import { refusalOf, problemText } from './clone-checks.js';

// Runs a chooser command and puts what it returns (reply data member `member`)
// into the form field. A cancelled chooser is no failure. Kept as is: the
// program's folder choosers answer -1 with no message, the file chooser 200
// with an empty name.
export async function chooseInto({ run, form, func, member, field, what }) {
  const result = await run(func, {}, {
    describe: (r) => (r.data?.[member] ? undefined : {
      tone: 'info',
      lines: [[what === 'file' ? 'notice.cancelledFile' : 'notice.cancelledFolder']],
    }),
  });
  const value = typeof result.data?.[member] === 'string' ? result.data[member] : '';
  if (value) form.setValue(field, value);
  return value;
}

// A state in the page's own words (the tools' words, such as VMware's
// "runing", are not shown).
export function stateBadge(kind, extra) {
  return h('span', { class: 'state-cell' },
    h('span', { class: `badge badge-${kind}`, t: `state.${kind}` }),
    extra ?? null);
}

// The paragraphs of a confirmation: the question with its paths as code, then
// the notes (plain text keys with their arguments), then "cannot be undone".
export function confirmParagraphs(t, { key, args, code = [], notes = [], irreversible = true }) {
  return [
    richParagraph(textWithCode(t, key, args, code), 'dialog-question'),
    ...notes.filter(Boolean).map(([noteKey, noteArgs]) => h('p', { class: 'dialog-note', text: t(noteKey, noteArgs) })),
    irreversible ? h('p', { class: 'dialog-note dialog-warning', text: t('dlg.irreversible') }) : null,
  ].filter(Boolean);
}

// Unsaved settings before an action that uses them: offer to save them first.
// True once they are saved; false when the user cancels or the save fails.
export async function askToSaveFirst({ dialogs, t, form, save }) {
  const choice = await dialogs.openDialog({
    tone: 'info',
    title: t('dlg.dirty.title'),
    paragraphs: [t('dlg.dirty.body')],
    buttons: [{ value: 'cancel', label: t('dlg.cancel') }, { value: 'save', label: t('dlg.dirty.save'), kind: 'primary' }],
    focus: 'save',
  });
  return choice === 'save' && form.validate() && save(form.values());
}

// At start: a tab's list is read once its settings name a storage folder;
// until then the table says what to set up instead of showing a failure.
export function refreshWhenSetUp({ form, card, refresh }) {
  if (!form.saved()?.StoragePath) {
    card.setStatus('setup');
    return Promise.resolve(false);
  }
  return refresh({ quiet: true });
}

// A clone request the program refused ({field, reason} in the reply): the
// field is marked with the reason. True when the reply was such a refusal.
export function showRefusal({ result, form, card, labels }) {
  const refusal = refusalOf(result);
  if (!refusal) return false;
  const text = problemText(refusal, labels);
  if (refusal.field === 'number') card.refuseCount(text);
  else form.markInvalid(refusal.field, text);
  return true;
}

// Clone numbers for a sentence: "3–5" for a run, "3, 7, 9" otherwise, the
// first few only.
export function idList(ids) {
  const sorted = [...ids].sort((a, b) => a - b);
  const isRun = sorted.every((id, index) => index === 0 || id === sorted[index - 1] + 1);
  if (sorted.length > 2 && isRun) return `${sorted[0]}–${sorted[sorted.length - 1]}`;
  return sorted.length > 6 ? `${sorted.slice(0, 6).join(', ')}, …` : sorted.join(', ');
}
