// The stage editor in the page: "Make a stage" opens the page at ?edit, where the game starts
// as its editor (--edit) on one stage kept in the browser's storage with the player's other
// files. The page's two share buttons read the stage as last saved (Ctrl+S): an address that
// plays it (#stage=, the form page.js reads) and a .stage file to download. Leaving the editor
// goes back to the page's title. page.js asks this file for the editor's command line and
// tells it when the game ended.
'use strict';
window.pimbrookEditor = (function () {
  const StageFile = '/home/web_user/stages/my-stage.stage';
  const editing = new URLSearchParams(location.search).has('edit');
  const canvas = document.getElementById('canvas');
  const notesLine = document.getElementById('notes');
  const makeLink = document.getElementById('make-stage');
  const shareBar = document.getElementById('editor-bar');
  const shareLink = document.getElementById('stage-link');

  function say(text) {
    notesLine.textContent = text;
  }

  function savedStage() {
    try {
      return FS.readFile(StageFile);
    } catch (e) {
      say('Save the stage first (Ctrl+S): the page shares the stage as saved.');
      return null;
    }
  }

  function addressOf(bytes) {
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    const text = btoa(bin).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    return location.origin + location.pathname + '#stage=' + text;
  }

  function shareAddress() {
    const bytes = savedStage();
    if (!bytes) return;
    const address = addressOf(bytes);
    shareLink.href = address;
    shareLink.textContent = 'the address that plays it';
    shareLink.hidden = false;
    let copied = false;
    try {
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(address).catch(() => {});
        copied = true;
      }
    } catch (e) { copied = false; }
    say('The stage as saved is in the link beside the buttons' + (copied ? ' (and copied)' : '') + '.');
  }

  function download() {
    const bytes = savedStage();
    if (!bytes) return;
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'my-stage.stage';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    say('The stage as saved is downloaded as my-stage.stage: the page\'s file button or --stage-file plays it.');
  }

  // The editor's own keys, not the browser's: Ctrl+S (save), Ctrl+Z/Y, Ctrl+C/X/V, Ctrl+P, Ctrl+Q,
  // Ctrl+D, F1-F10 (F5 plays, not reloads). F11 stays the page's full screen, F12 the browser's tools.
  function keepKeys(e) {
    const fKey = /^F([1-9]|10)$/.test(e.key);
    const ctrlKey = (e.ctrlKey || e.metaKey) && /^[a-z]$/i.test(e.key);
    if (fKey || ctrlKey) e.preventDefault();
  }

  if (editing) {
    makeLink.hidden = true;
    shareBar.hidden = false;
    document.getElementById('keys-line').textContent =
      'F1 the editor\'s keys · Ctrl+S saves · F5 plays · Escape leaves for the game';
    window.addEventListener('keydown', keepKeys, true);
    document.getElementById('share-address').addEventListener('click', () => { shareAddress(); canvas.focus(); });
    document.getElementById('share-file').addEventListener('click', () => { download(); canvas.focus(); });
  }

  return {
    editing: editing,
    stageFile: StageFile,
    // The editor's command line, its stage's folder made first.
    args() {
      FS.mkdirTree(StageFile.substring(0, StageFile.lastIndexOf('/')));
      return ['--edit', StageFile];
    },
    // True when the game that ended was the editor: the page goes to its title.
    ended(status) {
      if (!editing) return false;
      if (status !== 0) {
        try { sessionStorage.setItem('pimbrook-note', 'The stage editor stopped (status ' + status + '): ' + notesLine.textContent); } catch (e) { /* nothing kept */ }
      }
      location.replace(location.pathname);
      return true;
    },
  };
})();
