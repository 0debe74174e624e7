"""The page as a player's home, for web/webtest.py: files kept over reloads and a closed
browser, the page's habits (no end of its own game, a hidden tab pauses, fullscreen, sound,
the tab's title, the loading bar, file://), a phone with touch, and play with no network.
Every check drives the page with real input events (keys, clicks, touches) through Chromium's
DevTools protocol. Each function prints its lines and returns its number of failures."""
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import webtest

TITLE_SHOWN = ("(() => { const f = window.Module && Module.pimbrookFrame; if (!f) return false;"
               " const p = f.data; for (let i = 0; i < p.length; i += 4) if (p[i] | p[i + 1] | p[i + 2]) return true;"
               " return false; })()")


def say(ok, name, good, bad):
    print(f"ok   {name}: {good}" if ok else f"FAIL {name}: {bad}")
    return 0 if ok else 1


def tap_key(browser, name, hold=0.12):
    webtest.press(browser, name, True)
    time.sleep(hold)
    webtest.press(browser, name, False)
    time.sleep(0.2)  # the screens read the keys on their timer


def fresh_high_score(work, name):
    """A high-score file in a folder of its own: the desktop then keeps the best runs, as the
    page does, and its title names F2 too."""
    kept = os.path.join(work, name + ".kept")
    shutil.rmtree(kept, ignore_errors=True)
    os.makedirs(kept)
    return ["--high-score-file", os.path.join(kept, "high-score")]


def native_picture(exe, data, work, name, args):
    shot = os.path.join(work, name + ".native.png")
    if "--high-score-file" not in args:
        args = fresh_high_score(work, name) + args
    subprocess.run([exe, "--headless", "--as-in-a-page", "--data", data, "--screenshot", shot] + args, check=True,
                   stdout=subprocess.DEVNULL)
    with open(shot, "rb") as f:
        return f.read()


def shows(browser, picture, seconds=20):
    """None once the canvas shows PICTURE (a PNG), else how it differs at the end."""
    deadline, why = time.monotonic() + seconds, "nothing shown"
    while time.monotonic() < deadline:
        try:
            why = webtest.picture_difference(webtest.canvas_png(browser), picture)
        except RuntimeError as e:  # the page reloading under the question
            why = str(e)
        if not why:
            return None
        time.sleep(0.1)
    return why


def open_game(browser, url):
    browser.open(url)
    shown = browser.wait_for(TITLE_SHOWN, 30)
    time.sleep(0.5)  # the title reads keys from its first screen tick on
    return shown


def saves_last(base, exe, data, work):
    """A setting changed with keys in the options is there on the next visit and after the
    browser was closed and opened again on the same profile; so is a kept high score."""
    failures = 0
    profile = tempfile.mkdtemp(prefix="pimbrook-profile-")
    browser = webtest.Browser(profile)
    try:
        if not open_game(browser, base + "?visit=1"):
            return say(False, "saves", "", "the game did not start")
        first = browser.evaluate("FS.readFile('/home/web_user/.config/pimbrook/settings.conf', { encoding: 'utf8' })")
        failures += say("pause-on-focus-loss = on" in first, "first visit's settings",
                        "a hidden tab pauses play (pause on focus loss is on)", f"the settings are {first!r}")
        # The high score planted and kept first: the settings then rely on the page's own
        # keeping after the game writes them.
        browser.evaluate("FS.mkdirTree('/home/web_user/.local/share/pimbrook');"
                         " FS.writeFile('/home/web_user/.local/share/pimbrook/high-score', '12345\\n');"
                         " new Promise((done) => FS.syncfs(false, done)).then(() => 1)")
        tap_key(browser, "Tab")
        before = webtest.canvas_png(browser)
        for _ in range(5):
            tap_key(browser, "Down")  # to the music's volume
        tap_key(browser, "Left")
        for _ in range(4):
            tap_key(browser, "Down")  # past the player's name to the first key of play, which P takes (a new file)
        tap_key(browser, "Return")
        tap_key(browser, "P")
        tap_key(browser, "Down")  # the options' note of the key taken goes with the next key
        tap_key(browser, "Up")
        changed = webtest.canvas_png(browser)
        if not webtest.picture_difference(before, changed):
            for name, shot in (("before", before), ("changed", changed)):
                with open(os.path.join(work, f"saves-{name}.png"), "wb") as f:
                    f.write(shot)
            return say(False, "saves", "", "the options did not change with the keys")
        tap_key(browser, "Escape")
        time.sleep(1)

        def options_again(what):
            tap_key(browser, "Tab")
            for _ in range(9):
                tap_key(browser, "Down")
            why = webtest.picture_difference(webtest.canvas_png(browser), changed)
            return say(not why, "saves: " + what, "the options show the music volume and the key set by keys",
                       f"the options are not as they were left: {why}")

        open_game(browser, base + "?visit=2")
        failures += options_again("after a reload")
    finally:
        browser.close()
    title = native_picture(exe, data, work, "kept-title", ["--high-score-file", kept_score(work), "--seed", "7",
                                                           "--run-ms", "2500"])
    browser = webtest.Browser(profile)
    try:
        if not open_game(browser, base + "?visit=3"):
            return failures + say(False, "saves", "", "the game did not start in the reopened browser")
        why = shows(browser, title, 5)
        failures += say(not why, "saves: a closed browser", "reopened on its profile, the title shows the kept high score",
                        f"the title is not the desktop's with the kept score: {why}")
        failures += options_again("in the reopened browser")
    finally:
        browser.close()
    return failures


