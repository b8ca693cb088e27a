#!/usr/bin/env python3
"""Draws the photos of the sample catalogue.

Every product line of assets/Uploads/demo-data.txt names a photo file in its
last cell; this script draws each of them as a small flat illustration (an SVG
made here, turned into a 256 x 256 PNG by ImageMagick's `convert`) and the five
category photos as WebP files, all into assets/Uploads/Photos/.

The pictures are ours: simple shapes in code, no image is taken from anywhere.
The output is byte-for-byte the same on every run (no time stamps), so it can
be committed beside this script.

    python3 scripts/make_sample_photos.py            # draw every photo
    python3 scripts/make_sample_photos.py --check    # only check the data file
"""

import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UPLOADS = os.path.join(ROOT, "assets", "Uploads")
DATA_FILE = os.path.join(UPLOADS, "demo-data.txt")
PHOTOS = os.path.join(UPLOADS, "Photos")
SIZE = 256

# Background of each category's pictures.
BACKGROUNDS = {
    "Drinks": "#D9F0F7",
    "Hot Coffee": "#EFE3D3",
    "Burger & Sauce": "#FDEBD0",
    "Broast & Fries": "#FCE4D6",
    "Sandwich & Kabab": "#E8F1DC",
    "Shawarma": "#F6E7C9",
    "Salads & Appetizers": "#E3F2E1",
    "Desserts": "#F8E1EA",
}

# The five category photos and what they show.
CATEGORY_PHOTOS = {
    "Products-Photo.24.webp": ("Drinks", "category_drinks"),
    "Products-Photo.26.webp": ("Burger & Sauce", "category_burger"),
    "Products-Photo.36.webp": ("Broast & Fries", "category_broast"),
    "Products-Photo.38.webp": ("Sandwich & Kabab", "category_sandwich"),
    "Products-Photo.48.webp": ("Shawarma", "category_shawarma"),
}


# --- shapes -----------------------------------------------------------------

def fill(tag, colour, **attrs):
    """One filled shape without outline (ImageMagick outlines shapes otherwise)."""
    text = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f'<{tag} {text} fill="{colour}" stroke="none"/>'


def rect(x, y, w, h, colour, r=0):
    return fill("rect", colour, x=x, y=y, width=w, height=h, rx=r, ry=r)


def circle(cx, cy, r, colour):
    return fill("circle", colour, cx=cx, cy=cy, r=r)


def ellipse(cx, cy, rx, ry, colour):
    return fill("ellipse", colour, cx=cx, cy=cy, rx=rx, ry=ry)


def polygon(points, colour):
    return fill("polygon", colour, points=" ".join(f"{x:.1f},{y:.1f}" for x, y in points))


def path(d, colour):
    return fill("path", colour, d=d)


def line(x1, y1, x2, y2, colour, width):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def curve(d, colour, width):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'


def bar(x1, y1, x2, y2, colour, width):
    """A thick straight piece with rounded ends, as a filled polygon."""
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return (polygon([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)], colour)
            + circle(x1, y1, width / 2, colour) + circle(x2, y2, width / 2, colour))


def plate(cy=150, rx=100, ry=60):
    return ellipse(128, cy + 6, rx + 4, ry + 4, "#D6D3CE") + ellipse(128, cy, rx, ry, "#FFFFFF") + \
        ellipse(128, cy, rx - 22, ry - 14, "#F4F2EE")


def speckles(cx, cy, rx, ry, colours, count, size, seed):
    """Small bits scattered over an ellipse, placed by a fixed rule (no randomness)."""
    out = []
    for i in range(count):
        a = (i * 2.39996 + seed) % (2 * math.pi)
        d = math.sqrt((i + 0.5) / count)
        out.append(circle(round(cx + math.cos(a) * rx * d, 1), round(cy + math.sin(a) * ry * d, 1), size,
                          colours[i % len(colours)]))
    return "".join(out)


# --- drinks -----------------------------------------------------------------

