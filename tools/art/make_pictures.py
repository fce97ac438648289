#!/usr/bin/python3
"""Quillory's picture maker: draws every board item's picture and the game's icons as PNG files.

Run from the repository root:  tools/art/make_pictures.py [ASSETS_DIR]   (default assets)

Each picture is a frame drawn with cairo that tells the kind (a disc for a chain's items, a
workbench tile for a generator, a ribbon tile for a box, a gold disc for a currency, a sparkle
ring for a magic tool, a paper slip for a customer's note) in the chain's colour family, with
one or more emoji glyphs of the Noto Color Emoji font composed on it: the motif changes along
the chain (a bean, a cup, a trio of cups, a cup with a crown ...). The level sits in a small
badge. The recipes are the tables below, by the item's resource name; the item tables under
assets/tables say which pictures exist. Change a recipe, or put your own PNG in place of one.

Needs (Debian): python3-cairo, python3-fonttools, fonts-noto-color-emoji (SIL Open Font
License 1.1) and fonts-dejavu-core.
"""

import io
import json
import math
import os
import sys

import cairo
from fontTools.ttLib import TTFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
SIZE = 128

# Chain colour families by group: (light fill, mid ring, dark accent).
def rgb(h):
    return ((h >> 16) / 255.0, ((h >> 8) & 255) / 255.0, (h & 255) / 255.0)

FAMILIES = {
    "brown": (0xF3E3D3, 0xA86B3C, 0x6B3E1E),
    "green": (0xE2F2D8, 0x5FA04A, 0x2F6A24),
    "wheat": (0xFBEACB, 0xD99A3A, 0x8F5A10),
    "pink": (0xFBE0EA, 0xE0709A, 0x9A2F5A),
    "rose": (0xFCE1DE, 0xE05A5A, 0x9A2424),
    "leaf": (0xDDF1E8, 0x3FA07A, 0x1E6048),
    "blue": (0xDDE8FA, 0x4A7FD0, 0x22488F),
    "lilac": (0xEDE3FA, 0x9A72D6, 0x5A3A9A),
    "gold": (0xFFF4CC, 0xE8B730, 0x9A7410),
    "amber": (0xFFF0D0, 0xF0A020, 0x9A5A00),
    "teal": (0xD8F3F3, 0x3AA8B0, 0x16666C),
    "sky": (0xDDF3FF, 0x4AB0E8, 0x1A6A9A),
    "grey": (0xECECEC, 0x9A9A9A, 0x5A5A5A),
    "purple": (0xEEE0FF, 0x8A5CE0, 0x4A2A9A),
    "paper": (0xFFF8E8, 0xC8A878, 0x7A5A30),
    "orange": (0xFFE6D0, 0xE8783A, 0x9A4010),
    "red": (0xFFE0E0, 0xD84848, 0x8A1A1A),
    "mint": (0xDDF8EC, 0x48C090, 0x1A7050),
    "choco": (0xF0E0D8, 0x8A5038, 0x4A2010),
    "ice": (0xE4F6FF, 0x70B8E0, 0x2A6A90),
}

GROUP_FAMILY = {
    1: "brown", 2: "green", 3: "wheat", 4: "pink", 5: "rose", 6: "leaf", 7: "blue", 8: "lilac",
    200: "brown", 700: "wheat", 800: "rose", 900: "blue",
    201: "gold", 401: "amber", 501: "gold", 601: "sky",
    300: "paper", 301: "paper", 302: "paper",
    1001: "purple", 1002: "purple", 1003: "purple", 1004: "purple", 1005: "purple",
    1006: "purple", 6666: "purple",
    9000: "orange", 9001: "red", 9002: "mint", 9101: "red", 9102: "orange", 9105: "pink",
    20200: "brown", 20203: "orange", 20204: "ice", 20205: "choco", 20206: "pink",
    20207: "ice", 20208: "amber",
    7018: "ice", 7001: "pink", 7008: "sky",
    202: "gold", 400: "orange", 500: "pink", 600: "sky", 20201: "red", 20202: "choco",
}