def kept_score(work):
    path = os.path.join(work, "kept-high-score-12345")
    with open(path, "w") as f:
        f.write("12345\n")
    return path


def never_ends_its_game(browser, base, exe, data, work):
    """Escape twice on the title: the title stays (no quit question, no blank canvas), and the
    game still answers its keys."""
    title = native_picture(exe, data, work, "title-stays", ["--seed", "7", "--run-ms", "2500"])
    if not open_game(browser, base + "?escape"):
        return say(False, "escape on the title", "", "the game did not start")
    tap_key(browser, "Escape")
    tap_key(browser, "Escape")
    time.sleep(0.5)
    shown = webtest.canvas_png(browser)
    why = webtest.picture_difference(shown, title) if shown.startswith(b"\x89PNG") else "the canvas is empty"
    status = browser.evaluate("document.getElementById('status').textContent")
    if not why and "stopped" in status:
        why = "the page says: " + status
    if not why:
        tap_key(browser, "Tab")  # the options open: the game runs on
        if not webtest.picture_difference(webtest.canvas_png(browser), title):
            why = "the game no longer answers the keys"
    failures = say(not why, "escape on the title", "pressed twice, the title stays and the game answers the keys",
                   str(why))
    # The page's title names no Esc quit; the desktop's (a run without --as-in-a-page) still does.
    desktop = os.path.join(work, "title-desktop.native.png")
    subprocess.run([exe, "--headless", "--data", data, "--screenshot", desktop, "--seed", "7", "--run-ms", "2500"]
                   + fresh_high_score(work, "title-desktop"), check=True, stdout=subprocess.DEVNULL)
    with open(desktop, "rb") as f:
        differs = webtest.picture_difference(f.read(), title)
    failures += say(bool(differs), "title's key line", "the page's leaves Esc quit out, the desktop's keeps it",
                    "the desktop's title is the page's: one of them is wrong about Esc quit")
    return failures


def hidden_tab_pauses(browser, base):
    """In play with the page's usual settings, a tab hidden for 3 s pauses play, and play goes on
    once it is shown again."""
    browser.open(base + "?test&hidden")
    if not browser.wait_for("window.pimbrookTest && window.pimbrookTest.ready === true", 60):
        return say(False, "hidden tab", "", "the page's test hook never became ready")
    settings = {"/home/web_user/.config/pimbrook/settings.conf": "pause-on-focus-loss = on\n"}
    args = ["--stage", "1", "--seed", "1", "--run-ms", "12000", "--trace", "/test/trace"]
    browser.evaluate(f"window.R = null; pimbrookTest.run({json.dumps(args)}, {json.dumps(settings)}, ['/test/trace'])"
                     ".then((r) => { window.R = r; }); 1")
    time.sleep(6.5)  # the intro, then play
    page = next(t["targetId"] for t in browser.call("Target.getTargets")["targetInfos"]
                if t["type"] == "page" and "hidden" in t["url"])
    other = browser.call("Target.createTarget", url="about:blank")["targetId"]
    time.sleep(3)
    hidden = browser.evaluate("document.visibilityState")
    browser.call("Target.activateTarget", targetId=page)
    browser.call("Target.closeTarget", targetId=other)
    if not browser.wait_for("window.R !== null", 30):
        return say(False, "hidden tab", "", "the run never ended")
    trace = base64.b64decode(browser.evaluate("window.R.files['/test/trace']") or "").decode()
    times = [json.loads(line)["time_ms"] for line in trace.splitlines() if line.startswith("{")]
    gap = max((b - a for a, b in zip(times, times[1:])), default=0)
    after = [t for t in times if t > times[0] + gap] if times else []
    ok = hidden == "hidden" and gap >= 2500 and len(after) >= 10
    return say(ok, "hidden tab", f"play stopped for {gap / 1000:.1f} s while the tab was hidden, then went on "
               f"({len(times)} play ticks in 12 s)",
               f"the tab was {hidden}; the longest stop between play ticks {gap} ms; {len(times)} ticks")


