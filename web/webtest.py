#!/usr/bin/env python3
"""The browser build against the desktop one, tick for tick.

    web/webtest.py PAGE_DIR NATIVE_EXE NATIVE_DATA WORK_DIR

Serves PAGE_DIR (what scripts/web.sh wrote) on a local port, opens it in headless Chromium
(driven over the DevTools protocol through a pipe, no other client needed), and for each case
replays a key timeline through the page's test hook, in the page's real window and real
clock, then the same timeline and seed in the desktop build headless. The two traces must agree
line for line and the two screenshots pixel for pixel; the canvas the page shows at the end must
be that picture too. Also loads the page as a player does and waits for the title screen, and
(webtest_home.py) uses it as a player's home: files kept over a reload and a closed browser,
the page's habits, a phone with touch, and play with the server stopped.
Chromium is the one on PATH, or CHROMIUM names it. Exit status 0 when every case holds.
"""
import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest_home  # noqa: E402  (the page as a player's home)

HERE = os.path.dirname(os.path.abspath(__file__))
TIMELINES = os.path.join(HERE, "..", "tests", "stages", "timelines")


def read_timeline(name, until_ms=None):
    lines = []
    with open(os.path.join(TIMELINES, name)) as f:
        for line in f:
            if until_ms is not None and line[:1].isdigit() and int(line.split()[0]) > until_ms:
                break
            lines.append(line)
    return "".join(lines)


# The cases: (name, first stage (0: the title), seed, key timeline, run ms). The timelines are
# those of the stage tests (tests/stages/timelines) or written out here.
CASES = [
    ("title", 0, 7, "", 2500),
    # Stage 1 from its intro: walks, papers taken, three charges against a wall and their dashes,
    # the third crashing into a worker, who is crushed (and the run goes on a little after).
    ("stage1-dash-crash", 1, 1, read_timeline("stage01-papers.keys", 26000), 26500),
    # Paused in the middle of play and resumed, then paused again to the end of the run.
    ("stage1-pause", 1, 1, read_timeline("stage01-papers.keys", 7000) +
     "7000 P\n7100 -\n9000 P\n9100 -\n10500 P\n10600 -\n", 12000),
    # The stage cleared: the four papers taken in order.
    ("stage1-clear", 1, 1, read_timeline("stage01-papers.keys"), 41000),
]


# --- PNG pictures, compared by their pixels ---------------------------------------------------

