#!/usr/bin/env python3
"""Writes the two metafile fixtures of the floor background tests.

Both are a 480 x 360 pixel plan (5 x 3.75 inches at 96 dots an inch) on a
white ground: a black filled square from (100, 100) to (200, 200) and a black
frame along the border. Written record by record after the published
formats ([MS-WMF], [MS-EMF]), so that every byte is accounted for.

    python3 make_metafiles.py   # writes pianta.wmf and pianta.emf here
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 480, 360


def wmf():
    def record(function, *params):
        return struct.pack('<IH', 3 + len(params), function) + struct.pack('<%dh' % len(params), *params)

    def words(fmt, *values):
        data = struct.pack('<' + fmt, *values)
        return struct.unpack('<%dh' % (len(data) // 2), data)

    records = [
        record(0x020B, 0, 0),                               # SETWINDOWORG y, x
        record(0x020C, H, W),                               # SETWINDOWEXT y, x
        record(0x02FC, *words('HIH', 0, 0x000000, 0)),      # CREATEBRUSHINDIRECT solid black
        record(0x012D, 0),                                  # SELECTOBJECT brush
        record(0x02FA, *words('HhhI', 0, 2, 0, 0x000000)),  # CREATEPENINDIRECT solid, 2 wide, black
        record(0x012D, 1),                                  # SELECTOBJECT pen
        record(0x041B, 200, 200, 100, 100),                 # RECTANGLE bottom, right, top, left
        record(0x0325, *words('h', 5), *words('hhhhhhhhhh', 1, 1, W - 2, 1, W - 2, H - 2, 1, H - 2, 1, 1)),  # POLYLINE
        struct.pack('<IH', 3, 0),                           # EOF
    ]
    body = b''.join(records)
    size_words = (18 + len(body)) // 2
    max_record = max(len(r) for r in records) // 2
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, size_words, 2, max_record, 0)
    placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, W, H, 96, 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', placeable):
        checksum ^= w
    return placeable + struct.pack('<H', checksum) + header + body


def emf():
    records = [
        struct.pack('<III', 17, 12, 1),                                 # SETMAPMODE MM_TEXT
        struct.pack('<IIIIII', 39, 24, 1, 0, 0x000000, 0),              # CREATEBRUSHINDIRECT 1: solid black
        struct.pack('<III', 37, 12, 1),                                 # SELECTOBJECT 1
        struct.pack('<IIiiii', 43, 24, 100, 100, 200, 200),             # RECTANGLE
        struct.pack('<III', 37, 12, 0x80000005),                        # SELECTOBJECT NULL_BRUSH (stock)
        struct.pack('<IIiiii', 43, 24, 1, 1, W - 1, H - 1),             # RECTANGLE: the frame
        struct.pack('<IIIII', 14, 20, 0, 16, 20),                       # EOF
    ]
    body = b''.join(records)
    total = 88 + len(body)
    header = struct.pack('<II', 1, 88)
    header += struct.pack('<iiii', 0, 0, W - 1, H - 1)                  # bounds, device pixels
    header += struct.pack('<iiii', 0, 0, W * 2540 // 96, H * 2540 // 96)  # frame, 0.01 mm
    header += struct.pack('<IIIIHHIII', 0x464D4520, 0x10000, total, 1 + len(records), 2, 0, 0, 0, 0)
    header += struct.pack('<iiii', 1024, 768, 270, 203)                 # reference device: pixels, mm
    assert len(header) == 88
    return header + body


for name, data in (('pianta.wmf', wmf()), ('pianta.emf', emf())):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)