def fullscreen_and_sound(browser, base):
    """The fullscreen button and F11 show the picture at once; the mute button stops the sound
    and starts it again. The tab's title is the game's name."""
    failures = 0
    if not open_game(browser, base + "?fullscreen"):
        return say(False, "fullscreen", "", "the game did not start")
    shown = webtest.canvas_png(browser)
    click(browser, "#fullscreen-button")
    entered = browser.wait_for("!!document.fullscreenElement", 5)
    time.sleep(0.1)
    why = webtest.picture_difference(webtest.canvas_png(browser), shown)
    failures += say(entered and not why, "fullscreen button", "the page goes fullscreen showing the same picture",
                    f"fullscreen {entered}, the picture: {why}")
    tap_key(browser, "F11")
    left = browser.wait_for("!document.fullscreenElement", 5)
    why = webtest.picture_difference(webtest.canvas_png(browser), shown)
    failures += say(left and not why, "F11", "leaves the page's fullscreen, the picture still there",
                    f"left fullscreen {left}, the picture: {why}")
    state = "Module.pimbrookSound.context.state"
    click(browser, "#sound-button")
    muted = browser.wait_for(f"{state} === 'suspended' && document.getElementById('sound-button').textContent === 'Sound on'", 5)
    # The page asks for the sound on the player's keys: a muted page stays silent, after a reload too.
    silent = "Module.pimbrookSound.context.state === 'suspended'"
    tap_key(browser, "Down")
    time.sleep(0.5)
    after_key = browser.evaluate(silent)
    open_game(browser, base + "?muted")
    browser.wait_for(silent, 5)
    tap_key(browser, "Down")
    time.sleep(0.5)
    after_reload = browser.evaluate(silent) and browser.evaluate(
        "document.getElementById('sound-button').textContent === 'Sound on'")
    click(browser, "#sound-button")
    back = browser.wait_for(f"{state} === 'running'", 5)
    failures += say(muted and after_key and after_reload and back, "mute button",
                    "stops the page's sound, a key press or a reload leaves it stopped, and it starts again",
                    f"muted {muted}, still muted after a key {after_key}, after a reload and a key {after_reload},"
                    f" sound back {back}")
    # The options' Fullscreen is the page's fullscreen (the whole page, as its button).
    open_game(browser, base + "?options-fullscreen")
    tap_key(browser, "Tab")
    tap_key(browser, "Down")
    tap_key(browser, "Return")
    whole = browser.wait_for("document.fullscreenElement === document.documentElement", 5)
    tap_key(browser, "Return")
    left = browser.wait_for("!document.fullscreenElement", 5)
    tap_key(browser, "Up")
    tap_key(browser, "Right")  # the window scale: the page's, the canvas keeps its size
    size = browser.evaluate("[canvas.width, canvas.height].join('x')")
    tap_key(browser, "Escape")
    failures += say(whole and left and size == "512x432", "options' fullscreen",
                    "puts the whole page in fullscreen and takes it back; the window scale leaves the canvas 512x432",
                    f"the page's fullscreen {whole}, left {left}, the canvas {size}")
    title = browser.evaluate("document.title")
    failures += say(title == "Pimbrook", "tab title", "Pimbrook", f"the tab says {title!r}")
    return failures


def click(browser, selector):
    x, y = centre(browser, selector)
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button="left", clickCount=1)


def centre(browser, selector):
    return browser.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();"
                            " return [r.x + r.width / 2, r.y + r.height / 2]; })()")


def touch(browser, x, y, down):
    browser.call("Input.dispatchTouchEvent", session=True, type="touchStart" if down else "touchEnd",
                 touchPoints=[{"x": x, "y": y, "id": 1}] if down else [])


PLACES = """(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const c = document.getElementById('canvas');
  return { canvas: box(c), pad: box(document.getElementById('pad')),
           buttons: Array.from(document.querySelectorAll('#actions button'), box),
           view: [innerWidth, innerHeight], ratio: devicePixelRatio, width: c.width };
})()"""


