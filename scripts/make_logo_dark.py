#!/usr/bin/env python3
"""Draws the logo of the main window's dark side bar.

The side bar stands on dark green (#0E4D3A) and shows this picture fitted in
a box 104 px high when expanded and 44 px high when collapsed to 70 px, so
the mark sits above the name instead of beside it: a stacked logo reads at
both sizes. The mark is the one of assets/images/logo-mark.svg, on a tile
bright enough to stand out from the bar.

The script writes assets/images/Logo-dark.svg and turns it into
assets/images/Logo-dark.png (twice the size, transparent) with librsvg's
`rsvg-convert` (librsvg2-bin). The text is set in Manrope, which must be
installed (fonts-manrope). The output carries no time stamps, so it can be committed
beside this script.

    python3 scripts/make_logo_dark.py
"""

import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "assets", "images")
SVG = os.path.join(IMAGES, "Logo-dark.svg")
PNG = os.path.join(IMAGES, "Logo-dark.png")

WIDTH, HEIGHT = 240, 180

LOGO = f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {WIDTH} {HEIGHT}" width="{WIDTH}" height="{HEIGHT}">
  <!-- Drawn for this project by scripts/make_logo_dark.py: the logo of the dark side bar. -->
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#10B981"/>
      <stop offset="1" stop-color="#0F7B57"/>
    </linearGradient>
  </defs>
  <g transform="translate(76 4) scale(0.7333)">
    <rect x="4" y="4" width="112" height="112" rx="30" fill="url(#tile)"/>
    <rect x="4" y="4" width="112" height="112" rx="30" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="3"/>
    <circle cx="60" cy="64" r="36" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4"/>
    <path d="M34 40 Q60 30 86 40" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
    <path d="M60 40 V88" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>
    <circle cx="82" cy="82" r="6" fill="#D1FAE5"/>
  </g>
  <text x="120" y="136" text-anchor="middle" font-family="Manrope" font-size="46" font-weight="700" fill="#FFFFFF">Tallora</text>
  <text x="122" y="166" text-anchor="middle" font-family="Manrope" font-size="15" font-weight="400" letter-spacing="4" fill="#A7F3D0">POINT OF SALE</text>
</svg>
"""


def main():
    with open(SVG, "w", encoding="utf-8") as f:
        f.write(LOGO)
    subprocess.run(["rsvg-convert", "--zoom", "2", "--format", "png", "--output", PNG, SVG], check=True)


if __name__ == "__main__":
    main()
