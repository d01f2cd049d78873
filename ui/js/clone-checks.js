// What cloning refuses, checked in the page before anything is sent. The
// fields and reasons are those the program answers with when it refuses a
// clone request itself (reply data.invalid {field, reason}), so one wording
// serves both. The program alone can tell that a .vmx file does not exist or
// that a text does not fit the system's code page.

export const MAX_CLONES = 512;

const CONTROL_CHARACTER = /[\u0000-\u001f\u007f]/;

// Names (the prefix, the VirtualBox master) also refuse path separators.
function hasBadCharacter(text, isName) {
  return text.includes('"') || CONTROL_CHARACTER.test(text) || (isName && /[\\/]/.test(text));
}

function checkText(text, isName) {
  if (text === '') return 'empty';
  return hasBadCharacter(text, isName) ? 'bad_character' : null;
}

// values: the settings form's values, as they would be saved before cloning.
// Returns the problems in the order the program checks them.
export function checkVmwareClone(values) {
  const master = String(values.MasterPath ?? '').trim();
  let masterReason = checkText(master, false);
  if (!masterReason && !/\.vmx$/i.test(master)) masterReason = 'not_vmx';
  return problems([
    ['MasterPath', masterReason],
    ['StoragePath', checkText(String(values.StoragePath ?? '').trim(), false)],
    ['NamePrefix', checkText(String(values.NamePrefix ?? '').trim(), true)],
  ]);
}

export function checkVboxClone(values) {
  return problems([
    ['MasterName', checkText(String(values.MasterName ?? ''), true)],
    ['StoragePath', checkText(String(values.StoragePath ?? '').trim(), false)],
    ['NamePrefix', checkText(String(values.NamePrefix ?? '').trim(), true)],
  ]);
}

// The count typed beside "Make clones": whole digits from 1 to 512.
export function readCloneCount(text) {
  const trimmed = String(text ?? '').trim();
  const count = /^\d+$/.test(trimmed) ? Number(trimmed) : NaN;
  return count >= 1 && count <= MAX_CLONES ? { count, problem: null } : { count: null, problem: { field: 'number', reason: 'out_of_range' } };
}

function problems(pairs) {
  return pairs.filter(([, reason]) => reason).map(([field, reason]) => ({ field, reason }));
}

// The sentence for one problem, as a text of texts.js; labels maps the
// request's field names to the labels the tab shows for them.
export function problemText({ field, reason }, labels) {
  const label = labels[field] ?? 'field.unknown';
  const known = ['empty', 'not_found', 'not_vmx', 'bad_character', 'not_in_code_page', 'out_of_range'];
  let key = known.includes(reason) ? `reason.${reason}` : 'reason.other';
  if (reason === 'bad_character' && (field === 'NamePrefix' || field === 'MasterName')) key = 'reason.bad_name_character';
  return [key, { field: [label] }];
}

// The note under a settings field whose value cloning would refuse.
export function warningText(problem, labels) {
  return problem.reason === 'empty' ? ['warn.needed'] : ['warn.refused', { reason: problemText(problem, labels) }];
}

// A refusal in a reply: {field, reason}, or null.
export function refusalOf(result) {
  const invalid = result?.data?.invalid;
  if (!invalid || typeof invalid !== 'object') return null;
  return { field: String(invalid.field ?? ''), reason: String(invalid.reason ?? '') };
}
