// How replies reach the user: a short notice (toast) per reply, failures in red
// and kept longer; the status bar, which says while a command runs that the
// page waits and for which action, and otherwise shows the outcome of the
// user's last action; and a log of the recent notices. Notices keep their
// texts as text keys, so a language switch re-renders every one of them.

import { h, clear, applyTexts } from './dom.js';
import { icon } from './icons.js';
import { KNOWN_MESSAGES, RESULT_TEXTS, TEXTS, textOf } from './texts.js';
import { isCloneCommand } from './outcomes.js';

const TOAST_MS = { success: 3500, info: 4500, error: 9000 };
const MAX_TOASTS = 4;
const LOG_SIZE = 60;

export function createNotices({ toastHost, busyHost, lastButton, logHost, i18n }) {
  const { t } = i18n;
  const say = (text) => textOf(t, text);
  const log = [];
  const liveToasts = new Set();   // {element, render}
  let last = null;                 // the notice of the user's last action
  let busyTimer = null;
  let busyEntries = [];

  // A notice: { tone: 'success'|'error'|'info', title: text, lines: [text], func },
  // each text a [key, args] list of texts.js or a string shown as it is.
  // options: toast (show a toast), status (it answers the user's own action:
  // the status bar shows it), log (keep it in the log).
  function show(notice, { toast = true, status = true, log: keep = true } = {}) {
    const entry = { ...notice, time: new Date() };
    if (keep) {
      log.unshift(entry);
      log.length = Math.min(log.length, LOG_SIZE);
      if (!logHost.hidden) renderLog();
    }
    if (status) { last = entry; renderLast(); }
    if (toast) addToast(entry);
  }

  function addToast(entry) {
    const toast = h('div', { class: `toast toast-${entry.tone}`, role: entry.tone === 'error' ? 'alert' : 'status' });
    const live = { element: toast, render: () => fillToast(toast, entry, remove) };
    function remove() { liveToasts.delete(live); toast.remove(); }
    live.render();
    liveToasts.add(live);
    toastHost.append(toast);
    while (toastHost.children.length > MAX_TOASTS) {
      const oldest = [...liveToasts].find((item) => item.element === toastHost.firstElementChild);
      if (oldest) liveToasts.delete(oldest);
      toastHost.firstElementChild.remove();
    }
    setTimeout(remove, TOAST_MS[entry.tone] ?? TOAST_MS.info);
  }

  function fillToast(toast, entry, remove) {
    const dismiss = h('button', { type: 'button', class: 'toast-close', tAria: 'notice.dismiss', tTitle: 'notice.dismiss', on: { click: remove } }, icon('close'));
    toast.replaceChildren(
      icon(toneIcon(entry.tone), 'toast-icon'),
      h('div', { class: 'toast-body' },
        h('div', { class: 'toast-title', text: say(entry.title) }),
        entry.lines.map((line) => h('div', { class: 'toast-line', text: say(line) }))),
      dismiss);
    applyTexts(dismiss, t);
  }

  function renderLast() {
    clear(lastButton);
    if (!last) {
      delete lastButton.dataset.tone;
      lastButton.append(icon('info'), h('span', { class: 'last-text', text: t('log.title') }));
      return;
    }
    lastButton.dataset.tone = last.tone;
    lastButton.append(icon(toneIcon(last.tone)), h('span', { class: 'last-text', text: `${say(last.title)} · ${say(last.lines[0] ?? '')}` }),
      h('span', { class: 'last-time', text: clock(last.time) }));
  }

  function renderLog() {
    clear(logHost);
    logHost.append(h('div', { class: 'log-head', text: t('log.title') }));
    if (log.length === 0) logHost.append(h('div', { class: 'log-empty', text: t('log.empty') }));
    const list = h('ol', { class: 'log-list' });
    for (const entry of log) {
      list.append(h('li', { class: `log-item log-${entry.tone}` },
        icon(toneIcon(entry.tone)),
        h('span', { class: 'log-time', text: clock(entry.time) }),
        h('span', { class: 'log-title', text: say(entry.title) }),
        h('span', { class: 'log-text', text: entry.lines.map(say).filter(Boolean).join(' · ') })));
    }
    logHost.append(list);
  }

  function toggleLog(open = logHost.hidden) {
    logHost.hidden = !open;
    lastButton.setAttribute('aria-expanded', String(open));
    if (open) renderLog();
  }
  lastButton.setAttribute('aria-expanded', 'false');
  lastButton.addEventListener('click', () => toggleLog());
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !logHost.hidden) { toggleLog(false); lastButton.focus(); }
  });
  document.addEventListener('mousedown', (event) => {
    if (!logHost.hidden && !logHost.contains(event.target) && !lastButton.contains(event.target)) toggleLog(false);
  });

  // entries: the requests still waiting, oldest first, as the bridge keeps them.
  function setBusy(entries) {
    busyEntries = entries;
    renderBusy();
    if (entries.length > 0 && !busyTimer) busyTimer = setInterval(renderBusy, 1000);
    if (entries.length === 0 && busyTimer) { clearInterval(busyTimer); busyTimer = null; }
  }

  function renderBusy() {
    clear(busyHost);
    const busy = busyEntries.length > 0;
    busyHost.dataset.busy = String(busy);
    if (!busy) {
      busyHost.append(h('span', { class: 'ready-dot', 'aria-hidden': 'true' }), h('span', { text: t('busy.ready') }));
      return;
    }
    const first = busyEntries[0];
    const seconds = Math.floor((Date.now() - first.startedAt) / 1000);
    busyHost.append(
      h('span', { class: 'spinner', 'aria-hidden': 'true' }),
      h('span', { class: 'busy-label', text: t('busy.waiting', { label: first.meta?.title ?? commandLabel(first.func) }) }),
      h('span', { class: 'busy-time', text: t('busy.seconds', { seconds }) }));
    if (busyEntries.length > 1) busyHost.append(h('span', { class: 'busy-more', text: t('busy.more', { count: busyEntries.length - 1 }) }));
  }

  i18n.onChange(() => {
    renderBusy();
    renderLast();
    for (const live of liveToasts) live.render();
    if (!logHost.hidden) renderLog();
  });
  renderBusy();
  renderLast();

  return { show, setBusy };
}

// The text of what a command does, for a command the caller gave no label.
export function commandLabel(func) {
  return TEXTS.en[`cmd.${func}`] !== undefined ? [`cmd.${func}`] : ['cmd.other'];
}

// The line that says what a reply means: the program's message in the page's
// words when it is one of the known ones, else as the program wrote it.
export function replyText(result) {
  if (result.error === 'timeout') return ['notice.timeout', { seconds: Math.round(result.timeoutMs / 1000) }];
  if (result.error === 'unavailable') return ['notice.unavailable'];
  if (result.error === 'bad-reply') return ['notice.badReply'];
  if (!result.msg) return ['notice.noMessage', { code: result.code }];
  // Kept as is: both clone commands fail with the program's VirtualBox text.
  if (result.msg === RESULT_TEXTS.CLONE_FAILED && isCloneCommand(result.func)) return ['msg.cloneRunFailed'];
  const known = KNOWN_MESSAGES[result.msg];
  return known ? [known] : result.msg;
}

// The notice for one reply; title is the text of what was asked for.
export function noticeFor(result, title) {
  return { tone: result.ok ? 'success' : 'error', title, lines: [replyText(result)], func: result.func };
}

function toneIcon(tone) {
  return tone === 'success' ? 'check' : tone === 'error' ? 'alert' : 'info';
}

function clock(date) {
  return date.toTimeString().slice(0, 8);
}
