#!/usr/bin/env python3
"""Writes the level map: res/f_map/map.csb (the layout) and assets/pictures/map.rcp (the nine map
segments with the road the level buttons sit on), so that the road in the pictures and the
buttons in the layout always agree. Run it from anywhere:
    python3 tools/layouts/make_map.py

The map is 14011 units tall (the 960 of the screen and 13051 of scrolling). The road winds from
side to side; the 200 level buttons sit on it at equal distances along it, level 1 low on the
left where the first-visit guide points at it, level 200 high enough that the map can scroll it
to mid-screen.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIDTH, HEIGHT = 540, 14011
SEGMENT = 1560            # height of one map segment picture; nine of them cover the map
LEVELS = 200
FIRST = (190.0, 165.0)    # level 1, under the guide hand at (210, 149)
LAST_Y = 13531.0          # the highest button the map scrolls to screen height 480
AMPLITUDE, PERIOD = 190.0, 640.0
DECORATIONS = 31

# Each segment: background gradient, road edge and surface, and the ground details it shows.
THEMES = [
    ("mint*1.15>green*1.2", "leaf*1.2", "cream", ["🌳", "🌼", "🌷", "🌳"]),
    ("yellow*1.5>green*1.3", "leaf", "sand*1.05", ["🍎", "🌳", "🍓", "🌻"]),
    ("sky*1.35>sand*1.02", "wood*1.2", "white", ["🌴", "🐚", "🦀", "🌴"]),
    ("green*1.1>leaf*1.05", "wood*0.9", "sand", ["🌲", "🍄", "🌲", "🦔"]),
    ("sky*1.45>sky*1.1", "blue*1.3", "cream", ["🪷", "🐟", "🦆", "🌿"]),
    ("rose*1.15>mint*1.1", "pink", "white", ["🌸", "🌷", "🌻", "🌸"]),
    ("rose*1.05>pink*1.35", "red*1.3", "cream", ["🍭", "🧁", "🍬", "🍩"]),
    ("sand*1.05>orange*1.45", "wood", "cream", ["🍁", "🎃", "🍂", "🌰"]),
    ("white>sky*1.3", "violet*1.5", "white", ["⭐", "🌈", "🕊", "✨"]),
]
FLOATERS = ["f_map/map_cloud1.png",
            "f_map/map_deco_0.png", "f_map/map_deco_1.png", "f_map/map_deco_2.png",
            "f_map/map_deco_3.png", "f_map/map_deco_4.png", "f_map/map_deco_5.png"]


def road_x(y):
    phase = math.asin((FIRST[0] - WIDTH / 2) / AMPLITUDE)
    return WIDTH / 2 + AMPLITUDE * math.sin(2 * math.pi * (y - FIRST[1]) / PERIOD + phase)


def clearest_x(y, margin):
    """The x at height y farthest from the road, keeping margin from the map's sides."""
    near = [(road_x(ry), ry) for ry in range(int(y) - 240, int(y) + 241, 8)]
    best = max(range(margin, WIDTH - margin + 1, 6), key=lambda x: min(math.dist((x, y), p) for p in near))
    return best


def road_points(step=2.0):
    pts, y = [], FIRST[1]
    while y <= LAST_Y + step:
        pts.append((road_x(y), y))
        y += step
    return pts


def buttons():
    """Level button centres at equal distances along the road from level 1 to LAST_Y."""
    pts = road_points()
    lengths = [0.0]
    for a, b in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = next(length for p, length in zip(pts, lengths) if p[1] >= LAST_Y)
    out, j = [], 0
    for i in range(LEVELS):
        want = total * i / (LEVELS - 1)
        while lengths[j + 1] < want:
            j += 1
        t = (want - lengths[j]) / (lengths[j + 1] - lengths[j])
        out.append((round(pts[j][0] + t * (pts[j + 1][0] - pts[j][0]), 1),
                    round(pts[j][1] + t * (pts[j + 1][1] - pts[j][1]), 1)))
    return out


def segment_recipe(k):
    bg, edge, surface, items = THEMES[k]
    base = k * SEGMENT
    flip = lambda y: round(SEGMENT - (y - base), 1)  # pictures are drawn from the top down
    lines = [f"pic f_map/map_{k}.png {WIDTH} {SEGMENT}", f"  bg {bg}"]
    for j in range(3):  # soft hills behind the road
        hy = base + SEGMENT * (j + 0.5) / 3
        hx = 120 if road_x(hy) > WIDTH / 2 else 420
        lines.append(f"  ellipse {hx} {flip(hy)} 200 120 fill=white~0.22")
    samples, y = [], base - 60
    while y <= min(base + SEGMENT + 60, LAST_Y + 40):
        samples.append((round(road_x(y), 1), flip(y)))
        y += 16
    for lw, colour in ((70, f"{edge}"), (56, surface)):
        for (x1, y1), (x2, y2) in zip(samples, samples[1:]):
            lines.append(f"  line {x1} {y1} {x2} {y2} lw={lw} stroke={colour}")
    for (x1, y1), (x2, y2) in zip(samples[::2], samples[1::2]):  # a faint centre stripe
        lines.append(f"  line {x1} {y1} {x2} {y2} lw=6 stroke=white~0.55")
    for j in range(12):  # ground details in the bends, clear of the road
        gy = base + SEGMENT * (j + 0.5) / 12
        size = (72, 50, 60)[j % 3]
        gx = clearest_x(gy, 40)
        lines.append(f"  emoji {gx} {flip(gy)} {size} \"{items[j % len(items)]}\" shadow=3")
    if base <= LAST_Y < base + SEGMENT:  # the road ends at the castle of the last level
        lines.append(f"  glow {round(road_x(LAST_Y))} {flip(LAST_Y + 150)} 120 yellow~0.6")
        lines.append(f"  emoji {round(road_x(LAST_Y))} {flip(LAST_Y + 150)} 150 \"🏰\" shadow=4")
    return lines


