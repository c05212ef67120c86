// The page around the game: loads the program, restores the stored
// progress, runs a frame on every animation frame, paints it, passes the
// pointers on, and copies the data folder to storage whenever a frame
// changed it (every save point of the game).
'use strict';

(function () {
  const canvas = document.getElementById('game');
  const message = document.getElementById('message');
  // A start that takes long says so. A quick one shows no text before its
  // first frame: the page's first text costs the start the loading of its
  // fonts, which the game's own text then pays for anyway.
  const loadingNote = setTimeout(() => { if (!message.textContent) message.textContent = 'Loading…'; }, 500);
  let painter = null;
  let last = 0;
  let firstFrame = true;
  let gameSceneShown = false;

  const Module = {
    canvas,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    locateFile: (file) => file,
    // index.html started compiling the program and opening its storage.
    instantiateWasm: (imports, receive) => {
      window.quizEarly.wasm
          .then((module) => WebAssembly.instantiate(module, imports)
                                .then((instance) => receive(instance, module)))
          .catch((e) => {
            console.error('quizduel: ' + (e && e.message ? e.message : e));
            fail('The game files could not be loaded.');
          });
      return {};
    },
    dataDatabase: window.quizEarly.database,
    memoryData: window.quizEarly.inMemory,
    onRuntimeInitialized: start,
    onPersisted: () => console.log('quizduel: progress stored'),
  };
  window.Module = Module;

  function fail(text) {
    message.textContent = text;
    message.style.display = 'flex';
    console.error('quizduel: ' + text);
  }

  // The safe area's insets (a notch, rounded corners, the home bar) as the
  // page sees them: an invisible element padded by env(safe-area-inset-*).
  const safeArea = document.getElementById('safe-area');

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;  // clears it
      canvas.height = height;
      if (painter) painter.dirty = true;
    }
    const style = getComputedStyle(safeArea);
    const inset = (side) => (parseFloat(style.getPropertyValue('padding-' + side)) || 0) * ratio;
    Module._quiz_resize(width, height, inset('left'), inset('top'), inset('right'), inset('bottom'));
  }

  function canvasPoint(e) {
    const box = canvas.getBoundingClientRect();
    return [(e.clientX - box.left) * (canvas.width / box.width),
            (e.clientY - box.top) * (canvas.height / box.height)];
  }

  // Keys reach the game by the names its scripts use.
  const KEY_NAMES = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
                      ' ': 'Space', Enter: 'Enter', Escape: 'Escape', Backspace: 'Backspace' };
  function keyName(e) {
    if (KEY_NAMES[e.key]) return KEY_NAMES[e.key];
    return /^[a-zA-Z0-9]$/.test(e.key) ? e.key.toUpperCase() : null;
  }
  function sendKey(name) {
    Module.ccall('quiz_key', null, ['string'], [name]);
  }

  // The game's text fields are typed through a hidden input: focused while a
  // field has the focus, so a phone opens its keyboard for it. It holds one
  // space, so a phone's Backspace (which sends no key code) shows as the
  // space deleted.
  const typing = document.createElement('input');
  typing.type = 'text';
  typing.autocomplete = 'off';
  typing.setAttribute('autocapitalize', 'off');
  // Out of the accessibility tree until a field has the focus; then named
  // after that field.
  typing.setAttribute('aria-hidden', 'true');
  typing.tabIndex = -1;
  typing.setAttribute('enterkeyhint', 'go');
  // 16px keeps a phone from zooming the page when it is focused.
  typing.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
                         'border:0;padding:0;font-size:16px;pointer-events:none;';
  const SENTINEL = ' ';
  function resetTyping() {
    typing.value = SENTINEL;
    typing.setSelectionRange(SENTINEL.length, SENTINEL.length);
  }
  function focusTyping(numeric) {
    typing.inputMode = numeric ? 'numeric' : 'text';
    typing.setAttribute('aria-label', Module.UTF8ToString(Module._quiz_text_field_name()) || 'Text');
    typing.removeAttribute('aria-hidden');
    resetTyping();
    typing.focus({ preventScroll: true });
  }
  typing.addEventListener('input', () => {
    const value = typing.value;
    if (value.length < SENTINEL.length) sendKey('Backspace');
    else {
      const added = value.startsWith(SENTINEL) ? value.slice(SENTINEL.length) : value;
      if (added) Module.ccall('quiz_text', null, ['string'], [added]);
    }
    resetTyping();
  });
  typing.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === 'Escape') {
      e.preventDefault();
      sendKey(KEY_NAMES[e.key]);
    }
  });
  // The field may gain or lose the focus by the game's doing (a submit, a
  // screen change): the hidden input follows after every frame.
  function followTextFocus() {
    const focused = Module._quiz_text_focused() !== 0;
    const ours = document.activeElement === typing;
    if (!focused && ours) typing.blur();
    if (!focused && !typing.hasAttribute('aria-hidden')) typing.setAttribute('aria-hidden', 'true');
    if (focused && !ours) focusTyping(typing.inputMode === 'numeric');
  }

  function pointer(kind) {
    return (e) => {
      e.preventDefault();
      if (kind === 0) canvas.setPointerCapture(e.pointerId);
      const [x, y] = canvasPoint(e);
      // Inside the gesture, or a phone keeps its keyboard closed.
      if (kind === 0 || kind === 2) {
        const field = Module._quiz_field_at(x, y);
        if (field) focusTyping(field === 2);
      }
      Module._quiz_pointer(kind, e.pointerType === 'mouse' ? -1 : e.pointerId, x, y);
    };
  }

  // Game screen point -> page (CSS) point.
  function pagePoint(x, y) {
    const [cx, cy] = Module.UTF8ToString(Module._quiz_to_canvas(x, y)).split(' ').map(Number);
    const box = canvas.getBoundingClientRect();
    return [box.left + cx * (box.width / canvas.width), box.top + cy * (box.height / canvas.height)];
  }

  // What a finger would do next, in page points: for the browser test and
  // other outside drivers, which then touch the canvas like a player.
  window.quizProbe = function () {
    if (!painter) return null;
    const p = JSON.parse(Module.UTF8ToString(Module._quiz_probe()));
    if (p.action === 'tap' || p.action === 'swipe') {
      [p.pageX, p.pageY] = pagePoint(p.x, p.y);
      [p.endX, p.endY] = pagePoint(p.x + p.dx, p.y);
    }
    return p;
  };

  // How long the last frames took to step and paint, in ms (the figures
  // script reads it; the rest of a frame is the browser's).
  const frameWork = [];
  window.quizFrameWork = frameWork;

  function frame(now) {
    // A game that asks for fewer frames (a low-end tier, to save battery)
    // skips display refreshes; the canvas keeps the last picture meanwhile.
    const rate = Module._quiz_target_frame_rate();
    if (rate > 0 && last && now - last < 1000 / rate - 2) {
      requestAnimationFrame(frame);
      return;
    }
    const seconds = last ? (now - last) / 1000 : 1 / 60;
    last = now;
    const begin = performance.now();
    const changed = Module._quiz_frame(seconds);
    if (changed & 4) {
      fail('The game could not start (see the console).');
      return;
    }
    if (changed & 1) Module.persistData();
    // An unchanged picture is not painted again (a resize or a picture
    // that finished loading marks the painter dirty).
    if ((changed & 2) || painter.dirty) painter.paint();
    followTextFocus();
    frameWork.push(performance.now() - begin);
    if (frameWork.length > 3600) frameWork.shift();
    if (recording && Module._quiz_level_ended()) offerRecording();
    if (scriptName && !traceOffered) offerTrace();
    if (firstFrame) {
      firstFrame = false;
      clearTimeout(loadingNote);
      message.style.display = 'none';
      console.log(`quizduel: first frame ${performance.now().toFixed(1)} ms`);
      setTimeout(afterFirstFrame, 0);
    }
    // The first frame is the boot scene's (its splash); the main menu comes
    // with the game scene, a frame or more later.
    if (!gameSceneShown && Module._quiz_game_scene_built()) {
      gameSceneShown = true;
      console.log(`quizduel: game scene's first frame ${performance.now().toFixed(1)} ms`);
    }
    if (gameSceneShown && now - mirrorAt >= MIRROR_MS) {
      mirrorAt = now;
      updateMirror();
    }
    // Once this frame is on the screen, in the wait for the next one.
    if (betweenFrames) {
      betweenFrames = false;
      setTimeout(() => { betweenFrames = Module._quiz_between_frames() !== 0; }, 0);
    }
    requestAnimationFrame(frame);
  }
  let betweenFrames = true;  // the program has work for the time between frames

  // The accessible mirror of the screen (#mirror): a real button for each
  // button a finger could press, YES and NO while a card waits (the
  // keyboard's answers), the question, the card's picture and the level's
  // result as live text.
  // Read a few times a second and rebuilt only when it changed.
  const MIRROR_MS = 250;
  let mirrorAt = 0;
  let mirrorShown = '';
  const mirrorQuestion = document.getElementById('mirror-question');
  const mirrorCard = document.getElementById('mirror-card');
  const mirrorResult = document.getElementById('mirror-result');
  const mirrorButtons = document.getElementById('mirror-buttons');
  // One listener for all: a button says what it does in data-press (a
  // button's number in the mirror, or the key that answers).
  mirrorButtons.addEventListener('click', (e) => {
    const press = e.target instanceof HTMLButtonElement ? e.target.dataset.press : null;
    if (!press) return;
    if (press === 'Right' || press === 'Left') sendKey(press);
    else Module._quiz_mirror_press(Number(press));
    mirrorAt = 0;  // the screen changes: read it again on the next frame
  });
  function updateMirror() {
    const text = Module.UTF8ToString(Module._quiz_mirror());
    if (!text || text === mirrorShown) return;
    mirrorShown = text;
    const m = JSON.parse(text);
    if (mirrorQuestion.textContent !== m.question) mirrorQuestion.textContent = m.question;
    if (mirrorCard.textContent !== m.card) mirrorCard.textContent = m.card;
    if (mirrorResult.textContent !== m.result) mirrorResult.textContent = m.result;
    const items = m.buttons.map((name, i) => [name, String(i)]);
    if (m.answer) items.push(['YES', 'Right'], ['NO', 'Left']);
    // Buttons that stay keep their element, so a screen reader's focus on
    // one is not lost when the screen around it changes.
    const old = Array.from(mirrorButtons.children);
    items.forEach(([name, press], i) => {
      let b = old[i];
      if (!b) {
        b = document.createElement('button');
        b.type = 'button';
        mirrorButtons.appendChild(b);
      }
      if (b.textContent !== name) b.textContent = name;
      b.dataset.press = press;
    });
    old.slice(items.length).forEach((b) => b.remove());
  }

  // index.html?script=NAME[&seed=N] plays scenarios/NAME instead of the
  // player (for QA and the browser test); the script is fetched first.
  const query = new URLSearchParams(window.location.search);
  const scriptName = query.get('script') || '';
  // A script is one of the files beside the page in scenarios/: a plain
  // name, never a path, so a link can reach nothing else.
  const scriptRefused = query.has('script') && !/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(scriptName);
  const seed = query.has('seed') ? Number(query.get('seed')) : -1;
  // ?development=1 is the development build (its gear, FPS counter and log
  // console); otherwise the page plays the released game.
  const development = query.get('development') === '1' ? 1 : 0;
  let scriptText = '';
  const scriptReady = scriptRefused ? Promise.resolve() : !scriptName ? Promise.resolve() :
      fetch('scenarios/' + encodeURIComponent(scriptName))
          .then((r) => (r.ok ? r.text() : Promise.reject(new Error(`HTTP ${r.status}`))))
          .then((text) => { scriptText = text; })
          .catch((e) => fail(`The script ${scriptName} could not be loaded: ${e.message}`));

  // index.html?record=1 records the player's input as a scenario script;
  // a link to download it shows when a level ends and on the F8 key, and
  // `quizduel --headless --seed N --script FILE` replays it (N is the seed
  // given with &seed=N, or one chosen and named in the file).
  const recording = query.get('record') === '1';
  let recordingLink = null;
  function offerRecording() {
    const text = Module.UTF8ToString(Module._quiz_recording());
    if (!recordingLink) {
      recordingLink = document.createElement('a');
      recordingLink.id = 'recording';
      recordingLink.download = 'quizduel-recording.scenario';
      recordingLink.textContent = 'Download the recording';
      recordingLink.style.cssText = 'position:fixed;top:8px;right:8px;padding:6px 10px;' +
          'background:#fff;color:#000;font:14px sans-serif;border-radius:4px;z-index:10';
      document.body.appendChild(recordingLink);
    } else {
      URL.revokeObjectURL(recordingLink.href);
    }
    recordingLink.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    console.log('quizduel: recording offered');
  }

  // A script's trace (its lines, states, sounds and log; the page's
  // pictures are its canvas's, not in the trace) is offered once it ends.
  let traceOffered = false;
  function offerTrace() {
    const text = Module.UTF8ToString(Module._quiz_trace());
    if (!text) return;
    traceOffered = true;
    const link = document.createElement('a');
    link.id = 'trace';
    link.download = scriptName.replace(/\.scenario$/, '') + '.trace.html';
    link.textContent = 'Download the trace';
    link.style.cssText = 'position:fixed;top:40px;right:8px;padding:6px 10px;' +
        'background:#fff;color:#000;font:14px sans-serif;border-radius:4px;z-index:10';
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/html' }));
    document.body.appendChild(link);
    console.log('quizduel: trace offered');
  }

  // ?development=1 plays the content writer's loop: every second the page
  // fetches the served content files (content/ beside the page) and hands
  // one whose text changed to the game, which reloads it. A released page
  // never asks.
  function watchContent() {
    const names = Module.UTF8ToString(Module._quiz_content_files()).split('\n').filter(Boolean);
    const served = new Map();
    async function poll() {
      for (const name of names) {
        try {
          const response = await fetch('content/' + name, { cache: 'no-store' });
          if (!response.ok) continue;
          const text = await response.text();
          if (served.has(name) && served.get(name) !== text) {
            const bytes = new TextEncoder().encode(text);
            const at = Module._quiz_content_buffer(bytes.length);
            if (at) {
              Module.HEAPU8.set(bytes, at);
              Module.ccall('quiz_content_file', 'number', ['string'], [name]);
            }
          }
          served.set(name, text);
        } catch (e) {
          // The server is away for a moment: the next round asks again.
        }
      }
      setTimeout(poll, 1000);
    }
    poll();
  }

  async function start() {
    await scriptReady;
    if (scriptRefused) {
      fail(`The script name "${scriptName}" is refused: a script is named by letters, digits, ` +
           '"-", "_" and ".", and does not start with a dot.');
      return;
    }
    if (scriptName && !scriptText) return;
    // Browsers that tell the memory tell it in gigabytes, rounded.
    const memory = Math.round((navigator.deviceMemory || 0) * 1024);
    // A recording replays only with its seed: pick one when none is given.
    const gameSeed = recording && seed < 0 ? Math.floor(Math.random() * 2147483647) : seed;
    const started = Module.ccall('quiz_start', 'number',
                                 ['number', 'number', 'number', 'string', 'string'],
                                 [memory, gameSeed, development, scriptName, scriptText]);
    if (started !== 0) {
      fail('The game could not start (see the console).');
      return;
    }
    // The browser's reduced-motion preference, now and as it changes.
    const reduceMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
    const followMotion = () => {
      const reduced = !!(reduceMotion && reduceMotion.matches);
      Module._quiz_reduced_motion(reduced ? 1 : 0);
      console.log(`quizduel: reduced motion ${reduced ? 'on' : 'off'}`);
    };
    followMotion();
    if (reduceMotion && reduceMotion.addEventListener) reduceMotion.addEventListener('change', followMotion);
    if (recording) {
      Module._quiz_record_start(gameSeed);
      window.addEventListener('keydown', (e) => {
        if (e.key === 'F8') {
          e.preventDefault();
          offerRecording();
        }
      });
    }
    if (development) watchContent();
    painter = new QuizPainter(canvas, Module);
    resize();
    window.addEventListener('resize', resize);
    canvas.addEventListener('pointerdown', pointer(0));
    canvas.addEventListener('pointermove', pointer(1));
    canvas.addEventListener('pointerup', pointer(2));
    canvas.addEventListener('pointercancel', pointer(3));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // The wheel zooms the free camera; one notch is about 100 pixels or 3
    // lines of scrolling, and up (away from the player) is positive.
    canvas.addEventListener('wheel', (e) => {
      e.preventDefault();
      const perNotch = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
      Module._quiz_wheel(-e.deltaY / perNotch);
    }, { passive: false });
    document.body.appendChild(typing);
    window.addEventListener('keydown', (e) => {
      // The hidden input handles its own keys; the browser keeps its shortcuts.
      if (e.target === typing || e.ctrlKey || e.metaKey || e.altKey) return;
      const name = keyName(e);
      if (!name) return;
      e.preventDefault();  // no scrolling on arrows and space
      if (!e.repeat) sendKey(name);
    });
    // Hidden is the game's pause and going away (a close, a reload) its
    // quit; both save. The save is then copied to storage at once: the
    // asynchronous copy as always, and the synchronous one, which lands even
    // when the page is gone before the other completes. A phone may end a
    // hidden page without another event, so hiding copies too. A page kept
    // in the browser's back-forward cache may come back: its going away is
    // a pause, not a quit.
    const storeNow = () => {
      Module.persistData();
      Module.copyDataNow();
    };
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) window.quizSound.suspend();
      else window.quizSound.resume();
      Module._quiz_pause(document.hidden ? 1 : 0);
      if (document.hidden) storeNow();
      last = 0;
    });
    window.addEventListener('pagehide', (e) => {
      window.quizSound.suspend();
      if (e.persisted) Module._quiz_pause(1);
      else Module._quiz_quit();
      storeNow();
    });
    window.addEventListener('pageshow', (e) => {
      if (!e.persisted) return;
      Module._quiz_pause(0);
      window.quizSound.resume();
      last = 0;
    });
    requestAnimationFrame(frame);
  }

  // What only later visits need waits for the first frame: it would compete
  // with the start for the storage and the network.
  function afterFirstFrame() {
    // Ask the browser not to clear the stored progress when space runs low.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.error('quizduel: ' + e));
    }
  }
  // quizduel.js follows this script in the page (so it downloads beside
  // it); a load error of a script reaches the window in its capture phase.
  window.addEventListener('error', (e) => {
    if (e.target instanceof HTMLScriptElement && /quizduel\.js$/.test(e.target.src))
      fail('The game files could not be loaded.');
  }, true);
})();