def juice_glass(liquid, garnish=None, straw="#E94E4E", ice=True, froth=None):
    out = polygon([(78, 62), (178, 62), (166, 220), (90, 220)], "#EAF6FA")
    out += polygon([(84, 92), (172, 92), (162, 212), (94, 212)], liquid)
    if froth:
        out += polygon([(84, 92), (172, 92), (170, 108), (86, 108)], froth)
    if ice:
        out += rect(100, 112, 22, 22, "#F4FBFD", 4) + rect(132, 124, 22, 22, "#F4FBFD", 4)
    out += bar(140, 40, 120, 150, straw, 9)
    if garnish:
        out += circle(176, 70, 24, garnish[0]) + circle(176, 70, 18, garnish[1])
        out += line(176, 52, 176, 88, garnish[0], 2) + line(158, 70, 194, 70, garnish[0], 2)
    out += polygon([(92, 66), (100, 66), (104, 200), (98, 200)], "#FFFFFF")
    return out


def can(colour, band, mark):
    out = ellipse(128, 222, 48, 10, "#B8C4C8")
    out += rect(80, 56, 96, 166, colour, 14)
    out += ellipse(128, 58, 48, 10, "#C9D3D6") + ellipse(128, 58, 36, 6, "#A9B5B9")
    out += rect(80, 118, 96, 44, band)
    out += circle(128, 140, 16, mark)
    out += rect(90, 70, 8, 140, "#FFFFFF", 4)
    return out


def bottle(body, cap, label, liquid):
    out = rect(112, 30, 32, 22, cap, 5)
    out += path("M112 52 L144 52 L146 78 Q176 92 176 120 L176 214 Q176 226 164 226 L92 226 "
                "Q80 226 80 214 L80 120 Q80 92 110 78 Z", body)
    out += path("M86 124 L170 124 L170 212 Q170 220 162 220 L94 220 Q86 220 86 212 Z", liquid)
    out += rect(80, 140, 96, 48, label)
    out += rect(92, 96, 8, 110, "#FFFFFF", 4)
    return out


# --- hot drinks -------------------------------------------------------------

def steam(x):
    return "".join(curve(f"M{x + dx} 70 Q{x + dx - 12} 55 {x + dx} 42 T{x + dx} 16", "#FFFFFF", 6)
                   for dx in (-22, 0, 22))


def coffee_cup(coffee, foam=None, cup="#FFFFFF", small=False, cream=None):
    s = 0.75 if small else 1.0
    w, h = 110 * s, 90 * s
    top = 210 - h - 20
    out = ellipse(128, 212, 96 * s + 10, 16, "#D6D3CE") + ellipse(128, 208, 96 * s, 14, "#FFFFFF")
    out += circle(128 + w / 2 + 8, top + h / 2, 24 * s, cup) + circle(128 + w / 2 + 8, top + h / 2, 14 * s,
                                                                      BACKDROP[0])
    out += path(f"M{128 - w / 2} {top} L{128 + w / 2} {top} L{128 + w / 2 - 10} {top + h} "
                f"Q128 {top + h + 14} {128 - w / 2 + 10} {top + h} Z", cup)
    out += ellipse(128, top, w / 2, 14 * s, "#E8E4DE") + ellipse(128, top + 1, w / 2 - 6, 10 * s, coffee)
    if foam:
        out += ellipse(128, top + 1, w / 2 - 16, 7 * s, foam) + ellipse(128, top + 1, 10 * s, 4 * s, coffee)
    if cream:
        out += circle(112, top - 10, 16, cream) + circle(134, top - 14, 18, cream) + circle(150, top - 6, 14, cream)
    out += steam(128)
    return out


