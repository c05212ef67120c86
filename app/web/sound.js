// Sound and vibration for the game (web_feedback.cpp calls in here). The
// clips come from the game as float samples; an AudioContext can only start
// after a user gesture, so it is made on the first touch or key and every
// play before that is dropped. At most 16 clips sound at once: a newer one
// cuts the oldest off, and every cut-off fades over 5 ms so it never clicks.
// The music is apart from them: one clip looping, which the game turns on and
// off as a state; it starts once the context runs and its clip is here,
// fades in and out over a quarter second, and resumes where it stopped.
'use strict';

window.quizSound = (function () {
  const MAX_VOICES = 16;
  const FADE_SECONDS = 0.005;
  const MUSIC_FADE_SECONDS = 0.25;
  const clips = [];      // {samples, rate}, by the game's index
  const buffers = [];    // AudioBuffer per clip, once the context exists
  const voices = [];     // {source, gain}, oldest first
  let context = null;
  let plays = 0;         // clips started, for the browser test
  let hidden = false;    // the page is hidden: the context stays suspended
  // The music the game wants (index -1: none) and what sounds of it: the
  // clip last started, and where in its loop it stopped, in seconds.
  const tune = { index: -1, gain: 1, source: null, node: null, playingGain: 0, last: -1,
                 startedAt: 0, offset: 0 };

  function unlock() {
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      clips.forEach((clip, i) => { if (clip) buffers[i] = makeBuffer(clip); });
    }
    if (hidden) return;
    if (context.state === 'suspended')
      context.resume().then(followMusic).catch(() => {});
    else
      followMusic();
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

  // Brings what sounds of the music in line with what the game wants.
  function followMusic() {
    if (!context || context.state !== 'running') return;
    const buffer = tune.index >= 0 ? buffers[tune.index] : undefined;
    if (tune.source && tune.source.buffer !== buffer) stopMusic();
    const now = context.currentTime;
    if (tune.source) {
      if (tune.playingGain !== tune.gain) {
        tune.node.gain.setTargetAtTime(tune.gain, now, MUSIC_FADE_SECONDS / 4);
        tune.playingGain = tune.gain;
      }
      return;
    }
    if (!buffer) return;
    if (tune.index !== tune.last) Object.assign(tune, { last: tune.index, offset: 0 });
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    const node = context.createGain();
    node.gain.setValueAtTime(0, now);
    node.gain.linearRampToValueAtTime(tune.gain, now + MUSIC_FADE_SECONDS);
    source.connect(node).connect(context.destination);
    source.start(now, tune.offset);
    Object.assign(tune, { source, node, playingGain: tune.gain, startedAt: now - tune.offset });
  }

  // Fades the music out, keeping its place for a resume.
  function stopMusic() {
    const now = context.currentTime;
    const { source, node } = tune;
    tune.offset = (now - tune.startedAt) % source.buffer.duration;
    node.gain.cancelScheduledValues(now);
    node.gain.setValueAtTime(node.gain.value, now);
    node.gain.linearRampToValueAtTime(0, now + MUSIC_FADE_SECONDS);
    try { source.stop(now + MUSIC_FADE_SECONDS); } catch (e) { /* already stopped */ }
    Object.assign(tune, { source: null, node: null });
  }

  // The pattern numbers web_feedback.cpp sends: 0 a plain vibration, 1
  // success (two quick taps), 2 failure (three firm ones), 3 soft impact,
  // 4 any other kind (one light tap).
  const PATTERNS = [[400], [30, 60, 30], [70, 50, 70, 50, 70], [15], [20]];

  return {
    addClip(index, samples, rate) {
      clips[index] = { samples, rate };
      if (context) buffers[index] = makeBuffer(clips[index]);
      if (index === tune.index) followMusic();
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
    // The music from now on: clip `index` looping at `gain`, or none with -1.
    music(index, gain) {
      Object.assign(tune, { index, gain });
      followMusic();
    },
    // The page hid: what sounds stops where it is (the music too), and
    // nothing new starts (play finds the context not running) until resume.
    suspend() {
      hidden = true;
      if (context && context.state === 'running') context.suspend().catch(() => {});
    },
    resume() {
      hidden = false;
      if (context && context.state === 'suspended')
        context.resume().then(followMusic).catch(() => {});
    },
    vibrate(kind) {
      // Browsers refuse (and complain) before the page has been touched.
      const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (navigator.vibrate && touched) navigator.vibrate(PATTERNS[kind] || PATTERNS[4]);
    },
    // For the browser test: whether the context runs, the clips it holds,
    // the clips started so far, those sounding now and whether the music is.
    state() {
      return { running: !!context && context.state === 'running', clips: clips.length, plays,
               voices: voices.length, music: !!tune.source };
    },
  };
})();
