// Sound and vibration for the game (web_feedback.cpp calls in here). The
// clips come from the game as float samples; an AudioContext can only start
// after a user gesture, so it is made on the first touch or key and every
// play before that is dropped. At most 16 clips sound at once: a newer one
// cuts the oldest off, and every cut-off fades over 5 ms so it never clicks.
'use strict';

window.quizSound = (function () {
  const MAX_VOICES = 16;
  const FADE_SECONDS = 0.005;
  const clips = [];      // {samples, rate}, by the game's index
  const buffers = [];    // AudioBuffer per clip, once the context exists
  const voices = [];     // {source, gain}, oldest first
  let context = null;
  let plays = 0;         // clips started, for the browser test
  let hidden = false;    // the page is hidden: the context stays suspended

  function unlock() {
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      clips.forEach((clip, i) => { if (clip) buffers[i] = makeBuffer(clip); });
    }
    if (!hidden && context.state === 'suspended') context.resume().catch(() => {});
  }
  ['pointerdown', 'touchend', 'keydown'].forEach((type) =>
    window.addEventListener(type, unlock, { capture: true, passive: true }));

  function makeBuffer(clip) {
    const buffer = context.createBuffer(1, clip.samples.length, clip.rate);
    buffer.copyToChannel(clip.samples, 0);
    return buffer;
  }

  function cut(voice) {
    const now = context.currentTime;
    voice.gain.gain.cancelScheduledValues(now);
    voice.gain.gain.setValueAtTime(voice.gain.gain.value, now);
    voice.gain.gain.linearRampToValueAtTime(0, now + FADE_SECONDS);
    try { voice.source.stop(now + FADE_SECONDS); } catch (e) { /* already stopped */ }
  }

  // The pattern numbers web_feedback.cpp sends: 0 a plain vibration, 1
  // success (two quick taps), 2 failure (three firm ones), 3 soft impact,
  // 4 any other kind (one light tap).
  const PATTERNS = [[400], [30, 60, 30], [70, 50, 70, 50, 70], [15], [20]];

  return {
    addClip(index, samples, rate) {
      clips[index] = { samples, rate };
      if (context) buffers[index] = makeBuffer(clips[index]);
    },
    play(index, gain) {
      if (!context || context.state !== 'running' || !buffers[index]) return;
      while (voices.length >= MAX_VOICES) cut(voices.shift());
      const source = context.createBufferSource();
      source.buffer = buffers[index];
      const node = context.createGain();
      node.gain.value = gain;
      source.connect(node).connect(context.destination);
      const voice = { source, gain: node };
      voices.push(voice);
      source.onended = () => {
        const at = voices.indexOf(voice);
        if (at >= 0) voices.splice(at, 1);
      };
      source.start();
      plays++;
    },
    stopAll() {
      if (!context) return;
      voices.splice(0).forEach(cut);
    },
    // The page hid: what sounds stops where it is, and nothing new starts
    // (play finds the context not running) until resume.
    suspend() {
      hidden = true;
      if (context && context.state === 'running') context.suspend().catch(() => {});
    },
    resume() {
      hidden = false;
      if (context && context.state === 'suspended') context.resume().catch(() => {});
    },
    vibrate(kind) {
      // Browsers refuse (and complain) before the page has been touched.
      const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (navigator.vibrate && touched) navigator.vibrate(PATTERNS[kind] || PATTERNS[4]);
    },
    // For the browser test: whether the context runs, the clips it holds,
    // the clips started so far and those sounding now.
    state() {
      return { running: !!context && context.state === 'running', clips: clips.length, plays,
               voices: voices.length };
    },
  };
})();