def layout_problems(places):
    """What is wrong with the picture's place: off the screen, not whole device pixels, or
    under a control."""
    left, top, right, bottom = places["canvas"]
    w, h = places["view"]
    problems = []
    if left < 0 or top < 0 or right > w + 0.01 or bottom > h + 0.01:
        problems.append(f"the picture {places['canvas']} is not all on the {w}x{h} screen")
    per_pixel = (right - left) * places["ratio"] / places["width"]
    if abs(per_pixel - round(per_pixel)) > 0.001 or round(per_pixel) < 1:
        problems.append(f"{per_pixel:.3f} device pixels per game pixel")
    for box in [places["pad"]] + places["buttons"]:
        if box[0] < right and box[2] > left and box[1] < bottom and box[3] > top:
            problems.append(f"a control {box} lies over the picture")
    return problems


def on_a_phone(base, exe, data, work):
    """A phone of 390 x 844 CSS pixels, three device pixels each, with touch and no autoplay:
    the whole picture on screen, sharp, the controls beside it, upright and lying; the sound
    line until the first tap; a tap on Dash leaves the title; touch play recorded by the page
    replays on the desktop with the same trace, and its dash goes off."""
    failures = 0
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-phone-"), autoplay=False)
    try:
        browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)
        for name, w, h in (("upright", 390, 844), ("lying", 844, 390)):
            browser.call("Emulation.setDeviceMetricsOverride", session=True, width=w, height=h, deviceScaleFactor=3,
                         mobile=True)
            if not open_game(browser, base + "?phone-" + name):
                failures += say(False, f"phone, {name}", "", "the game did not start")
                continue
            places = browser.evaluate(PLACES)
            problems = layout_problems(places)
            scale = (places["canvas"][2] - places["canvas"][0]) * 3 / 512
            failures += say(not problems, f"phone, {name}",
                            f"the whole picture at {scale:.0f} device pixels per pixel, the controls beside it",
                            "; ".join(problems))
        data_shot = os.path.join(work, "phone.png")
        with open(data_shot, "wb") as f:
            f.write(base64.b64decode(browser.call("Page.captureScreenshot", session=True)["data"]))

        line = "document.getElementById('status').textContent"
        waiting = browser.evaluate(line)
        intro = native_picture(exe, data, work, "tap-start", ["--stage", "1", "--seed", "1", "--run-ms", "300"])
        x, y = centre(browser, "#touch-dash")
        touch(browser, x, y, True)
        time.sleep(0.15)
        touch(browser, x, y, False)
        why = shows(browser, intro, 5)
        failures += say(not why, "phone: a tap on Dash", "the title gives way to stage 1's intro",
                        f"not the desktop's intro: {why}")
        sound = browser.wait_for(f"{line} === '' && Module.pimbrookSound.unlocked", 5)
        failures += say(waiting == "Tap or press a key for sound." and sound, "phone: sound",
                        "\"Tap or press a key for sound.\" until the first tap, then the sound runs",
                        f"the line said {waiting!r}, then {browser.evaluate(line)!r}")

        def pad(direction):
            cx, cy = centre(browser, "#pad")
            r = browser.evaluate("document.getElementById('pad').getBoundingClientRect().width") * 0.35
            dx, dy = {"up": (0, -r), "down": (0, r), "left": (-r, 0), "right": (r, 0)}[direction]
            return lambda down: touch(browser, cx + dx, cy + dy, down)

        def dash(down):
            touch(browser, *centre(browser, "#touch-dash"), down)

        run_ms = 12000
        # Turned about, to the wall below (the walk ends there), turned about again with the
        # wall behind her: Dash held charges, let go dashes.
        left, wait = pad("left"), (lambda down: None, 0.2)
        presses = [(left, 0.1), wait, (left, 0.1), wait, (pad("up"), 1.3), (left, 0.1), wait, (left, 0.1), wait,
                   (dash, 0.9)]
        result = webtest.recorded_run(browser, base + "?test&touch", "touch", 5, run_ms, presses)
        if result is None:
            return failures + 1
        failures += webtest.replayed_on_the_desktop("touch", result, exe, data, work, run_ms,
                                                    "touches of the page's controls, recorded and replayed on the desktop")
        trace = base64.b64decode(result["files"]["/test/trace"] or "").decode()
        failures += say('"state": "Dashing"' in trace, "phone: the dash", "held and let go by touch, the player dashes",
                        "the player never dashed")
    finally:
        browser.close()
    return failures