def finjan(coffee):
    out = ellipse(128, 214, 100, 14, "#D6D3CE")
    for cx in (86, 170):
        out += path(f"M{cx - 34} 140 L{cx + 34} 140 Q{cx + 30} 206 {cx} 208 Q{cx - 30} 206 {cx - 34} 140 Z",
                    "#FFFFFF")
        out += rect(cx - 34, 150, 68, 8, "#2F8F6B")
        out += ellipse(cx, 140, 34, 8, coffee)
    out += steam(128)
    return out


# --- burgers ----------------------------------------------------------------

def burger(patty="#6B3518", patties=1, cheese=True, extra=None):
    out = ellipse(128, 214, 96, 12, "#D9A25A")
    out += path("M40 196 Q40 180 60 180 L196 180 Q216 180 216 196 Q216 212 196 212 L60 212 Q40 212 40 196 Z",
                "#E1A95F")
    y = 180
    for _ in range(patties):
        out += rect(42, y - 26, 172, 28, patty, 13)
        y -= 22
    if cheese:
        out += polygon([(46, y + 2), (210, y + 2), (186, y + 22), (150, y + 8), (112, y + 24), (70, y + 8)], "#F6C33B")
    out += path(f"M40 {y} Q62 {y - 14} 84 {y} T128 {y} T172 {y} T216 {y} L216 {y + 6} L40 {y + 6} Z", "#5DBB63")
    out += rect(56, y - 12, 144, 10, "#E2483D", 4)
    out += path(f"M38 {y - 10} Q128 {y - 130} 218 {y - 10} Z", "#E7A955")
    out += speckles(128, y - 52, 60, 22, ["#FFF4D6"], 9, 3.5, 0.4)
    if extra == "mushroom":
        for cx in (92, 128, 164):
            out += path(f"M{cx - 18} {y - 8} Q{cx} {y - 34} {cx + 18} {y - 8} Z", "#8A6242")
            out += rect(cx - 5, y - 10, 10, 10, "#D8C2A8")
    if extra == "spicy":
        for cx in (80, 122, 170):
            out += path(f"M{cx - 8} {y + 2} L{cx + 8} {y + 2} L{cx} {y + 22} Z", "#C62828")
    return out


def sauce_cup(sauce, rim="#FFFFFF"):
    out = ellipse(128, 206, 84, 14, "#D6D3CE")
    out += path("M48 120 L208 120 L188 200 Q128 214 68 200 Z", rim)
    out += ellipse(128, 120, 80, 22, "#E5E2DC") + ellipse(128, 122, 70, 16, sauce)
    out += ellipse(110, 118, 20, 5, "#FFFFFF")
    return out


# --- broast and fries ------------------------------------------------------

def drumstick(cx, cy, angle, skin="#C8741E"):
    a = math.radians(angle)
    bx, by = cx + math.cos(a) * 46, cy + math.sin(a) * 46
    out = bar(cx, cy, bx, by, "#F3EDE2", 10)
    out += circle(bx + math.cos(a) * 6 + 5, by + math.sin(a) * 6, 8, "#F3EDE2")
    out += circle(bx + math.cos(a) * 6 - 5, by + math.sin(a) * 6, 8, "#F3EDE2")
    out += ellipse(cx, cy, 34, 28, skin) + ellipse(cx - 8, cy - 8, 12, 7, "#E29A45")
    return out


def basket():
    out = polygon([(30, 130), (226, 130), (204, 224), (52, 224)], "#C0392B")
    for i in range(6):
        out += polygon([(44 + i * 32, 130), (60 + i * 32, 130), (60 + i * 30, 224), (52 + i * 30, 224)], "#FFFFFF")
    return out


def broast(pieces):
    out = basket()
    spots = [(84, 118, -120), (150, 112, -60), (118, 150, -90), (176, 148, -30),
             (70, 150, -150), (128, 96, -80), (190, 120, -40), (100, 120, -110)]
    for cx, cy, ang in spots[:pieces]:
        out += drumstick(cx, cy, ang)
    return out