# A recipe: the main glyph, then optional (accessory glyph, where) and a count of the main
# glyph (2 or 3 make a pair or a trio). Where: "br" bottom right, "tr" top right, "top".
def R(main, extra=None, where="br", count=1):
    return (main, extra, where, count)

ITEMS = {
    # Season events: the winter fair, the blossom week, the water park
    "frost_1": R("❄️"), "frost_2": R("⛄"), "frost_3": R("🧤", "❄️"), "frost_4": R("🧣"),
    "frost_5": R("🍪", "❄️"), "frost_6": R("🎄"), "frost_7": R("🎁", "❄️"),
    "frost_8": R("🎅", "🎄", "tr"),
    "blossom_1": R("🌱"), "blossom_2": R("🌷"), "blossom_3": R("🌸"), "blossom_4": R("💐"),
    "blossom_5": R("🌸", count=2), "blossom_6": R("🍡", "🌸"), "blossom_7": R("🎏"),
    "blossom_8": R("🌳", "🌸", "tr"),
    "splash_1": R("💧"), "splash_2": R("🩴"), "splash_3": R("🏖️"), "splash_4": R("🛟"),
    "splash_5": R("🍉", "💧"), "splash_6": R("🐬"), "splash_7": R("🌊", "🛟"),
    "splash_8": R("🏄", "🌊", "tr"),
    # Coffee
    "coffee_1": R("🫘"), "coffee_2": R("🥣", "🫘"), "coffee_3": R("☕"),
    "coffee_4": R("🫗"), "coffee_5": R("🥛", "☕"), "coffee_6": R("☕", count=2),
    "coffee_7": R("🧋"), "coffee_8": R("🥤", "🧊"), "coffee_9": R("☕", count=3),
    "coffee_10": R("🥇", "☕"),
    # Tea
    "tea_1": R("🍃"), "tea_2": R("🏷️", "🍃"), "tea_3": R("🍵"), "tea_4": R("🍋", "🍯"),
    "tea_5": R("🥛", "🍵"), "tea_6": R("🧉"), "tea_7": R("🧋"), "tea_8": R("🥫", "🍃"),
    "tea_9": R("🍰", "🍵"), "tea_10": R("🏯", "🍵"),
    # Bread
    "bread_1": R("🌾"), "bread_2": R("🫓"), "bread_3": R("🥯"), "bread_4": R("🥖"),
    "bread_5": R("🥐"), "bread_6": R("🥨"), "bread_7": R("🍥"), "bread_8": R("🍞"),
    "bread_9": R("🧺", "🥖"), "bread_10": R("🥐", count=3),
    # Cakes
    "cake_1": R("🥚"), "cake_2": R("🧁"), "cake_3": R("🍩"), "cake_4": R("🍮"),
    "cake_5": R("🥧"), "cake_6": R("🍰"), "cake_7": R("🍫", "🍰"), "cake_8": R("🎂"),
    "cake_9": R("🎉", "🎂"),
    # Flowers
    "flower_1": R("🌰"), "flower_2": R("🌱"), "flower_3": R("🌼"), "flower_4": R("🌷"),
    "flower_5": R("🌹"), "flower_6": R("🌻"), "flower_7": R("🪷"), "flower_8": R("🌸", count=2),
    "flower_9": R("💐"), "flower_10": R("💐", "🎀"),
    # Plants
    "plant_1": R("🏺"), "plant_2": R("🪴"), "plant_3": R("🌵"), "plant_4": R("🌿"),
    "plant_5": R("🍀"), "plant_6": R("🎍"), "plant_7": R("🌺"), "plant_8": R("🧺", "🌸"),
    "plant_9": R("🏡"),
    # Toys
    "toy_1": R("🔘"), "toy_2": R("🔮"), "toy_3": R("🌀"), "toy_4": R("🪀"), "toy_5": R("🚗"),
    "toy_6": R("🤖"), "toy_7": R("🐎"), "toy_8": R("🚂"), "toy_9": R("🏠", "🧸"),
    "toy_10": R("🎠"),
    # Plush
    "plush_1": R("🧶"), "plush_2": R("🧦"), "plush_3": R("🐰"), "plush_4": R("🧸"),
    "plush_5": R("🦊"), "plush_6": R("🐼"), "plush_7": R("🐉"), "plush_8": R("🐻", "👑", "top"),
    # Generators
    "coffee_machine_1": R("🍶"), "coffee_machine_2": R("⚙️", "🫘"),
    "coffee_machine_3": R("🏭", "☕"), "coffee_machine_4": R("☕", "⚡"),
    "coffee_machine_5": R("🪑", "☕"), "coffee_machine_6": R("🏪", "☕"),
    "coffee_machine_7": R("🏛️", "☕"), "coffee_machine_8": R("🏆", "☕"),
    "bakery_oven_1": R("🪵"), "bakery_oven_2": R("🥣", "🥄"), "bakery_oven_3": R("🔥", "🍞"),
    "bakery_oven_4": R("🪨", "🔥"), "bakery_oven_5": R("🔥", count=2),
    "bakery_oven_6": R("🛒", "🥐"), "bakery_oven_7": R("🏡", "🍞"), "bakery_oven_8": R("🏰"),
    "flower_cart_1": R("🚿"), "flower_cart_2": R("⛏️"), "flower_cart_3": R("🛒", "🌷"),
    "flower_cart_4": R("🏺", "🌷"), "flower_cart_5": R("⛺", "🌸"),
    "flower_cart_6": R("🪴", "🪑"), "flower_cart_7": R("🏪", "💐"),
    "flower_cart_8": R("🏯", "🌸"),
    "toy_box_1": R("🔨"), "toy_box_2": R("🎨"), "toy_box_3": R("📦"), "toy_box_4": R("🧰"),
    "toy_box_5": R("🗄️"), "toy_box_6": R("🪚"), "toy_box_7": R("🏪", "🧸"),
    "toy_box_8": R("🎪"),
    "market_stall_1": R("📦", "🍎"), "market_stall_2": R("🪑", "🍎"), "market_stall_3": R("⛺", "🍎"),
    "picnic_blanket_1": R("🧻"), "picnic_blanket_2": R("🧣"), "picnic_blanket_3": R("🧺"),
    "picnic_blanket_4": R("🏕️"),
    "garden_gazebo_1": R("🎏"), "garden_gazebo_2": R("💡", count=3), "garden_gazebo_3": R("🌈"),
    "garden_gazebo_4": R("🛖"),
    "coffee_cart_1": R("🛒", "☕"), "coffee_cart_2": R("🚐", "☕"), "coffee_cart_3": R("🚀", "☕"),
    # Currencies
    "star_1": R("⭐"), "star_2": R("🎖️"), "star_3": R("🏅"), "star_4": R("🏆"), "star_5": R("👑"),
    "energy_1": R("✨"), "energy_2": R("⚡"), "energy_3": R("🧃", "⚡"), "energy_4": R("🎒", "⚡"),
    "energy_5": R("📦", "⚡"),
    "coin_1": R("🪙"), "coin_2": R("🪙", count=2), "coin_3": R("👛"), "coin_4": R("🫙", "🪙"),
    "coin_5": R("💰"),
    "gem_1": R("🔹"), "gem_2": R("💎"), "gem_3": R("💎", count=3), "gem_4": R("👝", "💎"),
    "gem_5": R("🗃️", "💎"),
    # Magic tools and the pot: the same tool, then with sparkles, then crowned.
    "tool_wand_1": R("🪄"), "tool_wand_2": R("🪄", "✨", "tr"), "tool_wand_3": R("🪄", "👑", "tr"),
    "tool_scissors_1": R("✂️"), "tool_scissors_2": R("✂️", "✨", "tr"),
    "tool_scissors_3": R("✂️", "👑", "tr"),
    "tool_battery_1": R("🔋"), "tool_battery_2": R("🔋", "✨", "tr"),
    "tool_battery_3": R("🔋", "👑", "tr"),
    "tool_card_1": R("🃏"), "tool_card_2": R("🃏", "✨", "tr"), "tool_card_3": R("🃏", "👑", "tr"),
    "tool_key_1": R("🔑"), "tool_key_2": R("🗝️"), "tool_key_3": R("🗝️", "👑", "tr"),
    "tool_dart_1": R("🎯"), "tool_dart_2": R("🎯", "✨", "tr"), "tool_dart_3": R("🎯", "👑", "tr"),
    "magic_teapot_1": R("🫖"), "magic_teapot_2": R("🫖", "✨", "tr"),
    "magic_teapot_3": R("🫖", "👑", "tr"),
    # Customers' notes
    "stamp_1": R("🎫"), "stamp_2": R("🎫", count=2), "stamp_3": R("🧾"), "stamp_4": R("📔"),
    "recipe_1": R("📃"), "recipe_2": R("🗒️"), "recipe_3": R("📒"), "recipe_4": R("📖"),
    "postcard_1": R("✉️"), "postcard_2": R("💌"), "postcard_3": R("🖼️", "✉️"), "postcard_4": R("📬"),
    # Event chains
    "fruit_1": R("🍓"), "fruit_2": R("🍓", count=3), "fruit_3": R("🫐"), "fruit_4": R("🍹"),
    "fruit_5": R("🧺", "🍎"), "fruit_6": R("🚜", "🍉"),
    "picnic_treat_1": R("🥪"), "picnic_treat_2": R("🍋", "🥤"), "picnic_treat_3": R("🍪"),
    "picnic_treat_4": R("🧺", "🥪"), "picnic_treat_5": R("🍱"), "picnic_treat_6": R("🧺", "🎉", "tr"),
    "party_treat_1": R("🍬"), "party_treat_2": R("🍭"), "party_treat_3": R("🍡"),
    "party_treat_4": R("🫙", "🍬"), "party_treat_5": R("🎊"), "party_treat_6": R("🎂", "🎈", "tr"),
    "season_20203_1": R("🎃"), "season_20203_2": R("🧁", "🎃"), "season_20203_3": R("🥧", "🎃"),
    "season_20204_1": R("🍪", "❄️", "tr"), "season_20204_2": R("🥫", "🍪"),
    "season_20204_3": R("🏠", "🍬"),
    "season_20205_1": R("🍫"), "season_20205_2": R("🤎"), "season_20205_3": R("💝"),
    "season_20206_1": R("🌸"), "season_20206_2": R("🍡", "🌸"), "season_20206_3": R("🍱", "🌸"),
    "season_20207_1": R("🧊"), "season_20207_2": R("🍦"), "season_20207_3": R("🍧"),
    "season_20208_1": R("🫘"), "season_20208_2": R("🥮"), "season_20208_3": R("🎁", "🥮"),
    # Boxes
    "star_box_1": R("📦", "⭐"), "star_box_2": R("🎁", "⭐"), "star_box_3": R("🎁", "👑", "tr"),
    "lunch_box_1": R("🥡"), "lunch_box_2": R("🍱"), "lunch_box_3": R("🧺"),
    "piggy_bank_1": R("🐷"), "piggy_bank_2": R("🐖"), "piggy_bank_3": R("🏦", "🐷"),
    "jewel_case_1": R("📿"), "jewel_case_2": R("💼", "💎"), "jewel_case_3": R("👑", "💎"),
    "gift_box_1": R("🎀"), "gift_box_2": R("🎁"), "gift_box_3": R("🎁", count=3),
    "treasure_chest_1": R("📦"), "treasure_chest_2": R("🧰"), "treasure_chest_3": R("💰", "🧰"),
}