def loading_and_file(browser, base, page):
    """The loading bar counts everything the page loads (the WebAssembly too), seen on a slow
    line; a page opened as a file says how to serve it."""
    failures = 0
    browser.call("Network.enable", session=True)
    browser.call("Network.setCacheDisabled", session=True, cacheDisabled=True)
    browser.call("Network.setBypassServiceWorker", session=True, bypass=True)  # its copy comes at once
    browser.call("Network.emulateNetworkConditions", session=True, offline=False, latency=20,
                 downloadThroughput=4_000_000, uploadThroughput=-1)
    try:
        browser.evaluate("window.leftByTheDriver = true")
        browser.call("Page.navigate", session=True, url=base + "?slow")
        seen, deadline = [], time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                value = browser.evaluate("(() => { const p = document.getElementById('progress');"
                                         " return p && !window.leftByTheDriver ? [p.hidden, Number(p.getAttribute('aria-valuenow') || 0)] : null; })()")
            except RuntimeError:
                value = None
            if value and value[0] and seen:
                break
            if value and not value[0]:
                seen.append(value[1])
            time.sleep(0.05)
    finally:
        browser.call("Network.emulateNetworkConditions", session=True, offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        browser.call("Network.setCacheDisabled", session=True, cacheDisabled=False)
        browser.call("Network.setBypassServiceWorker", session=True, bypass=False)
    between = sorted({v for v in seen if 0 < v < 100})
    failures += say(len(between) >= 3 and seen == sorted(seen), "loading bar",
                    f"rose through {len(between)} steps to {max(seen)} % as the files came",
                    f"the bar showed {seen[:40]}")
    browser.open("file://" + os.path.abspath(os.path.join(page, "index.html")))
    said = browser.wait_for("document.getElementById('status').textContent.includes('python3 -m http.server')", 10)
    failures += say(said, "opened as a file", "the page says how to serve its folder",
                    "the page did not say how to serve it")
    return failures


OTHER_TAB_WRITES = """new Promise((done) => IDBFS.getDB('/home/web_user', (err, db) => {
  const t = db.transaction(['FILE_DATA'], 'readwrite');
  t.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644,
    contents: new TextEncoder().encode('# written by another tab\\n') }, '/home/web_user/.config/pimbrook/keys.conf');
  t.oncomplete = () => done(1);
}))"""
STORED = """new Promise((done) => IDBFS.getDB('/home/web_user', (err, db) => {
  const r = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/home/web_user/.config/pimbrook/' + %s);
  r.onsuccess = () => done(r.result ? new TextDecoder().decode(r.result.contents) : null);
}))"""


def two_tabs(base):
    """Another tab of the page keeps a file (keys.conf, put in the browser's storage as its
    IDBFS puts it); this tab then writes its settings with keys: the other tab's file is still
    kept, and the settings too."""
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-tabs-"))
    try:
        if not open_game(browser, base + "?tabs"):
            return say(False, "two tabs", "", "the game did not start")
        browser.evaluate(OTHER_TAB_WRITES)
        tap_key(browser, "Tab")
        for _ in range(5):
            tap_key(browser, "Down")  # to the music's volume
        tap_key(browser, "Left")
        tap_key(browser, "Escape")
        time.sleep(1.5)
        theirs = browser.evaluate(STORED % "'keys.conf'")
        mine = browser.evaluate(STORED % "'settings.conf'") or ""
        return say(theirs == "# written by another tab\n" and "music-volume = 9" in mine, "two tabs",
                   "a file another tab kept stays kept when this tab writes its settings",
                   f"the other tab's keys.conf is {theirs!r}, this tab's settings {mine!r}")
    finally:
        browser.close()


def site_data_blocked(base):
    """With cookies and site data blocked (the browser's setting, so that asking for
    sessionStorage throws), the game still starts and the page says its files last only until
    the browser is closed."""
    profile = tempfile.mkdtemp(prefix="pimbrook-blocked-")
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
        json.dump({"profile": {"default_content_setting_values": {"cookies": 2}}}, f)
    browser = webtest.Browser(profile)
    try:
        refused = None
        shown = open_game(browser, base + "?blocked")
        refused = browser.evaluate("(() => { try { sessionStorage.length; return false; } catch (e) { return true; } })()")
        notes = browser.evaluate("document.getElementById('notes').textContent")
        return say(refused and shown and "last until it is closed" in notes, "site data blocked",
                   "the game starts, and the page says the settings last until the browser is closed",
                   f"storage refused {refused}, title shown {shown}, the notes {notes!r}")
    finally:
        browser.close()


FINE_POINTER = """(() => {
  const ask = window.matchMedia.bind(window);
  window.matchMedia = (query) => query.replace(/\\s/g, '') === '(any-pointer:fine)'
    ? Object.create(ask(query), { matches: { value: true }, media: { value: query } }) : ask(query);
})();"""


def touch_laptop(base):
    """A screen with touch and a mouse (a touch laptop): the touch controls, and still the keys'
    line and the stage file button; a phone (touch only) shows neither."""
    failures = 0
    shown = ("[document.getElementById('keys-line'), document.getElementById('stage-file').parentElement]"
             ".map((e) => e.getClientRects().length > 0).join()")
    for name, mobile, expected in (("touch laptop", False, "true,true"), ("touch only", True, "false,false")):
        browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-touch-"))
        try:
            browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)
            if not mobile:
                # Chromium's touch emulation takes the mouse away: the laptop's touchpad is said
                # by the media query the page asks. A laptop's screen (headless Chromium's own
                # 780 x 493 is too small for the picture and all the lines under it).
                browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=FINE_POINTER)
                browser.call("Emulation.setDeviceMetricsOverride", session=True, width=1280, height=800,
                             deviceScaleFactor=1, mobile=False)
            if mobile:
                browser.call("Emulation.setEmitTouchEventsForMouse", session=True, enabled=True, configuration="mobile")
                browser.call("Emulation.setDeviceMetricsOverride", session=True, width=390, height=844,
                             deviceScaleFactor=3, mobile=True)
            open_game(browser, base + "?" + name.replace(" ", "-"))
            fine = browser.evaluate("matchMedia('(any-pointer: fine)').matches")
            got = browser.evaluate(shown)
            touch = browser.evaluate("document.body.classList.contains('touch-device')")
            failures += say(touch and got == expected, name, f"touch controls; the keys' line and the file button: {got}",
                            f"touch {touch}, a fine pointer {fine}, the keys' line and the file button shown: {got}"
                            f" (expected {expected})")
        finally:
            browser.close()
    return failures