def strips(count, sauce=None):
    out = plate()
    for i in range(count):
        x = 70 + i * 26
        out += bar(x, 190, x + 24, 110, "#D9892B", 22) + bar(x + 2, 180, x + 20, 122, "#E8A447", 8)
    if sauce:
        out += ellipse(196, 176, 24, 14, "#FFFFFF") + ellipse(196, 176, 18, 10, sauce)
    return out


def wings():
    out = plate()
    for cx, cy in ((92, 136), (140, 126), (176, 156), (112, 170), (152, 178)):
        out += path(f"M{cx - 26} {cy} Q{cx - 20} {cy - 26} {cx + 4} {cy - 18} Q{cx + 30} {cy - 8} {cx + 22} {cy + 14} "
                    f"Q{cx} {cy + 24} {cx - 26} {cy} Z", "#B5531E")
        out += ellipse(cx - 4, cy - 8, 10, 5, "#D9782F")
    return out


def fries(box="#D62828", large=False, cheese=False):
    top = 60 if large else 84
    out = ""
    for i in range(11):
        x = 66 + i * 12
        height = 70 + (i * 37 % 29)
        out += rect(x, top + 60 - height + 40, 11, height + 20, "#F5C542", 3)
    if cheese:
        out += path(f"M60 {top + 78} Q90 {top + 58} 128 {top + 76} Q168 {top + 56} 198 {top + 80} "
                    f"L196 {top + 100} L62 {top + 100} Z", "#F29F05")
    out += path(f"M56 {top + 86} L200 {top + 86} L184 224 L72 224 Z", box)
    out += path(f"M56 {top + 86} Q128 {top + 120} 200 {top + 86} L198 {top + 96} Q128 {top + 130} 58 {top + 96} Z",
                "#A61B1B")
    out += circle(128, 180, 16, "#FFFFFF") + circle(128, 180, 10, box)
    return out


def coleslaw():
    out = sauce_cup("#F5F3EA")
    out += speckles(128, 122, 60, 12, ["#7CB342", "#F08A24", "#7CB342", "#B39DDB"], 22, 4, 1.0)
    return out


# --- sandwiches and kabab --------------------------------------------------

def sub_sandwich(bread, fillings, sesame=False):
    out = ellipse(128, 200, 104, 14, "#D9C6A8")
    out += path("M24 168 Q24 150 52 150 L204 150 Q232 150 232 168 Q232 196 204 196 L52 196 Q24 196 24 168 Z", bread)
    y = 150
    for colour in fillings:
        out += path(f"M30 {y} Q60 {y - 14} 90 {y} T150 {y} T210 {y} Q226 {y - 4} 226 {y + 4} L30 {y + 4} Z", colour)
        y -= 10
    out += path(f"M24 {y + 4} Q24 {y - 56} 128 {y - 58} Q232 {y - 56} 232 {y + 4} Z", bread)
    if sesame:
        out += speckles(128, y - 24, 80, 18, ["#FFF4D6"], 12, 3, 0.2)
    out += line(60, y - 30, 196, y - 38, "#FFFFFF", 4)
    return out


def skewer(y, meat, x1=40, x2=216, pieces=5, shape="long"):
    out = line(x1 - 12, y, x2 + 12, y, "#8D6E63", 5)
    step = (x2 - x1) / pieces
    for i in range(pieces):
        cx = x1 + step * (i + 0.5)
        if shape == "long":
            out += ellipse(cx, y, step / 2 + 2, 13, meat)
        else:
            out += rect(cx - step / 2 + 3, y - 13, step - 6, 26, meat, 6)
    return out


def kabab_plate(extra=False):
    out = plate(150, 106, 64)
    out += ellipse(100, 168, 52, 24, "#FBF3DC") + speckles(100, 166, 44, 18, ["#F3E3B5"], 20, 3, 0.1)
    out += skewer(128, "#7A3E1D", 60, 200, 5)
    out += skewer(150, "#E39B3B" if extra else "#7A3E1D", 70, 210, 4, "cube")
    if extra:
        out += skewer(176, "#5D2E17", 110, 214, 3, "cube")
    out += circle(196, 186, 12, "#E2483D") + circle(176, 196, 10, "#5DBB63")
    return out


