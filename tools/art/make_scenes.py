#!/usr/bin/python3
"""Quillory's moving pictures and lettered pictures, drawn with cairo like make_pictures.py.

Run from the repository root:  tools/art/make_scenes.py [ASSETS_DIR]   (default assets)

- Video/magic_<tool>.png: the new-magic-tool popup's clip, a strip of square frames side by
  side (left to right) that the video player plays in turn: the tool flies in over a board item,
  strikes it with a flash and leaves the item changed (the wand upgrades a cup, the scissors cut
  it in two, the battery charges a generator, the joker copies a cup, the key opens a gift, the
  dart pops a balloon).
- Img/EventPage/<Entry>_<lang>.png: the event page's entry pictures, one per entry and language,
  with the entry's name from strings/General.json lettered in that language with the fonts the
  game draws its texts with (DejaVu Sans, WenQuanYi Micro Hei for Korean, Japanese, Chinese).
- Img/PointService/NPay.png, PayPay.png, PointBox.png: the point service's icons for Korea and
  Japan and the point box's own icon elsewhere.

Needs (Debian): python3-cairo, python3-fonttools, fonts-noto-color-emoji, fonts-dejavu-core,
fonts-wqy-microhei.
"""

import json
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import EMOJI_FONT, Emoji, place, rounded  # noqa: E402

FRAME = 160
FRAMES = 12
LANGS = ["en", "ko", "ja", "zh-Hans", "zh-Hant"]

# Tool: (tool glyph, the item it works on, what the item becomes, how many results, flash glyph)
CLIPS = {
    "wand": ("🪄", "☕", "🍰", 1, "✨"),
    "scissor": ("✂️", "🍩", "🍩", 2, "✨"),
    "battery": ("🔋", "🏭", "🏭", 1, "⚡"),
    "joker": ("🃏", "☕", "☕", 2, "✨"),
    "opener": ("🔑", "🎁", "💎", 1, "✨"),
    "dart": ("🎯", "🎈", "💥", 1, "💥"),
}

ENTRIES = {
    "Board": ("event_page_board", "🧩", (0.77, 0.87, 1.0), (0.20, 0.35, 0.65)),
    "Daily": ("event_page_daily", "📅", (1.0, 0.89, 0.67), (0.60, 0.38, 0.05)),
    "Package": ("event_page_package", "🎁", (0.84, 0.94, 0.78), (0.20, 0.45, 0.15)),
    "Parade": ("event_page_parade", "🎉", (0.94, 0.81, 0.91), (0.55, 0.20, 0.45)),
}


def ease(t):
    return 1 - (1 - t) ** 3


def board_tile(ctx):
    rounded(ctx, 8, 8, FRAME - 16, FRAME - 16, 18)
    ctx.set_source_rgb(0.98, 0.95, 0.88)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.80, 0.70, 0.52)
    ctx.set_line_width(4)
    ctx.stroke()


def clip_frame(ctx, emoji, recipe, i):
    tool, item, result, count, flash = recipe
    c = FRAME / 2
    board_tile(ctx)
    hit = 6  # the frame where the tool reaches the item
    if i < hit:
        place(ctx, emoji.surface(item), c, c + 10, 72)
        t = ease(i / (hit - 1))
        # The tool swings in from the top right on an arc.
        x = c + 56 * (1 - t) + 14
        y = c - 58 * (1 - t) - 14 + 12 * math.sin(t * math.pi)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(-0.6 * (1 - t))
        place(ctx, emoji.surface(tool), 0, 0, 56)
        ctx.restore()
        return
    k = i - hit
    if k < 3:
        # The strike: a ring widening from the item, glyphs of the flash around it.
        r = 26 + 22 * k
        ctx.arc(c, c + 10, r, 0, 2 * math.pi)
        ctx.set_source_rgba(1.0, 0.86, 0.35, 0.85 - 0.25 * k)
        ctx.set_line_width(8 - 2 * k)
        ctx.stroke()
        place(ctx, emoji.surface(item), c, c + 10, 72 - 10 * k, 1.0 - 0.3 * k)
        for n in range(5):
            a = n * 2 * math.pi / 5 + k * 0.5
            place(ctx, emoji.surface(flash), c + math.cos(a) * r, c + 10 + math.sin(a) * r, 24)
        place(ctx, emoji.surface(tool), c + 24, c - 24, 48, 1.0 - 0.3 * k)
        return
    # The result settles with a small bounce.
    s = 1.0 + 0.18 * math.sin((k - 3 + 1) / 3 * math.pi)
    size = (80 if count == 1 else 58) * s
    for n in range(count):
        dx = 0 if count == 1 else (-30 if n == 0 else 30) * (0.6 + 0.2 * (k - 2))
        place(ctx, emoji.surface(result), c + dx, c + 10, size)
    place(ctx, emoji.surface("✨"), c + 44, c - 38 + 4 * (k - 3), 26)


