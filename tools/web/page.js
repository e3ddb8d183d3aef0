// The page around the browser build: starts the program once the offline cache is in place,
// and carries to it what only the page sees (the phone keyboard's text, the back gesture, the
// page being hidden, the first touch that lets sound play).
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var typing = document.getElementById('typing');
  var ready = false;  // the program's functions may be called

  var Module = window.Module = {
    canvas: canvas,
    arguments: [],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      // "Downloading data... (3/14)" while the assets arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(t || '');
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    onRuntimeInitialized: function () { ready = true; loading.style.display = 'none'; watchFirstFrame(); },
    onAbort: function (what) { loading.textContent = 'Kadiro stopped: ' + what; loading.style.display = 'flex'; }
  };

  // A fault inside the program reaches the console with where it happened.
  window.addEventListener('error', function (e) { console.warn('[Kadiro] ' + ((e.error && e.error.stack) || e.message)); });
  // The game has ended (its own quit): back to the page before it; where there is none (the
  // game opened from the home screen), a button starts it again.
  Module.kadiroQuit = function () {
    ready = false;
    loading.textContent = '';
    var again = document.createElement('button');
    again.textContent = '↻';
    again.style.cssText = 'font: 600 48px sans-serif; padding: 12px 36px; border: 0; border-radius: 16px;' +
      'background: #e8a33d; color: #1d1409;';
    again.addEventListener('click', function () { location.reload(); });
    loading.appendChild(again);
    loading.style.display = 'flex';
    canvas.style.visibility = 'hidden';
    history.go(-2);
  };

  // For the browser test and for people measuring: when the first frame was drawn.
  function watchFirstFrame() {
    (function poll() {
      if (Module._kadiro_frames() >= 1) Module.kadiroFirstFrameMs = performance.now();
      else requestAnimationFrame(poll);
    })();
  }

  // Sound may start only after the child touches the page (the browsers' autoplay rule).
  function resumeSound() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  }
  ['touchend', 'pointerup', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  // The back gesture and the browser's back button go to the game as its back key; the page
  // stays where it is.
  history.replaceState({ kadiro: 'base' }, '');
  history.pushState({ kadiro: 'game' }, '');
  window.addEventListener('popstate', function () {
    if (ready) Module._kadiro_back();
    history.pushState({ kadiro: 'game' }, '');
  });

  // A page going out of sight may never come back: the progress is saved then.
  function hidden() { if (ready) Module._kadiro_page_hidden(); }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);

  // A phone shows its keyboard only for a focused text box, and sends text as input events
  // (whole words at once while composing). The box's value is followed: what changed since
  // the last event is sent as erasures and typed text.
  var shown = '';
  function sync() {
    if (!ready) return;
    var before = Array.from(shown), after = Array.from(typing.value);
    var same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) same++;
    for (var i = same; i < before.length; i++) Module._kadiro_erase();
    var added = after.slice(same).join('');
    if (added) Module.ccall('kadiro_type', null, ['string'], [added]);
    shown = typing.value;
  }
  typing.addEventListener('input', sync);
  typing.addEventListener('keydown', function (e) {
    // Enter closes the keyboard; the game's field takes it as its own Return.
    if (e.key === 'Enter') typing.blur();
  });
  function followKeyboard() {
    if (!ready) return;
    var wanted = Module._kadiro_keyboard_wanted() === 1;
    var focused = document.activeElement === typing;
    if (wanted && !focused) {
      typing.value = shown = '';
      typing.focus({ preventScroll: true });
    } else if (!wanted && focused) {
      typing.blur();
    }
  }
  // Checked just after a tap (the game sees the tap on its next frame) and now and then.
  canvas.addEventListener('touchend', function () { setTimeout(followKeyboard, 80); });
  canvas.addEventListener('mouseup', function () { setTimeout(followKeyboard, 80); });
  setInterval(followKeyboard, 500);

  // On a phone, the first touch also asks for the whole screen, lying down. Automated
  // browsers are left as they are sized.
  var askedFull = false;
  document.addEventListener('touchend', function () {
    if (askedFull || navigator.webdriver) return;
    askedFull = true;
    var el = document.documentElement;
    if (!el.requestFullscreen || matchMedia('(display-mode: fullscreen)').matches) return;
    el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }, true);

  // The program starts once the service worker controls the page, so that its files pass
  // through the offline cache on this first download instead of being fetched twice.
  function start() {
    var s = document.createElement('script');
    s.src = 'kadiro.js';
    document.body.appendChild(s);
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    var started = false;
    var go = function () { if (!started) { started = true; start(); } };
    if (navigator.serviceWorker.controller) go();
    else navigator.serviceWorker.addEventListener('controllerchange', go);
    navigator.serviceWorker.register('sw.js').catch(go);
    setTimeout(go, 4000);  // a worker that never takes over must not keep the game from starting
  } else {
    start();
  }
})();