def club_sandwich():
    out = ellipse(128, 212, 100, 12, "#D6D3CE")
    for cx in (84, 172):
        y = 204
        for colour in ("#F3E0B5", "#5DBB63", "#F5F5F0", "#F6C33B", "#F3E0B5", "#E2483D", "#F3E0B5"):
            h = 16 if colour == "#F3E0B5" else 9
            out += rect(cx - 44, y - h, 88, h, colour)
            y -= h
        out += polygon([(cx - 44, y), (cx + 44, y), (cx, y - 40)], "#E6C07B")
        out += line(cx, y - 50, cx, 190, "#8D6E63", 3) + circle(cx, y - 54, 7, "#2F8F6B")
    return out


# --- shawarma --------------------------------------------------------------

def wrap(filling="#D58B3A", paper="#FFFFFF", stripe="#C0392B", saj=False):
    if saj:
        out = polygon([(40, 150), (216, 110), (224, 140), (48, 182)], "#EAD3A8")
        out += polygon([(48, 182), (224, 140), (224, 152), (52, 194)], "#D8B47C")
        out += speckles(136, 146, 80, 14, ["#C98A3A", "#5DBB63"], 14, 4, 0.7)
        out += polygon([(150, 118), (216, 104), (226, 150), (160, 166)], paper)
        out += polygon([(156, 130), (220, 116), (222, 124), (158, 138)], stripe)
        return out
    out = polygon([(76, 92), (180, 92), (150, 230), (106, 230)], "#EAD3A8")
    out += ellipse(128, 92, 54, 18, "#E6C690")
    out += speckles(128, 84, 44, 14, [filling, "#5DBB63", "#FFFFFF", filling], 16, 6, 0.3)
    out += polygon([(82, 140), (174, 140), (150, 230), (106, 230)], paper)
    out += polygon([(86, 156), (170, 156), (166, 170), (90, 170)], stripe)
    return out


def shawarma_plate(meat):
    out = plate(150, 106, 64)
    out += speckles(104, 146, 46, 30, [meat, "#B9651C", meat], 36, 7, 0.9)
    for i in range(6):
        out += bar(160 + i * 5, 110 + i * 4, 190 + i * 4, 160 + i * 2, "#F5C542", 8)
    out += ellipse(176, 184, 20, 11, "#E5E2DC") + ellipse(176, 184, 15, 8, "#FFFFFF")
    return out


def arabic_meal():
    out = plate(150, 106, 64)
    for row in range(2):
        for col in range(4):
            x, y = 64 + col * 32, 118 + row * 34
            out += rect(x, y, 28, 28, "#E3C18A", 6) + rect(x + 4, y + 4, 20, 20, "#D58B3A", 6)
    out += ellipse(196, 142, 20, 11, "#E5E2DC") + ellipse(196, 142, 15, 8, "#FFFFFF")
    for i in range(4):
        out += bar(180 + i * 6, 166, 196 + i * 6, 196, "#F5C542", 7)
    return out


def shawarma_box():
    out = polygon([(40, 120), (216, 120), (204, 220), (52, 220)], "#8D6E63")
    out += polygon([(40, 120), (216, 120), (232, 92), (24, 92)], "#A1887F")
    for i in range(6):
        out += polygon([(56 + i * 26, 150), (76 + i * 26, 116), (92 + i * 26, 122), (72 + i * 26, 156)], "#EAD3A8")
        out += rect(62 + i * 26, 110, 14, 10, "#D58B3A", 3)
    out += rect(98, 172, 60, 26, "#FFFFFF", 6) + rect(106, 180, 44, 10, "#C0392B", 3)
    return out


# --- salads and dips -------------------------------------------------------

