// Replays the draw list the game builds every frame (see canvas_commands.h for
// its commands) on a 2D canvas. Emoji pictures are drawn from the game's own
// picture files (pictures/, the vector drawings the window rasterises too),
// at the size they are shown; labels with the browser's own fonts, so the
// page ships no font files.
'use strict';

class QuizPainter {
  constructor(canvas, module) {
    this.canvas = canvas;
    this.module = module;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.textures = [];  // by the game's texture number; each made once
    this.tinted = new Map();  // "texture drawing rgb" -> the texture multiplied by the colour
    this.tintedPixels = 0;  // in all of `tinted`
    this.dirty = true;  // the canvas does not show the last list (set by the page too)
  }

  // The texture multiplied by a colour, as the window's renderer draws
  // vertex colours; kept, since the same few tints come back every frame.
  tint(id, t, n, i) {
    if (n[i] > 0.995 && n[i + 1] > 0.995 && n[i + 2] > 0.995) return t;
    // (A picture's drawing changes when its file loads or it grows: `drawn` counts.)
    const key = `${id} ${t.drawn || 0} ${n[i].toFixed(3)} ${n[i + 1].toFixed(3)} ${n[i + 2].toFixed(3)}`;
    let made = this.tinted.get(key);
    if (!made) {
      // A colour tween makes a new tint every frame: do not hoard them, by
      // count or by pixels (a sharp card picture is 1024 x 1024).
      const pixels = t.width * t.height;
      if (this.tinted.size >= 256 || this.tintedPixels + pixels > 16 * 1024 * 1024) {
        this.tinted.clear();
        this.tintedPixels = 0;
      }
      this.tintedPixels += pixels;
      const c = document.createElement('canvas');
      c.width = t.width;
      c.height = t.height;
      const g = c.getContext('2d');
      g.drawImage(t.image, 0, 0);
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = QuizPainter.css([n[i], n[i + 1], n[i + 2], 1], 0);
      g.fillRect(0, 0, t.width, t.height);
      g.globalCompositeOperation = 'destination-in';  // keep the picture's own shape
      g.drawImage(t.image, 0, 0);
      made = { image: c, width: t.width, height: t.height, ready: true };
      this.tinted.set(key, made);
    }
    return made;
  }

  static css(n, i) {
    const c = (k) => Math.round(n[i + k] * 255);
    return `rgba(${c(0)},${c(1)},${c(2)},${n[i + 3]})`;
  }

  // The texture `id` shown `shown` canvas pixels across (0: not known).
  texture(id, shown = 0) {
    if (id < 0) return null;
    if (this.textures[id] === undefined) {
      const name = this.module.UTF8ToString(this.module._quiz_texture_name(id));
      this.textures[id] = this.makeTexture(name);
    }
    const t = this.textures[id];
    if (t && t.svg) this.sharpen(t, shown);
    return t && t.ready ? t : null;
  }

  // The picture file of an emoji picture, named as the window names it: its
  // code points in lower-case hex joined by '-', without the emoji
  // presentation selector ("emoji:⚙️" is pictures/2699.svg).
  static pictureFile(name) {
    const key = Array.from(name.slice('emoji:'.length), (c) => c.codePointAt(0).toString(16))
                    .filter((hex) => hex !== 'fe0f')
                    .join('-');
    return key ? `pictures/${key}.svg` : null;
  }

  // The side a picture is rasterised at when shown `shown` pixels across:
  // the next power of two from 128 to 2048, so a growing card is drawn
  // again a few times, not every frame.
  static pictureSide(shown) {
    let side = 128;
    while (side < 2048 && side < shown) side *= 2;
    return side;
  }

  // The emoji drawn with the device's fonts, centred in a square: what a
  // picture without a file shows (none while its file loads: a font that
  // lacks the emoji would flash its empty box).
  static glyph(name) {
    const side = 128;
    const c = document.createElement('canvas');
    c.width = c.height = side;
    if (!name) return c;
    const g = c.getContext('2d');
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.font = `${side * 0.8}px "Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif`;
    g.fillText(name.slice('emoji:'.length), side / 2, side * 0.55);
    return c;
  }

