#!/usr/bin/env python3
"""Builds a layered image file (the format in include/uQY.h) from BMP pictures.

    make-layered-image.py out.UI name=x,y,colour.bmp[,mask.bmp] ...

Each layer is named, placed at x,y and takes its colour from a 24-bit BMP; its mask
comes from an 8-bit (grey) BMP of the same size, or is fully opaque without one.
"""
import struct
import sys


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        sys.exit(f'{path}: not a BMP file')
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bits, compression = struct.unpack_from('<iiHHI', data, 18)
    if compression != 0 or bits not in (8, 24):
        sys.exit(f'{path}: only uncompressed 8 and 24-bit pictures are read')
    top_down = height < 0
    height = abs(height)
    row = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        stored = y if top_down else height - 1 - y
        start = offset + stored * row
        rows.append(data[start:start + width * bits // 8])
    return width, height, bits, b''.join(rows)


def main(args):
    if len(args) < 2:
        sys.exit(__doc__)
    out = bytearray(b'QYLI' + struct.pack('<II', 1, len(args) - 1))
    for spec in args[1:]:
        name, _, rest = spec.partition('=')
        parts = rest.split(',')
        if len(parts) not in (3, 4):
            sys.exit(f'{spec}: expected name=x,y,colour.bmp[,mask.bmp]')
        x, y = int(parts[0]), int(parts[1])
        width, height, bits, colour = read_bmp(parts[2])
        if bits != 24:
            sys.exit(f'{parts[2]}: the colour picture must have 24 bits')
        if len(parts) == 4:
            mw, mh, mbits, mask = read_bmp(parts[3])
            if (mw, mh, mbits) != (width, height, 8):
                sys.exit(f'{parts[3]}: the mask must be 8-bit and {width}x{height}')
        else:
            mask = b'\xff' * (width * height)
        encoded = name.encode('utf-16-le')
        out += struct.pack('<H', len(encoded) // 2) + encoded
        out += struct.pack('<iiii', x, y, width, height) + colour + mask
    open(args[0], 'wb').write(out)


if __name__ == '__main__':
    main(sys.argv[1:])
