// Figures of the web build in headless chromium: page load to first frame
// and to the game scene's first frame (over several fresh loads), beside the
// first frame of a hello world page when one is given (loads of the two in
// pairs, one right after the other), and the time per frame while a level
// is played by touch. Prints one "figure:" line per number and the ratio of
// the first frames.
//
// Usage: node figures.mjs --site DIR [--hello DIR] [--chromium PATH] [--loads N]
import { createRequire } from 'node:module';
import path from 'node:path';

// The browser driver lives with the browser test (and its pinned packages).
const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const driverUrl = new URL('../../tests/web/driver.mjs', import.meta.url);
require.resolve('playwright-core');  // a clear error when the packages are missing
const { load, openPhone, playLevel, serve, waitForLine } = await import(driverUrl);

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
if (!args.site) throw new Error('--site DIR is required');
const loads = Number(args.loads || 11);

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const ms = (v) => `${v.toFixed(2)} ms`;

const server = await serve(path.resolve(args.site));
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const helloServer = args.hello ? await serve(path.resolve(args.hello)) : null;
const helloUrl = helloServer && `http://127.0.0.1:${helloServer.address().port}/index.html`;

// The hello page's first frame: its own console line.
async function helloFirstFrame() {
  const phone = await openPhone(args.chromium);
  const from = phone.lines.length;
  await phone.page.goto(helloUrl);
  const line = await waitForLine(phone.lines, /^hello: first frame/, from, 20000);
  await phone.browser.close();
  return Number(/([\d.]+) ms/.exec(line)[1]);
}

try {
  // Each load in a fresh browser: nothing cached, no stored progress.
  // The first frame is the boot scene's splash; the game scene's first
  // frame (the main menu) follows once the boot scene hands over.
  const firsts = [];
  const menus = [];
  const hellos = [];
  // The game's loads and the hello's go in pairs, one right after the
  // other, the first of a pair taken in turn, so that both meet the machine
  // alike; the ratio is the median of the pairs' ratios.
  const ratios = [];
  const gameLoad = async () => {
    const phone = await openPhone(args.chromium);
    const loaded = await load(phone.page, phone.lines, url);
    const m = /([\d.]+) ms/.exec(loaded.first || '');
    const first = m ? Number(m[1]) : null;
    if (first !== null) firsts.push(first);
    const menu = await waitForLine(phone.lines, /^quizduel: game scene's first frame/, loaded.from, 20000);
    if (menu) menus.push(Number(/([\d.]+) ms/.exec(menu)[1]));
    await phone.browser.close();
    return first;
  };
  for (let i = 0; i < loads; ++i) {
    if (!helloUrl) {
      await gameLoad();
      continue;
    }
    let first, hello;
    if (i % 2 === 0) {
      first = await gameLoad();
      hello = await helloFirstFrame();
    } else {
      hello = await helloFirstFrame();
      first = await gameLoad();
    }
    hellos.push(hello);
    if (first !== null) ratios.push(first / hello);
  }
  const spread = (values) => `${ms(quantile(values, 0.5))} (min ${ms(values[0])}, max ${ms(values[values.length - 1])})`;
  firsts.sort((a, b) => a - b);
  menus.sort((a, b) => a - b);
  console.log(`figure: load to first frame, median of ${firsts.length} cold loads: ${spread(firsts)}`);
  console.log(`figure: load to the game scene's first frame (main menu), median of ${menus.length} cold loads: ` +
              spread(menus));
  if (hellos.length) {
    hellos.sort((a, b) => a - b);
    console.log(`figure: hello world's load to first frame, median of ${hellos.length} cold loads: ${spread(hellos)}`);
    ratios.sort((a, b) => a - b);
    const ratio = quantile(ratios, 0.5);
    console.log(`ratio first frame game / hello world = ${ratio.toFixed(2)}, the median of ${ratios.length} ` +
                `pairs of loads (target at most 2.00: ${ratio <= 2 ? 'met' : 'missed'}); ` +
                `the medians' ratio ${(quantile(firsts, 0.5) / quantile(hellos, 0.5)).toFixed(2)}`);
    const menuRatio = quantile(menus, 0.5) / quantile(hellos, 0.5);
    console.log(`ratio game scene's first frame / hello world's first frame = ${menuRatio.toFixed(2)}`);
  }

  const phone = await openPhone(args.chromium);
  await load(phone.page, phone.lines, url);
  await phone.page.evaluate(() => window.quizFrameWork.splice(0));
  const began = Date.now();
  const trail = await playLevel(phone.page, phone.cdp, 150);
  const seconds = (Date.now() - began) / 1000;
  const work = (await phone.page.evaluate(() => window.quizFrameWork.slice())).sort((a, b) => a - b);
  const mean = work.reduce((s, v) => s + v, 0) / work.length;
  console.log(`  level played: ${trail.join(' > ')} in ${seconds.toFixed(1)} s`);
  console.log(`figure: time per frame (step + paint) over the last ${work.length} frames of the level: ` +
              `mean ${ms(mean)}, median ${ms(quantile(work, 0.5))}, p95 ${ms(quantile(work, 0.95))}, ` +
              `max ${ms(work[work.length - 1])}`);
  await phone.browser.close();
} finally {
  server.close();
  if (helloServer) helloServer.close();
}
