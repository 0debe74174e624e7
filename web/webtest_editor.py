#!/usr/bin/env python3
"""The stage editor in the page, driven as a modder drives it.

    web/webtest_editor.py PAGE_DIR NATIVE_EXE NATIVE_DATA WORK_DIR

Opens the page's "Make a stage" in headless Chromium (web/webtest.py's driver), paints a row of
wall with a real mouse drag, saves with Ctrl+S, and checks the saved stage's text against a fixed
one; then that F5 plays it and Escape comes back, that the stage is still there after a reload
and after the browser was closed and opened again, that a backup offered back and discarded
leaves the browser's storage, that the download button gives the saved file and the share
button a #stage= address which plays it as the desktop's --stage-file does, that Escape leaves
for the title, and that a stage set (.zip) chosen with the file button plays as --stage-set
plays it, a broken one giving a line on the page and the title. Needs the stage tool beside
NATIVE_EXE's build (build/tools/stagetool). Exit status 0 when every check holds.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402
import webtest_home  # noqa: E402

STAGE = "/home/web_user/stages/my-stage.stage"
EDITOR_SHOWN = "window.Module && Module.pimbrookFrame && Module.pimbrookFrame.width === 800"
TITLE_SHOWN = ("(() => { const f = window.Module && Module.pimbrookFrame; if (!f || f.width !== 512) return false;"
               " const p = f.data; for (let i = 0; i < p.length; i += 4) if (p[i] | p[i + 1] | p[i + 2]) return true;"
               " return false; })()")

# The editor's new stage (a walled room with its items and player) with cells 2..6 of row 5
# painted as joining wall in one drag: the run's ends (D, F) and middle (E) are the wall pieces
# that join east, east and west, and west.
PAINTED = """\
legend
# obstacle 15
A obstacle 11
B obstacle 13
. floor 0
C obstacle 7
D obstacle 2
E obstacle 10
F obstacle 8
G obstacle 14
map
#AAAAAAAAAAAAAA#
B..............C
B..............C
B..............C
B..............C
B.DEEEF........C
B..............C
B..............C
B..............C
B..............C
B..............C
B..............C
B..............C
B..............C
B..............C
#GGGGGGGGGGGGGG#
items
paper 0 1 1
paper 1 14 1
tyaki 0 6 4
tyaki 1 8 4
tyaki 2 10 4
shortcake 0 8 6
yunomi 0 8 8
paper 2 1 13
paper 3 14 13
actors
player 8 11 up
"""


CHECKS = [0]


def say(ok, name, good, bad):
    CHECKS[0] += 1
    print(f"ok   {name}: {good}" if ok else f"FAIL {name}: {bad}")
    return 0 if ok else 1


def cell_point(browser, col, row):
    """The page's point over the middle of the ground of stage cell (COL, ROW), in the canvas
    as the page scales it (the editor's picture is 800 x 432, a cell 32 x 24 from y = 24)."""
    rect = browser.evaluate("(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    x, y = col * 32 + 16, 24 + row * 24 + 12
    return rect[0] + x * rect[2] / 800, rect[1] + y * rect[3] / 432


def mouse(browser, kind, point, buttons):
    browser.call("Input.dispatchMouseEvent", session=True, type=kind, x=point[0], y=point[1],
                 button="left" if kind != "mouseMoved" or buttons else "none", buttons=buttons, clickCount=1)


def drag(browser, cells):
    mouse(browser, "mouseMoved", cell_point(browser, *cells[0]), 0)
    mouse(browser, "mousePressed", cell_point(browser, *cells[0]), 1)
    for cell in cells[1:]:
        time.sleep(0.05)
        mouse(browser, "mouseMoved", cell_point(browser, *cell), 1)
    time.sleep(0.05)
    mouse(browser, "mouseReleased", cell_point(browser, *cells[-1]), 0)
    time.sleep(0.3)


KEYS = {"s": ("s", "KeyS", 83), "d": ("d", "KeyD", 68), "F5": ("F5", "F5", 116), "Escape": ("Escape", "Escape", 27),
        "Control": ("Control", "ControlLeft", 17)}


def key_event(browser, name, down, modifiers):
    k, code, vk = KEYS[name]
    browser.call("Input.dispatchKeyEvent", session=True, type="keyDown" if down else "keyUp", key=k, code=code,
                 windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=modifiers)
    time.sleep(0.15)


def key(browser, name, ctrl=False):
    """NAME pressed and let go, with Ctrl held around it as a hand holds it."""
    if ctrl:
        key_event(browser, "Control", True, 2)
    key_event(browser, name, True, 2 if ctrl else 0)
    key_event(browser, name, False, 2 if ctrl else 0)
    if ctrl:
        key_event(browser, "Control", False, 0)
    time.sleep(0.3)


def click(browser, selector):
    box = browser.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", session=True, type=kind, x=box[0], y=box[1], button="left", clickCount=1)
    time.sleep(0.2)


def kept_file(browser, path):
    """The file's bytes in the page's file system, or None."""
    text = browser.evaluate(f"(() => {{ try {{ const b = FS.readFile({json.dumps(path)}); let s = '';"
                            " for (const c of b) s += String.fromCharCode(c); return btoa(s); } catch (e) { return null; } })()")
    return None if text is None else base64.b64decode(text)


def in_storage(path):
    """A page expression: whether the browser's storage (the page's IndexedDB) holds PATH."""
    return ("new Promise((done) => { const q = indexedDB.open('/home/web_user'); q.onerror = () => done(false);"
            " q.onsuccess = () => { const get = q.result.transaction('FILE_DATA').objectStore('FILE_DATA')"
            f".get({json.dumps(path)}); get.onsuccess = () => {{ done(get.result !== undefined); q.result.close(); }};"
            " get.onerror = () => done(false); }; })")


def stage_text(tool, work, name, data):
    path = os.path.join(work, name + ".stage")
    with open(path, "wb") as f:
        f.write(data)
    return subprocess.run([tool, "dump", path], check=True, capture_output=True, text=True).stdout


def stage_area(png):
    """The stage part of an editor picture (its panel shows the cursor's cell and notes)."""
    width, height, rows = webtest.png_pixels(png)
    return [row[:512] for row in rows[:408]]


def native_shot(exe, data, work, name, args):
    shot = os.path.join(work, name + ".native.png")
    subprocess.run([exe, "--headless", "--as-in-a-page", "--data", data, "--seed", "1", "--run-ms", "300",
                    "--screenshot", shot] + webtest_home.fresh_high_score(work, name) + args, check=True, stdout=subprocess.DEVNULL)
    with open(shot, "rb") as f:
        return f.read()


def shows(browser, picture, seconds=20):
    deadline, why = time.monotonic() + seconds, "nothing shown"
    while time.monotonic() < deadline and why:
        time.sleep(0.1)
        try:
            why = webtest.picture_difference(webtest.canvas_png(browser), picture)
        except RuntimeError as e:  # the page reloading under the question
            why = str(e)
    return why


def open_editor(browser, url):
    browser.open(url)
    ok = browser.wait_for(EDITOR_SHOWN, 30)
    time.sleep(0.8)  # the editor's first pictures
    return ok


def edited_and_kept(base, exe, data, work, tool):
    failures = 0
    profile = tempfile.mkdtemp(prefix="pimbrook-editor-")
    browser = webtest.Browser(profile)
    try:
        browser.open(base)
        browser.wait_for(TITLE_SHOWN, 30)
        click(browser, "#make-stage")
        if not browser.wait_for(EDITOR_SHOWN, 30):
            return say(False, "editor", "", "\"Make a stage\" did not open the editor")
        time.sleep(0.8)
        drag(browser, [(2, 5), (3, 5), (4, 5), (5, 5), (6, 5)])
        key(browser, "s", ctrl=True)
        browser.wait_for(f"FS.analyzePath({json.dumps(STAGE)}).exists", 10)
        saved = kept_file(browser, STAGE)
        if saved is None:
            return say(False, "editor: paint and save", "", "Ctrl+S wrote no stage file")
        painted = stage_text(tool, work, "painted", saved)
        failures += say(painted == PAINTED, "editor: paint and save",
                        "a mouse drag painted five walls and Ctrl+S saved them (the stage's map as expected)",
                        f"the saved stage reads\n{painted}")
        before = webtest.canvas_png(browser)
        with open(os.path.join(work, "editor-saved.png"), "wb") as f:
            f.write(before)

        # F5 plays the stage in the page; Escape comes back to the editor.
        key(browser, "F5")
        time.sleep(1)
        playing = webtest.canvas_png(browser)
        with open(os.path.join(work, "editor-playing.png"), "wb") as f:
            f.write(playing)
        key(browser, "Escape")
        time.sleep(0.5)
        back = webtest.canvas_png(browser)
        failures += say(stage_area(playing) != stage_area(before) and stage_area(back) == stage_area(before)
                        and browser.evaluate("location.search") == "?edit",
                        "editor: F5", "plays the stage in the page, Escape comes back to the editor",
                        "the play test did not show, or Escape did not come back to the stage")

        for what, reopen in (("a reload", False), ("a closed browser", True)):
            if reopen:
                browser.close()
                browser = webtest.Browser(profile)
            open_editor(browser, base + "?edit")
            mouse(browser, "mouseMoved", cell_point(browser, 6, 5), 0)  # the cursor where the drag left it
            time.sleep(0.3)
            again = webtest.canvas_png(browser)
            with open(os.path.join(work, f"editor-after-{'restart' if reopen else 'reload'}.png"), "wb") as f:
                f.write(again)
            backup = browser.evaluate(f"FS.analyzePath({json.dumps(STAGE + '.backup')}).exists")
            failures += say(kept_file(browser, STAGE) == saved and stage_area(again) == stage_area(before) and not backup,
                            "editor: kept over " + what, "the saved stage opens again as it was, no backup offered",
                            f"the stage is not as saved (backup left: {backup})")

        # Work left unsaved is offered back on the next visit; its backup discarded there is
        # gone from the browser's storage too, with no save or exit after it to copy the files.
        drag(browser, [(9, 9)])
        backup = STAGE + ".backup"
        stored = browser.wait_for(in_storage(backup), 10)
        open_editor(browser, base + "?edit")
        offered = webtest.canvas_png(browser)
        with open(os.path.join(work, "editor-backup-offered.png"), "wb") as f:
            f.write(offered)
        key(browser, "d")
        gone = browser.wait_for(in_storage(backup) + ".then((kept) => !kept)", 10)
        failures += say(stored and stage_area(offered) != stage_area(before) and gone, "editor: backup discarded",
                        "unsaved work was offered back after a reload, and D took its backup out of the storage",
                        f"the backup was kept: {stored}, offered: {stage_area(offered) != stage_area(before)}, "
                        f"out of the storage after D: {gone}")

        # The download button gives the stage as saved, a .stage file.
        downloads = os.path.join(work, "downloads")
        shutil.rmtree(downloads, ignore_errors=True)
        os.makedirs(downloads)
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        click(browser, "#share-file")
        got = os.path.join(downloads, "my-stage.stage")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not os.path.exists(got):
            time.sleep(0.1)
        time.sleep(0.3)  # (the file is renamed into place once whole)
        downloaded = open(got, "rb").read() if os.path.exists(got) else None
        failures += say(downloaded == saved, "editor: download", "the download button gives my-stage.stage, the saved bytes",
                        "no my-stage.stage downloaded" if downloaded is None else "the downloaded file is not the saved stage")

        # The share button's address plays the stage as --stage-file plays the saved file.
        click(browser, "#share-address")
        address = browser.evaluate("document.getElementById('stage-link').href")
        with open(os.path.join(work, "shared.stage"), "wb") as f:
            f.write(saved)
        expected = native_shot(exe, data, work, "shared", ["--stage-file", os.path.join(work, "shared.stage")])
        shared = address.split("#stage=", 1)[-1]
        ok = "#stage=" in address and base64.urlsafe_b64decode(shared + "=" * (-len(shared) % 4)) == saved
        browser.open(address.replace("index.html#", "index.html?shared#"))
        why = shows(browser, expected) if ok else "the link carries no #stage= of the saved stage"
        failures += say(not why, "editor: shared address", "its #stage= address plays the stage, the desktop's picture", why)

        # Escape in the editor (nothing unsaved) goes back to the page's title.
        open_editor(browser, base + "?edit")
        key(browser, "Escape")
        left = browser.wait_for("location.search === '' && " + TITLE_SHOWN, 20)
        failures += say(left, "editor: leave", "Escape leaves the editor for the page's title",
                        "the page did not come back to its title")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    return failures


def set_through_the_file_button(base, exe, data, work):
    failures = 0
    folder = os.path.join(work, "button-set")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(os.path.join(data, "dat", "ZelkMap03.dat"), os.path.join(folder, "a.dat"))
    shutil.copy(os.path.join(data, "dat", "ZelkMap05.dat"), os.path.join(folder, "b.dat"))
    with open(os.path.join(folder, "set.conf"), "w") as f:
        f.write("title = Button Set\nstage = a.dat\nstage = b.dat\n")
    packed = os.path.join(work, "button-set.zip")
    subprocess.run([exe, "--headless", "--stage-set", folder, "--pack-set", packed], check=True, stdout=subprocess.DEVNULL)
    broken = os.path.join(work, "broken-set.zip")
    with open(packed, "rb") as f, open(broken, "wb") as g:
        g.write(f.read()[:200])
    expected = native_shot(exe, data, work, "button-set", ["--stage-set", packed])
    profile = tempfile.mkdtemp(prefix="pimbrook-editor-")
    browser = webtest.Browser(profile)
    try:
        for name, chosen in (("good", packed), ("broken", broken)):
            browser.open(base + "?set-" + name)
            browser.wait_for(TITLE_SHOWN, 30)
            root = browser.call("DOM.getDocument", session=True)["root"]["nodeId"]
            node = browser.call("DOM.querySelector", session=True, nodeId=root, selector="#stage-file")["nodeId"]
            browser.call("DOM.setFileInputFiles", session=True, nodeId=node, files=[os.path.abspath(chosen)])
            if name == "good":
                why = shows(browser, expected)
                failures += say(not why, "set chosen on the page", "a .zip set plays as --stage-set plays it", why)
                continue
            said = browser.wait_for("document.getElementById('notes').textContent.includes('broken-set.zip')", 20)
            titled = browser.wait_for("location.search === '' && " + TITLE_SHOWN, 20)
            notes = browser.evaluate("document.getElementById('notes').textContent")
            notes = next((line for line in notes.splitlines() if "broken-set.zip" in line), notes)
            failures += say(said and titled, "broken set chosen on the page", f"the page says \"{notes.strip()}\" and shows the title",
                            f"the page said {notes!r} (title shown: {titled})")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    return failures


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    page, exe, data, work = sys.argv[1:]
    tool = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(exe))), "tools", "stagetool", "pimbrook-stagetool")
    os.makedirs(work, exist_ok=True)
    server = webtest.serve(page)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    try:
        failures = edited_and_kept(base, exe, data, work, tool)
        failures += set_through_the_file_button(base, exe, data, work)
    finally:
        server.shutdown()
    print(f"webtest_editor: {CHECKS[0] - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
