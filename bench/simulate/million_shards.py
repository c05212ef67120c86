#!/usr/bin/env python3
"""Writes the shard folders of a made-up population, in the simulator's
formats and consistent the way `quizduel-sim merge` checks (funnel,
histograms, totals, players against levels), so that the merge of a million
players can be timed without playing them.

Usage: million_shards.py ROOT [PLAYERS [SHARDS [CONTENT_SHA256 [PROGRAM]]]]
"""
import collections
import json
import os
import sys

root = sys.argv[1]
players = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
shards = int(sys.argv[3]) if len(sys.argv) > 3 else 60
content = sys.argv[4] if len(sys.argv) > 4 else "0" * 64
program = sys.argv[5] if len(sys.argv) > 5 else "quizduel-sim 0.1"
levels_max, quit_after = 30, 3

PLAYERS_HEADER = "player,accuracy,last_level,levels_played,wins,fails,money,gave_up,play_seconds\n"
LEVELS_HEADER = ("level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,"
                 "money_q3,gave_up,seconds_mean,minutes_to_reach_median,coins_won_mean,"
                 "coins_lost_mean,broke_share\n")


# A player is its class: the last level reached, one or two attempts a
# level won, and a money offset. Below its last level it wins every level;
# at the last it wins (level 30) or fails three times and gives up.
def player_class(i):
    return 1 + (i * 7919) % levels_max, 1 + i % 2, i % 7


def visits(cls):
    last, tries, offset = cls
    at_ms = 5000
    for level in range(1, last + 1):
        finished = level == levels_max
        attempts, wins = (tries, 1) if level < last or finished else (quit_after, 0)
        ms = 20000 * attempts
        yield dict(level=level, attempts=attempts, wins=wins, fails=attempts - wins,
                   gave_up=int(level == last and not finished), money=100 + 10 * (level - 1) + 10 * offset,
                   reach_s=at_ms // 1000, ms=ms, won=80 * wins, lost=40 * (attempts - wins))
        at_ms += ms


for s in range(shards):
    folder = os.path.join(root, f"shard-{s}")
    os.makedirs(folder)
    mine = range(s, players, shards)
    classes = collections.Counter()
    with open(os.path.join(folder, "players.csv"), "w") as f:
        f.write(PLAYERS_HEADER)
        rows = []
        for i in mine:
            cls = player_class(i)
            classes[cls] += 1
            vs = list(visits(cls))
            attempts = sum(v["attempts"] for v in vs)
            wins = sum(v["wins"] for v in vs)
            ms = sum(v["ms"] for v in vs) + 5000
            rows.append(f"{i},0.7500,{cls[0]},{attempts},{wins},{attempts - wins},"
                        f"{100 + 20 * wins},{vs[-1]['gave_up']},{ms // 1000}.{ms % 1000:03d}\n")
            if len(rows) == 10000:
                f.writelines(rows)
                rows = []
        f.writelines(rows)
    level = collections.defaultdict(collections.Counter)
    money = collections.defaultdict(collections.Counter)
    reach = collections.defaultdict(collections.Counter)
    for cls, n in classes.items():
        for v in visits(cls):
            t = level[v["level"]]
            t["reached"] += n
            for key in ("attempts", "wins", "fails", "gave_up", "ms", "won", "lost"):
                t[key] += n * v[key]
            money[v["level"]][v["money"]] += n
            reach[v["level"]][v["reach_s"] - v["reach_s"] % 6] += n
    with open(os.path.join(folder, "levels.csv"), "w") as f:
        f.write(LEVELS_HEADER)
        for l in sorted(level):
            t = level[l]
            f.write(f"{l},{t['reached']},{t['attempts']},{t['wins']},{t['fails']},0,0,0,0,0,"
                    f"{t['gave_up']},0,0,0,0,0\n")
    with open(os.path.join(folder, "money_histograms.csv"), "w") as f:
        f.write("level,money,players\n")
        f.writelines(f"{l},{m},{n}\n" for l in sorted(money) for m, n in sorted(money[l].items()))
    with open(os.path.join(folder, "reach_histograms.csv"), "w") as f:
        f.write("level,seconds_from,players\n")
        f.writelines(f"{l},{b},{n}\n" for l in sorted(reach) for b, n in sorted(reach[l].items()))
    with open(os.path.join(folder, "level_totals.csv"), "w") as f:
        f.write("level,attempt_ms,coins_won,coins_lost\n")
        f.writelines(f"{l},{level[l]['ms']},{level[l]['won']},{level[l]['lost']}\n" for l in sorted(level))
    with open(os.path.join(folder, "cards.csv"), "w") as f:
        f.write("level,question,picture,answer,shown,missed,miss_rate\n")
        for l in sorted(level):
            for k in range(6):
                shown = level[l]["attempts"]
                f.write(f"{l},Question {l}?,p{k},{'yes' if k % 2 else 'no'},{shown},{shown // (4 + k)},0\n")
    with open(os.path.join(folder, "run.json"), "w") as f:
        json.dump({"format": "quizduel-sim 1", "players": players, "levels_max": levels_max,
                   "accuracy_mean": 0.75, "accuracy_sd": 0.1, "quit_after_fails": quit_after,
                   "seed": 1, "shards": [f"{s}/{shards}"], "players_done": len(mine),
                   "complete": True, "content_sha256": content, "program": program}, f, indent=2)
