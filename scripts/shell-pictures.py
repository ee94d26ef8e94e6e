#!/usr/bin/env python3
"""Draws the shell's plain pictures (launch images, guide page, tab bar) into resources/images.

Flat shapes only, so the files stay small and anyone can redraw them: run it from the repo root.
"""
import math
import struct
import zlib
from pathlib import Path

BRAND = (240, 86, 48)
GREY = (150, 150, 150)
DARK = (90, 90, 90)
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c) + ([255] if len(c) == 3 else [])

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.put(x, y, c)

    def shape(self, inside, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def circle(self, cx, cy, r, c):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def triangle(self, a, b, d, c):
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        def inside(x, y):
            s = [side(a, b, x, y), side(b, d, x, y), side(d, a, x, y)]
            return all(v >= 0 for v in s) or all(v <= 0 for v in s)

        self.shape(inside, c)

    def save(self, path):
        raw = b"".join(b"\0" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        Path(path).write_bytes(png)


def play_mark(c, cx, cy, r):
    c.circle(cx, cy, r, WHITE)
    c.circle(cx, cy, r * 0.86, BRAND)
    c.triangle((cx - r * 0.3, cy - r * 0.45), (cx - r * 0.3, cy + r * 0.45), (cx + r * 0.5, cy), WHITE)


def launch_image(w, h, name):
    c = Canvas(w, h, BRAND + (255,))
    play_mark(c, w / 2, h * 0.4, w * 0.16)
    c.save(out / name)


def guide_page(w, h, name):
    c = Canvas(w, h, (255, 244, 238, 255))
    c.rect(0, 0, w, h * 0.55, BRAND)
    play_mark(c, w / 2, h * 0.28, w * 0.18)
    # the start button drawn where the screen's invisible button lies (117 × 40 points)
    c.rect(w - 234 + 20, h - 80 + 14, w - 20, h - 14, BRAND)
    c.triangle((w - 70, h - 58), (w - 70, h - 36), (w - 50, h - 47), WHITE)
    c.save(out / name)


def tab_icon(kind, colour, name):
    c = Canvas(88, 88)
    if kind == "home":
        c.triangle((44, 16), (14, 44), (74, 44), colour)
        c.rect(24, 44, 64, 72, colour)
    elif kind == "like":
        c.circle(32, 38, 14, colour)
        c.circle(56, 38, 14, colour)
        c.triangle((19, 44), (69, 44), (44, 72), colour)
    elif kind == "download":
        c.rect(36, 14, 52, 44, colour)
        c.triangle((22, 44), (66, 44), (44, 66), colour)
        c.rect(18, 70, 70, 76, colour)
    else:
        c.circle(44, 32, 14, colour)
        c.shape(lambda x, y: y >= 50 and y <= 74 and abs(x - 44) <= 26 - max(0, 60 - y) * 0.6, colour)
    c.save(out / name)


out = Path("resources/images")
out.mkdir(parents=True, exist_ok=True)
launch_image(640, 960, "Default@2x.png")
launch_image(640, 1136, "Default-568h@2x.png")
guide_page(640, 960, "001@2x.png")
guide_page(640, 1136, "001_p5@2x.png")
bar = Canvas(640, 96, (250, 250, 250, 255))
bar.rect(0, 0, 640, 2, (220, 220, 220))
bar.save(out / "bottom_bg@2x.png")
for kind in ("home", "like", "download", "mine"):
    tab_icon(kind, GREY, f"bottom_ic_{kind}_normal@2x.png")
    tab_icon(kind, DARK, f"bottom_ic_{kind}_pressed@2x.png")
    tab_icon(kind, BRAND, f"bottom_ic_{kind}_present@2x.png")
shoot = Canvas(128, 88)
shoot.circle(64, 44, 40, BRAND)
shoot.circle(64, 44, 16, WHITE)
shoot.save(out / "bottom_ic_shoot_normal@2x.png")
dot = Canvas(16, 16)
dot.circle(8, 8, 8, (230, 30, 30))
dot.save(out / "homepage_point@2x.png")