def clip(emoji, recipe):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, FRAME * FRAMES, FRAME)
    ctx = cairo.Context(surf)
    for i in range(FRAMES):
        ctx.save()
        ctx.rectangle(i * FRAME, 0, FRAME, FRAME)
        ctx.clip()
        ctx.translate(i * FRAME, 0)
        clip_frame(ctx, emoji, recipe, i)
        ctx.restore()
    return surf


def font_for(lang):
    return "DejaVu Sans" if lang == "en" else "WenQuanYi Micro Hei"


def letter(ctx, text, lang, cx, cy, max_w, size, colour):
    ctx.select_font_face(font_for(lang), cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    while True:
        ctx.set_font_size(size)
        ext = ctx.text_extents(text)
        if ext.width <= max_w or size <= 12:
            break
        size -= 1
    x = cx - ext.width / 2 - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    # A light outline under the ink so the name reads on the card's band.
    ctx.move_to(x, y)
    ctx.text_path(text)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(5)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.move_to(x, y)
    ctx.set_source_rgb(*colour)
    ctx.show_text(text)


def entry_picture(emoji, entry, text, lang):
    w, h = 240, 200
    _, glyph, light, dark = entry
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    rounded(ctx, 4, 4, w - 8, h - 8, 22)
    ctx.set_source_rgb(*light)
    ctx.fill_preserve()
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(5)
    ctx.stroke()
    place(ctx, emoji.surface(glyph), w / 2, 78, 96)
    rounded(ctx, 14, h - 66, w - 28, 50, 14)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.fill()
    letter(ctx, text, lang, w / 2, h - 41, w - 44, 30, dark)
    return surf


def coin(emoji, fill, ring, mark_text, glyph=None):
    s = 128
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, s, s)
    ctx = cairo.Context(surf)
    rounded(ctx, 8, 8, s - 16, s - 16, 28)
    ctx.set_source_rgb(*fill)
    ctx.fill_preserve()
    ctx.set_source_rgb(*ring)
    ctx.set_line_width(6)
    ctx.stroke()
    if glyph:
        place(ctx, emoji.surface(glyph), s / 2, s / 2 - 8, 70)
        place(ctx, emoji.surface("🪙"), s - 34, s - 34, 40)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    if mark_text:
        ctx.set_font_size(64 if len(mark_text) == 1 else 34)
        ext = ctx.text_extents(mark_text)
        ctx.move_to(s / 2 - ext.width / 2 - ext.x_bearing, s / 2 - ext.height / 2 - ext.y_bearing)
        ctx.set_source_rgb(1, 1, 1)
        ctx.show_text(mark_text)
    return surf


def save(surf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.write_to_png(path)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    emoji = Emoji(EMOJI_FONT)
    for tool, recipe in CLIPS.items():
        save(clip(emoji, recipe), os.path.join(assets, "Video", "magic_%s.png" % tool))
    with open(os.path.join(assets, "strings", "General.json"), encoding="utf-8") as f:
        strings = json.load(f)
    for name, entry in ENTRIES.items():
        row = strings[entry[0]]
        for lang in LANGS:
            path = os.path.join(assets, "Img", "EventPage", "%s_%s.png" % (name, lang))
            save(entry_picture(emoji, entry, row[lang], lang), path)
    out = os.path.join(assets, "Img", "PointService")
    save(coin(emoji, (0.01, 0.78, 0.35), (0.0, 0.50, 0.22), "N"), os.path.join(out, "NPay.png"))
    save(coin(emoji, (1.0, 0.0, 0.2), (0.62, 0.0, 0.12), "P"), os.path.join(out, "PayPay.png"))
    save(coin(emoji, (1.0, 0.93, 0.72), (0.80, 0.58, 0.20), None, "🎁"),
         os.path.join(out, "PointBox.png"))


if __name__ == "__main__":
    main()