# The icons besides the items, by path under the assets: glyph, frame (and a corner glyph).
ICONS = {
    "Img/GameItem/Gold": ("🪙", "bare"),
    "Img/GameItem/Energy": ("⚡", "bare"),
    "Img/GameItem/Dia": ("💎", "bare"),
    "Img/GameItem/Star": ("⭐", "bare"),
    "Img/GameItem/Exp": ("💫", "bare"),
    "Img/GameItem/Battery": ("🔋", "bare"),
    # Energy that refills faster for days, and energy without end for a while.
    "Img/GameItem/BoostEnergy": ("⚡", "bare", "⏱️"),
    "Img/GameItem/UnlimitedEnergy": ("⚡", "bare", "♾️"),
    "Img/MagicItem": ("🪄", "bare"),
    "Img/order_icon": ("📋", "bare"),
    "Img/icon_daily_bonus": ("📅", "bare"),
    "Img/EventPass/EnergyFever": ("⚡", "currency"),
    "Img/EventPass/Mileage": ("🚩", "bare"),
    "Img/Quest/Bubble": ("🫧", "bare"),
    "Img/IAP/energy_2": ("⚡", "bare"),
    "Img/IAP/dia_2": ("💎", "bare"),
    # The season passes' buttons, one picture per season.
    "Img/IAP/season_pass_baseball": ("⚾", "currency"),
    "Img/IAP/season_pass_halloween": ("🎃", "currency"),
    "Img/IAP/season_pass_maple": ("🍁", "currency"),
    "Img/IAP/season_pass_blackfriday": ("🛍️", "currency"),
    "Img/IAP/season_pass_christmas": ("🎄", "currency"),
    "Img/IAP/season_pass_winter": ("⛄", "currency"),
    "Img/IAP/season_pass_newyear": ("🎍", "currency"),
    "Img/IAP/season_pass_valentine": ("💝", "currency"),
    "Img/IAP/season_pass_springcleaning": ("🧹", "currency"),
    "Img/IAP/season_pass_picnic": ("🧺", "currency"),
    "Img/IAP/season_pass_sakura": ("🌸", "currency"),
    "Img/IAP/season_pass_filmfestival": ("🎬", "currency"),
    "Img/IAP/season_pass_sportsday": ("🏅", "currency"),
    "Img/IAP/season_pass_summerparty": ("🍉", "currency"),
    "Img/IAP/season_pass_tenjin": ("🏮", "currency"),
    "Img/IAP/season_pass_swimming": ("🏊", "currency"),
}

