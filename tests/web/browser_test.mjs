// Plays the WebAssembly build in headless chromium the way a phone would:
// loads the page, waits for the first frame, plays a whole level with touch
// events on the canvas, follows the state trail and the money through the
// game's console lines, checks a screenshot shows the game, takes the save
// file out of the browser's storage, reloads (progress kept) and reloads
// offline (the service worker serves the files); hides the page (the sound
// stops) and reloads it mid-level with only the copy that lands as the page
// goes (the money shown is kept); plays one of the project's scenario
// scripts and a development run beside the stored progress, which they
// neither read nor change, and refuses script names that are not plain;
// plays a level through the accessible mirror alone, as a screen reader
// would; and, given the headless game, records a level played by touch
// (?record=1) and replays the recording headless to the same end.
//
// Usage: node browser_test.mjs --site DIR [--chromium PATH] [--out DIR]
//        [--save-tool PATH] [--game PATH] [--level-seconds N] [--script NAME]
import { writeFile, mkdir, mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { act, lastMoney, lastState, load, openPhone, playLevel, serve, sleep, waitForLine } from './driver.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
if (!args.site) throw new Error('--site DIR is required');
const out = args.out || '.';
const levelSeconds = Number(args['level-seconds'] || 150);
const scriptName = args.script || 'win_and_next.scenario';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// How the screenshot looks: the browser decodes it for us.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
      if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
    }
    // Pure black along the edges: bars where the game does not fill the phone.
    let blackEdge = 0;
    const black = (x, y) => {
      const i = 4 * (y * image.width + x);
      return d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
    };
    for (let x = 0; x < image.width; ++x) blackEdge += black(x, 0) + black(x, image.height - 1);
    for (let y = 0; y < image.height; ++y) blackEdge += black(0, y) + black(image.width - 1, y);
    return { colours: colours.size, litShare: lit / (d.length / 28), blackEdge };
  }, png.toString('base64'));
}

