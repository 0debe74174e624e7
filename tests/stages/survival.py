"""How long a life lasts on each stage, over seeds 1 to 20, in the first 120 s of play: a player
who stands still and one who walks at random (one random move every half second, the walker's
own dice seeded with the game seed). Prints a Markdown table for docs/stages.md.

    python3 survival.py [stages...]

"Keeps a life" is the mean time from the start of play until her last life is lost (120 when
she still has one at the end), "first loss" the mean time until she loses the first, and
"game over" counts the seeds on which she loses all three within 120 s. The stages should rise
in difficulty: each stage's "keeps a life" no higher than the one before it, for both players.
"""
import os
import random
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from playtools import EXE, DATA, PLAY_START_MS, keys_text, tick_ms

SEEDS = range(1, 21)
PLAY_MS = 120000
LIFE = re.compile(rb'"time_ms": (\d+),[^\n]*?"player": \{[^}]*"life": (\d+),')


def random_walk(seed):
    dice = random.Random(seed * 7919)
    timeline = []
    for k in range(0, PLAY_MS // 50, 10):
        key = dice.choice(["Up", "Up", "Up", "Left", "Right", "-"])
        timeline += [(tick_ms(k), key), (tick_ms(k) + 20, "-")]
    return timeline


def life_times(stage, seed, timeline):
    """Seconds of play until the first life is lost and until the last, PLAY_MS / 1000 for
    what does not happen within PLAY_MS."""
    first = last = PLAY_MS / 1000
    with tempfile.TemporaryDirectory() as tmp:
        keys, trace = os.path.join(tmp, "keys.txt"), os.path.join(tmp, "trace.jsonl")
        with open(keys, "w") as f:
            f.write(keys_text(timeline))
        subprocess.run([EXE, "--headless", "--data", DATA, "--stage", str(stage), "--seed", str(seed),
                        "--keys", keys, "--run-ms", str(PLAY_START_MS + PLAY_MS), "--trace", trace],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace, "rb") as f:
            for line in f:
                m = LIFE.search(line)
                if not m or int(m.group(2)) >= 3:
                    continue
                at = min(PLAY_MS, int(m.group(1)) - PLAY_START_MS) / 1000
                first = min(first, at)
                if int(m.group(2)) == 0:
                    last = at
                    break
    return first, last


def summary(runs):
    kept = sum(last for _, last in runs) / len(runs)
    first = sum(f for f, _ in runs) / len(runs)
    over = sum(1 for _, last in runs if last < PLAY_MS / 1000)
    return f"{kept:.1f} | {first:.1f} | {over}/20"


def measure(stage):
    """(still, walker): the (first loss, last loss) seconds of every seed."""
    with ThreadPoolExecutor(max_workers=8) as pool:
        still = list(pool.map(lambda s: life_times(stage, s, []), SEEDS))
        walker = list(pool.map(lambda s: life_times(stage, s, random_walk(s)), SEEDS))
    return still, walker


def main():
    stages = [int(a) for a in sys.argv[1:]] or range(1, 9)
    print("| stage | still: keeps a life (s) | still: first loss (s) | still: game over "
          "| walker: keeps a life (s) | walker: first loss (s) | walker: game over |")
    print("|---|---|---|---|---|---|---|")
    for stage in stages:
        still, walker = measure(stage)
        print(f"| {stage} | {summary(still)} | {summary(walker)} |", flush=True)


if __name__ == "__main__":
    main()
