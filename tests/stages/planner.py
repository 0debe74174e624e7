"""Finds a key timeline that clears a stage, by trying moves in the real game (headless) and
backing up when a move costs a life.

    python3 planner.py STAGE SEED [papers|tea] [budget]

The player decides whenever she stands: turn, step, wait, or dash (with a wall or a stunned
enemy behind her). Moves are tried best first by the time they leave to the next target (the
next paper, or the next tea-set item); a move is kept when the game shows she lost no life by
a few ticks after it. Prints the timeline in the --keys format.
"""
import heapq
import os
import sys

from playtools import run, tick_ms, grid, FACINGS, render

LOOKAHEAD = 6
STEP, TURN = 8, 5


class Planner:
    def __init__(self, stage, seed, route, budget):
        self.stage, self.seed, self.route, self.budget = stage, seed, route, budget
        self.free = grid(stage)
        self.sims = 0

    def sim(self, timeline, tick):
        self.sims += 1
        d, _ = run(self.stage, self.seed, timeline, run_ms=tick_ms(tick))
        return d

    def passable(self, x, y):
        return 0 <= x < 16 and 0 <= y < 16 and self.free[y][x]

    def cost_to(self, target, blocked=frozenset()):
        """Ticks from every (x, y, facing) to stand on target, walking and turning, around the
        blocked cells (dolls standing still)."""
        inf = 10 ** 9
        dist = {}
        heap = []
        for f in range(4):
            dist[(target[0], target[1], f)] = 0
            heap.append((0, target[0], target[1], f))
        while heap:
            c, x, y, f = heapq.heappop(heap)
            if c > dist.get((x, y, f), inf):
                continue
            preds = [((x, y, (f + 1) % 4), TURN), ((x, y, (f + 3) % 4), TURN)]
            dx, dy = FACINGS[f]
            if self.passable(x - dx, y - dy) and (x, y) not in blocked:
                preds.append(((x - dx, y - dy, f), STEP))
            for s, w in preds:
                if c + w < dist.get(s, inf):
                    dist[s] = c + w
                    heapq.heappush(heap, (c + w, *s))
        return dist

    def targets(self, dump):
        items = {(i["kind"], i["variant"]): (i["cellX"], i["cellY"]) for i in dump["items"]}
        p = dump["player"]
        if self.route == "papers":
            return items.get(("Paper", p["papers"]))
        for key in [("Yunomi", 0), ("Tyaki", 0), ("Tyaki", 1), ("Tyaki", 2), ("Shortcake", 0),
                    ("Shortcake", 1), ("Shortcake", 2), ("Shortcake", 3)]:
            if key in items:
                return items[key]
        return None

    def moves(self, dump, costs):
        """(keys entries relative to ready tick, duration, expected cell/facing) best first."""
        p = dump["player"]
        x, y, f = p["cellX"], p["cellY"], p["facing"]
        here = costs.get((x, y, f), 10 ** 9)
        out = []
        dx, dy = FACINGS[f]
        if self.passable(x + dx, y + dy):
            out.append((STEP + costs.get((x + dx, y + dy, f), 10 ** 9), [(0, "Up")], STEP, "step"))
        out.append((TURN + costs.get((x, y, (f + 3) % 4), 10 ** 9), [(0, "Left")], TURN, "left"))
        out.append((TURN + costs.get((x, y, (f + 1) % 4), 10 ** 9), [(0, "Right")], TURN, "right"))
        # a dash when something to kick off from stands behind her
        bx, by = x - dx, y - dy
        stunned_behind = any(a["cellX"] == bx and a["cellY"] == by and a["state"] in ("Stunned", "Guarding")
                             for a in dump["actors"])
        if (not self.passable(bx, by) or stunned_behind) and self.passable(x + dx, y + dy):
            run_len = 0
            while run_len < 16 and self.passable(x + dx * (run_len + 1), y + dy * (run_len + 1)):
                run_len += 1
            for c in sorted({run_len, min(run_len, 3), min(run_len, 6)}):
                end = (x + dx * c, y + dy * c, f)
                duration = c + 4 * (c - 1) + 8 + 2
                out.append((duration + costs.get(end, 10 ** 9) - 4, [(0, "Z"), (c, "-")], duration, f"dash{c}"))
        out.sort(key=lambda m: m[0])
        waits = [(here + w, [], w, f"wait{w}") for w in (6, 12, 24)]
        best = [m for m in out if m[0] <= here]
        rest = [m for m in out if m[0] > here]
        return best + waits[:1] + rest[:2] + waits[1:]

    def apply(self, timeline, ready, move):
        _, keys, duration, name = move
        t = list(timeline)
        for rel, k in keys:
            at = tick_ms(ready + rel)
            t.append((at, k))
        if keys and keys[-1][1] != "-":
            t.append((tick_ms(ready + keys[-1][0]) + 20, "-"))
        return t, ready + duration

    def search(self, timeline, ready, dump, depth, waits=0):
        if self.sims > self.budget:
            return None
        if dump["outcome"] == 1 or dump["state"] in ("ssStageClear", "ssEnding"):
            return timeline
        target = self.targets(dump)
        if target is None:
            return None
        blocked = frozenset((a["cellX"], a["cellY"]) for a in dump["actors"]
                            if a["kind"] == "DummyDoll" and a["state"] == "Idle")
        costs = self.cost_to(target, blocked)
        if os.environ.get("PLAN_DEBUG"):
            print(render(self.stage, dump), target, file=sys.stderr)
        life = dump["player"]["life"]
        for move in self.moves(dump, costs):
            if move[3].startswith("wait") and waits >= 3:
                continue
            t, nready = self.apply(timeline, ready, move)
            self.sims += 1
            if self.sims % 50 == 0:
                print(f"  {self.sims} runs, papers {dump['player']['papers']}, tick {ready}", file=sys.stderr)
            _, lines = run(self.stage, self.seed, t, run_ms=tick_ms(nready + 12 + LOOKAHEAD), trace=30)
            by_tick = {l["tickCount"]: l for l in lines}
            cleared = [l for l in lines if l["outcome"] == 1]
            if cleared:
                # the papers route must clear by the papers, not by walking over the tea set
                if self.route != "papers" or cleared[0]["player"]["papers"] >= 4:
                    return t
                continue
            # she must be standing when the move is over (a dash may slide on: wait for it)
            settled = None
            for extra in range(0, 13):
                l = by_tick.get(nready - 1 + extra)
                if l is None or l["player"] is None or l["player"]["life"] < life:
                    break
                if l["player"]["state"] == "Standing":
                    settled = extra
                    break
            if settled is None:
                continue
            ahead = [by_tick.get(nready - 1 + settled + k) for k in range(LOOKAHEAD + 1)]
            if any(l is None or l["player"]["life"] < life for l in ahead):
                continue
            found = self.search(t, nready + settled, by_tick[nready - 1 + settled], depth + 1,
                                waits + 1 if move[3].startswith("wait") else 0)
            if found is not None:
                return found
            if self.sims > self.budget:
                return None
        return None


def main():
    stage, seed = int(sys.argv[1]), int(sys.argv[2])
    route = sys.argv[3] if len(sys.argv) > 3 else "papers"
    budget = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
    sys.setrecursionlimit(10000)
    pl = Planner(stage, seed, route, budget)
    start = 2
    d = pl.sim([], start - 1)
    found = pl.search([], start, d, 0)
    print(f"# stage {stage} seed {seed} route {route}: {'cleared' if found else 'NOT cleared'} "
          f"after {pl.sims} trial runs", file=sys.stderr)
    if found:
        print(f"# stage {stage}, seed {seed}: {route}")
        for ms, k in found:
            print(ms, k)


if __name__ == "__main__":
    main()