def salad_bowl(colours, base="#7CB342", bowl="#FFFFFF"):
    out = ellipse(128, 214, 96, 12, "#D6D3CE")
    out += path("M30 124 L226 124 Q218 206 128 212 Q38 206 30 124 Z", bowl)
    out += ellipse(128, 124, 98, 30, base)
    out += speckles(128, 118, 84, 24, colours, 30, 7, 0.5)
    out += rect(60, 150, 136, 8, "#2F8F6B", 4)
    return out


def dip_plate(spread, topping):
    out = plate(148, 102, 62)
    out += ellipse(128, 146, 74, 42, spread)
    out += curve("M80 146 Q128 106 176 146 Q128 180 92 148", "#D9B98A", 6)
    out += ellipse(128, 146, 22, 12, "#C9A227") + ellipse(128, 146, 14, 7, "#B58900")
    out += speckles(128, 146, 56, 30, topping, 10, 4, 0.2)
    return out


# --- desserts --------------------------------------------------------------

def kunafa():
    out = ellipse(128, 160, 110, 62, "#B0B6BA") + ellipse(128, 154, 104, 56, "#F08A24")
    out += speckles(128, 154, 96, 50, ["#E9731A", "#F4A340"], 60, 5, 0.6)
    out += speckles(128, 150, 40, 20, ["#6FAE3E"], 14, 4, 0.9)
    return out


def basbousa():
    out = plate(156, 104, 56)
    for cx, cy in ((92, 150), (164, 150), (128, 130), (128, 172)):
        out += polygon([(cx - 34, cy), (cx, cy - 22), (cx + 34, cy), (cx, cy + 22)], "#D99A3D")
        out += polygon([(cx - 28, cy), (cx, cy - 17), (cx + 28, cy), (cx, cy + 17)], "#E8B45A")
        out += ellipse(cx, cy, 7, 4, "#FFF4D6")
    return out


def cake_slice():
    out = plate(180, 100, 40)
    out += polygon([(56, 176), (200, 176), (200, 96), (56, 136)], "#5D3A1A")
    out += polygon([(56, 150), (200, 150), (200, 134), (56, 150)], "#F5E6C8")
    out += rect(56, 148, 144, 8, "#F5E6C8")
    out += polygon([(56, 136), (200, 96), (200, 86), (56, 126)], "#3E2410")
    out += circle(170, 84, 12, "#C62828") + line(170, 72, 176, 60, "#2F8F6B", 3)
    return out


def umm_ali():
    out = ellipse(128, 210, 100, 14, "#D6D3CE")
    out += path("M28 120 L228 120 Q220 204 128 210 Q36 204 28 120 Z", "#8D5A3B")
    out += ellipse(128, 120, 100, 32, "#6D4027") + ellipse(128, 122, 90, 26, "#EBC17A")
    out += speckles(128, 120, 78, 20, ["#C98A3A", "#FFF4D6", "#6FAE3E", "#D7A35B"], 34, 5, 0.4)
    return out


def ice_cream():
    out = ellipse(128, 214, 70, 12, "#D6D3CE")
    out += path("M66 150 L190 150 L170 212 L86 212 Z", "#5B8DEF")
    out += rect(62, 142, 132, 14, "#3F6FD1", 6)
    out += circle(102, 128, 34, "#FFF6DA") + circle(154, 128, 34, "#FFF1C9") + circle(128, 96, 34, "#FFF8E6")
    out += speckles(128, 100, 20, 14, ["#3E2410"], 8, 2.5, 0.3)
    out += line(150, 88, 186, 40, "#C0392B", 8)
    return out


# --- category photos -------------------------------------------------------

def category_drinks():
    return juice_glass("#F39C12", ("#F57C00", "#FFB74D"))


def category_burger():
    return burger(cheese=True)


def category_broast():
    return broast(6)


def category_sandwich():
    return sub_sandwich("#D9A25A", ["#5DBB63", "#7A3E1D", "#E2483D"], sesame=True)