def png_pixels(data):
    """(width, height, list of rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, kind, interlace = body[8], body[9], body[12]
            assert depth == 8 and kind in (2, 6) and interlace == 0, "an unusual PNG"
        elif tag == b"IDAT":
            idat += body
    channels = 3 if kind == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def picture_difference(a, b):
    """None when the two PNG files hold the same pixels, else what differs."""
    wa, ha, ra = png_pixels(a)
    wb, hb, rb = png_pixels(b)
    if (wa, ha) != (wb, hb):
        return f"sizes differ: {wa}x{ha} against {wb}x{hb}"
    diff = [(x, y) for y in range(ha) for x in range(wa) if ra[y][x] != rb[y][x]]
    if not diff:
        return None
    x, y = diff[0]
    return f"{len(diff)} pixels differ, the first at ({x}, {y}): {ra[y][x]} against {rb[y][x]}"


def trace_difference(browser, native):
    a, b = browser.splitlines(), native.splitlines()
    for i, (la, lb) in enumerate(zip(a, b)):
        if la != lb:
            return f"line {i + 1} differs:\n  browser: {la[:400]}\n  native:  {lb[:400]}"
    if len(a) != len(b):
        return f"the browser wrote {len(a)} lines, the desktop {len(b)}"
    return None


# --- Chromium over its DevTools pipe -------------------------------------------------------------

class Browser:
    def __init__(self, profile, autoplay=True):
        exe = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise SystemExit("webtest: no chromium on PATH (scripts/setup.sh --web installs Debian's)")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"]
        if autoplay:  # else sound waits for the player's first key, as a browser's usual rule is
            flags.insert(-2, "--autoplay-policy=no-user-gesture-required")
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium refuses to start as root otherwise
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Chromium reads commands on its fd 3 and writes answers on fd 4. Its two ends are moved
        # above 10 first, so that putting one on 3 never overwrites the other.
        high = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser_r, from_browser_w)]
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._proc = subprocess.Popen(
            [exe] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=lambda: (os.dup2(high[0], 3), os.dup2(high[1], 4)))
        for fd in high:
            os.close(fd)
        self._buffer, self._next_id, self.console = b"", 0, []
        self._target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self._session = self.call("Target.attachToTarget", targetId=self._target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=True)

    def open_tab(self):
        """Another tab of this browser, made the one asked from now on: returns (the first tab,
        this one), each for use()."""
        first = (self._target, self._session)
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self._target = target
        self._session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=True)
        return first, (self._target, self._session)

    def use(self, tab):
        """Asks TAB (from open_tab) from now on, brought to the front as a player's click does."""
        self._target, self._session = tab
        self.call("Target.activateTarget", targetId=self._target)

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed its DevTools pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self._session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("method") == "Runtime.consoleAPICalled":
                args = answer["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif answer.get("method") == "Runtime.exceptionThrown":
                details = answer["params"]["exceptionDetails"]
                self.console.append("uncaught: " + str(details.get("exception", {}).get("description", details.get("text"))))
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})

    def evaluate(self, expression, timeout_ms=None):
        params = {"expression": expression, "awaitPromise": True, "returnByValue": True}
        if timeout_ms:
            params["timeout"] = timeout_ms
        result = self.call("Runtime.evaluate", session=True, **params)
        if "exceptionDetails" in result:
            raise RuntimeError(f"the page threw: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        """Goes to URL and returns once its document is parsed: a question asked straight after
        the navigation could otherwise reach the page being left, whose nodes then vanish."""
        self.evaluate("window.leftByTheDriver = true")
        self.call("Page.navigate", session=True, url=url)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                if self.evaluate("!window.leftByTheDriver && document.readyState !== 'loading'"):
                    return
            except RuntimeError:  # between the two documents there is none to ask
                pass
            time.sleep(0.05)
        raise RuntimeError(f"{url} did not load in 20 s")

    def reload(self):
        """Loads the page again as the browser's reload button does (DevTools' own reload
        leaves the page's service worker out)."""
        self.evaluate("window.leftByTheDriver = true; setTimeout(() => location.reload(), 0); 1")
        self.wait_for("!window.leftByTheDriver && document.readyState !== 'loading'", 20)

    def wait_for(self, expression, seconds):
        """True once EXPRESSION is true. A page that goes away under the question (one that
        reloads itself) is asked again."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return True
            except RuntimeError as e:
                if "navigated or closed" not in str(e) and "context was destroyed" not in str(e):
                    raise
            time.sleep(0.05)
        return False

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self._proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._proc.kill()


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    Quiet.extensions_map = {**Quiet.extensions_map, ".wasm": "application/wasm", ".js": "text/javascript",
                            ".webmanifest": "application/manifest+json"}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native_run(exe, data, work, name, stage, seed, keys_file, run_ms):
    trace, shot = os.path.join(work, name + ".native.trace"), os.path.join(work, name + ".native.png")
    # The page keeps the best runs in the browser's storage, so its title names F2: the desktop
    # keeps them too, in a fresh folder of its own. The page never ends its own game, so its
    # title names no Esc quit: the desktop plays as the page does (--as-in-a-page).
    kept = os.path.join(work, name + ".kept")
    shutil.rmtree(kept, ignore_errors=True)
    os.makedirs(kept)
    args = [exe, "--headless", "--as-in-a-page", "--data", data, "--keys", keys_file, "--high-score-file", os.path.join(kept, "high-score"),
            "--run-ms", str(run_ms), "--trace", trace, "--screenshot", shot]
    if seed:
        args += ["--seed", str(seed)]  # else the recording's own
    if stage:
        args += ["--stage", str(stage)]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    with open(trace) as t, open(shot, "rb") as s:
        return t.read(), s.read()


KEYS = {"Up": ("ArrowUp", "ArrowUp", 38), "Left": ("ArrowLeft", "ArrowLeft", 37),
        "Right": ("ArrowRight", "ArrowRight", 39), "Down": ("ArrowDown", "ArrowDown", 40),
        "Z": ("z", "KeyZ", 90), "P": ("p", "KeyP", 80), "Escape": ("Escape", "Escape", 27),
        "Tab": ("Tab", "Tab", 9), "Space": (" ", "Space", 32), "F11": ("F11", "F11", 122),
        "Return": ("Enter", "Enter", 13), "F2": ("F2", "F2", 113)}


def replayed_on_the_desktop(name, result, exe, data, work, run_ms, what):
    """The keys the page's run recorded, replayed by the desktop build: at least four presses
    seen, and the page's trace and screenshot equal to the desktop's."""
    files = {k: base64.b64decode(v or "") for k, v in result["files"].items()}
    keys_file = os.path.join(work, f"{name}.recorded.keys")
    with open(keys_file, "wb") as f:
        f.write(files["/test/rec"])
    held = [line for line in files["/test/rec"].decode().splitlines() if line[:1].isdigit() and not line.endswith(" -")]
    native_trace, native_shot = native_run(exe, data, work, name, 0, 0, keys_file, run_ms)
    problems = []
    if len(held) < 4:
        problems.append(f"the game saw {len(held)} of the 4 presses")
    if (why := trace_difference(files["/test/trace"].decode(), native_trace)):
        problems.append("trace: " + why)
    if (why := picture_difference(files["/test/shot.png"], native_shot) if files["/test/shot.png"] else "none written"):
        problems.append("screenshot: " + why)
    if problems:
        print(f"FAIL {name}: " + "; ".join(problems))
        return 1
    print(f"ok   {name}: {len(held)} {what}: the same {len(native_trace.splitlines())} trace lines and picture")
    return 0


def press(browser, name, down):
    key, code, vk = KEYS[name]
    browser.call("Input.dispatchKeyEvent", session=True, type="keyDown" if down else "keyUp", key=key,
                 code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)


def recorded_run(browser, url, name, seed, run_ms, presses):
    """Stage 1 run by the page at URL with the game recording its input. Each of PRESSES is
    (press, seconds held): press(True) then press(False), after the stage's intro. Returns the
    run's files, or None once the failure is said."""
    browser.open(url)
    if not browser.wait_for("window.pimbrookTest && window.pimbrookTest.ready === true", 60):
        print(f"FAIL {name}: the page's test hook never became ready")
        return None
    args = ["--stage", "1", "--seed", str(seed), "--run-ms", str(run_ms), "--record", "/test/rec",
            "--trace", "/test/trace", "--screenshot", "/test/shot.png"]
    browser.evaluate(f"window.R = null; pimbrookTest.run({json.dumps(args)}, {{}},"
                     " ['/test/rec', '/test/trace', '/test/shot.png']).then((r) => { window.R = r; }); 1")
    time.sleep(5.3)  # the stage's intro
    for press_it, hold in presses:
        press_it(True)
        time.sleep(hold)
        press_it(False)
        time.sleep(0.15)
    if not browser.wait_for("window.R !== null", 30):
        print(f"FAIL {name}: the page's run never ended")
        return None
    return browser.evaluate("window.R")


def played_with_keys(browser, base, exe, data, work):
    """Stage 1 played with key presses sent to the page as a player's, recorded by the game;
    the recording replayed by the desktop build must give the page's trace and picture."""
    run_ms = 9000
    presses = [(functools.partial(press, browser, name), hold)
               for name, hold in (("Up", 0.4), ("Left", 0.3), ("Up", 0.5), ("Z", 0.6), ("P", 0.2))]
    result = recorded_run(browser, base + "?test", "keys", 5, run_ms, presses)
    if result is None:
        return 1
    return replayed_on_the_desktop("keys", result, exe, data, work, run_ms,
                                   "presses sent to the page, recorded and replayed on the desktop")


# A gamepad of the browser's standard layout, made by the page's script: headless Chromium has no
# real one. Buttons by the standard layout's numbers: 0 south, 12 D-pad up, 14 D-pad left.
FAKE_PAD = """
(() => {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: 1, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  navigator.getGamepads = () => [pad, null, null, null];
  window.testPad = (button, down) => {
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp += 1;
  };
})();
"""


def played_with_a_gamepad(browser, base, exe, data, work):
    """Stage 1 played with a gamepad through the browser's gamepad support, recorded by the
    game; the desktop build replaying the recording gives the page's trace and picture."""
    def button(number):
        return lambda down: browser.evaluate(f"testPad({number}, {'true' if down else 'false'})")
    script = browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=FAKE_PAD)["identifier"]
    run_ms = 8500
    try:
        result = recorded_run(browser, base + "?test&pad", "gamepad", 4, run_ms,
                              [(button(n), hold) for n, hold in ((12, 0.4), (14, 0.3), (12, 0.5), (0, 0.6))])
    finally:
        browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=script)
    if result is None:
        return 1
    return replayed_on_the_desktop("gamepad", result, exe, data, work, run_ms,
                                   "presses of a standard gamepad seen by the game, replayed on the desktop")


