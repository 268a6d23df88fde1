#!/usr/bin/env python3
"""Compares the engine (through kelvo_resample_ppm) with independent resamplers:
Pillow for the triangle and Lanczos kernels on a smooth photo-like picture,
an integer transcription of the kernel rules for all eight kernels on hard
edges, the nearest-neighbour column map, and numpy block means for the area
average. Usage: compare_resample.py path/to/kelvo_resample_ppm"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

TOOL = sys.argv[1]
WORK = tempfile.mkdtemp(prefix="kelvo-resample-")
failures = []


def run(src, dw, dh, kind):
    """The engine's result for the picture (h x w x 3 uint8) as an array."""
    a = os.path.join(WORK, "in.ppm")
    b = os.path.join(WORK, "out.ppm")
    Image.fromarray(src, "RGB").save(a)
    subprocess.run([TOOL, a, b, str(dw), str(dh), str(kind)], check=True)
    with Image.open(b) as im:
        return np.asarray(im.convert("RGB"), dtype=np.int32)


def check(name, ok, detail=""):
    if not ok:
        failures.append(f"{name}: {detail}")
        print("FAIL", name, detail)
    else:
        print("ok  ", name)


# --- fixtures ---------------------------------------------------------------

def smooth(w, h):
    y, x = np.mgrid[0:h, 0:w].astype(float)
    r = 128 + 90 * np.sin(x / 7.0) * np.cos(y / 9.0)
    g = 40 + 170 * (x + y) / (w + h)
    b = 128 + 100 * np.sin((x - 2 * y) / 11.0)
    return np.clip(np.stack([r, g, b], axis=2), 0, 255).round().astype(np.uint8)


