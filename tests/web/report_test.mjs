// Opens balance reports in headless chromium, as a phone would: the four
// charts must be drawn (paths with a non-empty outline on the page), the
// table of drops filled, and the page must ask the network for nothing.
//
// Usage: node report_test.mjs [--chromium PATH] REPORT.html...
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openPhone } from './driver.mjs';

const argv = process.argv.slice(2);
let executable;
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

const { browser, context, page } = await openPhone(executable);
try {
  for (const report of reports) {
    const url = pathToFileURL(path.resolve(report)).href;
    const asked = [];
    const listener = (request) => { if (request.url() !== url) asked.push(request.url()); };
    context.on('request', listener);
    await page.goto(url, { waitUntil: 'load' });
    const charts = await page.evaluate(() =>
      ['funnel', 'winrate', 'money', 'giveups'].map((id) => {
        const paths = [...document.querySelectorAll(`#${id} svg path`)];
        const drawn = paths.filter((p) => {
          const box = p.getBBox();
          return (p.getAttribute('d') || '').length > 1 && (box.width > 0 || box.height > 0);
        });
        const labels = [...document.querySelectorAll(`#${id} svg text.label`)].map((t) => t.textContent);
        return { id, paths: paths.length, drawn: drawn.length, labels };
      }));
    for (const c of charts) {
      check(c.drawn > 0, `${report}: chart ${c.id} draws ${c.drawn} of ${c.paths} paths`);
      check(c.labels.length === 2 && c.labels.every((l) => l.length > 0),
            `${report}: chart ${c.id} has axis labels (${c.labels.join(' / ')})`);
    }
    const page1 = await page.evaluate(() => ({
      title: document.querySelector('h1')?.textContent || '',
      rows: document.querySelectorAll('#drops tbody tr').length,
      scripts: document.querySelectorAll('script').length,
      overflow: document.documentElement.scrollWidth > window.innerWidth + 1,
    }));
    check(page1.title.startsWith('Balance report'), `${report}: titled "${page1.title}"`);
    check(page1.rows > 0 && page1.rows <= 10, `${report}: ${page1.rows} rows of steepest drops`);
    check(page1.scripts === 0, `${report}: no script`);
    check(!page1.overflow, `${report}: fits a phone's width`);
    check(asked.length === 0, `${report}: no network request${asked.length ? ' (' + asked.join(', ') + ')' : ''}`);
    context.off('request', listener);
  }
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
