// Picks out of the vector Noto emoji (the npm package pinned beside this
// file) the pictures the game shows, one small SVG file each, into
// content/pictures/. The window rasterises them at the size they are drawn
// (SDL_image's sized SVG loading) and the browser draws them with its own
// SVG renderer, so both show the same design, sharp at any pixel density.
//
// Usage: node scripts/pictures/pick.mjs   (scripts/pick_pictures.sh runs it)
//
// The pictures are those the content files name (questions, levels,
// opponents) and the game's own icons ("emoji:..." in scenes/). A file is
// named after the picture's code points in lower-case hex joined by '-',
// without the emoji presentation selector U+FE0F ("emoji:⚙️" is 2699.svg),
// which is how the window and the page find it. Files no longer used are
// removed. An emoji the package lacks, or a card whose drawing needs clip
// paths (below), is an error: nothing is written.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const pkg = path.join(here, 'node_modules', '@iconify-json', 'noto');
const out = path.join(root, 'content', 'pictures');

const icons = JSON.parse(fs.readFileSync(path.join(pkg, 'icons.json'), 'utf8'));
const chars = JSON.parse(fs.readFileSync(path.join(pkg, 'chars.json'), 'utf8'));
const version = JSON.parse(fs.readFileSync(path.join(pkg, 'package.json'), 'utf8')).version;

export function fileKey(text) {
  return Array.from(text, (c) => c.codePointAt(0).toString(16))
      .filter((hex) => hex !== 'fe0f')
      .join('-');
}

// Every "emoji:..." the game names, with where it is named first (as a
// card, where it is one).
function usedPictures() {
  const used = new Map();
  const note = (texture, where, card = false) => {
    if (!texture.startsWith('emoji:') || texture.length <= 6) return;
    const before = used.get(texture);
    if (!before) used.set(texture, { where, card });
    else if (card && !before.card) used.set(texture, { where, card });
  };
  const content = (name) => JSON.parse(fs.readFileSync(path.join(root, 'content', name), 'utf8'));
  for (const q of content('questions.json').questions)
    for (const p of q.pictures) note(p.picture, `questions.json: ${q.sentence}`, true);
  for (const level of content('levels.json').levels)
    for (const v of level.viewers) note(v, `levels.json: level ${level.name}`);
  for (const o of content('opponents.json').opponents) note(o.head, `opponents.json: ${o.name}`);
  const scenes = path.join(root, 'scenes');
  for (const name of fs.readdirSync(scenes).sort()) {
    if (!/\.(cpp|h)$/.test(name)) continue;
    const text = fs.readFileSync(path.join(scenes, name), 'utf8');
    for (const m of text.matchAll(/"(emoji:[^"\\]+)"/g)) note(m[1], `scenes/${name}`);
  }
  return used;
}

// The end of the element that starts at `start` (just past its closing tag).
function elementEnd(svg, start) {
  const tag = /^<([A-Za-z]+)/.exec(svg.slice(start))[1];
  const open = svg.indexOf('>', start);
  if (svg[open - 1] === '/') return open + 1;
  const pattern = new RegExp(`<(/?)${tag}\\b[^>]*?(/?)>`, 'g');
  pattern.lastIndex = open + 1;
  for (let depth = 1, m; (m = pattern.exec(svg));) {
    if (m[1]) depth -= 1;
    else if (!m[2]) depth += 1;
    if (depth === 0) return pattern.lastIndex;
  }
  return svg.length;
}

// The window's SVG renderer (SDL_image's) draws no clip paths: a clipped
// shape would spill out of its clip there. Both front ends draw the same
// file, so the clipped shapes (shading and highlights in this set) go, with
// the clips and the definitions only they used.
export function withoutClips(svg) {
  const drop = (re) => {
    for (let m; (m = re.exec(svg));) {
      svg = svg.slice(0, m.index) + svg.slice(elementEnd(svg, m.index));
      re.lastIndex = m.index;
    }
  };
  drop(/<[A-Za-z]+\b[^>]*\bclip-path="[^"]*"[^>]*>/g);
  drop(/<clipPath\b/g);
  drop(/<defs>(?:(?!<\/defs>)(?!Gradient)[\s\S])*<\/defs>/g);
  return svg;
}

