#!/usr/bin/env python3
"""Writes the application icon: resources/qktplot.svg and resources/qktplot.png.

One description of the picture (a cream plot with a black baseline and two
spectra, green and purple, each with its peaks over a falling tail, in the
program's first curve colours) becomes both files: the SVG as vector paths, the
PNG as a 32 x 32 picture in 24-bit colour without alpha, rasterised here with
8 x 8 samples per pixel and written with zlib. Standard library only; the
output is byte-identical on every run (the test resources_icon_regenerate
checks it).

Usage: scripts/make_icon.py [OUTPUT_DIR]   (default: resources/ of the project)
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SUPERSAMPLING = 8

CREAM = (255, 251, 240)
FRAME = (96, 96, 96)
BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
PURPLE = (128, 0, 128)


def peak(x, centre, height, half_width):
    t = (x - centre) / half_width
    return height / (1.0 + t * t) * 0.4 + height * math.exp(-math.log(2.0) * t * t) * 0.6


def green_curve(x):
    """Counts of the front spectrum in icon units (height above the baseline)."""
    return 12.0 * math.exp(-(x - 4.0) / 3.0) + 6.0 + peak(x, 11.5, 15.0, 1.2) + peak(x, 24.0, 7.0, 1.3)


def purple_curve(x):
    return 6.0 * math.exp(-(x - 4.0) / 3.5) + 1.5 + peak(x, 18.5, 13.0, 1.3)


BASELINE_Y = 27.0
CURVE_LEFT = 4.0
CURVE_RIGHT = 29.0
STEP = 0.25


def polyline(curve):
    points = []
    steps = int(round((CURVE_RIGHT - CURVE_LEFT) / STEP))
    for i in range(steps + 1):
        x = CURVE_LEFT + i * STEP
        # Two decimals, so the SVG and the PNG draw exactly the same points.
        points.append((round(x, 2), round(BASELINE_Y - curve(x), 2)))
    return points


# The strokes, painted in this order: (colour, width, points).
def strokes():
    return [
        (BLACK, 1.0, [(2.5, BASELINE_Y + 0.5), (29.5, BASELINE_Y + 0.5)]),       # baseline
        (BLACK, 1.0, [(CURVE_LEFT + 0.5, BASELINE_Y + 0.5), (CURVE_LEFT + 0.5, BASELINE_Y + 2.5)]),  # ticks
        (BLACK, 1.0, [(16.5, BASELINE_Y + 0.5), (16.5, BASELINE_Y + 2.5)]),
        (BLACK, 1.0, [(28.5, BASELINE_Y + 0.5), (28.5, BASELINE_Y + 2.5)]),
        (PURPLE, 1.3, polyline(purple_curve)),
        (GREEN, 1.4, polyline(green_curve)),
    ]


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def svg_text():
    rows = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        "  <title>qktplot</title>",
        f'  <rect x="0" y="0" width="{SIZE}" height="{SIZE}" fill="{hex_colour(FRAME)}"/>',
        f'  <rect x="1" y="1" width="{SIZE - 2}" height="{SIZE - 2}" fill="{hex_colour(CREAM)}"/>',
    ]
    for colour, width, points in strokes():
        coordinates = " ".join(f"{x:g},{y:g}" for x, y in points)
        rows.append(f'  <polyline fill="none" stroke="{hex_colour(colour)}" stroke-width="{width:g}" '
                    f'stroke-linecap="butt" stroke-linejoin="round" points="{coordinates}"/>')
    rows.append("</svg>")
    return ("\n".join(rows) + "\n").encode("utf-8")


def stroke_coverage(width, points):
    """Share of each pixel that the stroke covers, from SUPERSAMPLING^2 samples per pixel."""
    n = SIZE * SUPERSAMPLING
    inside = bytearray(n * n)
    reach = width / 2.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        dx, dy = x1 - x0, y1 - y0
        length_sq = dx * dx + dy * dy
        left = max(0, int(math.floor((min(x0, x1) - reach) * SUPERSAMPLING)))
        right = min(n - 1, int(math.ceil((max(x0, x1) + reach) * SUPERSAMPLING)))
        top = max(0, int(math.floor((min(y0, y1) - reach) * SUPERSAMPLING)))
        bottom = min(n - 1, int(math.ceil((max(y0, y1) + reach) * SUPERSAMPLING)))
        for sy in range(top, bottom + 1):
            py = (sy + 0.5) / SUPERSAMPLING
            for sx in range(left, right + 1):
                px = (sx + 0.5) / SUPERSAMPLING
                t = ((px - x0) * dx + (py - y0) * dy) / length_sq
                # Butt ends at the two ends of the line, round joins between segments.
                if (t < 0.0 and (x0, y0) == points[0]) or (t > 1.0 and (x1, y1) == points[-1]):
                    continue
                t = min(1.0, max(0.0, t))
                ex, ey = x0 + t * dx - px, y0 + t * dy - py
                if ex * ex + ey * ey <= reach * reach:
                    inside[sy * n + sx] = 1
    coverage = [0.0] * (SIZE * SIZE)
    per_pixel = SUPERSAMPLING * SUPERSAMPLING
    for sy in range(n):
        row = (sy // SUPERSAMPLING) * SIZE
        for sx in range(n):
            if inside[sy * n + sx]:
                coverage[row + sx // SUPERSAMPLING] += 1.0 / per_pixel
    return coverage


def raster():
    pixels = [list(FRAME) for _ in range(SIZE * SIZE)]
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            pixels[y * SIZE + x] = list(CREAM)
    for colour, width, points in strokes():
        for index, share in enumerate(stroke_coverage(width, points)):
            if share > 0.0:
                share = min(1.0, share)
                pixels[index] = [p * (1.0 - share) + c * share for p, c in zip(pixels[index], colour)]
    return [tuple(int(math.floor(v + 0.5)) for v in p) for p in pixels]


def png_bytes(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)  # filter: none
        for r, g, b in pixels[y * SIZE:(y + 1) * SIZE]:
            raw += bytes((r, g, b))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB, no alpha, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, "resources")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "qktplot.svg"), "wb") as out:
        out.write(svg_text())
    with open(os.path.join(out_dir, "qktplot.png"), "wb") as out:
        out.write(png_bytes(raster()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
