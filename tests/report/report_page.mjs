// Opens balance reports in headless chromium at a phone's width (390 CSS
// px) without mobile emulation, so that a page wider than the screen
// scrolls sideways and is caught rather than zoomed out to fit. Every
// chart must be drawn, with axis labels and a legend, the first and last
// level labelled; every text at least 12 CSS px; no script, no request.
//
// Usage: node report_page.mjs [--chromium PATH] REPORT.html...
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// The browser driver is the one tests/web installs.
const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const argv = process.argv.slice(2);
let executable = '/usr/bin/chromium';
const reports = [];
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === '--chromium') executable = argv[++i];
  else reports.push(argv[i]);
}
if (!reports.length) throw new Error('give the report files to open');

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// What a phone's reader meets on the page.
function inspect() {
  const small = [];
  for (const el of document.querySelectorAll('body *')) {
    const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (!own) continue;
    let px = parseFloat(getComputedStyle(el).fontSize);
    const svg = el.closest('svg');
    if (svg) px *= svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    if (px < 12) small.push(`${el.tagName} "${el.textContent.slice(0, 20)}" ${px.toFixed(1)}px`);
  }
  const charts = [...document.querySelectorAll('section')].filter((s) => s.querySelector('svg'))
    .map((s) => {
      const drawn = [...s.querySelectorAll('svg path')].filter((p) => {
        const box = p.getBBox();
        return (p.getAttribute('d') || '').length > 1 && (box.width > 0 || box.height > 0);
      }).length;
      const levels = [...s.querySelectorAll('svg text.tick[text-anchor="middle"]')]
        .map((t) => Number(t.textContent));
      return { id: s.id, drawn, labels: s.querySelectorAll('svg text.label').length,
               legend: s.querySelectorAll('.legend li').length, levels };
    });
  const table = [...document.querySelectorAll('#levels tbody tr td:first-child')]
    .map((td) => Number(td.textContent));
  return {
    title: document.querySelector('h1')?.textContent || '',
    small, charts, table,
    scripts: document.querySelectorAll('script').length,
    overflow: document.documentElement.scrollWidth - window.innerWidth,
  };
}

const browser = await chromium.launch({ executablePath: executable, headless: true });
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 2, isMobile: false });
  const page = await context.newPage();
  // The check itself: a page wider than the phone must be seen to overflow.
  await page.setContent('<meta name="viewport" content="width=device-width"><div style="width:600px">x</div>');
  check((await page.evaluate(inspect)).overflow > 0, 'a 600 px page is caught overflowing');
  for (const report of reports) {
    const url = pathToFileURL(path.resolve(report)).href;
    const asked = [];
    const listener = (request) => { if (request.url() !== url) asked.push(request.url()); };
    context.on('request', listener);
    await page.goto(url, { waitUntil: 'load' });
    const p = await page.evaluate(inspect);
    const name = path.basename(report);
    check(p.title.startsWith('Balance'), `${name}: titled "${p.title}"`);
    check(p.charts.length >= 3, `${name}: ${p.charts.length} charts`);
    for (const c of p.charts) {
      check(c.drawn > 0 && c.labels === 2 && c.legend > 0,
            `${name}: chart ${c.id} draws ${c.drawn} paths, ${c.labels} axis labels, ${c.legend} legend entries`);
      if (p.table.length)
        check(c.levels[0] === p.table[0] && c.levels.at(-1) === p.table.at(-1),
              `${name}: chart ${c.id} labels levels ${c.levels[0]} and ${c.levels.at(-1)}`);
    }
    check(p.small.length === 0, `${name}: no text under 12 CSS px ${p.small.slice(0, 3).join('; ')}`);
    check(p.overflow <= 0, `${name}: no horizontal scroll at 390 px (${p.overflow} px over)`);
    check(p.scripts === 0, `${name}: no script`);
    check(asked.length === 0, `${name}: no network request${asked.length ? ' (' + asked.join(', ') + ')' : ''}`);
    context.off('request', listener);
  }
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