const server = await serve(path.resolve(args.site));
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const phone = await openPhone(args.chromium);
const { browser, context, page, lines, cdp } = phone;
// Vibrations are recorded, not felt (a desktop browser has no motor).
await page.addInitScript(() => {
  window.quizVibrations = [];
  navigator.vibrate = (pattern) => { window.quizVibrations.push(pattern); return true; };
});
try {
  const first = await load(page, lines, url);
  check(first.first !== null, `first frame (${first.first})`);
  check(first.menu !== null, 'main menu reached');
  const start = lastState(lines);
  console.log(`  start: level ${start?.level} money ${start?.money}`);

  // Play until the level is won (every card answered right), by touch only.
  await playLevel(page, cdp, levelSeconds);
  const stateLines = lines.filter((l) => l.startsWith('quizduel: state')).map((l) => l.split(' ')[2]);
  console.log('  state trail: ' + stateLines.join(' > '));
  const order = ['MAIN_MENU', 'PLAYING', 'LEVEL_COMPLETE'];
  let at = 0;
  for (const s of stateLines) if (s === order[at]) at++;
  check(at === order.length, 'trail runs main menu > ... > playing > level complete');
  check(stateLines.includes('BETTING'), 'the bet step came before playing');
  const sound = await page.evaluate(() => window.quizSound.state());
  // The twelve sounds, the right chime's four higher variants and the music.
  check(sound.running && sound.clips === 17 && sound.plays > 0 && sound.music,
        `Web Audio started on the first touch, played the game's sounds and loops the music (${JSON.stringify(sound)})`);
  const vibrations = await page.evaluate(() => window.quizVibrations);
  check(vibrations.length > 0, `the answers vibrated (${JSON.stringify(vibrations.slice(0, 4))})`);
  // The cards and icons are the game's own picture files, not the phone's emoji font.
  const pictures = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /\/pictures\/[0-9a-f-]+\.svg$/.test(e.name)).length);
  check(pictures >= 10 && !lines.some((l) => l.includes('drawn with the emoji font')),
        `pictures drawn from the game's picture files (${pictures} fetched, none from the font)`);
  const won = lastState(lines);
  check(won?.state === 'LEVEL_COMPLETE' && won.money > start.money,
        `level won and money grew (${start?.money} -> ${won?.money})`);

  // On to the next level, so the reload has a new level to keep.
  const probe = await page.evaluate(() => window.quizProbe());
  await act(page, cdp, probe);
  const next = new RegExp(`^quizduel: state \\S+ level ${start.level + 1} `);
  const nextLine = await waitForLine(lines, next, 0, 10000);
  const after = lastState(lines);
  check(nextLine !== null, `next level reached (${start.level} -> ${after?.level})`);
  await waitForLine(lines, /^quizduel: progress stored/, lines.length - 1, 5000);
  await sleep(500);

  await mkdir(out, { recursive: true });
  const png = await page.screenshot({ path: path.join(out, 'web-game.png') });
  const stats = await pictureStats(page, png);
  check(stats.colours > 40 && stats.litShare > 0.25,
        `screenshot shows the game (${stats.colours} colours, ${(stats.litShare * 100).toFixed(0)}% lit)`);
  check(stats.blackEdge === 0, `the game fills the phone's screen (${stats.blackEdge} black pixels on the edges)`);

  // The save file, taken out of the browser's storage.
  const bytes = await page.evaluate(() => Array.from(window.Module.readDataFile('GameData.dovra') || []));
  check(bytes.length > 0, `save file in storage (${bytes.length} bytes)`);
  const saveFile = path.join(out, 'web-GameData.dovra');
  await writeFile(saveFile, Buffer.from(bytes));
  if (args['save-tool']) {
    const dump = execFileSync(args['save-tool'], ['dump', saveFile]).toString();
    const money = /"Money":\s*(-?\d+)/.exec(dump);
    check(money && Number(money[1]) === after.money, `quizduel-save dump reads it (money ${money?.[1]})`);
  }

  // A reload continues at the saved level with the saved money.
  const second = await load(page, lines, url);
  const resumed = lastState(lines.slice(second.from));
  check(resumed && resumed.level === after.level && resumed.money === after.money,
        `reload keeps level ${resumed?.level} and money ${resumed?.money}`);

  // A desktop browser plays with the mouse: a click on Play starts the level.
  let menuProbe = await page.evaluate(() => window.quizProbe());
  for (let i = 0; i < 50 && menuProbe.action !== 'tap'; ++i) {
    await sleep(100);
    menuProbe = await page.evaluate(() => window.quizProbe());
  }
  const beforeClick = lines.length;
  await page.mouse.move(menuProbe.pageX, menuProbe.pageY);
  await page.mouse.down();
  await sleep(50);
  await page.mouse.up();
  check(await waitForLine(lines, /^quizduel: state CATEGORY/, beforeClick, 5000) !== null,
        'a mouse click on Play starts the level');

  // And on with the keyboard: Space confirms the bet, Escape opens the
  // settings and closes them again.
  const keyed = async (key, state, what) => {
    const from = lines.length;
    await page.keyboard.press(key);
    check(await waitForLine(lines, new RegExp(`^quizduel: state ${state}`), from, 5000) !== null, what);
  };
  check(await waitForLine(lines, /^quizduel: state BETTING/, beforeClick, 8000) !== null,
        'the roulette ends in the bet');
  await keyed('Space', 'PLAYING', 'Space confirms the bet');
  await keyed('Escape', 'SETTINGS', 'Escape opens the settings');
  await keyed('Escape', 'PLAYING', 'Escape closes the settings');

  // Hidden, the page is paused and its sound suspended; shown, it sounds
  // again. (Headless chromium never hides a page by itself.)
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const soundRunning = async (want) => {
    for (let i = 0; i < 20; ++i) {
      if ((await page.evaluate(() => window.quizSound.state().running)) === want) return true;
      await sleep(50);
    }
    return false;
  };
  await setHidden(true);
  check(await soundRunning(false), 'the sound is suspended while the page is hidden');
  await setHidden(false);
  check(await soundRunning(true), 'the sound resumes when the page is shown again');

  // Mid-level, a card answered: the money changes on the screen. Then the
  // page goes with the asynchronous copy to storage switched off, as when
  // the page is gone before it completes; the start after the reload shows
  // the money the screen showed.
  const moneyBefore = lines.length;
  for (let i = 0; i < 40; ++i) {
    const p = await page.evaluate(() => window.quizProbe());
    if (p.action === 'swipe') {
      await act(page, cdp, p);
      if (await waitForLine(lines, /^quizduel: money /, moneyBefore, 3000)) break;
    } else {
      await sleep(100);
    }
  }
  const shown = lastMoney(lines);
  check(lines.slice(moneyBefore).some((l) => l.startsWith('quizduel: money ')),
        `a card answered mid-level changed the money (${after.money} -> ${shown})`);
  await page.evaluate(() => { window.Module.persistData = () => {}; });
  const midLevel = await load(page, lines, url);
  const kept = lastState(lines.slice(midLevel.from));
  check(kept && kept.money === shown, `a reload mid-level keeps the money shown (${shown} -> ${kept?.money})`);
  // A copy older than what the storage holds is not taken over it.
  await page.evaluate(() => localStorage.setItem('quizduel-data-copy', JSON.stringify(
      { time: 1, names: ['GameData.dovra'], files: { 'GameData.dovra': { mtime: 1, data: btoa('stale') } } })));
  const staleCopy = await load(page, lines, url);
  const notStale = lastState(lines.slice(staleCopy.from));
  check(notStale && notStale.money === shown, `an older copy is not preferred (money ${notStale?.money})`);

  // Offline, the service worker has the files.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  const offline = await load(page, lines, url);
  check(offline.first !== null && offline.menu !== null, 'starts offline');
  await context.setOffline(false);

  // A scripted run and a development run play beside the stored progress:
  // each starts as a new player, and the stored progress is as it was.
  const stored = lastState(lines);
  const scriptedLines = lines.length;
  await page.goto(`${url}?script=${scriptName}&seed=7`);
  const scriptEnd = await waitForLine(lines, /^quizduel: (scenario passed|.*expected)/, scriptedLines, 90000);
  check(scriptEnd !== null && scriptEnd.includes('scenario passed'), `${scriptName} in the browser: ${scriptEnd}`);
  const development = await load(page, lines, `${url}?development=1`);
  const fresh = lastState(lines.slice(development.from));
  check(fresh && fresh.level === 1, `a development run starts as a new player (level ${fresh?.level})`);
  const back = await load(page, lines, url);
  const unchanged = lastState(lines.slice(back.from));
  check(unchanged && unchanged.level === stored.level && unchanged.money === stored.money,
        `the stored progress is untouched by them (level ${unchanged?.level}, money ${unchanged?.money})`);

  // A script is named, never a path: anything else is refused on the page.
  for (const name of ['..%2Fprivate%2Fx.scenario', '.hidden.scenario', 'a%2Fb.scenario', 'x%20y', '']) {
    const from = lines.length;
    await page.goto(`${url}?script=${name}`);
    const refused = await waitForLine(lines, /^quizduel: The script name .* is refused/, from, 10000);
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    check(refused !== null && text.includes('is refused') &&
          !lines.slice(from).some((l) => l.startsWith('quizduel: state')),
          `?script=${name} is refused on the page ("${text.slice(0, 60)}")`);
  }
  const pageErrors = lines.filter((l) => l.startsWith('pageerror:'));
  check(pageErrors.length === 0, `no uncaught page errors (${pageErrors.length})`);
  console.log(`figure: first frame ${/([\d.]+) ms/.exec(first.first || '')?.[1]} ms`);

  // A scenario script plays in the browser as it does headless (fresh
  // storage, the seed the headless run uses).
  const scripted = await openPhone(args.chromium);
  try {
    await scripted.page.goto(`${url}?script=${scriptName}&seed=7`);
    const end = await waitForLine(scripted.lines, /^quizduel: (scenario passed|.*expected)/, 0, 90000);
    check(end !== null && end.includes('scenario passed'), `${scriptName} in the browser: ${end}`);
    // Its trace is offered as a download, as a recording is.
    const trace = await scripted.page.waitForSelector('#trace', { state: 'attached', timeout: 5000 })
      .then((link) => link.getAttribute('download')).catch(() => null);
    check(trace === `${scriptName.replace(/\.scenario$/, '')}.trace.html`, `the script's trace is offered: ${trace}`);
    const pictures = await scripted.page.evaluate(async () => {
      const page = await (await fetch(document.getElementById('trace').href)).text();
      return (page.match(/data:image\/png;base64,/g) || []).length;
    }).catch(() => 0);
    check(pictures > 0, `the trace holds the canvas's pictures (${pictures})`);
  } finally {
    await scripted.browser.close();
  }

  // The game's text field is typed with the browser's keyboard: once the
  // script has focused GO TO LEVEL, the page's hidden input has the focus
  // and what is typed there reaches the field.
  const typed = await openPhone(args.chromium);
  try {
    await typed.page.goto(`${url}?script=browser_typing.scenario&seed=7&development=1`);
    let focused = false;
    for (let i = 0; i < 300 && !focused; ++i) {
      await sleep(100);
      focused = await typed.page.evaluate(() => document.activeElement?.getAttribute('aria-label') === 'GO TO LEVEL');
    }
    check(focused, 'a focused text field focuses the page\'s hidden input');
    await typed.page.keyboard.type('x');
    const end = await waitForLine(typed.lines, /^quizduel: (scenario passed|.*expected)/, 0, 60000);
    check(end !== null && end.includes('scenario passed'), `typing reaches the field: ${end}`);
  } finally {
    await typed.browser.close();
  }

  // A screen reader plays a level through the page's mirror alone: named
  // buttons pressed as an assistive tool presses them, YES and NO for the
  // cards, the question and the result as live text. The browser prefers
  // reduced motion here, and the game is told.
  const reader = await openPhone(args.chromium, { reducedMotion: 'reduce' });
  try {
    await load(reader.page, reader.lines, url);
    check(reader.lines.includes('quizduel: reduced motion on'),
          'the browser\'s reduced-motion preference reaches the game');
    check(lines.includes('quizduel: reduced motion off'), 'and so does its absence');
    const mirror = () => reader.page.evaluate(() => ({
      buttons: Array.from(document.querySelectorAll('#mirror-buttons button')).map((b) => b.textContent),
      question: document.getElementById('mirror-question').textContent,
      card: document.getElementById('mirror-card').textContent,
      result: document.getElementById('mirror-result').textContent,
    }));
    const press = (name) => reader.page.getByRole('button', { name, exact: true }).first()
        .evaluate((b) => b.click());
    const tree = await reader.page.evaluate(() => document.querySelector('input')?.getAttribute('aria-hidden'));
    check(tree === 'true', 'the hidden text input is out of the accessibility tree while no field is focused');
    const seen = { question: '', cards: new Set(), names: new Set() };
    const end = Date.now() + levelSeconds * 1000;
    let state = '';
    while (Date.now() < end) {
      state = (await reader.page.evaluate(() => window.quizProbe())).state;
      if (state === 'LEVEL_COMPLETE' || state === 'LEVEL_FAIL') break;
      const m = await mirror();
      m.buttons.forEach((b) => seen.names.add(b));
      if (m.question) seen.question = m.question;
      if (m.card) seen.cards.add(m.card);
      // The first button of the step (PLAY, the bet, ...), the card's
      // answer while a card waits.
      const probe = await reader.page.evaluate(() => window.quizProbe());
      if (m.buttons.includes('YES') && probe.action === 'swipe') await press(probe.dx > 0 ? 'YES' : 'NO');
      else if (state === 'MAIN_MENU' && m.buttons.includes('PLAY')) await press('PLAY');
      else if (state === 'BETTING' && probe.action === 'tap') {
        const bet = m.buttons.find((b) => !['SETTINGS', 'RELOAD'].includes(b) && !b.includes(':'));
        if (bet) await press(bet);
      }
      await sleep(probe.action === 'wait' ? 100 : 600);
    }
    await sleep(600);
    const last = await mirror();
    console.log(`  mirror buttons seen: ${[...seen.names].join(', ')}`);
    check(state === 'LEVEL_COMPLETE', `a level played through the mirror alone (${state})`);
    check(seen.question.endsWith('?'), `the question was live text ("${seen.question}")`);
    check(seen.cards.size > 1 && [...seen.cards].every((c) => !c.startsWith('emoji:')),
          `each card's picture was live text (${[...seen.cards].join(' ')})`);
    check(last.result.length > 0, `the result is live text ("${last.result}")`);
    check(seen.names.has('SETTINGS') && [...seen.names].every((n) => n.trim().length > 0),
          'every mirrored button has a name (the gear is SETTINGS)');
  } finally {
    await reader.browser.close();
  }

  // ?record=1: a level played by touch is recorded; the link offered at its
  // end downloads a script that the headless game replays to the same end.
  if (args.game) {
    const rec = await openPhone(args.chromium);
    const data = await mkdtemp(path.join(os.tmpdir(), 'quizduel-replay-'));
    try {
      await load(rec.page, rec.lines, `${url}?record=1&seed=7`);
      await playLevel(rec.page, rec.cdp, levelSeconds);
      const offered = await waitForLine(rec.lines, /^quizduel: recording offered/, 0, 10000);
      check(offered !== null, 'the recording is offered when the level ends');
      const text = await rec.page.evaluate(async () => {
        const link = document.getElementById('recording');
        return link ? (await fetch(link.href)).text() : '';
      });
      const file = path.join(out, 'web-recording.scenario');
      await writeFile(file, text);
      let replay = '';
      try {
        replay = execFileSync(args.game, ['--headless', '--seed', '7', '--data-dir', data,
                                          '--script', file], { stdio: ['ignore', 'pipe', 'pipe'] })
            .toString();
      } catch (e) {
        replay = `${e.stdout || ''}${e.stderr || ''}`;
      }
      const last = replay.trim().split('\n').pop();
      check(/^scenario passed/.test(last), `the browser's recording replays headless: ${last}`);
    } finally {
      await rec.browser.close();
      await rm(data, { recursive: true, force: true });
    }
  }
} finally {
  await browser.close();
  server.close();
}
if (failures) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('browser test passed');
