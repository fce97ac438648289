#!/usr/bin/env python3
"""Draws assets/Img/quillory.png, the window's icon and the 256-pixel desktop icon, from the
shapes of packaging/quillory.svg (rounded rectangles, a triangle and circles on a 256 grid),
four samples a pixel each way. Python's standard library only:
    python3 tools/art/make_icon.py"""

import pathlib
import re
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SIZE = 256
SAMPLES = 4


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def shapes(svg):
    out = []
    for tag, attrs in re.findall(r"<(rect|circle|path)\s([^>]*)/>", svg):
        a = dict(re.findall(r'(\w+)="([^"]*)"', attrs))
        fill = colour(a["fill"])
        if tag == "rect":
            x, y, w, h = (float(a[k]) for k in ("x", "y", "width", "height"))
            r = float(a.get("rx", 0))
            out.append((fill, lambda px, py, x=x, y=y, w=w, h=h, r=r: in_round_rect(px, py, x, y, w, h, r)))
        elif tag == "circle":
            cx, cy, r = (float(a[k]) for k in ("cx", "cy", "r"))
            out.append((fill, lambda px, py, cx=cx, cy=cy, r=r: (px - cx) ** 2 + (py - cy) ** 2 <= r * r))
        else:
            nums = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", a["d"])]
            pts = list(zip(nums[0::2], nums[1::2]))
            out.append((fill, lambda px, py, pts=pts: in_polygon(px, py, pts)))
    return out


def in_round_rect(px, py, x, y, w, h, r):
    if px < x or py < y or px > x + w or py > y + h:
        return False
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def in_polygon(px, py, pts):
    inside = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def render(items):
    rows = []
    step = 1.0 / SAMPLES
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px, py = x + (sx + 0.5) * step, y + (sy + 0.5) * step
                    hit = None
                    for fill, inside in items:
                        if inside(px, py):
                            hit = fill
                    if hit:
                        acc[0] += hit[0]
                        acc[1] += hit[1]
                        acc[2] += hit[2]
                        acc[3] += 255
            n = SAMPLES * SAMPLES
            covered = acc[3] // 255
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // n])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9))
            + chunk(b"IEND", b""))


def main():
    svg = (ROOT / "packaging" / "quillory.svg").read_text()
    (ROOT / "assets" / "Img" / "quillory.png").write_bytes(png(render(shapes(svg))))


if __name__ == "__main__":
    main()