CANVAS_PNG = "document.getElementById('canvas').toDataURL()"


def canvas_png(browser):
    return base64.b64decode(browser.evaluate(CANVAS_PNG).split(",", 1)[1])


def shows_picture(browser, picture, seconds=20):
    """None once the canvas shows PICTURE (a PNG), else how it differs at the end."""
    deadline, why = time.monotonic() + seconds, "nothing shown"
    while time.monotonic() < deadline and why:
        time.sleep(0.1)
        try:
            why = picture_difference(canvas_png(browser), picture)
        except RuntimeError as e:  # the page reloading under the question
            why = str(e)
    return why


def stages_from_the_address(browser, base, exe, data, work):
    """A stage file carried in the page's address: a good one starts as --stage-file starts it,
    and again at a reload; one cut short gets the game's own stage error, as on the desktop. A
    stage chosen with the page's file button is played once: a reload brings the title."""
    say = webtest_home.say
    title = webtest_home.native_picture(exe, data, work, "address-title", ["--seed", "7", "--run-ms", "2500"])
    good = os.path.join(data, "dat", "ZelkMap02.dat")
    intro = webtest_home.native_picture(exe, data, work, "address-stage", ["--stage-file", good, "--seed", "1", "--run-ms", "300"])
    with open(good, "rb") as f:
        stage = f.read()
    link = "#stage=" + base64.urlsafe_b64encode(stage).decode()
    # (Each its own query: a change of the address's fragment alone would not load the page again.)
    browser.open(base + "?whole" + link)
    why = shows_picture(browser, intro)
    failures = say(not why, "stage in the address", "the page plays it from its intro, the desktop's picture",
                   f"its intro is not the desktop's: {why}")
    browser.reload()
    why = shows_picture(browser, intro)
    failures += say(not why, "stage in the address, reloaded", "the page plays it again from its intro",
                    f"its intro is not shown again: {why}")
    # The same link pasted into the tab that shows the title: only the fragment changes, so the
    # browser keeps the document, and the page must start the linked stage itself.
    webtest_home.open_game(browser, base + "?linked")
    shows_picture(browser, title)
    browser.call("Page.navigate", session=True, url=base + "?linked" + link)
    why = shows_picture(browser, intro)
    failures += say(not why, "stage in the address, given to the open page", "it plays the linked stage from its intro",
                    f"the title went on: {why}")
    # The same stage chosen with the page's file button (another of the game's stages).
    chosen = os.path.join(data, "dat", "ZelkMap03.dat")
    chosen_intro = webtest_home.native_picture(exe, data, work, "chosen-stage",
                                               ["--stage-file", chosen, "--seed", "1", "--run-ms", "300"])
    browser.open(base + "?button")
    browser.wait_for("document.getElementById('stage-file') !== null", 20)
    root = browser.call("DOM.getDocument", session=True)["root"]["nodeId"]
    node = browser.call("DOM.querySelector", session=True, nodeId=root, selector="#stage-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", session=True, nodeId=node, files=[os.path.abspath(chosen)])
    why = shows_picture(browser, chosen_intro)
    failures += say(not why, "stage file chosen on the page", "played from its intro, the desktop's picture",
                    f"its intro is not the desktop's: {why}")
    browser.reload()
    why = shows_picture(browser, title)
    address = browser.evaluate("location.search + location.hash")
    failures += say(not why and "stage" not in address, "stage file chosen on the page, reloaded",
                    "the usual title, the stage is gone from the address",
                    f"the title is not shown ({why}), the address {address!r}")

    # A stage the game refuses, or none after #stage=: a line on the page, and the title (the
    # page comes back without the stage, so a reload does not meet it again).
    for name, address, expected in (
        ("cut short", "?cut#stage=" + base64.urlsafe_b64encode(stage[:300]).decode(),
         "pimbrook: cannot read the stage file /stages/linked-stage.dat: rule 'file-layout' broken: "
         "file of 300 bytes is shorter than the 1024 bytes of its cell sections"),
        ("empty", "?empty#stage=", "#stage= is empty: the game starts as usual"),
    ):
        browser.open(base + address)
        said = browser.wait_for(f"document.getElementById('notes').textContent.includes({json.dumps(expected)})", 20)
        why = shows_picture(browser, title) if said else f"the page did not say \"{expected}\""
        lines = (browser.evaluate("document.getElementById('notes').textContent") or "").split("\n")
        if not why and len(lines) != len(set(lines)):
            why = f"a note said twice: {lines}"
        failures += say(not why, f"stage in the address, {name}", f"\"{expected}\" on the page once, and the title",
                        why if not said else f"the title is not shown: {why}")
    return failures


