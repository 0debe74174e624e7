"""Helpers for play-testing the stages headless: run the game, read its dumps, draw a dump as text.

Used by survival.py (the lives-lost table) and planner.py (finding key timelines that clear a
stage). Nothing here is needed by the C++ tests; they only replay the timelines found.
"""
import json
import os
import subprocess
import tempfile

BUILD = os.environ.get("PIMBROOK_BUILD", "/tmp/build-stages")
EXE = os.environ.get("PIMBROOK_EXE", os.path.join(BUILD, "src", "pimbrook"))
DATA = os.path.join(BUILD, "data")
HERE = os.path.dirname(os.path.abspath(__file__))
STAGES = os.path.join(HERE, "..", "..", "assets", "stages")

PLAY_START_MS = 5000  # with --stage N the intro runs 50 screen ticks, then play tick k falls at 5000 + 50k
TICK_MS = 50
FACINGS = {0: (1, 0), 1: (0, 1), 2: (-1, 0), 3: (0, -1)}
KIND_MARK = {"OfficeWorker": "w", "GhostMan": "g", "Boss": "b", "LassBoss": "l", "MachoMan": "m",
             "Otubone": "o", "DummyDoll": "d"}


def tick_ms(tick):
    return PLAY_START_MS + TICK_MS * tick


def keys_text(timeline):
    """timeline: list of (ms, keys) with keys a string such as 'Up' or '-'."""
    return "".join(f"{ms} {keys}\n" for ms, keys in timeline)


def run(stage, seed, timeline=(), run_ms=35000, trace=False):
    """Runs one headless game; returns (dump, trace lines)."""
    with tempfile.TemporaryDirectory() as tmp:
        keys = os.path.join(tmp, "keys.txt")
        with open(keys, "w") as f:
            f.write(keys_text(timeline))
        dump = os.path.join(tmp, "dump.json")
        args = [EXE, "--headless", "--data", DATA, "--stage", str(stage), "--seed", str(seed),
                "--keys", keys, "--run-ms", str(run_ms), "--dump-state", dump]
        tr = os.path.join(tmp, "trace.jsonl")
        if trace:
            args += ["--trace", tr]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(dump) as f:
            d = json.load(f)
        lines = []
        if trace:
            with open(tr) as f:
                raw = [l for l in f if l.strip()]
            # trace=N keeps only the last N ticks (parsing every line of a long run is slow)
            keep = raw if trace is True else raw[-int(trace):]
            lines = [json.loads(l) for l in keep]
        return d, lines


def load_map(stage):
    """The 16 map rows and the set of passable characters of a stage text."""
    path = os.path.join(STAGES, f"stage{stage:02d}.txt")
    rows, passable, section = [], set(), None
    for line in open(path):
        raw = line.rstrip("\n")
        word = raw.split(";")[0].strip()
        if word in ("legend", "map", "actors", "items"):
            section = word
            continue
        if section == "legend" and word:
            ch, rest = raw[0], raw[1:].split(";")[0].split()
            if rest and rest[0] == "floor":
                passable.add(ch)
        elif section == "map" and len(rows) < 16 and len(raw) >= 16:
            rows.append(raw[:16])
    return rows, passable


def grid(stage):
    """free[y][x] is True where the tile is passable."""
    rows, passable = load_map(stage)
    return [[rows[y][x] in passable for x in range(16)] for y in range(16)]


def render(stage, dump):
    """The stage as text with the player (an arrow), the enemies and the items of a dump."""
    rows, passable = load_map(stage)
    cells = [["." if rows[y][x] in passable else "#" for x in range(16)] for y in range(16)]
    for it in dump.get("items", []):
        mark = {"Paper": str(it["variant"]), "Shortcake": "s", "Tyaki": "t", "Yunomi": "u",
                "ScoreItem": "$", "FireBall": "f"}.get(it["kind"], "?")
        cells[it["cellY"]][it["cellX"]] = mark
    for a in dump.get("actors", []):
        m = KIND_MARK.get(a["kind"], "?")
        if a["state"] == "Stunned":
            m = "*"
        cells[a["cellY"]][a["cellX"]] = m.upper() if a["state"] in ("Rushing", "WindingUp", "Guarding") else m
    p = dump.get("player")
    if p:
        cells[p["cellY"]][p["cellX"]] = ">v<^"[p["facing"]]
    text = "\n".join("".join(r) for r in cells)
    if p:
        text += f"\nlife {p['life']} papers {p['papers']} state {p['state']} tick {dump['tickCount']}"
    return text


if __name__ == "__main__":
    import sys
    stage, seed, ms = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    timeline = []
    if len(sys.argv) > 4:
        for line in open(sys.argv[4]):
            if line.strip() and not line.startswith("#"):
                a, b = line.split()
                timeline.append((int(a), b))
    d, _ = run(stage, seed, timeline, ms)
    print(render(stage, d))
