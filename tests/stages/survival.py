"""Lives lost in the first 30 s of play, per stage, over 20 seeds: a player who stands still and
one who walks at random (one random move every half second, the walker's own dice seeded with
the game seed). Prints a Markdown table for docs/stages.md.

    python3 survival.py [stages...]
"""
import random
import sys

from playtools import run, tick_ms

SEEDS = range(1, 21)
PLAY_MS = 30000


def random_walk(seed):
    dice = random.Random(seed * 7919)
    timeline = []
    for k in range(0, PLAY_MS // 50, 10):
        key = dice.choice(["Up", "Up", "Up", "Left", "Right", "-"])
        timeline += [(tick_ms(k), key), (tick_ms(k) + 20, "-")]
    return timeline


def lives_lost(stage, seed, timeline):
    dump, _ = run(stage, seed, timeline, run_ms=tick_ms(PLAY_MS // 50))
    p = dump["player"]
    return 3 - p["life"], dump["outcome"]


def summary(losses):
    lost_any = sum(1 for n in losses if n > 0)
    dead = sum(1 for n in losses if n >= 3)
    mean = sum(losses) / len(losses)
    return f"{mean:.2f} | {lost_any}/20 | {dead}/20"


def main():
    stages = [int(a) for a in sys.argv[1:]] or range(1, 9)
    print("| stage | still: mean lives lost | still: seeds losing a life | still: seeds losing all "
          "| walker: mean lives lost | walker: seeds losing a life | walker: seeds losing all |")
    print("|---|---|---|---|---|---|---|")
    for stage in stages:
        still = [lives_lost(stage, s, [])[0] for s in SEEDS]
        walker = [lives_lost(stage, s, random_walk(s))[0] for s in SEEDS]
        print(f"| {stage} | {summary(still)} | {summary(walker)} |", flush=True)


if __name__ == "__main__":
    main()
