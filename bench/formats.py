#!/usr/bin/python3
"""The picture formats side by side, run by bench/formats: qktplot-render
draws every count of the 84 MB spectrum (`--x-zoom 0.0007`, 14 million counts
in 913 columns) into a PNG, an SVG, a PDF and a JPEG, whole process, offscreen.
The runs are interleaved, in a new order each round (fixed seed), each with
its input read into the page cache just before, so that a busy moment of the
shared machine spreads over all formats alike. Prints a Markdown table of
median wall and processor times, peak memory, file sizes and the ratios to
the PNG, then the targets: the SVG under 1 MB, the SVG and the PDF within
1.5 times the PNG's wall time.

A vector picture holds, per pixel column, the points the raster picture
paints, so its size follows the picture's width, not the channel count. The
data, the page-cache preread and the measurement of a run are bench/compare's
(the same files under build/release/bench-compare/data/), so both benchmarks
time the same thing the same way. Every output is checked after each run: the
PNG's and the JPEG's signature and size, the SVG parsed as XML, the PDF's
header and end-of-file marker.
"""

import argparse
import datetime
import os
import platform
import random
import shutil
import statistics
import struct
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import compare

FORMATS = ["png", "svg", "pdf", "jpg"]
NAMES = {"png": "PNG", "svg": "SVG", "pdf": "PDF", "jpg": "JPEG"}
SVG_MAX_BYTES = 1_000_000
VECTOR_MAX_RATIO = 1.5


def check_png(data):
    if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[12:16] != b"IHDR":
        return "not a PNG file"
    width, height = struct.unpack(">II", data[16:24])
    if (width, height) != (compare.WIDTH, compare.HEIGHT):
        return "a PNG of %d x %d pixels, not %d x %d" % (width, height, compare.WIDTH, compare.HEIGHT)
    return None


def check_jpeg(data):
    if not data.startswith(b"\xff\xd8\xff") or not data.rstrip(b"\0").endswith(b"\xff\xd9"):
        return "not a whole JPEG file"
    return None


def check_svg(data):
    try:
        root = ElementTree.fromstring(data)
    except ElementTree.ParseError as error:
        return "the SVG is not valid XML: %s" % error
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        return "the SVG's root element is %s" % root.tag
    if root.get("viewBox", "").split() != ["0", "0", str(compare.WIDTH), str(compare.HEIGHT)]:
        return "the SVG's view box is %r" % root.get("viewBox")
    return None


def check_pdf(data):
    if not data.startswith(b"%PDF-"):
        return "the PDF does not start with %PDF-"
    if not data.rstrip().endswith(b"%%EOF"):
        return "the PDF does not end with %%EOF"
    return None


CHECKS = {"png": check_png, "jpg": check_jpeg, "svg": check_svg, "pdf": check_pdf}


def checked_size(fmt, path):
    """The output's size in bytes, after checking that it is a whole file of its format."""
    with open(path, "rb") as picture:
        data = picture.read()
    problem = "the file is empty" if not data else CHECKS[fmt](data)
    if problem:
        sys.exit("%s: %s" % (path, problem))
    return len(data)


def size_text(size):
    return "%.1f KB" % (size / 1000.0) if size < 1_000_000 else "%.2f MB" % (size / 1e6)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=11, help="rounds over all formats (default 11)")
    parser.add_argument("--work", required=True)
    parser.add_argument("--render", required=True)
    args = parser.parse_args()
    if args.runs < 1:
        sys.exit("--runs needs at least 1")

    big, _ = compare.make_data(os.path.join(args.work, "data"))
    out = os.path.join(args.work, "formats")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    scratch = tempfile.mkdtemp(prefix="formats-")
    render = os.path.abspath(args.render)
    cases = {fmt: compare.Case("formats", fmt, [render, "--x-zoom", compare.ALL_IN_VIEW_ZOOM, "-o",
                                                os.path.join(out, "all." + fmt), big],
                               [big], os.path.join(out, "all." + fmt), compare.OFFSCREEN)
             for fmt in FORMATS}

    # Warm the page cache and the renderer's own files.
    for fmt in FORMATS:
        compare.preread(cases[fmt].inputs)
        compare.measure(cases[fmt], scratch)
        checked_size(fmt, cases[fmt].out)
    times = {fmt: [] for fmt in FORMATS}
    cpus = {fmt: [] for fmt in FORMATS}
    peaks = {fmt: [] for fmt in FORMATS}
    sizes = {fmt: set() for fmt in FORMATS}
    order = random.Random(1)
    loads = [os.getloadavg()[0]]
    for run in range(args.runs):
        for fmt in order.sample(FORMATS, len(FORMATS)):
            compare.preread(cases[fmt].inputs)
            wall, peak, cpu = compare.measure(cases[fmt], scratch)
            times[fmt].append(wall)
            peaks[fmt].append(peak)
            cpus[fmt].append(cpu)
            sizes[fmt].add(checked_size(fmt, cases[fmt].out))
        loads.append(os.getloadavg()[0])
        print("run %d of %d done" % (run + 1, args.runs), file=sys.stderr)
    shutil.rmtree(scratch, ignore_errors=True)
    # The same picture every time: a size that changes between runs is a fault.
    for fmt in FORMATS:
        if len(sizes[fmt]) != 1:
            sys.exit("the %s file's size changed between runs: %s" % (fmt, sorted(sizes[fmt])))

    median = {fmt: statistics.median(times[fmt]) for fmt in FORMATS}
    cpu_median = {fmt: statistics.median(cpus[fmt]) for fmt in FORMATS}
    size = {fmt: sizes[fmt].pop() for fmt in FORMATS}
    print("Measured %s on %s, %d cores, %s; load average (1 minute) %.1f to %.1f over the run; median of %d runs."
          % (datetime.date.today().isoformat(), compare.processor_name(), os.cpu_count(),
             platform.platform(terse=True), min(loads), max(loads), args.runs))
    print("Every count of the %.0f MB spectrum (%s counts) in view: `qktplot-render --x-zoom %s -o all.FORMAT`, "
          "%d x %d pixels, offscreen." % (os.path.getsize(big) / 1e6, compare.spaced(compare.BIG_COUNTS),
                                          compare.ALL_IN_VIEW_ZOOM, compare.WIDTH, compare.HEIGHT))
    print()
    print("| format | wall time | processor time | peak memory | file size | × PNG, wall (processor) time |")
    print("|---|---:|---:|---:|---:|---:|")
    for fmt in FORMATS:
        print("| %s | %.3f s | %.3f s | %.1f MB | %s | %.2f (%.2f) |"
              % (NAMES[fmt], median[fmt], cpu_median[fmt], max(peaks[fmt]), size_text(size[fmt]),
                 median[fmt] / median["png"], cpu_median[fmt] / max(cpu_median["png"], 0.01)))
    print()
    print("Whole process, medians; processor time is user + system time (GNU time, in steps of 10 ms); peak memory "
          "is the largest resident set of the runs. JPEG is there for reference.")

    def check(text, ok):
        print("- %s: %s" % (text, "met" if ok else "MISSED"))

    print()
    print("Targets:")
    check("SVG under 1 MB (%s)" % size_text(size["svg"]), size["svg"] < SVG_MAX_BYTES)
    for fmt in ("svg", "pdf"):
        ratio = median[fmt] / median["png"]
        check("%s within %.1f × the PNG's wall time (%.2f ×)" % (NAMES[fmt], VECTOR_MAX_RATIO, ratio),
              ratio <= VECTOR_MAX_RATIO)


if __name__ == "__main__":
    main()