TUNE_PEAK = "window.Module && Module.pimbrookSound ? Module.pimbrookSound.peak() : 0"


def tune_playing(browser):
    """On the title the tune plays: the page's audio output is not silence for long."""
    peaks = []
    for _ in range(20):
        time.sleep(0.2)
        peaks.append(browser.evaluate(TUNE_PEAK) or 0)
    loud = sum(1 for p in peaks if p > 0.01)
    if loud < len(peaks) // 2:
        print(f"FAIL sound: the title's tune is silent in the page ({loud} of {len(peaks)} samples of the output heard)")
        return 1
    print(f"ok   sound: the title's tune plays in the page (peak {max(peaks):.2f}, heard in {loud} of {len(peaks)} looks)")
    return 0


def sound_only_while_heard(browser, base):
    """The tune played out is reported to the game, which plays it again (as its loop does). The
    page's audio context runs only while something sounds: stage 1 without music, the context
    runs for the effects of the papers picked up and is suspended again between them."""
    failures = 0
    # On the title, the tune playing: its samples end as if played out.
    ended = browser.evaluate("(() => { const t = Module.pimbrookSound.tune; window.pimbrookOldTune = t.source;"
                             " if (t.source) t.source.stop(); return !!window.pimbrookOldTune; })()")
    again = ended and browser.wait_for("(() => { const t = Module.pimbrookSound.tune; return !!t.source"
                                       " && t.source !== window.pimbrookOldTune; })()", 5)
    if again:
        print("ok   sound: the tune played out starts again")
    else:
        failures += 1
        print(f"FAIL sound: the tune played out did not start again (it was playing: {ended})")
    browser.open(base + "?test")
    if not browser.wait_for("window.pimbrookTest && window.pimbrookTest.ready === true", 60):
        print("FAIL sound in silence: the page's test hook never became ready")
        return failures + 1
    keys = read_timeline("stage01-papers.keys")
    args = ["--stage", "1", "--seed", "1", "--nomusic", "--keys", "/test/keys", "--run-ms", "15000"]
    browser.evaluate(f"pimbrookTest.run({json.dumps(args)}, {{'/test/keys': {json.dumps(keys)}}}, []).then(() => {{}}); 1")
    browser.wait_for("!!(window.Module && Module.pimbrookSound)", 10)
    browser.evaluate("(() => { const c = Module.pimbrookSound.context; window.pimbrookStates = [c.state];"
                     " c.addEventListener('statechange', () => pimbrookStates.push(c.state)); return 1; })()")
    time.sleep(12)
    states = browser.evaluate("window.pimbrookStates") or []
    woke = [i for i, s in enumerate(states) if s == "running"]
    slept = bool(woke) and "suspended" in states[woke[0]:]
    if slept and states[-1] == "suspended":
        print(f"ok   sound in silence: the context runs for the effects and is suspended between them "
              f"({len(woke)} times woken in 12 s)")
    else:
        failures += 1
        print(f"FAIL sound in silence: the context went {' -> '.join(states) or 'nowhere'}")
    return failures


