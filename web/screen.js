// Where the picture goes on the page: the canvas holds the game's picture at its own size, and
// is shown at the largest whole number of device pixels per game pixel that fits (sharp at any
// device pixel ratio), at a place on whole device pixels. Where the device has touch, the
// controls (touch.js) sit beside the picture, or under it when the screen stands upright. Also
// the fullscreen button, and the picture put back at once when the canvas is cleared.
'use strict';
window.pimbrookScreen = (function () {
  const canvas = document.getElementById('canvas');
  const play = document.getElementById('play');
  const pad = document.getElementById('pad');
  const actions = document.getElementById('actions');
  const buttons = Array.from(actions.querySelectorAll('button'));
  const hasTouch = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
  if (hasTouch) document.body.classList.add('touch-device');
  // A touch screen on a laptop or with a mouse: the keys' line and the stage file stay too.
  if (hasTouch && matchMedia('(any-pointer: fine)').matches) document.body.classList.add('fine-pointer');

  // The biggest whole number of device pixels per game pixel that fits; 0 when even one does
  // not fit.
  function wholeScaleFor(roomW, roomH, w, h, ratio) {
    return Math.floor(Math.min(roomW * ratio / w, roomH * ratio / h) + 1e-6);
  }
  // A screen too small for the picture at one device pixel per game pixel first gets the room
  // of the lines under the picture (the page's help line goes, its buttons stay); if it is
  // still too small the whole picture is shrunk to fit (not sharp, but none of the play field
  // is lost: a cut edge could hide a wall or an enemy).
  function setCramped(on) {
    document.body.classList.toggle('cramped', on);
  }
  const onDevicePixel = (v, ratio) => Math.round(v * ratio) / ratio;

  // Where the picture may go in #play, and the controls' room beside or under it.
  function areaIn(roomW, roomH, w, h) {
    if (!hasTouch) return { area: { x: 0, y: 0, w: roomW, h: roomH }, controls: null };
    // Room for a thumb's controls: beside the picture when the screen lies, under it when it
    // stands; never over the play field while there is room elsewhere.
    const portrait = roomH > roomW;
    if (portrait) {
      const band = Math.max(170, Math.min(260, roomH - roomW * h / w));
      return { area: { x: 0, y: 0, w: roomW, h: Math.max(80, roomH - band) },
               controls: { portrait, band: { x: 0, y: roomH - band, w: roomW, h: band } } };
    }
    const band = Math.max(130, Math.min(220, (roomW - roomH * w / h) / 2));
    return { area: { x: band, y: 0, w: Math.max(80, roomW - 2 * band), h: roomH },
             controls: { portrait, left: { x: 0, y: 0, w: band, h: roomH }, right: { x: roomW - band, y: 0, w: band, h: roomH } } };
  }

  let laidOut = '';
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = canvas.width || 512, h = canvas.height || 432;
    // The lines under the picture as they are, and cut down only when the picture needs it
    // (asked again each time: the window or the lines may have changed).
    setCramped(false);
    let room = areaIn(play.clientWidth, play.clientHeight, w, h);
    let whole = wholeScaleFor(room.area.w, room.area.h, w, h, ratio);
    if (whole < 1) {
      setCramped(true);
      room = areaIn(play.clientWidth, play.clientHeight, w, h);
      whole = wholeScaleFor(room.area.w, room.area.h, w, h, ratio);
    }
    const { area, controls } = room;
    const key = [ratio, w, h, play.clientWidth, play.clientHeight].join();
    if (key === laidOut) return;
    laidOut = key;
    // The size in CSS pixels is a whole number of device pixels, on the layout's 1/64 grid.
    const device = whole >= 1 ? whole : Math.min(area.w * ratio / w, area.h * ratio / h);
    const cssW = Math.round(w * device / ratio * 64) / 64, cssH = Math.round(h * device / ratio * 64) / 64;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = onDevicePixel(area.x + (area.w - cssW) / 2, ratio) + 'px';
    canvas.style.top = onDevicePixel(area.y + (area.h - cssH) / 2, ratio) + 'px';
    if (controls) placeTouch(controls);
  }

  function placeTouch(c) {
    let padBox, buttonBox;
    if (c.portrait) {
      const half = c.band.w / 2;
      padBox = { x: c.band.x, y: c.band.y, w: half, h: c.band.h };
      buttonBox = { x: c.band.x + half, y: c.band.y, w: half, h: c.band.h };
    } else {
      padBox = c.left;
      buttonBox = c.right;
    }
    const padSize = Math.min(padBox.w, padBox.h, 200) * 0.9;
    Object.assign(pad.style, {
      width: padSize + 'px', height: padSize + 'px',
      left: padBox.x + (padBox.w - padSize) / 2 + 'px', top: padBox.y + (padBox.h - padSize) / 2 + 'px',
    });
    // Dash, the big one, under the thumb; pause and back smaller, above it.
    const dash = Math.min(buttonBox.w * 0.55, buttonBox.h * 0.45, 110);
    const small = Math.max(48, dash * 0.6);
    const cx = buttonBox.x + buttonBox.w / 2, cy = buttonBox.y + buttonBox.h / 2;
    const put = (b, size, x, y) => Object.assign(b.style, {
      width: size + 'px', height: size + 'px', left: x - size / 2 + 'px', top: y - size / 2 + 'px',
    });
    put(buttons[0], dash, cx, cy + small * 0.55);
    put(buttons[1], small, cx - small * 0.6, cy - dash * 0.55 - small * 0.1);
    put(buttons[2], small, cx + small * 0.6, cy - dash * 0.55 - small * 0.1);
  }

  // Put back the picture the game last showed, when the canvas was cleared under it.
  function redraw() {
    const frame = window.Module && Module.pimbrookFrame;
    if (!frame) return;
    if (canvas.width !== frame.width || canvas.height !== frame.height) return;  // the game's next picture comes
    canvas.getContext('2d', { alpha: false, desynchronized: true }).putImageData(frame, 0, 0);
  }

  window.addEventListener('resize', layout);
  // A canvas given another size (the game's message box, SDL's own resize) is cleared.
  new MutationObserver(() => { layout(); redraw(); })
    .observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  // A new device pixel ratio (the browser's zoom, another screen): asked again for each one.
  function watchRatio() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
      .addEventListener('change', () => { layout(); watchRatio(); }, { once: true });
  }
  watchRatio();
  new ResizeObserver(layout).observe(play);

  // Fullscreen: the whole page (picture and controls), by the button or F11, which the game's
  // own window code never sees: the browser's fullscreen is the page's. Escape is kept for the
  // game while the browser lets a page have it (holding it still leaves fullscreen).
  const fullscreenButton = document.getElementById('fullscreen-button');
  const canFullscreen = !!(document.documentElement.requestFullscreen && document.fullscreenEnabled);
  if (!canFullscreen) fullscreenButton.hidden = true;
  // The game's own fullscreen (the options' Fullscreen) is the page's too.
  function setFullscreen(on) {
    if (!!document.fullscreenElement !== on) toggleFullscreen();
  }
  function toggleFullscreen() {
    if (!canFullscreen) return;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(() => {
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
      }).catch(() => {});
    }
  }
  fullscreenButton.addEventListener('click', () => { toggleFullscreen(); canvas.focus(); });
  document.addEventListener('fullscreenchange', () => {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    layout();
    redraw();
  });
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, (e) => {
      if (e.code !== 'F11' && e.key !== 'F11') return;
      e.preventDefault();
      e.stopImmediatePropagation();
      if (type === 'keydown' && !e.repeat) toggleFullscreen();
    }, true);
  }

  layout();
  return { layout, redraw, hasTouch, setFullscreen };
})();