def offline(page):
    """After one visit, with the server stopped, the page loads from its service worker's copy
    and shows the title."""
    server = webtest.serve(page)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-offline-"))
    try:
        if not open_game(browser, base):
            return say(False, "offline", "", "the game did not start")
        kept = browser.wait_for("navigator.serviceWorker.ready.then((r) => r.active && r.active.state === 'activated')", 30)
        server.shutdown()
        server.server_close()
        shown = open_game(browser, base + "?offline")
        status = browser.evaluate("document.getElementById('status').textContent")
        return say(kept and shown and "could not be loaded" not in status, "offline",
                   "with the server stopped after one visit, a reload shows the title",
                   f"kept {kept}, title shown {shown}, the page says {status!r}")
    finally:
        browser.close()


def options_row(browser, downs):
    """Opens the options on the title and goes DOWNS rows down."""
    tap_key(browser, "Tab")
    for _ in range(downs):
        tap_key(browser, "Down")


MUSIC_VOLUME, EFFECTS_VOLUME = 5, 3  # the options' rows, from the top


def storage_full(base):
    """The browser's storage for the page full (its quota at one byte): a setting changed with
    keys, twice, and the game answers each key; the page says once that the storage is full and
    the changes last until the tab is closed; the game goes on to the title."""
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-full-"))
    try:
        if not open_game(browser, base + "?full"):
            return say(False, "storage full", "", "the game did not start")
        origin = base.rsplit("/", 1)[0]
        browser.call("Storage.overrideQuotaForOrigin", session=True, origin=origin, quotaSize=1)
        options_row(browser, MUSIC_VOLUME)
        answered = []
        for _ in range(2):
            before = webtest.canvas_png(browser)
            tap_key(browser, "Left")
            time.sleep(0.5)
            answered.append(bool(webtest.picture_difference(before, webtest.canvas_png(browser))))
        options = webtest.canvas_png(browser)
        tap_key(browser, "Escape")
        time.sleep(0.5)
        back = bool(webtest.picture_difference(options, webtest.canvas_png(browser)))
        notes = browser.evaluate("document.getElementById('notes').textContent")
        said = notes.count("storage for this page is full") == 1 and "last until the tab is closed" in notes
        settings = browser.evaluate("FS.readFile('/home/web_user/.config/pimbrook/settings.conf', { encoding: 'utf8' })")
        return say(all(answered) and back and said and "music-volume = 8" in settings, "storage full",
                   "the game answers every key, keeps the settings for the tab, and the page says once the storage is full",
                   f"the game answered the two changes {answered}, went back to the title {back},"
                   f" the notes {notes!r}, the tab's settings {settings!r}")
    finally:
        browser.close()


