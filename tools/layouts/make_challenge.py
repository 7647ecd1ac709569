#!/usr/bin/env python3
"""Writes the layouts of the challenge screen and of the add-time offer:
    res/f_challenge/challenge.csb        the challenge screen: counters, close button, eight types
    res/f_challenge/unlock/unlock.csb    the detail panel of one type
    res/f_addtime/addtime.csb            the last-chance offer of 40 seconds for 50 gold
Run it from anywhere:
    python3 tools/layouts/make_challenge.py

The code places a few things by fixed numbers, which the layouts follow: the type-0 button rests
at (145.72, 92) in its row and its first-time guide spot is (33, 512, 227, 165), so the list's
first row sits at y 500 on screen; the start button's guide spot is (174, 314, 196, 77) and the
coins fly to (280, 347); the add-time goal list starts at x 248, 202, 166, 136 for 1 to 4 goals,
so its items are 74.67 units apart and centre near x 285 of the offer's body.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

TYPES = 8
ROW_HEIGHT = 170
ROW_WIDTH = 540
BUTTON_X = (145.72, 394.28)
BUTTON_Y = 92
FIRST_ROW_BOTTOM = 506    # type 0's button: 506 + 92 = 598, where its guide holds it


def target(t):
    return (t * t + 5 * t) * 500 + 5000


def node(kind, name="", **members):
    n = {"kind": kind}
    if name:
        n["name"] = name
    for key, value in members.items():
        if value is not None:
            n[key] = value
    return n


def sprite(name, image, x, y, **more):
    return node("Sprite", name, position=[x, y], image=image, **more)


def label(name, font, text, x, y, **more):
    return node("TextBMFont", name, position=[x, y], font=font, text=text, **more)


def counters():
    """The counters bar of the navigation screens: hearts on the left, gold on the right."""
    return sprite("frame_up", "f_map/map_A_0.png", 270, 910, children=[
        sprite("heart_icon", "f_map/map_A_7.png", 40, 52, scale=0.8),
        label("heart_label", "f_font/font_score.fnt", "25", 76, 52, anchor=[0, 0.5]),
        node("Button", "add_heart", position=[196, 52], normal="f_map/map_A_1.png"),
        sprite("gold_icon", "f_addtime/addtime_p1.png", 296, 52),
        label("gold_label", "f_font/font_score.fnt", "0", 326, 52, anchor=[0, 0.5]),
        node("Button", "add_gold", position=[494, 52], normal="f_map/map_A_1.png"),
    ])


def type_button(t, x):
    """One challenge type: its name, target and reward; a grey veil with a padlock while locked."""
    return node("Button", "Button%d" % (t % 2), position=[x, BUTTON_Y],
                normal="f_challenge/challenge_frame.png", children=[
        sprite("zi0", "f_challenge/challenge_AB%d.png" % t, 102, 128, scale=0.78),
        sprite("zi1", "f_challenge/unlock/challenge_0_zi1.png", 102, 92, scale=0.75),
        label("label0", "f_font/font_reward.fnt", "%d/" % target(t), 102, 64, scale=0.85),
        sprite("coin", "f_addtime/addtime_p1.png", 28, 30, scale=0.8),
        label("label1", "f_font/font_reward.fnt", "%d." % (150 + 50 * t), 114, 30, scale=0.85),
        sprite("lock", "f_challenge/challenge_lock.png", 102, 83, z=2),
    ])


def challenge_screen():
    rows = []
    for row in range(TYPES // 2):
        rows.append(node("Panel", "Panel%d" % row, size=[ROW_WIDTH, ROW_HEIGHT], children=[
            type_button(2 * row + b, BUTTON_X[b]) for b in range(2)]))
    top = FIRST_ROW_BOTTOM + ROW_HEIGHT
    list_height = TYPES // 2 * ROW_HEIGHT
    listview = node("ListView", "listview", position=[0, top - list_height], size=[ROW_WIDTH, list_height],
                    direction="vertical", scrollBar=False, bounce=False, clipping=True, children=rows)
    main = node("Panel", "Panel_main", size=[540, 960], backgroundImage="background2.png", children=[
        sprite("title", "f_challenge/challenge_zi5.png", 270, 760),
        node("Panel", "Panel_bg", size=[540, 960], children=[listview]),
        counters(),
        node("Button", "exit", position=[40, 820], normal="f_challenge/challenge_exit.png", scale=0.71),
    ])
    return {"size": [540, 960], "children": [main]}


def prop_slot(i, picture):
    return node("Panel", "props%d" % i, size=[96, 78], children=[
        node("Button", "button", position=[46, 42], normal="f_challenge/challenge_pp%d.png" % picture,
             pressed="f_challenge/challenge_pp%d.png" % picture, disabled="f_challenge/challenge_ps%d.png" % picture),
        sprite("frame0", "f_s0/fruit_O_0.png", 80, 18, children=[
            label("label", "f_font/font_score.fnt", "0", 17, 13, scale=0.55)]),
        sprite("frame1", "f_s0/fruit_O_1.png", 80, 18, visible=False),
    ])


def detail_panel():
    button0 = node("Button", "Button0", position=[270, 640], normal="f_challenge/unlock/challenge_0_frame0.png",
                   children=[
        sprite("zi", "f_challenge/challenge_AB0.png", 210, 104),
        sprite("target_zi", "f_challenge/unlock/challenge_0_zi1.png", 110, 62, scale=0.8),
        label("label0", "f_font/font_reward.fnt", "5000/", 110, 30),
        sprite("reward_zi", "f_challenge/unlock/challenge_0_zi2.png", 310, 62, scale=0.8),
        label("label1", "f_font/font_reward.fnt", "150.", 310, 30),
    ])
    intro_n = sprite("intro_N", "f_challenge/lock/challenge_1_zi1.png", 210, 92, visible=False, children=[
        sprite("target_zi", "f_challenge/unlock/challenge_0_zi1.png", 48, -22, scale=0.7),
        label("label1", "f_font/font_reward.fnt", "5000", 98, -22, anchor=[0, 0.5]),
        sprite("coin", "f_addtime/addtime_p1.png", 250, -22),
        label("label0", "f_font/font_gold.fnt", "150", 276, -22, anchor=[0, 0.5]),
        sprite("padlock", "f_plist/fruit_P_lock.png", 190, -100, scale=2.2),
        label("label2", "f_font/font_gold.fnt", "150", 190, 116, visible=False),
    ])
    slots = node("ListView", "props_listview", position=[-119, -110], size=[402, 84], direction="horizontal",
                 itemsMargin=6, scrollBar=False, bounce=False, clipping=False, touchEnabled=False,
                 children=[prop_slot(i, p) for i, p in enumerate((0, 1, 3, 4))])
    intro_l = sprite("intro_L", "f_challenge/unlock/challenge_0_zi3.png", 210, 130, children=[slots])
    frame = sprite("frame", "f_challenge/unlock/challenge_0_frame0.png", 270, 472, children=[intro_n, intro_l])
    sure = node("Button", "sure", position=[272, 352], normal="f_challenge/unlock/challenge_0_button.png", children=[
        sprite("price", "f_addtime/addtime_f4.png", 170, 74, scale=[0.5, 0.62]),
        sprite("coin", "f_addtime/addtime_p1.png", 136, 74, scale=0.75),
        label("jianhao", "f_font/font_gold.fnt", "-", 160, 74),
        label("label_0", "f_font/font_gold.fnt", "50", 186, 74, scale=0.61),
        node("Armature", "gold_armature", position=[98, 40], file="jinbi/jinbi.ExportJson", armature="jinbi",
             loop=True, visible=False),
    ])
    body = node("Panel", "Panel_bg", size=[540, 960], children=[
        sprite("body", "f_challenge/unlock/challenge_0_frame.png", 270, 530),
        sprite("title_L", "f_challenge/unlock/challenge_0_zi0.png", 270, 756),
        sprite("title_N", "f_challenge/challenge_zi0.png", 270, 756, scale=1.6, visible=False),
        node("Button", "exit", position=[470, 780], normal="f_challenge/challenge_exit.png"),
        button0, frame, sure,
    ])
    main = node("Panel", "Panel_main", size=[540, 960], backgroundColor=[0, 0, 0], backgroundOpacity=140,
                touchEnabled=True, children=[body])
    return {"size": [540, 960], "children": [main]}


def goal_item(i):
    return node("Panel", "fruit%d" % i, size=[74, 72])


def addtime_offer():
    goals = node("ListView", "goal_listview", position=[248, 150], size=[300, 72], direction="horizontal",
                 itemsMargin=0.67, scrollBar=False, bounce=False, clipping=False, touchEnabled=False,
                 children=[goal_item(i) for i in range(4)])
    sure = node("Button", "sure", position=[230, 66], normal="f_addtime/addtime_f6.png", children=[
        sprite("time", "f_addtime/addtime_f5.png", 48, 36, children=[
            label("time_label", "f_addtime/font_addtime1.fnt", "10", 25, 25, scale=0.62)]),
        sprite("gain", "f_addtime/addtime_40.png", 172, 36),
        sprite("coin", "f_addtime/addtime_p1.png", 284, 36),
        label("price", "f_font/font_gold.fnt", "50", 322, 36),
    ])
    bg = sprite("bg", "f_addtime/addtime_f0.png", 270, 480, children=[
        sprite("title", "f_addtime/addtime_zi0.png", 230, 284),
        sprite("clock", "f_addtime/addtime_p0.png", 76, 186),
        goals,
        sprite("goal_zi", "f_addtime/addtime_goalscore.png", 286, 212, visible=False),
        sprite("mostHighScore_zi", "f_addtime/addtime_zi1.png", 286, 212, visible=False),
        label("goal_label", "f_font/font_score.fnt", "0", 286, 168, visible=False),
        node("Button", "exit", position=[430, 312], normal="f_challenge/challenge_exit.png"),
        sure,
    ])
    main = node("Panel", "Panel_main", size=[540, 960], backgroundColor=[0, 0, 0], backgroundOpacity=150,
                touchEnabled=True, children=[bg])
    return {"size": [540, 960], "children": [main]}


def write(relative, layout):
    path = os.path.join(ROOT, "res", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(layout, out, indent=1, ensure_ascii=False)
        out.write("\n")


def main():
    write("f_challenge/challenge.csb", challenge_screen())
    write("f_challenge/unlock/unlock.csb", detail_panel())
    write("f_addtime/addtime.csb", addtime_offer())


if __name__ == "__main__":
    main()