def decorations():
    out = []
    for j in range(DECORATIONS):
        y = 330 + (HEIGHT - 700) * j / (DECORATIONS - 1)
        x = clearest_x(y, 60)
        out.append({"kind": "Sprite", "name": f"s{j}", "position": [round(x), round(y)],
                    "image": FLOATERS[j % len(FLOATERS)], "z": 2})
    return out


def button(index, pos):
    return {"kind": "Button", "name": f"Button{index}", "position": list(pos), "z": 1,
            "normal": "f_map/map_x2.png", "pressed": "f_map/map_x2.png",
            "disabled": "f_map/map_x3.png", "enabled": False}


def layout(centres):
    segments = [{"kind": "Sprite", "name": f"map_{k}", "image": f"f_map/map_{k}.png",
                 "anchor": [0, 0], "position": [0, k * SEGMENT]} for k in range(len(THEMES))]
    bg = {"kind": "Panel", "name": "bg", "size": [WIDTH, HEIGHT], "children": segments + decorations()}
    scroll = {"kind": "ScrollView", "name": "ScrollView", "size": [540, 960], "direction": "vertical",
              "innerSize": [WIDTH, HEIGHT], "scrollBar": False, "bounce": False, "inertia": True,
              "touchEnabled": True,
              "children": [bg] + [button(i, p) for i, p in enumerate(centres)]}
    counter = lambda name, x: {"kind": "TextBMFont", "name": name, "position": [x, 52], "anchor": [0, 0.5],
                               "font": "f_font/font_score.fnt", "text": "0"}
    frame_up = {"kind": "Sprite", "name": "frame_up", "image": "f_map/map_A_0.png", "position": [270, 910],
                "children": [
                    {"kind": "Sprite", "name": "heart_icon", "image": "f_map/map_A_7.png", "position": [40, 52],
                     "scale": 0.8},
                    counter("heart_label", 76),
                    {"kind": "Button", "name": "add_heart", "position": [196, 52], "normal": "f_map/map_A_1.png"},
                    {"kind": "Sprite", "name": "gold_icon", "image": "f_addtime/addtime_p1.png", "position": [296, 52]},
                    counter("gold_label", 326),
                    {"kind": "Button", "name": "add_gold", "position": [494, 52], "normal": "f_map/map_A_1.png"},
                ]}
    side = lambda name, image, x, y: {"kind": "Button", "name": name, "position": [x, y], "normal": image}
    guide = {"kind": "Panel", "name": "Panel_color", "size": [540, 960], "backgroundColor": [0, 0, 0],
             "backgroundOpacity": 127, "touchEnabled": True, "visible": False, "z": 5}
    main = {"kind": "Panel", "name": "Panel_main", "size": [540, 960], "backgroundColor": [182, 240, 194],
            "backgroundOpacity": 255,
            "children": [scroll, frame_up,
                         {"kind": "Sprite", "name": "frame_down", "image": "f_map/map_A_0.png",
                          "position": [270, 48], "flipY": True},
                         side("ret", "f_map/map_A_4.png", 58, 46),
                         side("setup", "f_map/map_A_3.png", 300, 46),
                         side("bag", "f_map/map_A_8.png", 391, 46),
                         side("mall", "f_map/map_A_2.png", 482, 46),
                         {"kind": "Armature", "name": "gate_armature", "file": "guankadonghua/guankadonghua.ExportJson",
                          "armature": "guankadonghua", "movement": "Animation1", "loop": True, "visible": False},
                         guide]}
    return {"size": [540, 960], "children": [main]}


def main():
    centres = buttons()
    chords = [math.dist(a, b) for a, b in zip(centres, centres[1:])]
    print(f"buttons: level 1 at {centres[0]}, level 200 at {centres[-1]}, "
          f"spacing {min(chords):.1f}..{max(chords):.1f}")
    with open(os.path.join(ROOT, "res/f_map/map.csb"), "w", encoding="utf-8") as f:
        json.dump(layout(centres), f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    with open(os.path.join(ROOT, "assets/pictures/map.rcp"), "w", encoding="utf-8") as f:
        f.write("# The nine level-map segments, bottom to top, with the winding road the level buttons sit on.\n"
                "# Written by tools/layouts/make_map.py together with res/f_map/map.csb; change it there.\n")
        for k in range(len(THEMES)):
            f.write("\n".join(segment_recipe(k)) + "\n")


if __name__ == "__main__":
    main()
