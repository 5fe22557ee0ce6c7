#!/usr/bin/env python3
"""Draws the dictionary's application icons: an open book on a rounded indigo-to-teal tile.

Writes 32x32.png, 128x128.png, 128x128@2x.png (256 px), icon.png (512 px) and icon.ico (PNG
entries of 16, 32, 48 and 256 px) next to this script. The output is byte for byte the same on
every run: pure Python, zlib at a fixed level, no time stamps.

The 32 px tile is hinted by hand: its rounded corners are whole pixels, six transparent ones in
each corner, so every other pixel is fully opaque.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = (0x2B, 0x2F, 0x8F)     # indigo
BOTTOM = (0x11, 0x8C, 0x8C)  # teal
PAGE = (0xFA, 0xF7, 0xEE)
INK = (0x2B, 0x2F, 0x8F)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def tile_alpha(x, y, size):
    """Coverage of the rounded tile at pixel (x, y), 0..1."""
    if size == 32:
        # Hinted corners: the pixels with dx + dy < 3 from each corner are cut.
        dx = min(x, size - 1 - x)
        dy = min(y, size - 1 - y)
        return 0.0 if dx + dy < 3 else 1.0
    r = size * 0.19
    cx = min(max(x + 0.5, r), size - r)
    cy = min(max(y + 0.5, r), size - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return min(max(r - d + 0.5, 0.0), 1.0)


def in_book(u, v):
    """The open book in unit coordinates (0..1 over the tile): 0 outside, 1 page, 2 ink."""
    # Two pages that rise from the spine at u = 0.5, each a slanted quadrilateral.
    if not 0.18 <= u <= 0.82:
        return 0
    side = abs(u - 0.5)
    top = 0.30 + 0.06 * (1 - side / 0.32)
    bottom = 0.74 + 0.04 * (1 - side / 0.32)
    if not top <= v <= bottom:
        return 0
    if side < 0.018:
        return 2  # the spine
    # Three lines of text on each page.
    for line in (0.42, 0.52, 0.62):
        if 0.06 < side < 0.26 and abs(v - (line + 0.05 * (1 - side / 0.32))) < 0.018:
            return 2
    return 1


def pixel(x, y, size, samples):
    alpha = tile_alpha(x, y, size)
    if alpha == 0.0:
        return (0, 0, 0, 0)
    acc = [0.0, 0.0, 0.0]
    for sy in range(samples):
        for sx in range(samples):
            u = (x + (sx + 0.5) / samples) / size
            v = (y + (sy + 0.5) / samples) / size
            kind = in_book(u, v)
            colour = lerp(TOP, BOTTOM, v) if kind == 0 else (PAGE if kind == 1 else INK)
            for i in range(3):
                acc[i] += colour[i]
    n = samples * samples
    return tuple(round(c / n) for c in acc) + (round(alpha * 255),)


def render(size):
    samples = 4
    return [[pixel(x, y, size, samples) for x in range(size)] for y in range(size)]


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    """An icon file whose entries are PNG images, largest last."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, blob in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return out + data


def main():
    cache = {}

    def image(size):
        if size not in cache:
            cache[size] = png(render(size))
        return cache[size]

    files = {
        "32x32.png": image(32),
        "128x128.png": image(128),
        "128x128@2x.png": image(256),
        "icon.png": image(512),
        "icon.ico": ico([(s, image(s)) for s in (16, 32, 48, 256)]),
    }
    for name, blob in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(blob)


if __name__ == "__main__":
    main()