def two_tabs_change_settings(base):
    """Two tabs of the game open on one profile: one changes the music volume with keys, then the
    other the effects volume: both changes are kept in the browser's storage."""
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-both-"))
    try:
        if not open_game(browser, base + "?first-tab"):
            return say(False, "two tabs' settings", "", "the game did not start")
        first, second = browser.open_tab()
        if not open_game(browser, base + "?second-tab"):
            return say(False, "two tabs' settings", "", "the game did not start in the second tab")
        for tab, row in ((first, MUSIC_VOLUME), (second, EFFECTS_VOLUME)):
            browser.use(tab)
            time.sleep(0.5)
            options_row(browser, row)
            tap_key(browser, "Left")
            tap_key(browser, "Escape")
            time.sleep(1)
        kept = browser.evaluate(STORED % "'settings.conf'") or ""
        return say("music-volume = 9" in kept and "sound-volume = 9" in kept, "two tabs' settings",
                   "the music volume changed in one tab and the effects volume in the other are both kept",
                   f"the settings kept are {kept!r}")
    finally:
        browser.close()


def held_by_keyboard_and_touch(base):
    """A key held on the keyboard and by a touch control at once: lifting the touch control
    leaves the keyboard's key held (Right, then Up pressed with it is seen with it), and letting
    go of the keyboard's leaves the touch control's held (Dash, then Up with it)."""
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-held-"))
    try:
        browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=844, height=390, deviceScaleFactor=3,
                     mobile=True)

        def key(name, down):
            webtest.press(browser, name, down)
            time.sleep(0.3)

        def at(selector, dx=0.0):
            x, y = centre(browser, selector)
            width = browser.evaluate(f"document.querySelector({json.dumps(selector)}).getBoundingClientRect().width")
            return x + dx * width, y

        def both(down):
            if not down:
                return
            right = at("#pad", 0.35)
            key("Right", True)
            touch(browser, *right, True)
            time.sleep(0.3)
            touch(browser, *right, False)
            time.sleep(0.3)
            key("Up", True)
            key("Up", False)
            key("Right", False)
            dash = at("#touch-dash")
            touch(browser, *dash, True)
            time.sleep(0.3)
            key("Z", True)
            key("Z", False)
            key("Up", True)
            key("Up", False)
            touch(browser, *dash, False)

        result = webtest.recorded_run(browser, base + "?test&held", "held", 5, 11000, [(both, 0)])
        if result is None:
            return 1
        lines = base64.b64decode(result["files"]["/test/rec"] or "").decode().splitlines()
        held = [set(line.split()[1].split("+")) for line in lines if line[:1].isdigit() and len(line.split()) > 1]
        kept = [{"Right", "Up"} <= keys for keys in held], [{"Z", "Up"} <= keys for keys in held]
        return say(any(kept[0]) and any(kept[1]), "keyboard and touch",
                   "each holds its own: Right held on after the touch Right was lifted, Dash held on after the keyboard's Z",
                   f"Right and Up held together {any(kept[0])}, Z and Up {any(kept[1])}; the recording: {lines[:30]}")
    finally:
        browser.close()


def sharp_at_any_ratio(base):
    """On a touch screen lying and upright at device pixel ratios from 1.25 to 3.5: the picture at
    a whole number of device pixels per game pixel, all of it on the screen and clear of the
    controls where it fits at one; where it does not, all of it on the screen, shrunk, centred."""
    failures = 0
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-sharp-"))
    try:
        browser.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)
        for w, h in ((844, 390), (390, 844)):
            for ratio in (1.25, 1.5, 1.75, 2, 2.625, 3, 3.5):
                browser.call("Emulation.setDeviceMetricsOverride", session=True, width=w, height=h,
                             deviceScaleFactor=ratio, mobile=True)
                loaded = open_game(browser, base + f"?sharp-{w}-{ratio}")
                places = browser.evaluate(PLACES)
                left, top, right, bottom = places["canvas"]
                fits = 512 <= w * ratio and 432 <= h * ratio - 30 * ratio  # the buttons' line at least
                problems = layout_problems(places) if fits else [
                    p for p in layout_problems(places) if "device pixels per game pixel" not in p]
                if not fits and w * ratio < 512 and abs(left + right - w) > 0.5:
                    problems.append(f"the picture {places['canvas']} is not centred on the {w} wide screen")
                name = f"sharp at {w}x{h}, ratio {ratio}"
                failures += say(loaded and not problems, name,
                                f"{(right - left) * ratio / 512:.4f} device pixels per game pixel"
                                + ("" if fits else ", shrunk to show it whole"), "; ".join(problems) or "no game")
    finally:
        browser.close()
    return failures


