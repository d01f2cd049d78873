// run(func, data, options): sends one command and makes its reply known to the
// user. A reply to the user's own action is shown in the status bar, logged
// and shown as a toast. What the page does by itself (the loads at start, the
// refresh after an action, window plumbing) leaves the status bar alone and
// toasts only a failure; its successes are logged, except window plumbing,
// which would only be noise.
//
// options: label / labelArgs (text key of what is asked, default "cmd.<func>"),
//          quiet (the page's own doing, not the user's action),
//          reply (false: no reply expected),
//          fieldLabels (request field -> text key of its label, to word a
//          refusal of the request's input),
//          describe(result) -> {tone, lines} to word a reply that is no plain
//          success or failure (a cancelled chooser, "openUrl", a first start),
//          panel (the tab a batch belongs to: only that tab waits for it),
//          onTag(tag) (hears the request's tag when it is sent).

import { noticeFor, commandLabel } from './notices.js';
import { isPlumbing } from './commands.js';
import { refusalOf, problemText } from './clone-checks.js';
import { describeOutcomes, describeCancelled } from './outcomes.js';

export function createRunner({ bridge, notices }) {
  bridge.onLateReply((result, meta) => {
    const title = ['notice.late', { label: meta?.title ?? commandLabel(result.func) }];
    notices.show(describeReply(result, title, meta ?? {}), { status: false });
  });

  return async function run(func, data = {}, options = {}) {
    const title = options.label || options.labelArgs ? [options.label ?? `cmd.${func}`, options.labelArgs ?? {}] : commandLabel(func);
    const meta = { title, fieldLabels: options.fieldLabels, panel: options.panel };
    const result = await bridge.call(func, data, { reply: options.reply, meta, onTag: options.onTag });
    if (result.noReply) return result;
    const notice = describeReply(result, title, { ...meta, describe: options.describe });
    const quiet = Boolean(options.quiet);
    const failed = notice.tone === 'error';
    notices.show(notice, {
      toast: !quiet || failed,
      status: !quiet,
      log: !(quiet && isPlumbing(func) && !failed),
    });
    return result;
  };
}

function describeReply(result, title, { describe, fieldLabels }) {
  const notice = noticeFor(result, title);
  if (result.error) return notice;
  const described = describe?.(result);
  if (described) return { ...notice, ...described };
  const cancelled = describeCancelled(result);
  if (cancelled) return { ...notice, ...cancelled };
  const refusal = refusalOf(result);
  if (refusal) return { ...notice, tone: 'error', lines: [problemText(refusal, fieldLabels ?? {})] };
  const outcomes = describeOutcomes(result);
  return outcomes ? { ...notice, ...outcomes } : notice;
}