# Kinds of item by the table's merge type.
KIND_OF_TYPE = {1: "generator", 2: "item", 3: "currency", 4: "currency", 5: "currency",
                6: "currency", 7: "note"}


class Emoji:
    """Colour glyph bitmaps straight from the font's CBDT table, as cairo surfaces."""

    def __init__(self, path):
        self.font = TTFont(path, lazy=True)
        self.cmap = self.font.getBestCmap()
        self.strike = self.font["CBDT"].strikeData[0]
        self.cache = {}

    def surface(self, text):
        if text in self.cache:
            return self.cache[text]
        base = text.replace("\ufe0f", "")
        if len(base) != 1 or ord(base) not in self.cmap:
            raise KeyError("no glyph for %r" % text)
        glyph = self.strike[self.cmap[ord(base)]]
        glyph.decompile()
        surf = cairo.ImageSurface.create_from_png(io.BytesIO(glyph.imageData))
        self.cache[text] = surf
        return surf


def rounded(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def draw_frame(ctx, kind, family):
    light, mid, dark = (rgb(c) for c in FAMILIES[family])
    c = SIZE / 2
    if kind == "item":
        ctx.arc(c, c, 58, 0, 2 * math.pi)
        ctx.set_source_rgb(*light)
        ctx.fill_preserve()
        ctx.set_source_rgb(*mid)
        ctx.set_line_width(5)
        ctx.stroke()
    elif kind == "generator":
        # A workbench tile: a rounded square with a roof band and two bolts.
        rounded(ctx, 6, 10, SIZE - 12, SIZE - 16, 18)
        ctx.set_source_rgb(*light)
        ctx.fill_preserve()
        ctx.set_source_rgb(*dark)
        ctx.set_line_width(5)
        ctx.stroke()
        rounded(ctx, 6, 10, SIZE - 12, 20, 10)
        ctx.set_source_rgb(*mid)
        ctx.fill()
        for x in (22, SIZE - 22):
            ctx.arc(x, 20, 4, 0, 2 * math.pi)
            ctx.set_source_rgb(*light)
            ctx.fill()
    elif kind == "box":
        rounded(ctx, 10, 10, SIZE - 20, SIZE - 20, 14)
        ctx.set_source_rgb(*light)
        ctx.fill_preserve()
        ctx.set_source_rgb(*mid)
        ctx.set_line_width(5)
        ctx.stroke()
        ctx.set_source_rgba(*mid, 0.55)
        ctx.rectangle(c - 7, 12, 14, SIZE - 24)
        ctx.rectangle(12, c - 7, SIZE - 24, 14)
        ctx.fill()
    elif kind == "currency":
        ctx.arc(c, c, 58, 0, 2 * math.pi)
        grad = cairo.RadialGradient(c - 16, c - 16, 8, c, c, 60)
        grad.add_color_stop_rgb(0, 1, 1, 1)
        grad.add_color_stop_rgb(1, *light)
        ctx.set_source(grad)
        ctx.fill_preserve()
        ctx.set_source_rgb(*rgb(0xE8B730))
        ctx.set_line_width(6)
        ctx.stroke()
    elif kind == "tool":
        ctx.arc(c, c, 56, 0, 2 * math.pi)
        ctx.set_source_rgb(*light)
        ctx.fill_preserve()
        ctx.set_source_rgb(*mid)
        ctx.set_line_width(4)
        ctx.set_dash([6, 5])
        ctx.stroke()
        ctx.set_dash([])
        for k in range(8):
            a = k * math.pi / 4
            ctx.arc(c + 56 * math.cos(a), c + 56 * math.sin(a), 4, 0, 2 * math.pi)
            ctx.set_source_rgb(*dark)
            ctx.fill()
    elif kind == "note":
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(-0.08)
        rounded(ctx, -50, -56, 100, 112, 8)
        ctx.set_source_rgb(*light)
        ctx.fill_preserve()
        ctx.set_source_rgb(*mid)
        ctx.set_line_width(4)
        ctx.stroke()
        ctx.restore()


def place(ctx, surf, cx, cy, size, alpha=1.0):
    ctx.save()
    scale = size / max(surf.get_width(), surf.get_height())
    ctx.translate(cx - surf.get_width() * scale / 2, cy - surf.get_height() * scale / 2)
    ctx.scale(scale, scale)
    ctx.set_source_surface(surf, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def draw_recipe(ctx, emoji, recipe, kind, level):
    main, extra, where, count = recipe
    surf = emoji.surface(main)
    c = SIZE / 2
    big = 80 if kind in ("item", "currency", "tool") else 74
    if kind == "tool":
        # Little, plain and grand tools grow with the level.
        big = 62 + 10 * min(level, 3)
    cy = c + (6 if kind == "generator" else 0)
    if count == 1:
        place(ctx, surf, c, cy, big)
    elif count == 2:
        place(ctx, surf, c - 16, cy - 12, big * 0.7)
        place(ctx, surf, c + 16, cy + 12, big * 0.7)
    else:
        place(ctx, surf, c, cy - 20, big * 0.58)
        place(ctx, surf, c - 22, cy + 16, big * 0.58)
        place(ctx, surf, c + 22, cy + 16, big * 0.58)
    if extra:
        spot = {"br": (c + 30, c + 30), "tr": (c + 30, c - 28), "top": (c, c - 36)}[where]
        ring = 22
        ctx.arc(spot[0], spot[1], ring, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.92)
        ctx.fill()
        place(ctx, emoji.surface(extra), spot[0], spot[1], 38)


def draw_level(ctx, level, family):
    dark = rgb(FAMILIES[family][2])
    x, y, r = 24, SIZE - 24, 15
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*dark)
    ctx.fill_preserve()
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(17 if level < 10 else 14)
    text = str(level)
    ext = ctx.text_extents(text)
    ctx.move_to(x - ext.x_advance / 2, y + ext.height / 2 - 1)
    ctx.show_text(text)


def closed_look(surface):
    """Greyed, with a padlock: a timed box that is not open yet."""
    grey = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    ctx = cairo.Context(grey)
    ctx.set_source_surface(surface, 0, 0)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_HSL_SATURATION)
    ctx.set_source_rgb(0.5, 0.5, 0.5)
    ctx.mask_surface(surface, 0, 0)
    return grey