def edges(w, h):
    y, x = np.mgrid[0:h, 0:w]
    img = np.zeros((h, w, 3), np.uint8)
    img[..., 0] = np.where((x // 3 + y // 4) % 2 == 0, 255, 0)
    img[..., 1] = np.where(x > w // 2, 230, 10)
    img[..., 2] = np.where((x - y) % 5 == 0, 255, 30)
    return img


# --- integer transcription of the kernel rules -------------------------------

def sinc(x):
    if x == 0:
        return 1.0
    x *= math.pi
    return math.sin(x) / x


KERNELS = {
    1: (lambda a, x: 1 - a if a < 1 else 0.0, 1.0),
    2: (lambda a, x: (2 * a - 3) * a * a + 1 if a < 1 else 0.0, 1.0),
    3: (lambda a, x: 0.75 - a * a if a < 0.5 else (0.5 * (a - 1.5) ** 2 if a < 1.5 else 0.0), 1.5),
    4: (lambda a, x: 0.5 * a ** 3 - a * a + 2 / 3 if a < 1 else ((2 - a) ** 3 / 6 if a < 2 else 0.0), 2.0),
    5: (lambda a, x: sinc(x) * sinc(x / 3) if a < 3 else 0.0, 3.0),
    6: (lambda a, x: (7 * a ** 3 - 12 * a * a + 16 / 3) / 6 if a < 1
        else ((-(7 / 3) * a ** 3 + 12 * a * a - 20 * a + 32 / 3) / 6 if a < 2 else 0.0), 2.0),
    7: (lambda a, x: 1.0 if -0.5 < x <= 0.5 else 0.0, 1.0),
    8: (lambda a, x: 1 - x if 0 <= x < 1 else (1 + x if -1 <= x < 0 else 0.0), 1.0),
}


def k(kind, x):
    return KERNELS[kind][0](abs(x), x)


def ceil_int(x):
    t = math.trunc(x)
    return t + 1 if x - t > 0 else t


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def contributors(sn, dn, kind):
    r = KERNELS[kind][1]
    s = dn / sn if sn == 1 or dn == 1 else (dn - 1) / (sn - 1)
    lists = []
    for i in range(dn):
        c = i / s
        R, f = (r, 1.0) if s >= 1 else (r / s, 1 / s)
        lst = []
        for j in range(math.floor(c - R), ceil_int(c + R) + 1):
            w = round(k(kind, c - j) * 256) if s >= 1 else round(k(kind, (c - j) / f) * 256 / f)
            if w == 0:
                continue
            n = -j if j < 0 else (2 * sn - 1 - j if j >= sn else j)
            lst.append((min(max(n, 0), sn - 1), w))
        assert len(lst) <= math.trunc(2 * R + 1)
        lists.append(lst)
    return lists


def apply(lists, values):
    """values: list of ints along one direction -> filtered list."""
    out = []
    for lst in lists:
        W = sum(w for _, w in lst)
        S = sum(w * values[n] for n, w in lst)
        v = tdiv(S, W) if W != 0 else tdiv(S, 256)
        out.append(min(max(v, 0), 255))
    return out


def transcription(src, dw, dh, kind):
    sh, sw, _ = src.shape
    hl, vl = contributors(sw, dw, kind), contributors(sh, dh, kind)
    mid = np.zeros((sh, dw, 3), np.int64)
    for y in range(sh):
        for ch in range(3):
            mid[y, :, ch] = apply(hl, [int(v) for v in src[y, :, ch]])
    out = np.zeros((dh, dw, 3), np.int64)
    for x in range(dw):
        for ch in range(3):
            out[:, x, ch] = apply(vl, [int(v) for v in mid[:, x, ch]])
    return out


# --- the comparisons ---------------------------------------------------------

def inner_mask(sn, dn, radius):
    """Target indices whose sample lies farther from the edges than the support."""
    step = (sn - 1) / (dn - 1)
    support = radius * max(1.0, step)
    return [i for i in range(dn) if i * step - support >= 0 and i * step + support <= sn - 1]


def pillow_box_range(sn, dn):
    """Target indices whose Pillow box stays inside the picture, and the box."""
    step = (sn - 1) / (dn - 1)
    first = [i for i in range(dn) if 0.5 + (i - 0.5) * step >= 0]
    inside = [i for i in first if 0.5 + (i + 0.5) * step <= sn]
    i0, i1 = inside[0], inside[-1]
    return i0, i1, 0.5 + (i0 - 0.5) * step, 0.5 + (i1 + 0.5) * step


def compare_pillow(name, src, dw, dh, kind, flt, radius, tolerance):
    sh, sw, _ = src.shape
    ours = run(src, dw, dh, kind)
    x0, x1, bx0, bx1 = pillow_box_range(sw, dw)
    y0, y1, by0, by1 = pillow_box_range(sh, dh)
    ref = np.asarray(Image.fromarray(src, "RGB").resize((x1 - x0 + 1, y1 - y0 + 1), flt, box=(bx0, by0, bx1, by1)),
                     dtype=np.int32)
    xs = [i for i in inner_mask(sw, dw, radius) if x0 <= i <= x1]
    ys = [j for j in inner_mask(sh, dh, radius) if y0 <= j <= y1]
    a = ours[np.ix_(ys, xs)]
    b = ref[np.ix_([j - y0 for j in ys], [i - x0 for i in xs])]
    diff = int(np.abs(a - b).max())
    check(f"{name} {sw}x{sh}->{dw}x{dh} against Pillow", len(xs) > 3 and len(ys) > 3 and diff <= tolerance,
          f"largest difference {diff} over {len(xs)}x{len(ys)} pixels")


try:
    photo = smooth(60, 45)
    for dw, dh in ((150, 110), (23, 17)):
        compare_pillow("rfTriangle", photo, dw, dh, 1, Image.Resampling.BILINEAR, 1.0, 3)
        compare_pillow("rfLanczos3", photo, dw, dh, 5, Image.Resampling.LANCZOS, 3.0, 3)

    hard = edges(37, 29)
    for kind in range(1, 9):
        for dw, dh in ((61, 44), (14, 11), (37, 9), (1, 29)):
            ours = run(hard, dw, dh, kind)
            ref = transcription(hard, dw, dh, kind)
            diff = np.argwhere(ours != ref)
            check(f"kind {kind} 37x29->{dw}x{dh} against the transcription", len(diff) == 0,
                  f"first difference at {diff[:1].tolist()}")

    # Nearest neighbour: column Trunc(sw / dw * i), row Trunc(sh / dh * y).
    for dw, dh in ((80, 51), (13, 7)):
        ours = run(hard, dw, dh, 0)
        cols = [math.trunc(37 / dw * i) for i in range(dw)]
        rows = [math.trunc(29 / dh * j) for j in range(dh)]
        check(f"rfNone 37x29->{dw}x{dh} against the map", np.array_equal(ours, hard[np.ix_(rows, cols)]))

    # Area average: each target pixel the rounded mean of its block.
    block = np.random.default_rng(7).integers(0, 256, (4, 4, 3), dtype=np.uint8)
    means = block.reshape(2, 2, 2, 2, 3).astype(float).mean(axis=(1, 3))
    expected = np.where(np.abs(means - np.floor(means) - 0.5) < 1e-9,
                        2 * np.round(means / 2), np.round(means)).astype(np.int32)
    check("rfAreaBilinear 4x4->2x2 against numpy block means", np.array_equal(run(block, 2, 2, 10), expected))
    big = np.random.default_rng(3).integers(0, 256, (12, 18, 3), dtype=np.uint8)
    means = big.reshape(4, 3, 6, 3, 3).astype(float).mean(axis=(1, 3))
    diff = np.abs(run(big, 6, 4, 10) - means).max()
    check("rfAreaBilinear 18x12->6x4 against numpy block means", diff <= 0.5 + 1e-9, f"largest difference {diff}")
finally:
    shutil.rmtree(WORK, ignore_errors=True)

if failures:
    print(f"{len(failures)} comparison(s) failed")
    sys.exit(1)
