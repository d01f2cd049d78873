// A person's mouse and keyboard, through the X server: xdotool sends real X
// input events, which reach the program's window as Wine turns them into
// window messages. DISPLAY comes from the environment (scripts/test sets it).
import { execFileSync } from 'node:child_process';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The screen rectangle of the visible top-level X window titled `title`.
export function windowRectangle(title) {
  const ids = xdotool('search', '--onlyvisible', '--name', `^${title}$`).split('\n').filter(Boolean);
  if (ids.length === 0) throw new Error(`no visible window titled ${title}`);
  const shell = Object.fromEntries(xdotool('getwindowgeometry', '--shell', ids[0])
    .split('\n').map((line) => line.split('=')));
  return { x: Number(shell.X), y: Number(shell.Y), width: Number(shell.WIDTH), height: Number(shell.HEIGHT) };
}

// The person's hands over one window: points are the window's client pixels.
export function handsOn(title) {
  const origin = () => windowRectangle(title);
  const moveTo = async (x, y) => {
    const { x: left, y: top } = origin();
    xdotool('mousemove', left + Math.round(x), top + Math.round(y));
    await pause(50);
  };
  return {
    moveTo,
    async click(x, y, { repeat = 1 } = {}) {
      await moveTo(x, y);
      xdotool('click', '--repeat', repeat, '--delay', 80, 1);
    },
    async drag(from, to, steps = 5) {
      await moveTo(from.x, from.y);
      xdotool('mousedown', 1);
      for (let i = 1; i <= steps; ++i) {
        await moveTo(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
      }
      xdotool('mouseup', 1);
    },
    // Wheel notches over a point: positive turns down (X button 5), negative up (4).
    async wheel(x, y, notches) {
      await moveTo(x, y);
      xdotool('click', '--repeat', Math.abs(notches), '--delay', 50, notches > 0 ? 5 : 4);
    },
    async keys(...combos) {
      for (const combo of combos) {
        xdotool('key', '--delay', 40, combo);
        await pause(40);
      }
    },
    async type(text) {
      xdotool('type', '--delay', 40, text);
    },
  };
}

// The centre of an element of the page, in client pixels (one CSS pixel is
// one client pixel at the 96 DPI of the test display).
export async function centreOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  if (!box) throw new Error(`${selector} is not on the page`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}
