#!/usr/bin/env python3
# Writes the seed corpus of documents_fuzz.cpp (corpus/documents/): block-picture
# frames with a sheet, two cards or a sheet on the border, quads near and far.
# Usage: documents_seeds.py <output folder>
import struct, os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def coord(v, extent, far=False):
    if far:
        return struct.pack('<Bi', 0, v)
    return struct.pack('<Bi', 1, v + extent + 32)
def seed(name, w, h, mode, quad, zero, margins, clean, maxCount, minArea, maxArea, rest):
    b = bytes([w - 1, h - 1]) + struct.pack('<b', mode)
    for (x, y, far) in quad:
        b += coord(x, w, far) + coord(y, h, far)
    b += bytes([1 if not zero else 0])
    for m in margins:
        b += struct.pack('<h', m)
    b += bytes([clean, maxCount]) + struct.pack('<Hi', minArea, maxArea) + rest
    open(os.path.join(out, name), 'wb').write(b)
def blocks(bright):
    rest = bytearray([30] * (31 * 16))
    for by in range(16):
        for bx in range(31):
            if bright(bx, by):
                rest[by * 31 + bx] = 230
    return bytes(rest)
sheet = blocks(lambda bx, by: 4 <= bx < 16 and 3 <= by < 12)
two = blocks(lambda bx, by: (2 <= bx < 8 and 2 <= by < 6) or (11 <= bx < 18 and 8 <= by < 13))
border = blocks(lambda bx, by: bx < 9 and 2 <= by < 12)
q = [(32, 24, False), (128, 96, False), (32, 96, False), (128, 24, False)]
seed('sheet_mode0', 160, 120, 0, q, False, [0, 0, 0, 0], 1, 3, 100, 100000, sheet)
seed('sheet_mode33_margins', 160, 120, 33, q, False, [3, 4, 5, 6], 0, 1, 50, 50000, sheet)
seed('two_blocks', 160, 120, 35, [(10, 10, False), (150, 12, False), (148, 110, False), (12, 108, False)], False, [-1, 0, 0, 0], 1, 4, 10, 1000000, two)
seed('border_sheet', 160, 120, 1, q, True, [0, 0, 0, 0], 1, 2, 0, 100000, border)
seed('far_quad', 64, 48, 0, [(-2000000000, 5, True), (2000000000, 7, True), (3, 2000000000, True), (9, -2000000000, True)], False, [0, 0, 0, 0], 0, 1, 0, 1000, sheet)
seed('tiny', 1, 1, 0, [(0, 0, False), (1, 1, False), (0, 1, False), (1, 0, False)], False, [0, 0, 0, 0], 1, 1, 0, 10, b'\xff')