  // Draws the picture file again when it is shown larger than it was drawn.
  sharpen(t, shown) {
    const side = QuizPainter.pictureSide(shown);
    if (side <= t.side) return;
    const c = document.createElement('canvas');
    c.width = c.height = side;
    c.getContext('2d').drawImage(t.svg, 0, 0, side, side);
    t.image = c;
    t.width = t.height = t.side = side;
    t.drawn += 1;
  }

  makeTexture(name) {
    if (name.startsWith('emoji:')) {
      const file = QuizPainter.pictureFile(name);
      const stand = QuizPainter.glyph(file ? '' : name);
      const t = { image: stand, width: stand.width, height: stand.height, ready: true,
                  svg: null, side: 0, drawn: 0 };
      if (!file) return t;
      const svg = new Image();
      svg.onload = () => {
        t.svg = svg;
        this.dirty = true;  // blank until now
      };
      svg.onerror = () => {
        console.error(`quizduel: no picture file ${file} for "${name}"; drawn with the emoji font`);
        t.image = QuizPainter.glyph(name);
        t.drawn += 1;
        this.dirty = true;
      };
      svg.src = file;
      return t;
    }
    const t = { image: new Image(), width: 1, height: 1, ready: false };
    t.image.onload = () => {
      t.width = t.image.naturalWidth;
      t.height = t.image.naturalHeight;
      t.ready = true;
      this.dirty = true;  // drawn as a placeholder until now
    };
    t.image.onerror = () => console.error(`quizduel: no picture "${name}"`);
    t.image.src = 'content/' + encodeURI(name);
    return t;
  }

  // How many canvas pixels a whole texture spans, drawn over the corners at
  // i (lower left, upper left, upper right, lower right) with a (du, dv)
  // part of it: the longer edge, so a picture seen at a slant is sharp along it.
  static shown(n, i, du, dv) {
    const across = Math.hypot(n[i + 4] - n[i + 2], n[i + 5] - n[i + 3]) / Math.max(0.01, Math.abs(du));
    const up = Math.hypot(n[i] - n[i + 2], n[i + 1] - n[i + 3]) / Math.max(0.01, Math.abs(dv));
    return Math.max(across, up);
  }

  path(n, i, count) {
    const ctx = this.ctx;
    ctx.beginPath();
    ctx.moveTo(n[i], n[i + 1]);
    for (let k = 1; k < count; ++k) ctx.lineTo(n[i + 2 * k], n[i + 2 * k + 1]);
    ctx.closePath();
  }

  // Draws a texture's (u0, v0)-(u1, v1) part (v up) over the parallelogram
  // of the corners at i (lower left, upper left, upper right, lower right),
  // inside the current path.
  image(t, n, i, u0, v0, u1, v1, alpha) {
    const ctx = this.ctx;
    const llx = n[i], lly = n[i + 1], ulx = n[i + 2], uly = n[i + 3];
    const lrx = n[i + 6], lry = n[i + 7];
    ctx.save();
    ctx.clip();
    ctx.globalAlpha = alpha;
    ctx.transform(lrx - llx, lry - lly, llx - ulx, lly - uly, ulx, uly);
    const clamp = (v) => Math.min(1, Math.max(0, v));
    const sx = clamp(Math.min(u0, u1)) * t.width, sw = Math.abs(u1 - u0) * t.width;
    const sy = (1 - clamp(Math.max(v0, v1))) * t.height, sh = Math.abs(v1 - v0) * t.height;
    if (sw > 0 && sh > 0) ctx.drawImage(t.image, sx, sy, sw, sh, 0, 0, 1, 1);
    ctx.restore();
  }

  text(label, n, i, size, align) {
    const ctx = this.ctx;
    const llx = n[i], lly = n[i + 1], ulx = n[i + 2], uly = n[i + 3], urx = n[i + 4], ury = n[i + 5];
    const w = Math.hypot(urx - ulx, ury - uly), h = Math.hypot(llx - ulx, lly - uly);
    if (w <= 0 || h <= 0 || size <= 0) return;
    ctx.save();
    ctx.transform((urx - ulx) / w, (ury - uly) / w, (llx - ulx) / h, (lly - uly) / h, ulx, uly);
    ctx.font = `${size}px "DejaVu Sans", Verdana, sans-serif`;
    ctx.textBaseline = 'middle';
    ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    const lines = this.wrap(label, w);
    const lineHeight = size * 1.17;
    const top = (h - lines.length * lineHeight) / 2;
    const x = align === 0 ? 0 : align === 2 ? w : w / 2;
    lines.forEach((line, k) => ctx.fillText(line, x, top + lineHeight * (k + 0.5)));
    ctx.restore();
  }