def browser_lacking_something(browser, base):
    """A browser without WebAssembly gets a plain message and no game; one without Web Audio a
    note, and the game silent but playing."""
    failures = 0
    for name, remove, check, what in (
        ("no WebAssembly", "delete window.WebAssembly;",
         "document.getElementById('status').textContent.includes('it has no WebAssembly')", "the message"),
        ("no Web Audio", "delete window.AudioContext; delete window.webkitAudioContext;",
         "document.getElementById('notes').textContent.includes('no Web Audio: the game plays silently')"
         " && document.getElementById('notes').textContent.includes('pimbrook: no audio in this browser')"
         " && document.getElementById('status').textContent === ''", "the note and the game"),
    ):
        script = browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=remove)["identifier"]
        try:
            browser.open(base + "?lacking=" + name.replace(" ", "-"))
            shown = browser.wait_for(check, 20)
        finally:
            browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=script)
        if shown:
            print(f"ok   {name}: {what} on the page")
        else:
            failures += 1
            print(f"FAIL {name}: the page did not show {what}")
    return failures


# A best run as the game keeps it (score, date, floor, first floor, floors cleared, ticks, player).
BEST_RUN = "12345\t2026-12-24\t3\t1\tPT\t4800\tRin\n"
KEPT_HOME = "/home/web_user/.local/share/pimbrook"