// The icon's own box where it has one, else the set's.
function svgOf(name) {
  let icon = icons.icons[name];
  const alias = icons.aliases?.[name];
  if (!icon && alias) icon = { ...icons.icons[alias.parent], ...alias };
  if (!icon || !icon.body) return null;
  const width = icon.width ?? icons.width ?? 16;
  const height = icon.height ?? icons.height ?? 16;
  const left = icon.left ?? 0;
  const top = icon.top ?? 0;
  // Optimised for size: the set's bodies are already minified; what is left
  // is its long gradient ids, which only need to be unique within a file.
  const ids = new Map();
  const shortId = (id) => {
    if (!ids.has(id)) ids.set(id, 'g' + ids.size.toString(36));
    return ids.get(id);
  };
  const body = withoutClips(icon.body)
      .replace(/\bid="([^"]+)"/g, (_, id) => `id="${shortId(id)}"`)
      .replace(/url\(#([^)]+)\)/g, (_, id) => `url(#${ids.has(id) ? ids.get(id) : id})`)
      .replace(/href="#([^"]+)"/g, (_, id) => `href="#${ids.has(id) ? ids.get(id) : id}"`);
  // The size makes the picture's own size known to a browser, which would
  // otherwise take 300 x 150 for it; both renderers scale it to any size.
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
         `viewBox="${left} ${top} ${width} ${height}">` +
         `${body}</svg>\n`;
}

const used = usedPictures();
const files = new Map();
const missing = [];
const clipped = [];
for (const [texture, { where, card }] of used) {
  const key = fileKey(texture.slice('emoji:'.length));
  const svg = chars[key] ? svgOf(chars[key]) : null;
  if (!svg) missing.push(`${where}: ${texture} (${key})`);
  else files.set(`${key}.svg`, svg);
  // A card's answer may hang on a detail (a tongue, a tear), so a card
  // never loses one; an icon only loses shading.
  if (svg && /clip-path=/.test(icons.icons[chars[key]]?.body ?? '')) {
    if (card) missing.push(`${where}: ${texture} needs clip paths, which the window cannot draw`);
    else clipped.push(texture);
  }
}
if (missing.length) {
  console.error('No usable vector picture in @iconify-json/noto ' + version + ' for:\n  ' +
                missing.join('\n  '));
  process.exit(1);
}

fs.mkdirSync(out, { recursive: true });
for (const name of fs.readdirSync(out))
  if (name.endsWith('.svg') && !files.has(name)) fs.unlinkSync(path.join(out, name));
let bytes = 0;
for (const [name, svg] of [...files].sort()) {
  fs.writeFileSync(path.join(out, name), svg);
  bytes += Buffer.byteLength(svg);
}
const license = '/usr/share/common-licenses/Apache-2.0';
fs.writeFileSync(path.join(out, 'NOTICE'),
    'The pictures in this folder are the Noto Emoji by Google Inc.\n' +
    '(https://github.com/googlefonts/noto-emoji), in their vector form as\n' +
    `published in the npm package @iconify-json/noto ${version}, picked out\n` +
    'and reduced by scripts/pictures/pick.mjs. They are licensed under the\n' +
    'Apache License, Version 2.0, whose text is in LICENSE beside this file.\n');
if (fs.existsSync(license)) fs.copyFileSync(license, path.join(out, 'LICENSE'));
if (clipped.length)
  console.log(`drawn without their clipped shading: ${clipped.join(' ')}`);
console.log(`${files.size} pictures, ${bytes} bytes, in content/pictures/`);