def category_shawarma():
    return wrap()


# What each product photo shows.
RECIPES = {
    "orange_juice.png": lambda: juice_glass("#F39C12", ("#F57C00", "#FFB74D")),
    "lemon_mint.png": lambda: juice_glass("#B7D96B", ("#C0CA33", "#F0F4C3"), straw="#2F8F6B", froth="#DCEDC8"),
    "strawberry_juice.png": lambda: juice_glass("#E53950", ("#C62828", "#EF9A9A"), straw="#FFFFFF"),
    "mango_juice.png": lambda: juice_glass("#FFB300", None, straw="#2F8F6B", ice=False, froth="#FFE082"),
    "cola.png": lambda: can("#B71C1C", "#FFFFFF", "#B71C1C"),
    "lemon_soda.png": lambda: can("#2E7D32", "#F9E04B", "#2E7D32"),
    "mineral_water.png": lambda: bottle("#CDEBF7", "#1E88E5", "#1E88E5", "#E3F4FB"),
    "peach_iced_tea.png": lambda: juice_glass("#E08A3C", ("#F48A5A", "#FFCCBC"), straw="#FFFFFF"),
    "laban.png": lambda: bottle("#FFFFFF", "#2F8F6B", "#2F8F6B", "#F7F7F2"),
    "avocado_juice.png": lambda: juice_glass("#9CCC65", None, straw="#6D4C41", ice=False, froth="#C5E1A5"),
    "espresso.png": lambda: coffee_cup("#4E2A12", small=True),
    "americano.png": lambda: coffee_cup("#3B1F0C"),
    "cappuccino.png": lambda: coffee_cup("#8B5A2B", foam="#F3E5D0"),
    "latte.png": lambda: coffee_cup("#B07B4A", foam="#FFF6E8", cup="#F7F1E8"),
    "arabic_coffee.png": lambda: finjan("#C9A227"),
    "turkish_coffee.png": lambda: coffee_cup("#2B160A", small=True, cup="#C0392B"),
    "karak_tea.png": lambda: coffee_cup("#C68A4E", cup="#F3E0C0"),
    "hot_chocolate.png": lambda: coffee_cup("#5D3A1A", cup="#8D5A3B", cream="#FFFFFF"),
    "classic_beef_burger.png": lambda: burger(cheese=False),
    "cheese_burger.png": lambda: burger(cheese=True),
    "double_beef_burger.png": lambda: burger(patties=2, cheese=True),
    "chicken_burger.png": lambda: burger(patty="#D9892B", cheese=False),
    "mushroom_burger.png": lambda: burger(cheese=True, extra="mushroom"),
    "spicy_chicken_burger.png": lambda: burger(patty="#D9892B", cheese=False, extra="spicy"),
    "garlic_sauce.png": lambda: sauce_cup("#FBF8EF"),
    "cheddar_sauce.png": lambda: sauce_cup("#F29F05"),
    "hot_sauce.png": lambda: sauce_cup("#C62828"),
    "broast_4_pieces.png": lambda: broast(4),
    "broast_8_pieces.png": lambda: broast(8),
    "chicken_strips.png": lambda: strips(5, "#FBF8EF"),
    "chicken_wings.png": wings,
    "french_fries.png": lambda: fries(),
    "large_french_fries.png": lambda: fries(large=True),
    "cheese_fries.png": lambda: fries(cheese=True),
    "coleslaw.png": coleslaw,
    "kabab_sandwich.png": lambda: sub_sandwich("#E3C18A", ["#5DBB63", "#7A3E1D", "#7A3E1D"]),
    "kabab_plate.png": lambda: kabab_plate(),
    "shish_tawook_sandwich.png": lambda: sub_sandwich("#E3C18A", ["#5DBB63", "#FFFFFF", "#E39B3B"]),
    "falafel_sandwich.png": lambda: sub_sandwich("#EAD3A8", ["#5DBB63", "#E2483D", "#6D7F2E"]),
    "halloumi_sandwich.png": lambda: sub_sandwich("#D9A25A", ["#5DBB63", "#F7F1DC", "#E2483D"], sesame=True),
    "liver_sandwich.png": lambda: sub_sandwich("#E3C18A", ["#5DBB63", "#5D2E17", "#5D2E17"]),
    "club_sandwich.png": club_sandwich,
    "mixed_grill_plate.png": lambda: kabab_plate(extra=True),
    "chicken_shawarma.png": lambda: wrap("#D58B3A"),
    "beef_shawarma.png": lambda: wrap("#7A3E1D", stripe="#2F8F6B"),
    "chicken_shawarma_plate.png": lambda: shawarma_plate("#D58B3A"),
    "beef_shawarma_plate.png": lambda: shawarma_plate("#7A3E1D"),
    "arabic_shawarma_meal.png": arabic_meal,
    "saj_shawarma.png": lambda: wrap(saj=True),
    "shawarma_box.png": shawarma_box,
    "fattoush.png": lambda: salad_bowl(["#E2483D", "#E8B45A", "#FFFFFF", "#8E24AA"]),
    "tabbouleh.png": lambda: salad_bowl(["#E2483D", "#F5F3EA", "#2E7D32"], base="#43A047"),
    "hummus.png": lambda: dip_plate("#EBD3A2", ["#C62828", "#2E7D32"]),
    "mutabbal.png": lambda: dip_plate("#CDB593", ["#C62828", "#8E24AA"]),
    "greek_salad.png": lambda: salad_bowl(["#E2483D", "#FFFFFF", "#263238", "#F5F3EA"], base="#8BC34A"),
    "kunafa.png": kunafa,
    "basbousa.png": basbousa,
    "chocolate_cake.png": cake_slice,
    "umm_ali.png": umm_ali,
    "vanilla_ice_cream.png": ice_cream,
}