def picture(emoji, recipe, kind, family, level, closed=False):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    ctx = cairo.Context(surf)
    draw_frame(ctx, kind, family)
    draw_recipe(ctx, emoji, recipe, kind, level)
    if closed:
        surf = closed_look(surf)
        ctx = cairo.Context(surf)
        ctx.arc(SIZE / 2, SIZE / 2, 26, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
        place(ctx, emoji.surface("🔒"), SIZE / 2, SIZE / 2, 40)
    if level:
        draw_level(ctx, level, family)
    return surf


def icon(emoji, glyph, frame, extra=None):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    ctx = cairo.Context(surf)
    if frame == "currency":
        draw_frame(ctx, "currency", "amber")
        place(ctx, emoji.surface(glyph), SIZE / 2, SIZE / 2, 80)
    else:
        place(ctx, emoji.surface(glyph), SIZE / 2, SIZE / 2, 112)
    if extra:
        # A small second glyph in the lower right corner says what kind of the first it is.
        place(ctx, emoji.surface(extra), SIZE * 0.74, SIZE * 0.74, 52)
    return surf


def logo(emoji):
    """The game's mark: a feather over a cup on a warm tile, with the name below."""
    size = 420
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surf)
    rounded(ctx, 20, 20, size - 40, size - 40, 70)
    grad = cairo.LinearGradient(0, 20, 0, size - 20)
    grad.add_color_stop_rgb(0, *rgb(0xf7c873))
    grad.add_color_stop_rgb(1, *rgb(0xe08a4c))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_line_width(10)
    ctx.set_source_rgb(*rgb(0x8a4b2a))
    ctx.stroke()
    place(ctx, emoji.surface("☕"), size / 2 + 30, 185, 170)
    place(ctx, emoji.surface("🪶"), size / 2 - 60, 150, 150)
    ctx.select_font_face("DejaVu Serif", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(64)
    name = "Quillory"
    ext = ctx.text_extents(name)
    x = (size - ext.width) / 2 - ext.x_bearing
    ctx.move_to(x + 3, 340 + 3)
    ctx.set_source_rgba(0.35, 0.18, 0.08, 0.5)
    ctx.show_text(name)
    ctx.move_to(x, 340)
    ctx.set_source_rgb(*rgb(0xfff8ec))
    ctx.show_text(name)
    return surf


def rows(assets):
    out = []
    for table, box in (("ItemData.json", False), ("RewardBoxItemData.json", True)):
        with open(os.path.join(assets, "tables", table), encoding="utf-8") as f:
            for row in json.load(f):
                out.append((row, box or row.get("shopType") == 5))
    return out


def kind_of(row, box):
    t = row["mergeItemType"]
    if t == 1:
        return "box" if box else "generator"
    if t >= 8:
        return "tool"
    return KIND_OF_TYPE.get(t, "item")


def save(surf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.write_to_png(path)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    emoji = Emoji(EMOJI_FONT)
    made = 0
    missing = []
    for row, box in rows(assets):
        name = row["resource"].lower()
        if not name:
            continue
        recipe = ITEMS.get(name)
        if recipe is None:
            missing.append(name)
            continue
        family = GROUP_FAMILY.get(row["group"], "grey")
        kind = kind_of(row, box)
        out = os.path.join(assets, "Img", "Item")
        save(picture(emoji, recipe, kind, family, row["value"]), os.path.join(out, name + ".png"))
        made += 1
        if row.get("unlockDuration", 0) > 0:
            save(picture(emoji, recipe, kind, family, row["value"]),
                 os.path.join(out, name + "_o.png"))
            save(picture(emoji, recipe, kind, family, row["value"], closed=True),
                 os.path.join(out, name + "_c.png"))
            made += 2
    for path, (glyph, frame, *extra) in ICONS.items():
        save(icon(emoji, glyph, frame, *extra), os.path.join(assets, path + ".png"))
        made += 1
    mark = logo(emoji)
    # One mark for every language: the name is written the same in each.
    for lang in ("en", "ko", "ja"):
        save(mark, os.path.join(assets, "Img", "Logo", "logo_%s.png" % lang))
        made += 1
    print("%d pictures written under %s" % (made, assets))
    if missing:
        print("no recipe for: " + ", ".join(missing), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
