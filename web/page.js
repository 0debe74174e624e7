// The page's glue: checks what the browser offers, keeps the keyboard on the game, keeps the
// player's files in the browser's own storage, shows the loading, the sound's state and the
// page's notes, and starts the game compiled to WebAssembly (pimbrook.js) with its command
// line. screen.js places the picture and touch.js turns the touch controls into keys. With
// ?test in the address the game waits for a test driver, which runs it through
// window.pimbrookTest (web/webtest.py).
'use strict';
(function () {
  const Home = '/home/web_user';  // the game keeps its high score and settings under $HOME
  const SettingsFile = Home + '/.config/pimbrook/settings.conf';
  const canvas = document.getElementById('canvas');
  const statusLine = document.getElementById('status');
  const notesLine = document.getElementById('notes');
  const progress = document.getElementById('progress');
  const progressDone = document.getElementById('progress-done');
  const soundButton = document.getElementById('sound-button');
  const params = new URLSearchParams(location.search);
  const testMode = params.has('test');
  let running = false;
  let filesLoaded = false;  // every file of the game is in (the WebAssembly and its data)

  function note(text) {
    notesLine.textContent += (notesLine.textContent ? '\n' : '') + text;
  }
  // The browser's small stores: with cookies and site data blocked even asking for them
  // throws, so every use goes through these, which then keep nothing and say so.
  let storeRefused = false;
  function storeGet(store, key) {
    try { return window[store].getItem(key); } catch (e) { storeRefused = true; return null; }
  }
  function storeSet(store, key, value) {
    try { window[store].setItem(key, value); return true; } catch (e) { storeRefused = true; return false; }
  }
  function storeRemove(store, key) {
    try { window[store].removeItem(key); } catch (e) { storeRefused = true; }
  }
  // A note kept over a reload the page made itself (a stage the game refused).
  const carried = storeGet('sessionStorage', 'pimbrook-note');
  if (carried !== null) {
    storeRemove('sessionStorage', 'pimbrook-note');
    note(carried);
  }

  // The tab says the game's name, whatever caption the game gives its window.
  Object.defineProperty(document, 'title', { get: () => 'Pimbrook', set: () => {}, configurable: true });

  if (location.protocol === 'file:') {
    statusLine.textContent = 'Pimbrook is played from a web server, not from the file: in this folder run ' +
      '"python3 -m http.server" and open http://localhost:8000/';
    progress.hidden = true;
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    statusLine.textContent = 'This browser cannot run Pimbrook: it has no WebAssembly. ' +
      'A current Firefox, Chromium or Safari can.';
    progress.hidden = true;
    return;
  }
  const hasAudio = typeof (window.AudioContext || window.webkitAudioContext) === 'function';
  if (!hasAudio) note('This browser has no Web Audio: the game plays silently.');
  if (typeof navigator.getGamepads !== 'function') note('This browser offers no gamepads: play with the keys.');
  let hasStorage = false;
  try { hasStorage = typeof indexedDB === 'object' && indexedDB !== null; } catch (e) { hasStorage = false; }
  storeGet('localStorage', 'pimbrook-muted');
  if (storeRefused) hasStorage = false;
  if (!hasStorage && !testMode) note('This browser keeps no storage for the page: the high score and settings last until it is closed.');
  if (!window.pimbrookScreen.hasTouch && matchMedia('(any-pointer: none)').matches)
    note('Pimbrook is played with a keyboard, a gamepad or a touch screen: this device seems to have none.');

  // Keys go to the game wherever the player clicked on the page, but the stage file chooser.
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

  // A hidden tab is a window without the focus: the game's "pause on focus loss" (the page's
  // usual setting) pauses play, and play goes on when the tab is shown again with the focus.
  // Browsers do not always say so themselves when a tab is hidden.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) window.dispatchEvent(new FocusEvent('blur'));
    else if (document.hasFocus()) window.dispatchEvent(new FocusEvent('focus'));
  });

  // Sound: browsers start it only after a key or a tap on the page; until then the page says
  // so. The mute button stops the page's sound (kept for the next visit). The game's sound
  // (Module.pimbrookSound) runs its audio context only while something sounds.
  let muted = storeGet('localStorage', 'pimbrook-muted') === '1';
  const sound = () => window.Module && Module.pimbrookSound;
  const audioContext = () => sound() && sound().context;
  let watched = null;
  function showSound() {
    const ctx = audioContext();
    soundButton.textContent = muted ? 'Sound on' : 'Mute';
    soundButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    const waiting = hasAudio && running && !muted && (!ctx || !sound().unlocked);
    statusLine.textContent = waiting ? 'Tap or press a key for sound.' : (running ? '' : statusLine.textContent);
    if (ctx && ctx !== watched) {
      watched = ctx;
      ctx.addEventListener('statechange', showSound);
    }
  }
  // The game opens its sound a moment after it starts: looked for until it is there.
  function watchForSound() {
    if (!running || !hasAudio) return;
    applySound();
    if (!watched) setTimeout(watchForSound, 250);
  }
  function applySound() {
    const s = sound();
    if (s) {
      s.muted = muted;
      s.update();
    }
    showSound();
  }
  // (A touch counts as the player's act when the finger is lifted.)
  ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'].forEach((t) => document.addEventListener(t, applySound, true));
  soundButton.addEventListener('click', () => {
    muted = !muted;
    storeSet('localStorage', 'pimbrook-muted', muted ? '1' : '0');
    applySound();
    canvas.focus();
  });

  // The player's files: the browser's storage mounted as $HOME, read before the game starts
  // and written back each time the game has written a file (it writes each file whole).
  // Another tab of the page keeps its files in the same storage: before this tab writes its
  // own (here, or the fsync of the game's writer), it takes in the stored ones it did not write
  // itself and that are newer than this tab's copy (a file another tab wrote is neither deleted
  // nor put back as it was); one this tab had and removed (the writer's temporary) stays away.
  let storageMounted = false, syncing = false, syncAgain = false, synced = [];
  const writtenHere = new Set(), seenHere = new Set();
  function takeInOthersFiles(mount, done) {
    try {
      IDBFS.getLocalSet(mount, (err, local) => {
        if (err) return done();
        IDBFS.getRemoteSet(mount, (err2, remote) => {
          if (err2) return done();
          const theirs = { type: 'remote', db: remote.db, entries: {} };
          for (const [path, entry] of Object.entries(remote.entries)) {
            const mine = local.entries[path];
            if (writtenHere.has(path) || (mine ? mine.timestamp.getTime() >= entry.timestamp.getTime() : seenHere.has(path)))
              continue;
            if (mine && FS.isDir(FS.stat(path).mode)) continue;
            theirs.entries[path] = entry;
          }
          for (const path of Object.keys(local.entries)) seenHere.add(path);
          IDBFS.reconcile(theirs, { type: 'local', entries: {} }, (err3) => {
            if (err3) console.warn('pimbrook: the files another tab kept', err3);
            done();
          });
        });
      });
    } catch (e) {
      console.warn('pimbrook: the files another tab kept', e);
      done();
    }
  }
  // A write the browser's storage refuses (full, or its quota for the page used up) must end:
  // IndexedDB then aborts the whole transaction, which IDBFS never hears of, and the game,
  // waiting in its fsync for the copy, would wait for ever. The game's files stay in this tab's
  // memory, so play goes on; the page says once that the changes last until the tab is closed.
  function endingOnAbort() {
    const reconcile = IDBFS.reconcile;
    IDBFS.reconcile = (src, dst, callback) => {
      const db = src.type === 'remote' ? src.db : dst.db;
      let ended = false;
      const once = (err) => { if (!ended) { ended = true; callback(err); } };
      db.transaction = function () {
        const t = Object.getPrototypeOf(db).transaction.apply(db, arguments);
        t.addEventListener('abort', () => once(t.error || new DOMException('the write was aborted', 'AbortError')));
        return t;
      };
      try { reconcile(src, dst, once); } finally { delete db.transaction; }
    };
  }
  let saidNotKept = false;
  function notKept(err) {
    console.warn('pimbrook: keeping the files in the browser failed', err);
    if (saidNotKept) return;
    saidNotKept = true;
    note(err && err.name === 'QuotaExceededError'
      ? 'The browser\'s storage for this page is full: the best runs and settings changed from now on last until the tab is closed.'
      : 'The browser\'s storage refused the game\'s files: the best runs and settings changed from now on last until the tab is closed.');
  }
  // (then, when given, is called once every file is in the storage.)
  function syncStorage(path, then) {
    if (typeof path === 'string') writtenHere.add(path);
    if (typeof then === 'function') synced.push(then);
    if (!storageMounted) { synced.splice(0).forEach((f) => f()); return; }
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) notKept(err);
      if (syncAgain) { syncAgain = false; syncStorage(); } else synced.splice(0).forEach((f) => f());
    });
  }
  // The same files in another tab of the game: each file this tab's game writes goes to the
  // other tabs at once, which put it in their memory unless theirs is newer. The game there
  // reads the file again before its own next write and merges the lines its run changed (as on
  // the desktop), so a change made in each tab is kept, not only the last tab's.
  const otherTabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('pimbrook-files') : null;
  const inHome = (path) => typeof path === 'string' && path.startsWith(Home + '/');
  function tellOtherTabs(path) {
    if (!otherTabs || !storageMounted || !inHome(path)) return;
    try {
      const stat = FS.stat(path);
      otherTabs.postMessage({ path, bytes: FS.readFile(path), mode: stat.mode, time: stat.mtime.getTime() });
    } catch (e) {
      console.warn('pimbrook: telling the other tabs of ' + path, e);
    }
  }
  if (otherTabs) {
    otherTabs.onmessage = (e) => {
      const { path, bytes, mode, time } = e.data || {};
      if (!storageMounted || !inHome(path) || !(bytes instanceof Uint8Array) || typeof time !== 'number') return;
      try {
        const mine = FS.analyzePath(path);
        if (mine.exists && FS.stat(path).mtime.getTime() > time) return;
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
        FS.chmod(path, (mode & 0o7777) | 0o600);
        FS.utime(path, time, time);  // the stored copy's time: it is not written back from here
      } catch (err) {
        console.warn('pimbrook: the file another tab wrote, ' + path, err);
      }
    };
  }
  // Files kept by earlier versions of the page could have mode 0: the page's own again.
  function mendModes(path) {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const full = path + '/' + name, mode = FS.stat(full).mode;
      if (FS.isDir(mode)) { FS.chmod(full, mode | 0o700); mendModes(full); }
      else if (FS.isFile(mode) && (mode & 0o600) !== 0o600) FS.chmod(full, mode | 0o600);
    }
  }
  // In the page a hidden tab pauses play unless the player chose otherwise: a first visit
  // starts with that setting on.
  function firstVisitSettings() {
    if (FS.analyzePath(SettingsFile).exists) return;
    FS.mkdirTree(SettingsFile.substring(0, SettingsFile.lastIndexOf('/')));
    FS.writeFile(SettingsFile, '# Pimbrook\'s settings, written by the game when one changes\npause-on-focus-loss = on\n');
    FS.chmod(SettingsFile, 0o644);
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

  // A stage to play: one chosen with the file button (carried over the one reload that starts it)
  // or one carried in the address as #stage=BASE64 (the stage file's bytes).
  function stageFromPage() {
    const hash = new URLSearchParams(location.hash.slice(1));
    if (hash.has('stage')) {
      const text = hash.get('stage').trim();
      if (text === '') {
        note('The address carries no stage: its #stage= is empty: the game starts as usual.');
      } else {
        try { return { name: 'linked-stage.dat', bytes: base64ToBytes(text) }; } catch (e) {
          note('The stage in the address is not base64 text: the game starts as usual.');
        }
      }
    }
    if (params.has('stage-file')) {
      // Played once: the address loses its ?stage-file and the tab its copy, so that a reload
      // brings the usual stages back (a stage to come back to is linked with #stage=).
      const kept = storeGet('sessionStorage', 'pimbrook-stage');
      const name = storeGet('sessionStorage', 'pimbrook-stage-name') || 'chosen-stage.dat';
      storeRemove('sessionStorage', 'pimbrook-stage');
      storeRemove('sessionStorage', 'pimbrook-stage-name');
      const query = new URLSearchParams(location.search);
      query.delete('stage-file');
      history.replaceState(null, '', location.pathname + (query.toString() ? '?' + query : '') + location.hash);
      if (kept !== null) return { name: name.replace(/[^A-Za-z0-9._-]/g, '_'), bytes: base64ToBytes(kept), set: /\.(zip|tar)$/i.test(name) };
    }
    return null;
  }
  // A #stage= address given to the open page (pasted, or a link followed in this tab) changes
  // only the fragment, so the browser keeps the document: the page loads again to play it. The
  // editor keeps its place (its work is in its backup; leaving it plays the link).
  window.addEventListener('hashchange', () => {
    if (!new URLSearchParams(location.hash.slice(1)).has('stage')) return;
    if (window.pimbrookEditor && pimbrookEditor.editing) {
      note('The address now carries a stage: leave the editor (Escape), then reload the page to play it.');
      return;
    }
    location.reload();
  });
  let stageGiven = false;
  document.getElementById('stage-file').addEventListener('change', (e) => {
    const file = e.target.files[0];
    if (!file) return;
    file.arrayBuffer().then((buf) => {
      if (!storeSet('sessionStorage', 'pimbrook-stage', bytesToBase64(new Uint8Array(buf))) ||
          !storeSet('sessionStorage', 'pimbrook-stage-name', file.name)) {
        note('The stage file cannot be kept for the page (too large, or the browser keeps nothing for it).');
        return;
      }
      location.href = location.pathname + '?stage-file=1';
    });
  });
  // A stage the game refused: the page comes back without it, at the title, saying why.
  function backWithoutTheStage() {
    // Only what was said about the stage: the page's own notes come again with the reload.
    const said = notesLine.textContent.slice(notesAtStart.length).replace(/^\n/, '');
    storeSet('sessionStorage', 'pimbrook-note', (said ? said + '\n' : '') + 'The game starts as usual instead.');
    const query = new URLSearchParams(location.search);
    query.delete('stage-file');
    location.replace(location.pathname + (query.toString() ? '?' + query : ''));
  }

  // The loading bar: the WebAssembly and the data package, by their bytes as they come.
  const loaded = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = loaded.wasm[0] + loaded.data[0], total = loaded.wasm[1] + loaded.data[1];
    const share = total > 0 ? Math.min(100, Math.round(100 * done / total)) : 0;
    progressDone.style.width = share + '%';
    progress.setAttribute('aria-valuenow', String(share));
  }
  function fetchCounted(url, part) {
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      loaded[part][1] = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      const reader = response.body.getReader(), chunks = [];
      const pump = () => reader.read().then(({ done, value }) => {
        if (done) {
          const bytes = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
          let at = 0;
          for (const c of chunks) { bytes.set(c, at); at += c.length; }
          return bytes.buffer;
        }
        chunks.push(value);
        loaded[part][0] += value.length;
        showProgress();
        return pump();
      });
      return pump();
    });
  }
  function loadFailed(what) {
    progress.hidden = true;
    statusLine.textContent = 'The game\'s files could not be loaded from the server (' + what + '). Reload the page to try again.';
  }

  let finished = null;  // the test driver's wait for the end of a run
  // For the test driver, the last picture the game showed (the page presenter keeps it).
  function lastPictureAsPng() {
    const frame = window.Module && Module.pimbrookFrame;
    if (!frame) return null;
    const copy = document.createElement('canvas');
    copy.width = frame.width;
    copy.height = frame.height;
    copy.getContext('2d').putImageData(frame, 0, 0);
    return copy.toDataURL('image/png');
  }
  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (text.startsWith('pimbrook:')) note(text);
    },
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) { loaded.data = [Number(m[1]), Number(m[2])]; showProgress(); }
    },
    instantiateWasm: (imports, done) => {
      fetchCounted('pimbrook.wasm', 'wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => done(result.instance, result.module))
        .catch((e) => { console.error(e); loadFailed('pimbrook.wasm'); });
      return {};
    },
    onFileWritten: (path) => { tellOtherTabs(path); syncStorage(path); },
    preRun: [() => {
      ENV.SDL_VIDEODRIVER = 'emscripten';
      if (testMode) return;
      if (hasStorage) {
        const writeAll = IDBFS.syncfs;
        endingOnAbort();
        // (The game's fsync comes here too: a copy the storage refused is said on the page and
        // is no failure of the game's write, which its memory holds.)
        IDBFS.syncfs = (mount, populate, done) => {
          if (populate) writeAll(mount, true, done);
          else takeInOthersFiles(mount, () => writeAll(mount, false, (err) => { if (err) notKept(err); done(null); }));
        };
        FS.mount(IDBFS, {}, Home);
        storageMounted = true;
      }
      addRunDependency('pimbrook-storage');
      const ready = (err) => {
        if (err) note('The browser\'s storage could not be read: the high score starts afresh.');
        try { mendModes(Home); firstVisitSettings(); } catch (e) { console.warn('pimbrook: the kept files', e); }
        removeRunDependency('pimbrook-storage');
      };
      if (storageMounted) FS.syncfs(true, ready); else ready(null);
    }],
    onRuntimeInitialized: () => {
      filesLoaded = true;
      progress.hidden = true;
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
        args.push(stage.set ? '--stage-set' : '--stage-file', '/stages/' + stage.name);
        stageGiven = true;
      } else if (window.pimbrookEditor && pimbrookEditor.editing) {
        args.push(...pimbrookEditor.args());
      }
      start(args);
    },
    onExit: (status) => {
      running = false;
      if (!finished && !stageGiven && window.pimbrookEditor && pimbrookEditor.editing) {
        syncStorage(null, () => pimbrookEditor.ended(status));  // left for the title once all is kept
        return;
      }
      syncStorage();
      if (finished) { finished(status); return; }
      if (stageGiven && status === 4) { backWithoutTheStage(); return; }
      statusLine.textContent = 'The game has stopped (status ' + status + '). Reload the page to play again.';
    },
  };

  let notesAtStart = '';
  function start(args) {
    notesAtStart = notesLine.textContent;
    running = true;
    statusLine.textContent = '';
    canvas.focus();
    if (storageMounted) {
      document.addEventListener('visibilitychange', () => { if (document.hidden) syncStorage(); });
      window.addEventListener('pagehide', syncStorage);
    }
    applySound();
    setTimeout(watchForSound, 0);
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
            try { files[path] = bytesToBase64(FS.readFile(path)); } catch (e) { files[path] = null; }
          }
          resolve({ status: status, files: files, canvas: lastPictureAsPng() });
        };
        start(['--data', '/data', '--scale', '1'].concat(args));
      });
    },
  };

  let gameLoading = false;
  function loadTheGame() {
    if (gameLoading) return;
    gameLoading = true;
    const script = document.createElement('script');
    script.src = 'pimbrook.js';
    script.onerror = () => loadFailed('pimbrook.js');
    document.body.appendChild(script);
  }

  // Offline after the first visit: the service worker keeps the page's files (sw.js). A new
  // build takes over as soon as it is kept whole: a tab that has loaded the game plays on with
  // the files it loaded and says that the new version comes with the next reload (or its
  // button); one still loading the game's files when it takes over loads again, so that no tab
  // runs old and new files together.
  function showUpdateReady() {
    if (document.getElementById('update-button')) return;
    const button = document.createElement('button');
    button.id = 'update-button';
    button.type = 'button';
    button.textContent = 'Use the new version';
    button.addEventListener('click', () => location.reload());
    const line = document.createElement('p');
    line.id = 'update';
    line.append('A new version of Pimbrook is ready: it is used from the next reload. ', button);
    notesLine.after(line);
  }
  if ('serviceWorker' in navigator && !testMode) {
    const hadOne = !!navigator.serviceWorker.controller;  // else this is the first worker
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!hadOne) return;
      if (filesLoaded) showUpdateReady(); else location.reload();
    });
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('pimbrook: no offline copy', e));
  }

  const script = document.createElement('script');
  script.src = 'pimbrook.js';
  script.onerror = () => loadFailed('pimbrook.js');
  document.body.appendChild(script);
})();