NEW_BUILD_MARK = "/* the next build */"


def make_new_build(folder):
    """The page in FOLDER as the next build: its page.css changed, and the service worker's list
    and cache name with it, as scripts/web.sh writes them."""
    css = os.path.join(folder, "page.css")
    with open(css, "a") as f:
        f.write("\n" + NEW_BUILD_MARK + "\n")
    with open(css, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    sw = os.path.join(folder, "sw.js")
    with open(sw) as f:
        text = f.read()
    text = re.sub(r'"page.css": "[0-9a-f]+"', f'"page.css": "{digest}"', text)
    text = re.sub(r"'pimbrook-[0-9a-f]+'", "'pimbrook-" + digest[:16] + "'", text)
    with open(sw, "w") as f:
        f.write(text)


def new_version(page):
    """A new build on the server while two tabs of the old one play: a reload in one finds it,
    and it takes over with the other tab still open; the next reload of that tab loads it;
    the other plays on, says the new version is ready, and its button loads it. One cache is
    left, the new build's."""
    folder = tempfile.mkdtemp(prefix="pimbrook-update-")
    shutil.copytree(page, folder, dirs_exist_ok=True)
    server = webtest.serve(folder)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = webtest.Browser(tempfile.mkdtemp(prefix="pimbrook-update-profile-"))
    # (Asked once each: a page asking its worker for files all the time keeps an old worker busy.)
    taken_over = ("navigator.serviceWorker.getRegistration().then((r) => !r.waiting && !r.installing &&"
                  " r.active.state === 'activated' && caches.keys()).then((k) => !!k &&"
                  " JSON.stringify(k.filter((n) => n.startsWith('pimbrook-'))) === JSON.stringify([%s]))")
    css_is_new = (f"fetch('page.css').then((r) => r.text()).then((t) => t.includes({json.dumps(NEW_BUILD_MARK)}))")
    ready = ("!!document.getElementById('update-button') &&"
             " document.getElementById('update').textContent.includes('A new version of Pimbrook is ready')")
    try:
        if not open_game(browser, base + "?old"):
            return say(False, "new version", "", "the game did not start")
        kept = browser.wait_for("navigator.serviceWorker.ready.then((r) => r.active && r.active.state === 'activated')", 30)
        first, second = browser.open_tab()
        open_game(browser, base + "?other-tab")
        make_new_build(folder)
        with open(os.path.join(folder, "sw.js")) as f:
            new_cache = re.search(r"'(pimbrook-[0-9a-f]+)'", f.read()).group(1)
        browser.use(first)
        open_game(browser, base + "?reloaded")
        took_over = browser.wait_for(taken_over % json.dumps(new_cache), 30)
        browser.reload()
        reloaded = browser.wait_for(TITLE_SHOWN, 30) and browser.evaluate(css_is_new)
        browser.use(second)
        said = browser.wait_for(ready, 10)
        time.sleep(0.5)
        before = webtest.canvas_png(browser)
        tap_key(browser, "Tab")
        plays_on = bool(webtest.picture_difference(before, webtest.canvas_png(browser)))
        if said:
            click(browser, "#update-button")
        by_button = said and browser.wait_for(f"!document.getElementById('update-button') && {TITLE_SHOWN}", 30) \
            and browser.evaluate(css_is_new)
        return say(kept and took_over and reloaded and said and plays_on and by_button, "new version",
                   "takes over with another tab open, a reload loads it; the other tab plays on, says it is ready,"
                   " and its button loads it; one cache left, the new build's",
                   f"first kept {kept}, took over (one cache) {took_over}, a reload loads it {reloaded}, the other"
                   f" tab said ready {said}, played on {plays_on}, its button loaded it {by_button}")
    finally:
        browser.close()
        server.shutdown()