# The colour behind the current picture (a cup handle shows it through).
BACKDROP = ["#FFFFFF"]


def svg_document(background, body):
    BACKDROP[0] = background
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">' + rect(0, 0, SIZE, SIZE, background) + body() + "</svg>")


def render(background, body, target, fmt):
    document = svg_document(background, body)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(document)
        source = f.name
    try:
        if fmt == "png":
            options = ["-depth", "8", "-colors", "64", "-define", "png:exclude-chunks=date,time,tEXt,zTXt"]
            out = "PNG8:" + target
        else:
            options = ["-quality", "80", "-define", "webp:method=6"]
            out = "WEBP:" + target
        subprocess.run(["convert", "-background", "white", source, "-strip"] + options + [out], check=True)
    finally:
        os.unlink(source)


def product_photos():
    """(photo file, category) of every product line of the data file."""
    with open(DATA_FILE, encoding="utf-8") as f:
        lines = f.read().split("\n")[1:]
    photos = []
    for raw in lines:
        cells = [c.strip() for c in raw.strip().split("\t")]
        if len(cells) > 8 and cells[8]:
            photos.append((cells[8], cells[3]))
    return photos


def main():
    photos = product_photos()
    missing = sorted({name for name, _ in photos} - RECIPES.keys())
    if missing:
        sys.exit("no drawing for: " + ", ".join(missing))
    if "--check" in sys.argv:
        print(f"{len(photos)} product photos, all drawable")
        return
    os.makedirs(PHOTOS, exist_ok=True)
    for name, category in photos:
        render(BACKGROUNDS.get(category, "#F1F1F1"), RECIPES[name], os.path.join(PHOTOS, name), "png")
    for name, (category, drawing) in CATEGORY_PHOTOS.items():
        render(BACKGROUNDS[category], globals()[drawing], os.path.join(PHOTOS, name), "webp")
    print(f"drew {len(photos)} product photos and {len(CATEGORY_PHOTOS)} category photos into {PHOTOS}")


if __name__ == "__main__":
    main()
