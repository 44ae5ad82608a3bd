#!/usr/bin/env python3
"""Writes the prefabs of the service counter from the tables below: the serving tray with its
nine order-type objects and what lies on them, the order pop-up with the nine order entries and
their checklist lines, the customer figures, the kitchen with its four sections and the dustbin,
and the portion of fries a fries maker puts into a fryer.

    python3 tools/scenes/make_service_prefabs.py

DISHES is the one place where a dish's recipe is written down: each checklist line names the
item a station reports when it completes that step, and the tray slot it fills. PRODUCTS holds
what every product is worth, TIMINGS how long the stations take."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PREFABS = os.path.join(ROOT, "assets", "prefabs")

# Product -> (product id, price in coins). A grill item or a portion of fries thrown into the
# dustbin costs its price; an ingredient or seasoning adds its price to the tray it goes on.
PRODUCTS = {
    "ChickenLeg": (1, 9),
    "Steak": (2, 10),
    "Sausage": (3, 8),
    "FriesObject": (6, 5),
    "BreadObject": (11, 2),
    "LettuceObject": (12, 1),
    "KetchupObject": (13, 1),
    "AppleObject": (21, 2),
    "OrangeObject": (22, 2),
    "StrawberryObject": (23, 2),
    "IceObject": (24, 1),
    "StrawObject": (25, 1),
    "SaltObject": (31, 1),
    "PepperObject": (32, 1),
    "ChiliObject": (33, 1),
}

# Seconds, and the growth of an item while the finger holds it. Tuned with the level table by
# tools/balance (docs/balance.md) on person-paced hands: cooked food stays good for at least
# 4 s (it warns for the last 1.5 s), so a moment's distraction does not cost the dish.
TIMINGS = {
    "grill": 3,          # raw to cooked on a burner
    "grill_burn": 6,     # cooked to burnt: a person busy elsewhere gets back in time
    "fryer": 2.5,        # raw to cooked in a fryer
    "fryer_burn": 6,     # cooked to burnt in the fryer
    "fries_maker": 1,    # from the tap on the fries maker to the portion in the fryer
    "patience": 60,      # how long a customer waits for the order
    "held_growth": 0.1,  # added to each axis of a carried item's scale
}

# Order index -> dish icon, checklist lines (item name, line icon), and what the tray holds.
# ("grill", item, art, slots, mix): the raw item lies on the tray and comes back onto it cooked;
# a slot is (item name, sprite, local position, scale, sorting order); a mix is (parts, name of
# the combined look, its pieces as (name, sprite, position, scale, sorting order)).
# ("juice", fruit): the glass stands on the tray; ("fries", seasoning): the box comes later.
DISHES = [
    ("dish_chicken_leg", [("BurnerObject", "line_chicken_leg"), ("KetchupObject", "line_ketchup")],
     ("grill", "ChickenLeg", "chicken_leg",
      [("KetchupObject", "ketchup_dollop", [0.4, -0.1], 0.75, 12)], None)),
    ("dish_steak", [("BurnerObject", "line_steak"), ("LettuceObject", "line_lettuce")],
     ("grill", "Steak", "steak",
      [("LettuceObject", "lettuce_leaf", [0.41, -0.08], 0.75, 12)], None)),
    ("dish_sausage", [("BurnerObject", "line_sausage"), ("BreadObject", "line_bread"),
                      ("KetchupObject", "line_ketchup")],
     ("grill", "Sausage", "sausage",
      [("BreadObject", "bread_roll", [0, -0.1], 1.2, 6),
       ("KetchupObject", "ketchup_dollop", [0.04, -0.2], 0.55, 7)],
      (["BreadObject", "KetchupObject"], "BunWithKetchup",
       [("Bun", "bread_roll", [0, 0], 1.2, 6), ("KetchupLine", "ketchup_dollop", [0, -0.1], [1.05, 0.32], 7)]))),
    ("dish_apple_juice", [("AppleObject", "line_apple"), ("IceObject", "line_ice"),
                          ("JuicerObject", "line_juicer"), ("StrawObject", "line_straw")],
     ("juice", "apple")),
    ("dish_orange_juice", [("OrangeObject", "line_orange"), ("IceObject", "line_ice"),
                           ("JuicerObject", "line_juicer"), ("StrawObject", "line_straw")],
     ("juice", "orange")),
    ("dish_strawberry_juice", [("StrawberryObject", "line_strawberry"), ("IceObject", "line_ice"),
                               ("JuicerObject", "line_juicer"), ("StrawObject", "line_straw")],
     ("juice", "strawberry")),
    ("dish_salty_fries", [("FriesObject", "line_fries"), ("SaltObject", "line_salt")], ("fries", "salt")),
    ("dish_pepper_fries", [("FriesObject", "line_fries"), ("PepperObject", "line_pepper")], ("fries", "pepper")),
    ("dish_spicy_fries", [("FriesObject", "line_fries"), ("ChiliObject", "line_chili")], ("fries", "chili")),
]

FRUITS = {"apple": ("AppleObject", [0.71, 0.87, 0.31, 1]),
          "orange": ("OrangeObject", [0.98, 0.6, 0.2, 1]),
          "strawberry": ("StrawberryObject", [0.88, 0.22, 0.3, 1])}
SEASONINGS = {"salt": ("SaltObject", "Salt"), "pepper": ("PepperObject", "Pepper"),
              "chili": ("ChiliObject", "Chili")}

CUSTOMERS = ["customer_1", "customer_2", "customer_3", "customer_4", "customer_5"]

# The four places in front of the seats, where the trays stand.
TRAY_POINTS = ["/TrayPoints/TrayPoint%d" % i for i in range(4)]
BURNER_PLACES = ["/Kitchen/BBQSection/%s/Place%d" % (b, p) for b in ("Burner", "ExtraBurner")
                 for p in (0, 1)]
JUICERS = ["/Kitchen/JuiceSection/Juicer", "/Kitchen/JuiceSection/ExtraJuicer"]

TABLE = "Table&Item_Layer"
COUNTER = "Counter"


def sprite(name, layer, order=0):
    return {"type": "SpriteRenderer", "sprite": name, "sortingLayerName": layer,
            "sortingOrder": order}


def product(name):
    product_id, price = PRODUCTS[name]
    return {"type": "ProductDetails", "ProductID": product_id, "ProductPrice": price}


def audio(clip=None, loop=False):
    a = {"type": "AudioSource", "playOnAwake": False}
    if clip:
        a["clip"] = clip
    if loop:
        a["loop"] = True
    return a


def node(name, position=None, components=None, children=None, active=True, scale=None, tag=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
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


def steam(layer, order, size):
    # A thin wisp rising over something that cooks; it plays whenever it is shown.
    return {"type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": True,
            "startLifetime": 0.9, "lifetimeVariation": 0.3, "startSpeed": 0.35, "speedVariation": 0.3,
            "startSize": size, "sizeVariation": 0.3, "sizeOverLifetime": 1.8, "emissionRate": 4,
            "maxParticles": 8, "shape": {"radius": 0.12, "angle": 15},
            "startColor": [1, 1, 1, 0.55], "simulationSpace": "World", "sprite": "particle_smoke",
            "sortingLayerName": layer, "sortingOrder": order, "fadeOut": True}


# --- The tray -----------------------------------------------------------------------------------

def grill_item(name, art, path):
    # Raw on its tray; carried onto a burner place it cooks, and back onto the tray it is served.
    kids = [node("BeforeServe", [0, 0.1], [steam(TABLE, 20, 0.16)], active=False)]
    if name == "ChickenLeg":
        kids.append(node("PepperOnPlate", None, [sprite("pepper_topping", TABLE, 11)], active=False))
    return node(name, None, [
        sprite(art + "_raw", TABLE, 10),
        product(name),
        audio("grill_sizzle", loop=True),
        {"type": "BBQBakerAndAttacher", "uncookedShape": art + "_raw", "bakedShape": art + "_cooked",
         "overcookedShape": art + "_burnt", "timeOfBaking": TIMINGS["grill"],
         "timeOfBurning": TIMINGS["grill_burn"],
         "arrayOfCookingArea": BURNER_PLACES, "arrayOfPlacingArea": [],
         "scalingFactor": TIMINGS["held_growth"], "myAudioSource": path},
    ], kids, scale=0.7, tag="Untagged")


def slot(name, art, position, scale, order):
    return node(name, position, [sprite(art, TABLE, order)], active=False, scale=scale)


def grill_contents(order, name, art, slots, mix):
    out = [slot(*s) for s in slots]
    if mix:
        parts, look, pieces = mix
        out.append(node("Mixer", [0, -0.1], [
            {"type": "BBQMixerChecker", "arrayOfMixtures": ["%s/%s" % (order, p) for p in parts]},
        ], [node(look, None, None, [node(n, p, [sprite(a, TABLE, o)], scale=s) for n, a, p, s, o in pieces],
                 active=False)]))
    path = "%s/Holder/%s" % (order, name)
    # Tray, order type and holder keep scale 1: the item's own scale is its size on the tray, on
    # a burner place and back on the tray.
    out.append(node("Holder", [-0.14, -0.08] if not mix else [0, -0.06], None,
                    [grill_item(name, art, path)]))
    return out


def juice_contents(order, fruit):
    # The glass stands on the tray from the start; fruit and ice go in on the tray, the juice at a
    # juicer, and the straw once the glass is back.
    fruit_name, colour = FRUITS[fruit]
    glass = "%s/Glass" % order
    # Fruit bits falling from the tipped glass into the juicer; drawn over the glass, whose
    # drawing order goes up by 100 while it is carried and juiced.
    fruit_bits = {"type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": False,
                  "startLifetime": 0.45, "lifetimeVariation": 0.3, "startSpeed": 0.6, "speedVariation": 0.4,
                  "startSize": 0.09, "sizeVariation": 0.3, "gravity": [0, -4], "emissionRate": 22,
                  "maxParticles": 20, "shape": {"radius": 0.08, "angle": 30}, "startColor": colour,
                  "simulationSpace": "World", "sprite": "particle_fruit_bit",
                  "sortingLayerName": TABLE, "sortingOrder": 150, "fadeOut": True}
    return [node("Glass", [0, -0.22], [
        sprite("glass_empty", TABLE, 10),
        {"type": "BoxCollider2D", "offset": [0, 0.23], "size": [0.42, 0.56]},
        {"type": "GlassItemHandler",
         "arrayOfGlassElements": ["%s/%s" % (glass, fruit_name), "%s/IceObject" % glass],
         "juiceLayer": "%s/Juice" % glass, "arrayOfArea": JUICERS, "juiceColor": colour},
    ], [
        node(fruit_name, None, [sprite("glass_fruit_" + fruit, TABLE, 14)], active=False),
        node("IceObject", None, [sprite("glass_ice", TABLE, 12)], active=False),
        node("Juice", None, [sprite("juice_" + fruit, TABLE, 11)], active=False),
        node("LockedStrawObject", None, [sprite("glass_straw", TABLE, 13)], active=False),
        node("FruitPS", [0, 0.48], [fruit_bits]),
    ], scale=0.9)]


def fries_contents(seasoning):
    name = SEASONINGS[seasoning][0]
    return [node("FriesObject", [0, 0.05], [sprite("fries_box", TABLE, 10)], [
        node(name, None, [sprite("fries_%s_sprinkle" % seasoning, TABLE, 11)], active=False),
    ], active=False, scale=0.85)]


def tray():
    order_types = []
    for i, (_, _, contents) in enumerate(DISHES):
        order = "OrderType%d" % i
        kind = contents[0]
        if kind == "grill":
            kids = grill_contents(order, *contents[1:])
        elif kind == "juice":
            kids = juice_contents(order, contents[1])
        else:
            kids = fries_contents(contents[1])
        order_types.append(node(order, None, None, kids, active=False))
    return node("Tray", None, [
        {"type": "TrayManager", "arrayOfOrderType": ["OrderType%d" % i for i in range(len(DISHES))]},
        {"type": "PolygonCollider2D",
         "points": [[-0.78, -0.42], [0.78, -0.42], [0.78, 0.38], [-0.78, 0.38]]},
        {"type": "ProductDetails", "ProductID": 100, "ProductPrice": 0},
        {"type": "Animator", "controller": "animations/tray"},
        sprite("tray_open", TABLE, 0),
    ], order_types + [node("Lid", [0, 0], [sprite("tray_lid", TABLE, 30)], active=False),
                      # The top of the open tray's rim, below the room the lid's dome takes:
                      # where the tutorial's arrow touches an open tray.
                      node("Rim", [0, 0.16])],
        active=False)


# --- The order pop-up ---------------------------------------------------------------------------

# The bubble opens to scale 0.86 (animations/order_popup). At that size every icon is at least
# 0.5 world units tall and every tick box 0.35, so an order reads on a phone held sideways.
# The dish icon stands on the left; the lines fill a grid of two columns and up to two rows to
# its right, each line an icon with its tick box over the icon's lower right corner.
DISH_ICON = ([-0.8, 0.14], 0.95)
LINE_COLUMNS = (-0.13, 0.7)          # x of a line's icon
LINE_ROWS = {1: (0.22,), 2: (0.59, -0.15)}
LINE_BOX_SCALE = 1.85                # the tick box, its tick and its icon scale with the line
ICON_FROM_BOX = [-0.138, 0.107]      # in the line's own units


def order_popup():
    layer = "Customers"
    entries = []
    for i, (dish, lines, _) in enumerate(DISHES):
        children = []
        rows = LINE_ROWS[(len(lines) + 1) // 2]
        for k, (item, icon) in enumerate(lines):
            x = LINE_COLUMNS[k % 2] - ICON_FROM_BOX[0] * LINE_BOX_SCALE
            y = rows[k // 2] - ICON_FROM_BOX[1] * LINE_BOX_SCALE
            children.append(node(item, [round(x, 3), round(y, 3)], [sprite("check_box", layer, 24)], [
                node("Tick", [0, 0], [sprite("tick", layer, 25)], active=False, scale=0.8),
                node("Icon", ICON_FROM_BOX, [sprite(icon, layer, 23)]),
            ], scale=LINE_BOX_SCALE))
            # Odd places hold the parts of the bubble that are not checklist lines.
            if k < len(lines) - 1:
                children.append(node("Gap%d" % k))
        children.append(node("DishIcon", DISH_ICON[0], [sprite(dish, layer, 22)], scale=DISH_ICON[1]))
        entries.append(node("Order%d" % i, None, None, children, active=False))
    # Left of the head, its tail coming down to it; the characters' manager moves it a little
    # further per seat, so that four bubbles fit side by side left of the pause button.
    return node("OrderPopup", [-0.45, 2.15], [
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
    entries = ["OrderPopup/Order%d" % i for i in range(len(DISHES))]
    return node(prefix, None, [
        {"type": "CharacterController", "arrayOfOrderItems": entries,
         "timerBarImage": "PatienceBar/Fill", "timeOfServing": TIMINGS["patience"],
         "patienceAmberShape": "patience_bar_fill_amber", "patienceRedShape": "patience_bar_fill_red",
         "coinPrefab": {"prefab": "coin_burst"}, "characterAnimatorName": prefix,
         "orderPanelParent": "OrderPopup"},
        {"type": "BoxCollider2D", "isTrigger": True, "offset": [0, 1.15], "size": [1.3, 1.3]},
        {"type": "Animator", "states": states},
    ], [
        node("Bones", None, [sprite(figure + "_idle", layer, 0)]),
        {"name": "OrderPopup", "prefab": "customers/order_popup"},
        # Beside the face, below the bubble's tail.
        node("PatienceBar", [0.74, 1.16], [{"type": "Canvas", "worldSpace": True}], [
            node("Frame", None, [{"type": "UIRect", "size": [108, 22]},
                                 {"type": "Image", "sprite": "patience_bar_frame", "imageType": "Sliced"}]),
            node("Fill", None, [{"type": "UIRect", "size": [97, 11]},
                                {"type": "Image", "sprite": "patience_bar_fill", "imageType": "Filled",
                                 "fillMethod": "Horizontal"}]),
        ], scale=0.01),
    ], active=False)


# --- The kitchen --------------------------------------------------------------------------------
# World units; the screen spans x -4.8..4.8 and y -3.2..3.2, the trays stand at y -0.72 and the
# kitchen lies below y -1.25. The barbecue and the fries counter take the right half, the juice
# bar and the fries counter beside the barbecue the left half (the mirror of the other one), so
# that any two sections the menu shows together keep apart; the dustbin stands alone between
# the halves at the bottom edge, below the ways from the stations up to the trays. Every thing a
# finger takes answers within 0.75 x 0.75 units around its middle, so no two of them stand
# closer than that: each section has a back row (dispensers, bottles) at y -1.62 and a front row
# (grills, fryers, juicers and what they hold) below it.

def dispenser(name, art, position, scale, item, look, product_name):
    # Pressed, it gives a copy of `look` to carry onto a tray.
    return node(name, position, [
        sprite(art, COUNTER, 5),
        product(item),
        {"type": "ItemGeneratorAndAttacher", "objectLook": look, "nameToAttachWith": item,
         "productNameChangeTo": product_name, "arrayOfObjectsArea": TRAY_POINTS},
    ], scale=scale)


def burner(name, art, position, active=True):
    # Two places side by side on the grill, each free while nothing lies on it.
    places = [node("Place%d" % k, [x, 0.06], [{"type": "BoxCollider2D", "size": [0.72, 0.85]}])
              for k, x in enumerate((-0.38, 0.38))]
    return node(name, position, [sprite(art, COUNTER, 5)], places, active=active)


def bbq_section():
    return node("BBQSection", None, None, [
        dispenser("BreadBasket", "bread_basket", [1.85, -1.56], 0.8, "BreadObject", "bread_roll", "Bread"),
        dispenser("LettuceBowl", "lettuce_bowl", [0.9, -2.45], 0.8, "LettuceObject", "lettuce_leaf", "Lettuce"),
        dispenser("SauceBowl", "sauce_bowl", [0.9, -1.56], 0.8, "KetchupObject", "ketchup_dollop", "Ketchup"),
        burner("Burner", "burner", [2.3, -2.37]),
        burner("ExtraBurner", "burner_extra", [3.83, -2.37], active=False),
    ], active=False)


def juicer(name, art, position, active=True):
    # Scaled so that a glass tipped over its top pours into the hopper; the glass comes down to
    # the spout point, onto the drip tray, and the juice drops fall into it from the spout.
    pour = {"type": "ParticleSystem", "duration": 2.0, "looping": False, "playOnAwake": False,
            "startLifetime": 0.26, "lifetimeVariation": 0.1, "startSpeed": 0.8, "speedVariation": 0.2,
            "startSize": 0.07, "sizeVariation": 0.25, "gravity": [0, -4], "emissionRate": 30,
            "maxParticles": 20, "shape": {"radius": 0.02, "angle": 4, "direction": [0, -1]},
            "simulationSpace": "World", "sprite": "particle_drop",
            "sortingLayerName": COUNTER, "sortingOrder": 7}
    return node(name, position, [sprite(art, COUNTER, 5)], [
        node("SpoutPoint", [0, -0.54]),
        node("Pour", [0, -0.05], [pour]),
    ], active=active, scale=0.9)


def juice_section():
    return node("JuiceSection", None, None, [
        juicer("Juicer", "juicer", [-1.95, -2.3]),
        juicer("ExtraJuicer", "juicer_extra", [-0.85, -2.3], active=False),
        dispenser("AppleCrate", "crate_apple", [-4.39, -1.62], 0.7, "AppleObject", "fruit_apple", "Apple"),
        dispenser("OrangeCrate", "crate_orange", [-3.59, -1.62], 0.7, "OrangeObject", "fruit_orange", "Orange"),
        dispenser("StrawberryCrate", "crate_strawberry", [-2.79, -1.62], 0.7, "StrawberryObject",
                  "fruit_strawberry", "Strawberry"),
        dispenser("IceBucket", "ice_bucket", [-4.2, -2.6], 0.7, "IceObject", "ice_cubes", "Ice"),
        dispenser("StrawCup", "straw_cup", [-3.2, -2.6], 0.7, "StrawObject", "straw", "Straw"),
    ], active=False)


def fryer(name, art, position, active=True):
    # Two baskets; a portion is put in at local scale 1, so the place sets its size.
    places = [node("Place%d" % k, [x, 0.1], scale=0.85) for k, x in enumerate((-0.33, 0.33))]
    return node(name, position, [sprite(art, COUNTER, 5)], places, active=active, scale=1.15)


def bottle(section, name, art, position, seasoning):
    item, product_name = SEASONINGS[seasoning]
    return node(name, position, [
        sprite(art, COUNTER, 6),
        # The pouring end: over a tray, it seasons what is on it.
        {"type": "PolygonCollider2D", "points": [[-0.22, 0.05], [0.22, 0.05], [0.22, 0.35], [0.12, 0.55],
                                                 [-0.12, 0.55], [-0.22, 0.35]]},
        product(item),
        audio(),
        {"type": "SauseBottleScript", "nameOfItemToActive": item, "productNameChangeTo": product_name,
         "arrayOfObjectsArea": TRAY_POINTS, "itemAudioSource": "%s/%s" % (section, name),
         "itemSound": "pouring"},
    ], scale=0.75)


def fries_section(section, side):
    # side 1: the right half; -1: the mirror, beside the barbecue on the left.
    def at(x, y):
        return [round(side * x, 3), y]
    places = ["%s/%s/Place%d" % (section, f, p) for f in ("Fryer", "ExtraFryer") for p in (0, 1)]
    return node(section, None, None, [
        fryer("Fryer", "fryer", at(2.1, -2.6)),
        fryer("ExtraFryer", "fryer_extra", at(3.9, -2.6), active=False),
        node("FriesMaker", at(0.8, -2.5), [
            sprite("fryer_maker", COUNTER, 6),
            {"type": "BoxCollider2D", "size": [1.0, 1.25]},
            {"type": "ClickToItemGenerationScript", "itemGenerationTime": TIMINGS["fries_maker"],
             "itemThatAreCurrentlyGenerate": 2, "GeneratedItemName": "FriesObject",
             "itemPrefab": {"prefab": "fries_item"}, "arrayOfItemPositions": places},
        ], scale=0.75),
        bottle(section, "SaltBottle", "bottle_salt", at(1.6, -1.65), "salt"),
        bottle(section, "PepperBottle", "bottle_pepper", at(2.5, -1.65), "pepper"),
        bottle(section, "ChiliBottle", "bottle_chili", at(3.4, -1.65), "chili"),
    ], active=False)


def unused_half(name, x, sections):
    # Drawn on the counter layer below the stations; no collider, so it never takes a press.
    return node(name, None, [
        {"type": "UnusedHalfProps", "arrayOfSections": sections, "props": name + "/Props"},
    ], [node("Props", [x, -2.25], [sprite("kitchen_props", COUNTER, 1)], active=False)])


def kitchen():
    return node("Kitchen", None, None, [
        bbq_section(),
        juice_section(),
        fries_section("FriesSection", 1),
        fries_section("FriesBesideBBQSection", -1),
        # A half whose sections the level leaves out gets its furniture instead of bare tiles.
        unused_half("LeftHalf", -2.55, ["JuiceSection", "FriesBesideBBQSection"]),
        unused_half("RightHalf", 2.55, ["BBQSection", "FriesSection"]),
        # Takes a cooked or burnt item dragged over it, and charges its price. It stands low
        # at the bottom edge, below the ways portions of fries take from either fries counter
        # to the trays across the floor, and its trigger is no bigger than a finger's drop.
        node("DustBin", [0, -2.82], [
            sprite("dustbin", COUNTER, 8),
            {"type": "BoxCollider2D", "isTrigger": True, "size": [1.0, 1.0]},
            {"type": "AudioSource"},
            {"type": "DustBin", "dustBinSource": "DustBin", "dustBinSound": "dustbin"},
        ], scale=0.6),
    ])


def fries_item():
    # A portion as the fries maker puts it into a fryer basket: it fries by itself from then on.
    return node("FriesObject", None, [
        sprite("fries_raw", TABLE, 10),
        {"type": "BoxCollider2D", "size": [0.7, 0.5]},
        product("FriesObject"),
        audio("frying", loop=True),
        {"type": "BakeAndAttacherScript", "uncookedShape": "fries_raw", "bakedShape": "fries_cooked",
         "overcookedShape": "fries_burnt", "timeOfBaking": TIMINGS["fryer"],
         "timeOfBurning": TIMINGS["fryer_burn"],
         "arrayOfObjectsArea": TRAY_POINTS, "scalingFactor": TIMINGS["held_growth"],
         "myAudioSource": "."},
    ], [node("BeforeServe", [0, 0.1], [steam(TABLE, 20, 0.14)])], active=False, tag="Untagged")


# With --check nothing is written: the files that differ from what the tables make are named
# and the exit status is 1, so CI can tell when a prefab was edited by hand.
CHECK = "--check" in sys.argv[1:]
STALE = []


def write(rel, doc, comment):
    path = os.path.join(PREFABS, rel)
    text = ("// " + comment + "\n// Made by tools/scenes/make_service_prefabs.py; edit the tables there.\n" +
            json.dumps(doc, indent=1) + "\n")
    if CHECK:
        try:
            with open(path) as fh:
                same = fh.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(os.path.relpath(path, ROOT))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(text)


def main():
    write("tray.json", tray(), "A customer's serving tray with what the nine dishes need on it.")
    write("customers/order_popup.json", order_popup(),
          "The order bubble with the nine order entries and their checklist lines.")
    for i, figure in enumerate(CUSTOMERS):
        write("customers/%s.json" % figure, customer(i, figure), "A customer figure.")
    write("kitchen.json", kitchen(), "The kitchen: barbecue, juice bar, two fries counters and the dustbin.")
    write("fries_item.json", fries_item(), "A portion of fries as the fries maker puts it into a fryer basket.")
    if STALE:
        print("not what tools/scenes/make_service_prefabs.py makes (run it and commit): " + ", ".join(STALE))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
