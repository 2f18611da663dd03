#!/usr/bin/env python3
"""Checks the application icon: resources/qktplot.png and resources/qktplot.svg.

The PNG must be a valid 32 x 32 picture in 24-bit colour without alpha (every
chunk's checksum right, the pixel data complete) that shows the design: a
cream ground with green and purple curve strokes and a black baseline. The SVG
must be well-formed and describe the same 32 x 32 picture.

Usage: check_icon.py PNG SVG
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SIZE = 32
CREAM = (255, 251, 240)
GREEN = (0, 128, 0)
PURPLE = (128, 0, 128)
BLACK = (0, 0, 0)


def read_png(path):
    with open(path, "rb") as data_file:
        data = data_file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    chunks = []
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 4:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(body) & 0xFFFFFFFF != crc:
            raise ValueError(f"bad checksum in chunk {kind!r}")
        chunks.append((kind, body[4:]))
        pos += 12 + length
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise ValueError("chunks out of order")
    width, height, depth, colour_type, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (width, height) != (SIZE, SIZE):
        raise ValueError(f"size {width} x {height}, expected {SIZE} x {SIZE}")
    if (depth, colour_type) != (8, 2):
        raise ValueError(f"bit depth {depth}, colour type {colour_type}: expected 8-bit RGB without alpha")
    if (compression, filtering, interlace) != (0, 0, 0):
        raise ValueError("unexpected compression, filter method or interlacing")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = 1 + 3 * SIZE
    if len(raw) != stride * SIZE:
        raise ValueError("pixel data incomplete")
    pixels = []
    for y in range(SIZE):
        if raw[y * stride] != 0:
            raise ValueError("only unfiltered rows are expected")  # what make_icon.py writes
        row = raw[y * stride + 1:(y + 1) * stride]
        pixels.extend(tuple(row[i:i + 3]) for i in range(0, len(row), 3))
    return pixels


def png_problems(path):
    pixels = read_png(path)
    found = []
    for name, colour, least in (("cream ground", CREAM, SIZE * SIZE // 2), ("green curve", GREEN, 12),
                                ("purple curve", PURPLE, 8), ("black baseline", BLACK, 12)):
        if pixels.count(colour) < least:
            found.append(f"fewer than {least} pixels of the {name} {colour}")
    return found


def svg_problems(path):
    root = ElementTree.parse(path).getroot()
    found = []
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        found.append(f"root element {root.tag}")
    if root.get("viewBox") != f"0 0 {SIZE} {SIZE}":
        found.append(f"viewBox {root.get('viewBox')!r}")
    strokes = {line.get("stroke") for line in root.iter("{http://www.w3.org/2000/svg}polyline")}
    for colour in ("#008000", "#800080", "#000000"):
        if colour not in strokes:
            found.append(f"no stroke in {colour}")
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    found = []
    for path, check in ((argv[1], png_problems), (argv[2], svg_problems)):
        try:
            found += [f"{path}: {problem}" for problem in check(path)]
        except (OSError, ValueError, struct.error, zlib.error, ElementTree.ParseError) as error:
            found.append(f"{path}: {error}")
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
