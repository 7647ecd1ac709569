#!/usr/bin/env python3
"""Writes the reward dialogs' layouts: res/f_wheel/wheel.csb, res/f_lotterydraw/lotterydraw.csb,
res/f_dailyrewardAbackpack/dailyreward.csb and res/f_dailyrewardAbackpack/backpack.csb. The two
slot grids share one shape (five rows of five slots), so they are made by the same code. Run it
from anywhere:
    python3 tools/layouts/make_rewards.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLOSE = "f_mall/mall_exit.png"
SLOT, SLOT_GAP, ROW_HEIGHT = 82, 7, 90


def node(kind, name=None, position=None, **members):
    n = {"kind": kind}
    if name is not None:
        n["name"] = name
    if position is not None:
        n["position"] = list(position)
    n.update(members)
    return n


def sprite(image, position, name=None, **members):
    return node("Sprite", name, position, image=image, **members)


def screen_panel(children, opacity=150):
    """The dialog's full-screen root: dims what lies below and takes its touches."""
    return node("Panel", "Panel_main", size=[540, 960], backgroundColor=[0, 0, 0],
                backgroundOpacity=opacity, touchEnabled=True, children=children)


def wheel():
    disc = sprite("f_wheel/wheel_bg0.png", (270, 520), "bg0", children=[
        sprite("f_wheel/wheel_bg1.png", (210, 210), "bg1"),
        sprite("f_wheel/wheel_center.png", (210, 210)),
    ])
    sparkles = [sprite("f_wheel/wheel_x1.png", p) for p in ((70, 700), (470, 690), (80, 330), (460, 350))]
    sparkles += [sprite("f_wheel/wheel_x2.png", p) for p in ((120, 760), (420, 300), (50, 520), (490, 520))]
    children = [
        node("Panel", "Panel_bg", size=[540, 960], backgroundColor=[0, 0, 0], backgroundOpacity=185,
             children=[sprite("f_wheel/wheel_bg.png", (270, 520))]),
        node("Panel", "Panel_bg_k0", size=[540, 960], backgroundColor=[0, 0, 0], backgroundOpacity=205,
             visible=False, children=[sprite("f_wheel/wheel_guide.png", (270, 110))]),
        sprite("f_wheel/wheel_zi.png", (270, 872)),
        *sparkles,
        disc,
        sprite("f_wheel/wheel_p.png", (270, 738)),
        node("Button", "start", (270, 215), normal="f_wheel/wheel_button.png"),
        node("Button", "exit", (478, 872), normal=CLOSE),
    ]
    return {"size": [540, 960], "children": [node("Panel", "Panel_main", size=[540, 960],
                                                   touchEnabled=True, children=children)]}


CARD_PLACES = [(105, 440), (270, 440), (435, 440), (105, 215), (270, 215), (435, 215)]


def card(i, position):
    face = sprite("f_lotterydraw/lotterydraw_face.png", (70, 95), "jb", children=[
        sprite("f_lotterydraw/lotterydraw_glow.png", (70, 95), "b", z=-1, visible=False),
        sprite("f_lotterydraw/lotterydraw_d%d.png" % i, (70, 112), "d"),
        sprite("f_lotterydraw/lotterydraw_z%d.png" % i, (70, 30), "z", scale=0.8),
        node("TextBMFont", "label", (126, 60), anchor=[1, 0.5], scale=0.6, font="f_font/font_yellow2.fnt",
             text="X1"),
    ])
    return node("ImageView", "image%d" % i, position, image="f_lotterydraw/lotterydraw_back.png",
                touchEnabled=False, children=[face])


def lottery():
    table = node("Panel", "f0", (270, 470), size=[540, 660], anchor=[0.5, 0.5], children=[
        sprite("f_lotterydraw/lotterydraw_f0.png", (270, 330)),
        sprite("f_lotterydraw/lotterydraw_title.png", (270, 620)),
        *[card(i, p) for i, p in enumerate(CARD_PLACES)],
        sprite("f_lotterydraw/lotterydraw_free.png", (270, 70), "free", opacity=0),
        node("Button", "sure", (270, 62), normal="f_lotterydraw/lotterydraw_sure.png", visible=False),
        sprite("f_lotterydraw/lotterydraw_price.png", (390, 108), "price", visible=False, rotation=-8),
        node("Button", "exit", (488, 612), normal=CLOSE, visible=False),
    ])
    return {"size": [540, 960], "children": [screen_panel([table], 190)]}


STAMP_MARGIN = 26  # the stamps stick out of the slots' left edge


def slot_grid(size, clipping):
    rows = []
    for r in range(5):
        slots = [node("Panel", "props%d" % c, size=[SLOT, SLOT + 1],
                      backgroundImage="f_dailyrewardAbackpack/drAbp_f2.png") for c in range(5)]
        rows.append(node("ListView", "listview_x%d" % r, size=[5 * SLOT + 4 * SLOT_GAP, ROW_HEIGHT],
                         direction="horizontal", itemsMargin=SLOT_GAP, gravity="center",
                         scrollBar=False, bounce=False, clipping=False, children=slots))
    return node("ListView", "listview", size=size, direction="vertical", itemsMargin=0, bounce=False,
                scrollBar=False, clipping=clipping, touchEnabled=False, children=rows)


def grid_dialog(body, body_size, caption, grid_height, buttons):
    """A body with the slot grid; a grid shorter than five rows hides the rows below it."""
    width, height = body_size
    grid = slot_grid([5 * SLOT + 4 * SLOT_GAP + 2 * STAMP_MARGIN, grid_height], grid_height < 5 * ROW_HEIGHT)
    grid["position"] = [(width - grid["size"][0]) / 2, height - 90 - grid_height]
    bg = sprite(body, (270, 480), "bg", children=[
        sprite(caption, (width / 2, height - 40)),
        grid,
        node("Button", "exit", (width - 28, height - 26), normal=CLOSE),
        *buttons,
    ])
    return {"size": [540, 960], "children": [screen_panel([bg])]}


def daily():
    return grid_dialog("f_dailyrewardAbackpack/drAbp_f0.png", (480, 520), "f_dailyrewardAbackpack/drAbp_zi0.png",
                       2 * ROW_HEIGHT, [node("Button", "sure", (240, 95), normal="f_dailyrewardAbackpack/drAbp_button.png"),
                                        node("Text", None, (240, 190), text="A new reward every day you play",
                                             fontSize=22, textColor=[120, 60, 40])])


def backpack():
    return grid_dialog("f_dailyrewardAbackpack/backpack_bg.png", (480, 640), "f_dailyrewardAbackpack/drAbp_zi3.png",
                       5 * ROW_HEIGHT, [node("Text", None, (240, 50), text="Props you own, ready for play",
                                             fontSize=22, textColor=[40, 80, 90])])


def write(path, layout):
    with open(os.path.join(ROOT, "res", path), "w", encoding="utf-8") as f:
        json.dump(layout, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("f_wheel/wheel.csb", wheel())
    write("f_lotterydraw/lotterydraw.csb", lottery())
    write("f_dailyrewardAbackpack/dailyreward.csb", daily())
    write("f_dailyrewardAbackpack/backpack.csb", backpack())
