// The page's glue: checks what the browser offers, sizes the canvas, keeps the keyboard on it,
// keeps the player's files in the browser's own storage, and starts the game compiled to
// WebAssembly (pimbrook.js) with its command line. With ?test in the address the game waits
// for a test driver, which runs it through window.pimbrookTest (web/webtest.py).
'use strict';
(function () {
  const Width = 512, Height = 432;
  const Home = '/home/web_user';  // the game keeps its high score and settings under $HOME
  const canvas = document.getElementById('canvas');
  const statusLine = document.getElementById('status');
  const notesLine = document.getElementById('notes');
  const params = new URLSearchParams(location.search);
  const testMode = params.has('test');
  let running = false;

  function note(text) {
    notesLine.textContent += (notesLine.textContent ? '\n' : '') + text;
  }

  // The largest whole-number scale at which the game's picture fits the window, at least 1. The
  // canvas holds the picture at the game's own window scale (F10 steps it), or a message box of
  // the game's at its own size: each is shown whole-number scaled from its own size.
  let fitted = '';
  function fit() {
    const w = canvas.width || Width, h = canvas.height || Height;
    const room = Math.min((window.innerWidth - 8) / w, (window.innerHeight - 90) / h);
    const scale = Math.max(1, Math.floor(room));
    if (fitted === [scale, w, h].join()) return;
    fitted = [scale, w, h].join();
    canvas.style.width = w * scale + 'px';
    canvas.style.height = h * scale + 'px';
  }
  window.addEventListener('resize', fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  fit();

  // The keys go to the game wherever the player clicked on the page, but the stage file chooser.
  function keepFocus() {
    if (document.activeElement === document.body || document.activeElement === null) canvas.focus();
  }
  canvas.addEventListener('blur', () => setTimeout(keepFocus, 0));
  document.addEventListener('mousedown', () => setTimeout(keepFocus, 0));
  window.addEventListener('focus', keepFocus);
  // The browser's own meaning of these keys would scroll the page or open its help.
  window.addEventListener('keydown', (e) => {
    if (['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'F1', 'Tab', 'Backspace'].includes(e.key)) e.preventDefault();
  }, true);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    statusLine.textContent = 'This browser cannot run Pimbrook: it has no WebAssembly. ' +
      'A current Firefox, Chromium or Safari can.';
    return;
  }
  const hasAudio = typeof (window.AudioContext || window.webkitAudioContext) === 'function';
  if (!hasAudio) note('This browser has no Web Audio: the game plays silently.');
  if (typeof navigator.getGamepads !== 'function') note('This browser offers no gamepads: play with the keys.');
  const hasStorage = typeof indexedDB === 'object' && indexedDB !== null;
  if (!hasStorage && !testMode) note('This browser keeps no storage for the page: the high score and settings last until it is closed.');

  // Browsers start sound only after a key or a click on the page.
  function resumeAudio() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['keydown', 'mousedown', 'touchstart'].forEach((t) => document.addEventListener(t, resumeAudio, true));

  // The player's files: the browser's storage mounted as $HOME, read before the game starts
  // and written back after every change the game makes (it writes each file whole).
  let storageMounted = false, syncing = false, syncAgain = false;
  function syncStorage() {
    if (!storageMounted) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('pimbrook: keeping the files in the browser failed', err);
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }

  function base64ToBytes(text) {
    const bin = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
    return bytes;
  }
  function bytesToBase64(bytes) {
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(bin);
  }

  // A stage to play: one chosen with the file button (kept for this tab while the page reloads)
  // or one carried in the address as #stage=BASE64 (the stage file's bytes).
  function stageFromPage() {
    const hash = new URLSearchParams(location.hash.slice(1));
    if (hash.has('stage')) {
      try { return { name: 'linked-stage.dat', bytes: base64ToBytes(hash.get('stage')) }; } catch (e) {
        note('The stage in the address is not base64 text: the game starts as usual.');
      }
    }
    if (params.has('stage-file')) {
      const kept = sessionStorage.getItem('pimbrook-stage');
      const name = sessionStorage.getItem('pimbrook-stage-name') || 'chosen-stage.dat';
      if (kept !== null) return { name: name.replace(/[^A-Za-z0-9._-]/g, '_'), bytes: base64ToBytes(kept) };
    }
    return null;
  }
  document.getElementById('stage-file').addEventListener('change', (e) => {
    const file = e.target.files[0];
    if (!file) return;
    file.arrayBuffer().then((buf) => {
      try {
        sessionStorage.setItem('pimbrook-stage', bytesToBase64(new Uint8Array(buf)));
        sessionStorage.setItem('pimbrook-stage-name', file.name);
      } catch (err) {
        note('The stage file is too large to keep for the page.');
        return;
      }
      location.href = location.pathname + '?stage-file=1';
    });
  });

  let finished = null;  // the test driver's wait for the end of a run
  // For the test driver, the last picture put in the canvas: SDL empties the canvas when the
  // game ends, before the driver could read it.
  let lastPicture = null;
  if (testMode) {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
      if (this.canvas === canvas) lastPicture = new ImageData(new Uint8ClampedArray(image.data), image.width, image.height);
      return put.call(this, image, ...rest);
    };
  }
  function lastPictureAsPng() {
    if (!lastPicture) return null;
    const copy = document.createElement('canvas');
    copy.width = lastPicture.width;
    copy.height = lastPicture.height;
    copy.getContext('2d').putImageData(lastPicture, 0, 0);
    return copy.toDataURL('image/png');
  }
  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (text.startsWith('pimbrook:')) note(text);
    },
    setStatus: (text) => { if (!running) statusLine.textContent = text || 'Loading Pimbrook\u2026'; },
    preRun: [() => {
      ENV.SDL_VIDEODRIVER = 'emscripten';
      if (!testMode && hasStorage) {
        FS.mount(IDBFS, {}, Home);
        storageMounted = true;
        addRunDependency('pimbrook-storage');
        FS.syncfs(true, (err) => {
          if (err) note('The browser\'s storage could not be read: the high score starts afresh.');
          removeRunDependency('pimbrook-storage');
        });
      }
    }],
    onRuntimeInitialized: () => {
      if (testMode) {
        statusLine.textContent = 'Waiting for the test driver.';
        window.pimbrookTest.ready = true;
        return;
      }
      const args = ['--data', '/data', '--scale', '1'];
      const stage = stageFromPage();
      if (stage) {
        FS.mkdirTree('/stages');
        FS.writeFile('/stages/' + stage.name, stage.bytes);
        args.push('--stage-file', '/stages/' + stage.name);
      }
      start(args);
    },
    onExit: (status) => {
      running = false;
      syncStorage();
      statusLine.textContent = 'The game has ended. Reload the page to play again.';
      if (finished) finished(status);
    },
  };

  function start(args) {
    running = true;
    statusLine.textContent = '';
    canvas.focus();
    if (storageMounted) {
      // The game writes its files whole and renames them into place: keep them once it is quiet.
      setInterval(syncStorage, 2000);
      document.addEventListener('visibilitychange', () => { if (document.hidden) syncStorage(); });
      window.addEventListener('pagehide', syncStorage);
    }
    try {
      Module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }

  // The test driver's hook: writes the given files, runs the game with the given command line
  // and, once it has ended, hands back its exit status and the files asked for (base64).
  window.pimbrookTest = {
    ready: false,
    run(args, inputs, outputs) {
      FS.mkdirTree('/test');
      for (const [path, text] of Object.entries(inputs || {})) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        FS.writeFile(path, text);
      }
      return new Promise((resolve) => {
        finished = (status) => {
          const files = {};
          for (const path of outputs || []) {
            // Closed at the program's end, the files are opened again here as their owner.
            try {
              FS.chmod(path, 0o644);
              files[path] = bytesToBase64(FS.readFile(path));
            } catch (e) { files[path] = null; }
          }
          resolve({ status: status, files: files, canvas: lastPictureAsPng() });
        };
        start(['--data', '/data', '--scale', '1'].concat(args));
      });
    },
  };

  const script = document.createElement('script');
  script.src = 'pimbrook.js';
  script.onerror = () => { statusLine.textContent = 'The game\'s files could not be loaded from the server.'; };
  document.body.appendChild(script);
})();
