#!/usr/bin/env python3
"""Writes the prefabs of the service counter from the dish table below: the serving tray with
its nine order-type objects and their slots, the order pop-up with the nine order entries and
their checklist lines, and the customer figures.

    python3 tools/scenes/make_service_prefabs.py

The table is the one place where a dish's recipe is written down: each line names the item a
station reports when it completes that step, and the tray slot it fills."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PREFABS = os.path.join(ROOT, "assets", "prefabs")

# Order index -> dish icon, checklist lines (item name, line icon), tray slots.
# A slot is (item name, sprite, local position, scale, children).
DISHES = [
    ("dish_chicken_leg", [("BurnerObject", "line_chicken_leg"), ("KetchupObject", "line_ketchup")],
     [("BurnerObject", "chicken_leg_cooked", [0, 0.1], 1.0, [("PepperOnPlate", "pepper_topping", [0, 0])]),
      ("KetchupObject", "ketchup_dollop", [0.45, -0.05], 0.8, [])]),
    ("dish_steak", [("BurnerObject", "line_steak"), ("LettuceObject", "line_lettuce")],
     [("LettuceObject", "lettuce_leaf", [0.35, 0.05], 0.8, []),
      ("BurnerObject", "steak_cooked", [-0.1, 0.08], 1.0, [])]),
    ("dish_sausage", [("BurnerObject", "line_sausage"), ("BreadObject", "line_bread")],
     [("BreadObject", "bread_roll", [0, 0.05], 1.0, []),
      ("BurnerObject", "sausage_cooked", [0, 0.1], 0.9, [])]),
    ("dish_apple_juice", [("AppleObject", "line_apple"), ("JuicerObject", "line_juicer"),
                          ("StrawObject", "line_straw")], "apple"),
    ("dish_orange_juice", [("OrangeObject", "line_orange"), ("JuicerObject", "line_juicer"),
                           ("StrawObject", "line_straw")], "orange"),
    ("dish_strawberry_juice", [("StrawberryObject", "line_strawberry"),
                               ("JuicerObject", "line_juicer"), ("StrawObject", "line_straw")],
     "strawberry"),
    ("dish_salty_fries", [("FriesObject", "line_fries"), ("SaltObject", "line_salt")], "salt"),
    ("dish_pepper_fries", [("FriesObject", "line_fries"), ("PepperObject", "line_pepper")], "pepper"),
    ("dish_spicy_fries", [("FriesObject", "line_fries"), ("ChiliObject", "line_chili")], "chili"),
]

CUSTOMERS = ["customer_1", "customer_2", "customer_3", "customer_4", "customer_5"]


def sprite(name, layer, order=0):
    return {"type": "SpriteRenderer", "sprite": name, "sortingLayerName": layer,
            "sortingOrder": order}


def node(name, position=None, components=None, children=None, active=True, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = position
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def juice_slots(fruit):
    # The glass stands on the tray from the start; fruit, juice and straw show as they arrive.
    layer = "Table&Item_Layer"
    fruit_name = {"apple": "AppleObject", "orange": "OrangeObject",
                  "strawberry": "StrawberryObject"}[fruit]
    return [node("Glass", [0, -0.15], [sprite("glass_empty", layer, 10)], [
        node(fruit_name, None, [sprite("glass_fruit_" + fruit, layer, 14)], active=False),
        node("JuicerObject", None, [sprite("juice_" + fruit, layer, 11)], active=False),
        node("LockedStrawObject", None, [sprite("glass_straw", layer, 13)], active=False),
    ])]


def fries_slots(seasoning):
    layer = "Table&Item_Layer"
    name = {"salt": "SaltObject", "pepper": "PepperObject", "chili": "ChiliObject"}[seasoning]
    return [node("FriesObject", [0, 0.2], [sprite("fries_box", layer, 10)], [
        node(name, None, [sprite("fries_%s_sprinkle" % seasoning, layer, 11)], active=False),
    ], active=False, scale=0.9)]


def plate_slots(slots):
    layer = "Table&Item_Layer"
    out = []
    for name, art, pos, scale, children in slots:
        kids = [node(c, cp, [sprite(ca, layer, 12)]) for c, ca, cp in children]
        out.append(node(name, pos, [sprite(art, layer, 10)], kids, active=False, scale=scale))
    return out


def tray():
    layer = "Table&Item_Layer"
    order_types = []
    for i, (_, _, slots) in enumerate(DISHES):
        if isinstance(slots, list):
            kids = plate_slots(slots)
        elif slots in ("apple", "orange", "strawberry"):
            kids = juice_slots(slots)
        else:
            kids = fries_slots(slots)
        order_types.append(node("OrderType%d" % i, None, None, kids, active=False))
    return node("Tray", None, [
        {"type": "TrayManager", "arrayOfOrderType": ["OrderType%d" % i for i in range(9)]},
        {"type": "PolygonCollider2D",
         "points": [[-0.78, -0.42], [0.78, -0.42], [0.78, 0.38], [-0.78, 0.38]]},
        {"type": "ProductDetails", "ProductID": 100, "ProductPrice": 0},
        {"type": "Animator", "controller": "animations/tray"},
        sprite("tray_open", layer, 0),
    ], order_types + [node("Lid", [0, 0], [sprite("tray_lid", layer, 30)], active=False)],
        active=False)


def order_popup():
    layer = "Customers"
    entries = []
    for i, (dish, lines, _) in enumerate(DISHES):
        children = []
        top = 0.42 if len(lines) == 3 else 0.36
        for k, (item, icon) in enumerate(lines):
            y = round(top - k * 0.37, 3)
            children.append(node(item, [0.23, y], [sprite("check_box", layer, 22)], [
                node("Tick", [0.02, 0.02], [sprite("tick", layer, 24)], active=False),
                node("Icon", [0.42, 0], [sprite(icon, layer, 23)], scale=0.95),
            ], scale=1.05))
            # Odd places hold the parts of the bubble that are not checklist lines.
            if k < len(lines) - 1:
                children.append(node("Gap%d" % k))
        children.append(node("DishIcon", [-0.49, 0.07], [sprite(dish, layer, 22)], scale=0.95))
        entries.append(node("Order%d" % i, None, None, children, active=False))
    return node("OrderPopup", [0.74, 2.02], [
        sprite("order_bubble", layer, 20),
        {"type": "Animator", "controller": "animations/order_popup", "enabled": False},
    ], entries, scale=0)


def customer(index, figure):
    prefix = "Customer%d" % (index + 1)
    layer = "Customers"
    states = [
        {"name": prefix + "_IDLE", "loop": True, "length": 1.2, "tracks": [
            {"path": "Bones", "property": "sprite", "keys": [[0, figure + "_idle"]]},
            {"path": "Bones", "property": "localPosition", "keys": [[0, [0, 0]], [0.6, [0, 0.02]], [1.2, [0, 0]]]},
        ]},
        {"name": prefix + "_ANGRY", "loop": True, "length": 0.3, "tracks": [
            {"path": "Bones", "property": "sprite", "keys": [[0, figure + "_angry"]]},
            {"path": "Bones", "property": "localPosition",
             "keys": [[0, [-0.02, 0]], [0.15, [0.02, 0]], [0.3, [-0.02, 0]]]},
        ]},
    ]
    entries = ["OrderPopup/Order%d" % i for i in range(9)]
    return node(prefix, None, [
        {"type": "CharacterController", "arrayOfOrderItems": entries,
         "timerBarImage": "PatienceBar/Fill", "timeOfServing": 40,
         "coinPrefab": {"prefab": "coin_burst"}, "characterAnimatorName": prefix,
         "orderPanelParent": "OrderPopup"},
        {"type": "BoxCollider2D", "isTrigger": True, "offset": [0, 1.15], "size": [1.3, 1.3]},
        {"type": "Animator", "states": states},
    ], [
        node("Bones", None, [sprite(figure + "_idle", layer, 0)]),
        {"name": "OrderPopup", "prefab": "customers/order_popup"},
        node("PatienceBar", [0.74, 1.36], [{"type": "Canvas", "worldSpace": True}], [
            node("Frame", None, [{"type": "UIRect", "size": [108, 22]},
                                 {"type": "Image", "sprite": "patience_bar_frame", "imageType": "Sliced"}]),
            node("Fill", None, [{"type": "UIRect", "size": [97, 11]},
                                {"type": "Image", "sprite": "patience_bar_fill", "imageType": "Filled",
                                 "fillMethod": "Horizontal"}]),
        ], scale=0.01),
    ], active=False)


def write(rel, doc, comment):
    path = os.path.join(PREFABS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write("// " + comment + "\n// Made by tools/scenes/make_service_prefabs.py; edit the table there.\n")
        json.dump(doc, fh, indent=1)
        fh.write("\n")


def main():
    write("tray.json", tray(), "A customer's serving tray with the slots of the nine dishes.")
    write("customers/order_popup.json", order_popup(),
          "The order bubble with the nine order entries and their checklist lines.")
    for i, figure in enumerate(CUSTOMERS):
        write("customers/%s.json" % figure, customer(i, figure), "A customer figure.")


if __name__ == "__main__":
    main()
