#!/usr/bin/env python3
"""Figures for BENCHMARKS.md: the page's download and the CPU it takes, beside the desktop's.

    web/webmeasure.py PAGE_DIR NATIVE_EXE NATIVE_DATA [SECONDS]

Prints the size of each file the page loads (as served, and gzip-compressed as many servers
send it), then the share of one core used on the title screen and in play on stage 1 (the
papers timeline of the stage tests, from the intro on), over SECONDS (default 20) each:
  - the page in headless Chromium (every process of the browser, sound on), beside the same
    browser showing an empty page, then a page that does nothing but play a looping tone and
    listen for gamepads, over the same time, just before, and
  - the desktop build in a window under Xvfb (SDL's dummy audio driver, as scripts/measure.sh).
CPU is user + system time from /proc of the process and all its children.
"""
import gzip
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def tree_cpu_seconds(root):
    """User + system seconds of `root` and every process below it, now alive."""
    children, total = {}, 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append((int(pid), int(fields[11]) + int(fields[12])))
        except (OSError, IndexError):
            continue
    todo = [root]
    try:
        with open(f"/proc/{root}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    except OSError:
        return 0.0
    while todo:
        for pid, ticks in children.get(todo.pop(), []):
            total += ticks
            todo.append(pid)
    return total / TICKS


def share(root, seconds):
    start_cpu, start = tree_cpu_seconds(root), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (tree_cpu_seconds(root) - start_cpu) / (time.monotonic() - start)


def sizes(page):
    print("| File | Bytes served | gzip -9 |")
    print("|---|---|---|")
    total = total_gz = 0
    names = sorted(os.path.relpath(os.path.join(folder, n), page) for folder, _, files in os.walk(page) for n in files)
    for name in names:
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total, total_gz = total + len(data), total_gz + gz
        print(f"| {name} | {len(data):,} | {gz:,} |")
    print(f"| **all** | **{total:,}** | **{total_gz:,}** |")


# What any page with sound and gamepads pays before it draws anything: a looping tone in an
# audio context (as the title's tune keeps one running) and a listener for pads (which starts
# the browser's polling of them).
FLOOR_PAGE = """<!doctype html><title>floor</title><script>
const context = new AudioContext();
const tone = context.createBuffer(2, context.sampleRate * 2, context.sampleRate);
for (let c = 0; c < 2; c++) { const d = tone.getChannelData(c); for (let i = 0; i < d.length; i++) d[i] = 0.1 * Math.sin(i / 20); }
const source = context.createBufferSource();
source.buffer = tone; source.loop = true; source.connect(context.destination); source.start();
window.addEventListener('gamepadconnected', () => {});
</script>"""


def browser_figures(page, seconds, keys):
    server = webtest.serve(page)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as floor_dir:
        with open(os.path.join(floor_dir, "floor.html"), "w") as f:
            f.write(FLOOR_PAGE)
        floor_server = webtest.serve(floor_dir)
        browser = webtest.Browser(profile)
        try:
            browser.open("about:blank")
            time.sleep(2)
            empty = share(browser._proc.pid, seconds)
            browser.open(f"http://127.0.0.1:{floor_server.server_address[1]}/floor.html")
            time.sleep(2)
            floor = share(browser._proc.pid, seconds)
            browser.open(base)
            browser.wait_for("document.getElementById('status').textContent === ''", 30)
            time.sleep(2)
            title = share(browser._proc.pid, seconds)
            browser.open(base + "?test")
            browser.wait_for("window.pimbrookTest && window.pimbrookTest.ready === true", 60)
            args = ["--stage", "1", "--seed", "1", "--keys", "/test/keys", "--run-ms", str(int(5500 + seconds * 1000))]
            browser.evaluate(f"pimbrookTest.run({webtest.json.dumps(args)}, {{'/test/keys': {webtest.json.dumps(keys)}}},"
                             " []).then(() => {}); 1")
            time.sleep(5.5)  # past the intro
            play = share(browser._proc.pid, seconds)
        finally:
            browser.close()
            server.shutdown()
            floor_server.shutdown()
    return empty, floor, title, play


def desktop_figures(exe, data, seconds, keys_file):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    results = []
    for extra, wait in (([], 2), (["--stage", "1", "--seed", "1", "--keys", keys_file], 5.5)):
        with tempfile.TemporaryDirectory() as home:
            env["HOME"] = home
            env.pop("XDG_DATA_HOME", None)
            env.pop("XDG_CONFIG_HOME", None)
            proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp -noreset", exe,
                                     "--data", data] + extra, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(wait)
            game = next((p for p in pids_below(proc.pid) if os.path.basename(os.readlink(f"/proc/{p}/exe")) == "pimbrook"), None)
            results.append(share(game, seconds) if game else float("nan"))
            proc.terminate()
            proc.wait()
    return results


def pids_below(root):
    found, todo = [], [root]
    while todo:
        parent = todo.pop()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == parent:
                        found.append(int(pid))
                        todo.append(int(pid))
            except OSError:
                continue
    return found


def main():
    if len(sys.argv) not in (4, 5):
        raise SystemExit(__doc__)
    page, exe, data = sys.argv[1:4]
    seconds = float(sys.argv[4]) if len(sys.argv) == 5 else 20.0
    keys = webtest.read_timeline("stage01-papers.keys")
    keys_file = os.path.join(tempfile.gettempdir(), f"webmeasure-{os.getpid()}.keys")
    with open(keys_file, "w") as f:
        f.write(keys)
    sizes(page)
    empty, floor, title, play = browser_figures(page, seconds, keys)
    d_title, d_play = desktop_figures(exe, data, seconds, keys_file)
    os.unlink(keys_file)
    print()
    print("| CPU, share of one core | Page, headless Chromium (all its processes) | Above the empty page | Desktop window, Xvfb |")
    print("|---|---|---|---|")
    print(f"| an empty page (about:blank) | {empty:.2f} % | | |")
    print(f"| a page with only a looping tone and a pad listener | {floor:.2f} % | {floor - empty:+.2f} points | |")
    print(f"| title screen, music playing | {title:.2f} % | {title - empty:+.2f} points | {d_title:.2f} % |")
    print(f"| play, stage 1, music playing | {play:.2f} % | {play - empty:+.2f} points | {d_play:.2f} % |")


if __name__ == "__main__":
    main()
