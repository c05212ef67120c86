// Drives the web build in headless chromium: a static server for the
// built site, a phone-like page whose console lines are collected, touch
// input through the browser's own touch events, and a player that asks the
// page what a finger would do next (window.quizProbe) and does it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png' };

export function serve(root) {
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(path.resolve(root))) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitForLine(lines, pattern, from, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    for (let i = from; i < lines.length; ++i) if (pattern.test(lines[i])) return lines[i];
    await sleep(50);
  }
  return null;
}

// One finger, through the browser's touch input (as a phone sends it).
export async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent',
                 { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

export async function act(page, cdp, probe) {
  if (probe.action === 'tap') {
    await touch(cdp, 'touchStart', probe.pageX, probe.pageY);
    await sleep(50);
    await touch(cdp, 'touchEnd');
  } else if (probe.action === 'swipe') {
    await touch(cdp, 'touchStart', probe.pageX, probe.pageY);
    const steps = 12;
    for (let i = 1; i <= steps; ++i) {
      await sleep(16);
      await touch(cdp, 'touchMove', probe.pageX + (probe.endX - probe.pageX) * i / steps,
                  probe.pageY + (probe.endY - probe.pageY) * i / steps);
    }
    await sleep(16);
    await touch(cdp, 'touchEnd');
  }
}

// The money the screen showed last: from the last "state" or "money" line.
export function lastMoney(lines) {
  for (let i = lines.length - 1; i >= 0; --i) {
    const m = /^quizduel: (?:state \S+ level \d+ money (-?\d+)|money (-?\d+) level)/.exec(lines[i]);
    if (m) return Number(m[1] ?? m[2]);
  }
  return null;
}

// The last "state" line: its state, level and money.
export function lastState(lines) {
  for (let i = lines.length - 1; i >= 0; --i) {
    const m = /^quizduel: state (\S+) level (\d+) money (-?\d+)/.exec(lines[i]);
    if (m) return { state: m[1], level: Number(m[2]), money: Number(m[3]) };
  }
  return null;
}

export async function load(page, lines, url) {
  const from = lines.length;
  await page.goto(url);
  const first = await waitForLine(lines, /^quizduel: first frame/, from, 20000);
  const menu = await waitForLine(lines, /^quizduel: state MAIN_MENU/, from, 20000);
  return { first, menu, from };
}


/// Headless chromium (Debian's unless told) with a phone-sized touch page;
/// `options` are more of the page's settings (reducedMotion, ...).
export async function openPhone(executablePath, options = {}) {
  const browser = await chromium.launch({ executablePath: executablePath || '/usr/bin/chromium',
                                          headless: true });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 2, hasTouch: true, isMobile: true,
                                             ...options });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error' || process.env.QUIZ_WEB_VERBOSE) console.log('  console: ' + m.text());
  });
  page.on('pageerror', (e) => {
    lines.push('pageerror: ' + e.message);
    console.log('  page error: ' + e.message);
  });
  const cdp = await context.newCDPSession(page);
  return { browser, context, page, lines, cdp };
}

/// Plays by touch until the level ends (won, as every card is answered
/// right) or `seconds` pass; returns the states seen on the way.
export async function playLevel(page, cdp, seconds) {
  const trail = [];
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const probe = await page.evaluate(() => window.quizProbe());
    if (trail[trail.length - 1] !== probe.state) trail.push(probe.state);
    if (probe.state === 'LEVEL_COMPLETE' || probe.state === 'LEVEL_FAIL') break;
    await act(page, cdp, probe);
    await sleep(probe.action === 'wait' ? 100 : 700);
  }
  return trail;
}