def kept_in_browser_storage(browser, base, exe, data, work):
    """What the game keeps lives in the browser's storage for the page: a best run (F2 on the
    title shows the desktop's list with it) and a setting changed with keys (the options show
    it) are there after a reload, and after the browser was closed and opened again on its
    profile. The best run is put where a finished run leaves it; the setting the game writes."""
    folder = os.path.join(work, "kept-best-runs")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, "best-runs"), "w") as f:
        f.write(BEST_RUN)
    keys, shot = os.path.join(work, "kept-f2.keys"), os.path.join(work, "kept-f2.native.png")
    with open(keys, "w") as f:
        f.write("2500 F2\n2600 -\n")
    subprocess.run([exe, "--headless", "--as-in-a-page", "--data", data, "--high-score-file",
                    os.path.join(folder, "high-score"), "--seed", "7", "--keys", keys, "--run-ms", "3500",
                    "--screenshot", shot], check=True, stdout=subprocess.DEVNULL)
    with open(shot, "rb") as s:
        listed = s.read()
    failures = 0
    profile = tempfile.mkdtemp(prefix="pimbrook-kept-")
    own = Browser(profile)
    try:
        if not webtest_home.open_game(own, base + "?kept=1"):
            print("FAIL storage: the game did not start")
            return 1
        own.evaluate(f"FS.mkdirTree({json.dumps(KEPT_HOME)}); FS.writeFile({json.dumps(KEPT_HOME + '/best-runs')},"
                     f" {json.dumps(BEST_RUN)}); new Promise((done) => FS.syncfs(false, done)).then(() => 1)")
        webtest_home.options_row(own, webtest_home.MUSIC_VOLUME)
        webtest_home.tap_key(own, "Left")
        changed = canvas_png(own)
        webtest_home.tap_key(own, "Escape")
        time.sleep(1)

        def both_kept(when):
            webtest_home.tap_key(own, "F2")
            why = webtest_home.shows(own, listed, 5)
            webtest_home.tap_key(own, "Escape")
            webtest_home.options_row(own, webtest_home.MUSIC_VOLUME)
            why_options = picture_difference(canvas_png(own), changed)
            webtest_home.tap_key(own, "Escape")
            return webtest_home.say(not why and not why_options, "storage: " + when,
                                    "F2 lists the kept best run, the options show the music volume set by keys",
                                    f"F2's list: {why or 'as kept'}; the options: {why_options or 'as left'}")

        webtest_home.open_game(own, base + "?kept=2")
        failures += both_kept("after a reload")
    finally:
        own.close()
    own = Browser(profile)
    try:
        if not webtest_home.open_game(own, base + "?kept=3"):
            print("FAIL storage: the game did not start in the reopened browser")
            return failures + 1
        failures += both_kept("in the browser closed and opened again")
    finally:
        own.close()
    return failures


