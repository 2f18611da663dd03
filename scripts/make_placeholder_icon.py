#!/usr/bin/env python3
"""Draws resources/qktplot.png: a 32 x 32, 24-bit icon of a spectrum curve
over an axis. Standard library only; the output is the same on every run."""

import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)


def curve(x: float, peak: float, width: float, height: float) -> float:
    return height * math.exp(-((x - peak) / width) ** 2)


def draw() -> list:
    pixels = [[WHITE] * SIZE for _ in range(SIZE)]
    for x in range(2, SIZE - 1):  # baseline
        pixels[SIZE - 4][x] = BLACK
    for y in range(2, SIZE - 3):  # count axis
        pixels[y][3] = BLACK
    for colour, peaks in ((OLIVE, ((12, 3.0, 14), (23, 2.5, 9))), (GREEN, ((10, 2.5, 22), (20, 3.0, 16)))):
        previous = None
        for x in range(4, SIZE - 1):
            value = sum(curve(x, *peak) for peak in peaks) + 1.5
            y = max(1, min(SIZE - 5, SIZE - 5 - int(value)))
            if previous is not None:
                for row in range(min(previous, y), max(previous, y) + 1):
                    pixels[row][x] = colour
            pixels[y][x] = colour
            previous = y
    return pixels


def png(pixels: list) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8 bits per channel, RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main() -> int:
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources/qktplot.png"
    target.write_bytes(png(draw()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
