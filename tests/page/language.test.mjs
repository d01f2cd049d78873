// Chinese by default; one button switches every text to English and back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usePage } from './support/harness.mjs';
import { MSG, failed, refused } from './support/native-mock.mjs';

const { open } = usePage();

// [element, text in Chinese, text in English]
const SAMPLES = [
  ['#vm-settings button[type="submit"]', '保存设置', 'Save settings'],
  ['#vm-clone', '开始克隆', 'Make clones'],
  ['#vm-clones thead th.col-state', '状态', 'State'],
  ['#vm-clones tr[data-id="0"] .badge', '运行中', 'Running'],
  ['#vm-all-suspend', '挂起', 'Suspend'],
  ['#busy-status', '就绪', 'Ready'],
];

async function texts(page) {
  const shown = [];
  for (const [selector] of SAMPLES) shown.push((await page.textContent(selector)).trim());
  shown.push(await page.getAttribute('#vm-clones tr[data-id="1"] [data-action="start"]', 'aria-label'));
  shown.push(await page.getAttribute('#btn-quit', 'title'));
  return shown;
}

test('the page starts in Chinese and the switch turns every text to English and back', async () => {
  const app = await open();
  const { page } = app;
  const chinese = [...SAMPLES.map(([, zh]) => zh), '启动：web1', '退出 Tarnwick'];
  const english = [...SAMPLES.map(([, , en]) => en), 'Start web1', 'Quit Tarnwick'];

  assert.equal(await page.getAttribute('html', 'lang'), 'zh-CN');
  assert.deepEqual(await texts(page), chinese);
  await page.click('#btn-lang');
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.deepEqual(await texts(page), english);
  await page.click('#btn-lang');
  assert.deepEqual(await texts(page), chinese);
});

test('the chosen language is kept when the page is opened again', async () => {
  const app = await open();
  await app.page.click('#btn-lang');
  await app.page.reload();
  await app.page.waitForSelector('body[data-ready="true"]');
  assert.equal(await app.page.getAttribute('html', 'lang'), 'en');
});

test('both languages have the same texts, and every {argument} of one is in the other', async () => {
  const app = await open({ ready: false });
  const { zh, en } = await app.page.evaluate(async () => {
    const { TEXTS } = await import('./js/texts.js');
    return { zh: TEXTS['zh-CN'], en: TEXTS.en };
  });
  assert.deepEqual(Object.keys(zh).sort(), Object.keys(en).sort());
  const args = (text) => (text.match(/\{\w+\}/g) ?? []).sort();
  for (const key of Object.keys(zh)) assert.deepEqual(args(zh[key]), args(en[key]), key);
});

const CJK = /[\u3000-\u9fff\uff00-\uffef]/;

// The notices' texts just before and just after a click on the language
// button, read in one go (no toast can time out in between).
function switchLanguage(page) {
  return page.evaluate(() => {
    const read = () => ({
      toasts: [...document.querySelectorAll('#toasts .toast')].map((toast) => toast.innerText),
      last: document.getElementById('last-notice').innerText,
      log: [...document.querySelectorAll('#notice-log .log-item')].map((item) => item.innerText),
    });
    const before = read();
    document.getElementById('btn-lang').click();
    return { before, after: read() };
  });
}

test('switching the language re-renders every notice: toasts, the status bar and the log', async () => {
  const app = await open({ replies: {
    Vm_PowerON: failed(MSG.EXEC_FAILED, { state: false }),
    cloneVBox: refused('cloneVBox', 'MasterName', 'not_in_code_page'),
  } });
  const { page } = app;
  await app.expectRequest('Vm_Clone_Settings', () => page.click('#vm-settings button[type="submit"]'));
  await app.expectRequest('Vm_PowerON', () => page.click('#vm-clones tr[data-id="2"] [data-action="start"]'));
  await app.showTab('vbox');
  await app.expectRequest('cloneVBox', () => page.click('#vb-clone'));
  await app.idle();
  await page.click('#last-notice');   // the log stays open across the switch

  const { before: chinese, after: english } = await switchLanguage(page);
  const everything = (texts) => [...texts.toasts, texts.last, ...texts.log];
  for (const text of everything(chinese)) {
    for (const raw of Object.values(MSG)) assert.ok(!text.includes(raw), `"${raw}" in "${text}"`);   // no English beside the Chinese
  }
  assert.match(chinese.last, /母机中含有本机 Windows 代码页无法表示的字符/);

  assert.ok(english.toasts.length >= 1);
  assert.equal(english.toasts.length, chinese.toasts.length);
  assert.equal(english.log.length, chinese.log.length);
  for (const text of everything(english)) assert.doesNotMatch(text, CJK);
  assert.match(english.last, /^Make 2 VirtualBox clones · Master machine: contains characters this Windows code page cannot carry\./);
  const log = english.log.join('\n');
  assert.match(log, /Save the VMware settings\s+Success/);
  assert.match(log, /Start: web2\s+Execution failed, please check the environment!/);
  assert.match(log, /Read the VMware settings\s+Success/);   // the loads at start, too

  const { after: again } = await switchLanguage(page);
  assert.equal(again.last, chinese.last);
  assert.deepEqual(again.log, chinese.log);
});