  // Words onto lines no wider than `width`; a word wider than that stands alone.
  wrap(label, width) {
    const lines = [];
    for (const paragraph of label.split('\n')) {
      let line = '';
      for (const word of paragraph.split(' ')) {
        const next = line ? line + ' ' + word : word;
        if (line && this.ctx.measureText(next).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = next;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  paint() {
    const m = this.module;
    const count = m._quiz_draw_count();
    const n = new Float32Array(m.HEAPF32.buffer, m._quiz_draw_numbers(), count);
    const page = this.ctx;
    let ctx = page;
    let scene = null;  // the scene's own canvas while it is drawn below full scale
    this.dirty = false;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    ctx.save();
    let i = 0;
    while (i < count) {
      switch (n[i]) {
        case 6: {  // Scene: below full scale the 3D scene gets a smaller canvas
          const s = n[i + 1];
          if (s < 1) {
            if (!this.sceneCanvas) this.sceneCanvas = document.createElement('canvas');
            scene = this.sceneCanvas;
            const w = Math.max(1, Math.round(this.canvas.width * s));
            const h = Math.max(1, Math.round(this.canvas.height * s));
            if (scene.width !== w || scene.height !== h) {
              scene.width = w;
              scene.height = h;
            }
            ctx = this.ctx = scene.getContext('2d', { alpha: false });
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.save();
          }
          i += 2;
          break;
        }
        case 7:  // SceneEnd: stretch the scene over the page, the UI follows
          if (scene) {
            ctx.restore();
            ctx = this.ctx = page;
            ctx.imageSmoothingEnabled = true;
            ctx.drawImage(scene, 0, 0, scene.width, scene.height,
                          0, 0, this.canvas.width, this.canvas.height);
            scene = null;
          }
          i += 1;
          break;
        case 1:  // Rect
          ctx.fillStyle = QuizPainter.css(n, i + 5);
          ctx.fillRect(n[i + 1], n[i + 2], n[i + 3], n[i + 4]);
          i += 9;
          break;
        case 2:  // Clip
          ctx.restore();
          ctx.save();
          ctx.beginPath();
          ctx.rect(n[i + 1], n[i + 2], n[i + 3], n[i + 4]);
          ctx.clip();
          i += 5;
          break;
        case 3: {  // Quad
          const t = this.texture(n[i + 1], QuizPainter.shown(n, i + 6, n[i + 16] - n[i + 14],
                                                             n[i + 17] - n[i + 15]));
          this.path(n, i + 6, 4);
          if (t) {
            this.image(this.tint(n[i + 1], t, n, i + 2), n, i + 6, n[i + 14], n[i + 15], n[i + 16], n[i + 17], n[i + 5]);
          } else {
            ctx.fillStyle = QuizPainter.css(n, i + 2);
            ctx.fill();
          }
          i += 18;
          break;
        }
        case 4: {  // Fan
          const points = n[i + 6];
          const rect = i + 7 + 2 * points;
          const t = this.texture(n[i + 1], QuizPainter.shown(n, rect, 1, 1));
          this.path(n, i + 7, points);
          if (t) {
            this.image(this.tint(n[i + 1], t, n, i + 2), n, rect, 0, 0, 1, 1, n[i + 5]);
          } else {
            ctx.fillStyle = QuizPainter.css(n, i + 2);
            ctx.fill();
          }
          i = rect + 8;
          break;
        }
        case 5: {  // Text
          ctx.fillStyle = QuizPainter.css(n, i + 2);
          this.text(m.UTF8ToString(m._quiz_draw_text(n[i + 1])), n, i + 8, n[i + 6], n[i + 7]);
          i += 16;
          break;
        }
        default:
          console.error(`quizduel: unknown draw command ${n[i]} at ${i}`);
          i = count;
      }
    }
    if (scene) ctx.restore();  // a list cut short inside the scene
    ctx = this.ctx = page;
    ctx.restore();
  }
}
