#!/usr/bin/env python3
"""Draws the sort header's layered skin file "rado_sort.UI" (the layered image
format of the image library, see platform/uqy/include/uQY.h).

    make-sort-header-skin.py ui/skins/rado_sort.UI

Layers: "rado~normal" and "rado~push" (the item background, normal and
pressed), "margin" (the stretched middle cell) and the four sort indicators.
"""
import struct
import sys

WIDTH, HEIGHT = 40, 24


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def background(top, bottom, edge):
    rows = []
    for y in range(HEIGHT):
        colour = mix(top, bottom, y / (HEIGHT - 1))
        row = []
        for x in range(WIDTH):
            if y >= HEIGHT - 2 or x == WIDTH - 1:
                row.append(edge)
            else:
                row.append(colour)
        rows.append(row)
    return rows


def arrow(up, fill, ground, width=9, height=5):
    rows = []
    for y in range(height):
        level = y if up else height - 1 - y
        row = []
        for x in range(width):
            inside = abs(x - width // 2) <= level
            row.append(fill if inside else ground)
        rows.append(row)
    return rows


def layer(name, x, y, pixels):
    height, width = len(pixels), len(pixels[0])
    out = struct.pack('<H', len(name)) + name.encode('utf-16-le')
    out += struct.pack('<iiii', x, y, width, height)
    # Colours blue, green, red, top row first; every pixel opaque.
    out += b''.join(bytes((b, g, r)) for row in pixels for (r, g, b) in row)
    out += b'\xff' * (width * height)
    return out


def main(args):
    if len(args) != 2:
        sys.exit(__doc__)
    white, light, pressed, edge = (255, 255, 255), (232, 236, 242), (204, 212, 224), (168, 176, 190)
    ground, ground_pressed = (244, 246, 249), (218, 224, 234)
    arrow_colour, arrow_pressed = (84, 96, 120), (40, 48, 64)
    normal = background(white, light, edge)
    push = background(pressed, light, edge)
    centre = [[light] * (WIDTH - 4) for _ in range(HEIGHT - 5)]
    layers = [
        layer('rado~normal', 0, 0, normal),
        layer('rado~push', 0, 0, push),
        layer('margin', 2, 2, centre),
        layer('ListView_SortAn', 0, 0, arrow(True, arrow_colour, ground)),
        layer('ListView_SortDn', 0, 0, arrow(False, arrow_colour, ground)),
        layer('ListView_SortAf', 0, 0, arrow(True, arrow_pressed, ground_pressed)),
        layer('ListView_SortDf', 0, 0, arrow(False, arrow_pressed, ground_pressed)),
    ]
    with open(args[1], 'wb') as f:
        f.write(b'QYLI' + struct.pack('<II', 1, len(layers)) + b''.join(layers))


if __name__ == '__main__':
    main(sys.argv)