class CountedLines:
    """Standard output, counting the checks' lines ("ok" and "FAIL") as they go by."""
    def __init__(self, out):
        self.out, self.checks = out, 0

    def write(self, text):
        self.checks += sum(1 for line in text.splitlines() if line.startswith(("ok   ", "FAIL ")))
        return self.out.write(text)

    def flush(self):
        self.out.flush()


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    sys.stdout = counted = CountedLines(sys.stdout)
    page, exe, data, work = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    server = serve(page)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    failures = 0
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            for name, stage, seed, keys, run_ms in CASES:
                keys_file = os.path.join(work, name + ".keys")
                with open(keys_file, "w") as f:
                    f.write(keys)
                native_trace, native_shot = native_run(exe, data, work, name, stage, seed, keys_file, run_ms)
                browser.open(base + "?test")
                if not browser.wait_for("window.pimbrookTest && window.pimbrookTest.ready === true", 60):
                    print(f"FAIL {name}: the page's test hook never became ready")
                    failures += 1
                    continue
                args = ["--seed", str(seed), "--keys", "/test/keys", "--run-ms", str(run_ms),
                        "--trace", "/test/trace", "--screenshot", "/test/shot.png"]
                if stage:
                    args += ["--stage", str(stage)]
                started = time.monotonic()
                result = browser.evaluate(
                    f"pimbrookTest.run({json.dumps(args)}, {{'/test/keys': {json.dumps(keys)}}},"
                    " ['/test/trace', '/test/shot.png'])", timeout_ms=(run_ms + 60000))
                took = time.monotonic() - started
                trace = base64.b64decode(result["files"]["/test/trace"] or "").decode()
                shot = base64.b64decode(result["files"]["/test/shot.png"] or "")
                canvas = base64.b64decode(result["canvas"].split(",", 1)[1]) if result["canvas"] else b""
                for suffix, content in ((".browser.trace", trace.encode()), (".browser.png", shot),
                                        (".canvas.png", canvas)):
                    with open(os.path.join(work, name + suffix), "wb") as f:
                        f.write(content)
                problems = []
                if result["status"] != 0:
                    problems.append(f"the page's run ended with status {result['status']}")
                if (why := trace_difference(trace, native_trace)):
                    problems.append("trace: " + why)
                if not shot:
                    problems.append("the page wrote no screenshot")
                elif (why := picture_difference(shot, native_shot)):
                    problems.append("screenshot: " + why)
                if not canvas:
                    problems.append("the page put nothing in its canvas")
                elif (why := picture_difference(canvas, native_shot)):
                    problems.append("the page's canvas: " + why)
                ticks = len(native_trace.splitlines())
                if problems:
                    failures += 1
                    print(f"FAIL {name}: " + "; ".join(problems))
                else:
                    print(f"ok   {name}: {ticks} trace lines and the picture equal the desktop's "
                          f"({run_ms / 1000:.1f} s of play in {took:.1f} s)")

            failures += played_with_keys(browser, base, exe, data, work)

            failures += played_with_a_gamepad(browser, base, exe, data, work)
            failures += stages_from_the_address(browser, base, exe, data, work)

            # As a player opens it: the title screen in the canvas, the desktop's picture of it.
            _, title = native_run(exe, data, work, "title-load", 0, 7, os.path.join(work, "title.keys"), 2500)
            started = time.monotonic()
            browser.open(base)
            shown = browser.wait_for(
                "(() => { const c = document.getElementById('canvas'); const p = c.getContext('2d')"
                ".getImageData(0, 0, c.width, c.height).data; for (let i = 0; i < p.length; i += 4)"
                " if (p[i] | p[i + 1] | p[i + 2]) return true; return false; })()", 30)
            took = time.monotonic() - started
            canvas = base64.b64decode(browser.evaluate("document.getElementById('canvas').toDataURL()").split(",", 1)[1])
            with open(os.path.join(work, "title-load.canvas.png"), "wb") as f:
                f.write(canvas)
            why = picture_difference(canvas, title) if shown else "nothing was drawn in 30 s"
            if why:
                failures += 1
                print(f"FAIL page load: the title screen: {why}")
            else:
                print(f"ok   page load: the title screen shows, {took:.2f} s after the page was asked for")
            failures += tune_playing(browser)
            failures += sound_only_while_heard(browser, base)
            failures += browser_lacking_something(browser, base)
            failures += webtest_home.never_ends_its_game(browser, base, exe, data, work)
            failures += webtest_home.hidden_tab_pauses(browser, base)
            failures += webtest_home.fullscreen_and_sound(browser, base)
            failures += webtest_home.loading_and_file(browser, base, page)
            failures += kept_in_browser_storage(browser, base, exe, data, work)
            # Each in a browser of its own.
            failures += webtest_home.saves_last(base, exe, data, work)
            failures += webtest_home.on_a_phone(base, exe, data, work)
            failures += webtest_home.offline(page)
            failures += webtest_home.site_data_blocked(base)
            failures += webtest_home.touch_laptop(base)
            failures += webtest_home.two_tabs(base)
            failures += webtest_home.two_tabs_change_settings(base)
            failures += webtest_home.storage_full(base)
            failures += webtest_home.held_by_keyboard_and_touch(base)
            failures += webtest_home.sharp_at_any_ratio(base)
            failures += webtest_home.new_version(page)
        finally:
            browser.close()
            server.shutdown()
    if failures:
        print("webtest: the page's console said:\n  " + "\n  ".join(browser.console[-30:]))
    print(f"webtest: {counted.checks - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
