#!/usr/bin/env python3
"""Writes res/f_levels/levels.json, the 160 level records of the map (levels 161-200 reuse 1-40).

The rules below are the level design; res/README.md ("Levels") explains them. Run it from anywhere:
    python3 tools/levels/make_levels.py
"""
import json
import os

LEVELS = 160
FRUIT_KINDS = 5              # goals use fruit kinds 1..5, the kinds the companions also cut

# Reward ids of the result screen.
HEARTS, GOLD = 1, 3
LEVEL_PROPS = [8, 6, 5, 11, 7]   # add time, hammer, exchange, magic, reshuffle (props 0..4)
CHALLENGE_PROPS = [9, 10, 13, 12]  # row, column, cross and area combo tiles (props 5..8)


def is_step(level):
    return level % 10 == 0


def goal_count(level):
    if level <= 10:
        goals = 1
    elif level <= 40:
        goals = 2
    elif level <= 100:
        goals = 3
    else:
        goals = 4
    if is_step(level) and goals < 4:
        goals += 1
    return goals


def per_goal(level):
    count = 8 + level * 0.14
    if level <= 3:
        count = 6 + level          # the first plays are easy wins
    if is_step(level):
        count *= 1.4
    return int(round(count))


def fruit_kinds(level, goals):
    start = (level * 3) % FRUIT_KINDS
    return [(start + 2 * j) % FRUIT_KINDS + 1 for j in range(goals)]


def heart_cost(level):
    cost = 1 if level <= 20 else 2 if level <= 60 else 3 if level <= 110 else 4
    return min(5, cost + (1 if is_step(level) else 0))


def rewards(level):
    gold = 10 + level // 2
    prop = LEVEL_PROPS[level % len(LEVEL_PROPS)]
    props = 1 if level < 80 else 2
    if not is_step(level):
        return [(GOLD, gold), (prop, props)]
    third = (HEARTS, 3) if level < 50 else (CHALLENGE_PROPS[(level // 10) % len(CHALLENGE_PROPS)], 1)
    return [(GOLD, gold * 2), (prop, props * 2), third]


def record(level):
    goals = goal_count(level)
    paid = rewards(level)
    return {
        "id": level,
        "Energyconsumption": heart_cost(level),
        "Fruitspecies": [str(kind) for kind in fruit_kinds(level, goals)],
        "number": [str(per_goal(level))] * goals,
        "Detailedreward": [str(rid) for rid, _ in paid],
        "Bonusamount": [str(amount) for _, amount in paid],
    }


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    path = os.path.join(root, "res", "f_levels", "levels.json")
    lines = [json.dumps(record(level), separators=(", ", ": ")) for level in range(1, LEVELS + 1)]
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"levels": [\n  ' + ",\n  ".join(lines) + "\n]}\n")
    print(path)


if __name__ == "__main__":
    main()
