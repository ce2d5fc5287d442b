#!/usr/bin/env python3
"""Draws the program's icon and writes it as app/tilemoory.ico.

A 32x32, 256-colour icon: a dark rounded square with a 3x3 grid of rounded
cells, two of them in an accent colour, as if a block had been selected.
Only the standard library is used, so the icon can be redrawn anywhere:

    python3 scripts/make-icon.py [output.ico]
"""
import os
import struct
import sys

SIZE = 32
SUPERSAMPLE = 4  # samples per pixel side, to smooth the rounded corners

BACKGROUND = (0x24, 0x2A, 0x33)
CELL = (0xE8, 0xEC, 0xF0)
ACCENT = (0x3A, 0x9B, 0xE8)

SQUARE_RADIUS = 5.0
MARGIN, CELL_SIZE, GAP, CELL_RADIUS = 4, 6, 3, 1.6
ACCENT_CELLS = {(0, 0), (1, 0)}  # (column, row)

# Palette: index 0 is the colour under transparent pixels; then a ramp from
# the background to the cell colour and one to the accent colour, so that
# partly covered edge pixels blend.
RAMP = 64


def ramp(a, b, i):
    t = i / (RAMP - 1)
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


PALETTE = [(0, 0, 0)]
PALETTE += [ramp(BACKGROUND, CELL, i) for i in range(RAMP)]
PALETTE += [ramp(BACKGROUND, ACCENT, i) for i in range(RAMP)]
PALETTE += [(0, 0, 0)] * (256 - len(PALETTE))
CELL_RAMP_START = 1
ACCENT_RAMP_START = 1 + RAMP


def inside_round_rect(x, y, left, top, right, bottom, radius):
    """Whether point (x, y) lies in the rectangle with rounded corners."""
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def coverage(px, py, shape):
    """The share of pixel (px, py) that `shape` covers, 0.0 to 1.0."""
    hits = 0
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            x = px + (sx + 0.5) / SUPERSAMPLE
            y = py + (sy + 0.5) / SUPERSAMPLE
            hits += shape(x, y)
    return hits / SUPERSAMPLE ** 2


def cell_shape(col, row):
    left = MARGIN + col * (CELL_SIZE + GAP)
    top = MARGIN + row * (CELL_SIZE + GAP)
    return lambda x, y: inside_round_rect(x, y, left, top, left + CELL_SIZE,
                                          top + CELL_SIZE, CELL_RADIUS)


def draw():
    """Returns (pixels, opaque): rows top first of palette indexes and flags."""
    square = lambda x, y: inside_round_rect(x, y, 0, 0, SIZE, SIZE, SQUARE_RADIUS)
    cells = [((c, r), cell_shape(c, r)) for r in range(3) for c in range(3)]
    pixels, opaque = [], []
    for py in range(SIZE):
        row_pixels, row_opaque = [], []
        for px in range(SIZE):
            shown = coverage(px, py, square) >= 0.5
            index = CELL_RAMP_START  # plain background
            for cell, shape in cells:
                c = coverage(px, py, shape)
                if c > 0:
                    start = ACCENT_RAMP_START if cell in ACCENT_CELLS else CELL_RAMP_START
                    index = start + round(c * (RAMP - 1))
                    break
            row_pixels.append(index if shown else 0)
            row_opaque.append(shown)
        pixels.append(row_pixels)
        opaque.append(row_opaque)
    return pixels, opaque


def ico_bytes(pixels, opaque):
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # Both bitmaps are stored bottom row first; each row is padded to 4 bytes.
    colour = b"".join(bytes(row) for row in reversed(pixels))
    mask = b""
    for row in reversed(opaque):
        bits = 0
        for shown in row:
            bits = (bits << 1) | (0 if shown else 1)  # 1 = transparent
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(colour) + len(mask), 0, 0, 256, 0)
    image = header + palette + colour + mask
    icon_dir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return icon_dir + entry + image


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "app", "tilemoory.ico")
    with open(out, "wb") as f:
        f.write(ico_bytes(*draw()))


if __name__ == "__main__":
    main()
