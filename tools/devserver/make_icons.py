#!/usr/bin/env python3
"""Draws the sample more-games icons (moregames/icons/*.png) with the standard library only.

    tools/devserver/make_icons.py    rewrites the icons beside this script
"""
import math
import pathlib
import struct
import zlib

SIZE = 128


def write_png(path, pixel):
    """Writes a SIZE x SIZE RGBA PNG; pixel(x, y) gives (r, g, b, a) for the pixel's centre."""
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(SIZE))
        for y in range(SIZE))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rounded_square(x, y, radius=22):
    """Whether the point lies on the icon's rounded-square tile."""
    cx = min(max(x, radius), SIZE - radius)
    cy = min(max(y, radius), SIZE - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def rivers(x, y):
    if not rounded_square(x, y):
        return (0, 0, 0, 0)
    for band in (44, 68, 92):  # three white waves across a blue tile
        if abs(y - (band + 8 * math.sin(x / 12.0))) < 4:
            return (240, 248, 255, 255)
    return (30, 110, 200, 255)


def lanterns(x, y):
    if not rounded_square(x, y):
        return (0, 0, 0, 0)
    glow = math.hypot(x - 64, y - 70)
    if glow < 30:  # an orange lantern with a darker cap on a night-purple tile
        return (250, 160, 40, 255)
    if abs(x - 64) < 12 and 30 < y < 42:
        return (120, 60, 20, 255)
    return (52, 30, 90, 255)


def planes(x, y):
    if not rounded_square(x, y):
        return (0, 0, 0, 0)
    # A white paper plane (a triangle pointing up-right) on a green tile.
    u, v = x - 24, 104 - y
    if u >= 0 and v >= 0 and abs(u - v) <= 0.35 * (u + v) and u + v <= 120:
        return (250, 250, 245, 255)
    return (40, 150, 90, 255)


if __name__ == "__main__":
    icons = pathlib.Path(__file__).resolve().parent / "moregames" / "icons"
    icons.mkdir(parents=True, exist_ok=True)
    write_png(icons / "rivers.png", rivers)
    write_png(icons / "lanterns.png", lanterns)
    write_png(icons / "planes.png", planes)
