// The touch controls: each stands for a key of the game, pressed while a finger holds it, so
// the game sees (and records) key presses as from a keyboard. The pad is one round control:
// the direction is where the finger is from its centre, and a finger sliding round it moves
// from one arrow key to the next. Dash is held to charge and let go to dash; it also starts.
// A key held on the keyboard and by a touch control at once is one hold for the game, let go
// when the last of them lets go: lifting the touch Right leaves the keyboard's Right held.
'use strict';
(function () {
  const pad = document.getElementById('pad');
  const buttons = Array.from(document.querySelectorAll('#actions button'));
  const Arrows = { up: ['ArrowUp', 38], down: ['ArrowDown', 40], left: ['ArrowLeft', 37], right: ['ArrowRight', 39] };

  // Who holds each key now: 'keyboard', 'pad', 'button'. The game hears a key go down when the
  // first holder takes it and up when the last lets go.
  const holders = new Map();
  function holdersOf(code) {
    if (!holders.has(code)) holders.set(code, new Set());
    return holders.get(code);
  }
  function sendKey(down, code, key, keyCode, source) {
    const held = holdersOf(code), before = held.size;
    if (down) held.add(source); else held.delete(source);
    if ((down && before !== 0) || (!down && (held.size !== 0 || before === 0))) return;
    window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup',
      { code, key, keyCode, which: keyCode, bubbles: true, cancelable: true }));
  }
  // The keyboard's own presses (seen before the game's listeners): one of a key a control
  // holds already, or its release while a control still holds it, is not the game's news.
  window.addEventListener('keydown', (e) => {
    if (!e.isTrusted || e.repeat) return;
    const held = holdersOf(e.code), others = held.size - (held.has('keyboard') ? 1 : 0);
    held.add('keyboard');
    if (others > 0) { e.preventDefault(); e.stopImmediatePropagation(); }
  }, true);
  window.addEventListener('keyup', (e) => {
    if (!e.isTrusted) return;
    const held = holdersOf(e.code);
    held.delete('keyboard');
    if (held.size > 0) { e.preventDefault(); e.stopImmediatePropagation(); }
  }, true);
  // The keyboard's keys are let go with the focus (the browser sends no key up after it).
  window.addEventListener('blur', () => { for (const held of holders.values()) held.delete('keyboard'); });

  // The pad: the finger's direction from the centre, none in the middle fifth.
  let padPointer = null, padHeld = null;
  function holdDirection(direction) {
    if (direction === padHeld) return;
    if (padHeld) {
      sendKey(false, Arrows[padHeld][0], Arrows[padHeld][0], Arrows[padHeld][1], 'pad');
      pad.classList.remove('held-' + padHeld);
    }
    padHeld = direction;
    if (padHeld) {
      sendKey(true, Arrows[padHeld][0], Arrows[padHeld][0], Arrows[padHeld][1], 'pad');
      pad.classList.add('held-' + padHeld);
    }
  }
  function directionAt(e) {
    const r = pad.getBoundingClientRect();
    const dx = e.clientX - (r.left + r.width / 2), dy = e.clientY - (r.top + r.height / 2);
    if (Math.hypot(dx, dy) < r.width * 0.1) return null;
    return Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? 'left' : 'right') : (dy < 0 ? 'up' : 'down');
  }
  pad.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    padPointer = e.pointerId;
    pad.setPointerCapture(e.pointerId);
    holdDirection(directionAt(e));
  });
  pad.addEventListener('pointermove', (e) => {
    if (e.pointerId === padPointer) holdDirection(directionAt(e));
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    pad.addEventListener(type, (e) => {
      if (e.pointerId !== padPointer) return;
      padPointer = null;
      holdDirection(null);
    });
  }

  // The buttons: held while the finger that pressed it is down.
  for (const button of buttons) {
    const code = button.dataset.code, key = button.dataset.key;
    const keyCode = { KeyZ: 90, KeyP: 80, Escape: 27 }[code];
    let pointer = null;
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (pointer !== null) return;
      pointer = e.pointerId;
      button.setPointerCapture(e.pointerId);
      button.classList.add('held');
      sendKey(true, code, key, keyCode, 'button');
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, (e) => {
        if (e.pointerId !== pointer) return;
        pointer = null;
        button.classList.remove('held');
        sendKey(false, code, key, keyCode, 'button');
      });
    }
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }
  // A finger's long press would otherwise open the browser's menu or select the page.
  document.addEventListener('contextmenu', (e) => { if (e.target.closest('.touch')) e.preventDefault(); });
})();
