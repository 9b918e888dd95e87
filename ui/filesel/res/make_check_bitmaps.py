#!/usr/bin/env python3
"""Draws the check-state strips of the tree and the list as 24-bit BMP files.

White is the transparent colour of both image lists, so the inside of a box is
drawn in a near-white that stays opaque.
"""
import struct
import sys

WHITE = (255, 255, 255)
BORDER = (28, 81, 128)
INSIDE = (254, 254, 254)
MARK = (32, 32, 32)
GREY_INSIDE = (200, 200, 200)
GREY_MARK = (110, 110, 110)

# A check mark inside a 13 x 13 box at (1, 2), as (x, y) pairs of its pixels.
MARK_PIXELS = []
for x, y in [(4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5), (11, 4)]:
    MARK_PIXELS += [(x, y), (x, y + 1), (x, y + 2)]


def picture(kind):
    pixels = [[WHITE] * 16 for _ in range(16)]
    if kind == "blank":
        return pixels
    inside = GREY_INSIDE if kind == "mixed" else INSIDE
    for y in range(2, 15):
        for x in range(1, 14):
            edge = x in (1, 13) or y in (2, 14)
            pixels[y][x] = BORDER if edge else inside
    if kind in ("checked", "mixed"):
        mark = GREY_MARK if kind == "mixed" else MARK
        for x, y in MARK_PIXELS:
            pixels[y][x] = mark
    return pixels


def write_strip(path, kinds):
    width, height = 16 * len(kinds), 16
    pictures = [picture(k) for k in kinds]
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        row = bytearray()
        for p in pictures:
            for x in range(16):
                r, g, b = p[y][x]
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_strip(f"{folder}/TreeChecks.bmp", ["blank", "empty", "checked", "mixed", "mixed", "blank"])
    write_strip(f"{folder}/ListChecks.bmp", ["empty", "checked", "mixed", "mixed"])
