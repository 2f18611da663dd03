#!/usr/bin/python3
"""Whole-process comparison of qktplot-render with gnuplot, matplotlib and
`wc -l`, run by bench/compare. Generates its data, runs every command several
times (interleaved, in a new order each round, so that a busy moment of the
machine spreads over all of them; each with its input read into the page
cache just before), and prints a Markdown table of median wall times and peak
memory with ratios to `wc -l` (the floor: reading the same bytes) and to
qktplot-render.

Wall time is taken around each process; peak memory is the maximum resident
set size that GNU time reports (for a loop of runs, the largest single run).
"""

import argparse
import datetime
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

BIG_COUNTS = 14_000_000
SMALL_COUNTS = 8192
SMALL_FILES = 1000
FEW_FILES = 20
WIDTH, HEIGHT = 913, 645
DATA_VERSION = "1"

MATPLOTLIB_SCRIPT = r"""
import sys
import numpy as np
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt

out, files = sys.argv[1], sys.argv[2:]
fig = plt.figure(figsize=(%d / 100, %d / 100), dpi=100)
ax = fig.add_subplot()
for path in files:
    counts = np.loadtxt(path, skiprows=1, dtype=np.int32, ndmin=1)
    ax.plot(counts, linewidth=1)
fig.savefig(out, pil_kwargs={"quality": 90})
""" % (WIDTH, HEIGHT)


def spectrum(rng, channels, start):
    """Counts of a spectrum: a falling background with peaks, and Poisson
    counting noise; five digits a count, as the instrument writes them."""
    k = np.arange(start, start + channels, dtype=np.float64)
    shape = (20000 + 40000 * np.exp(-k / 6e6)
             + 30000 * np.exp(-((k % 700000) - 350000.0) ** 2 / (2 * 20000.0 ** 2))
             + 25000 * np.exp(-((k % 8192) - 3000.0) ** 2 / (2 * 150.0 ** 2)))
    return rng.poisson(shape).clip(10000, 99999)


def write_spectrum(path, header, counts):
    with open(path, "w") as out:
        out.write(header + "\n")
        out.write("\n".join(map(str, counts.tolist())))
        out.write("\n")


def make_data(folder):
    stamp = os.path.join(folder, "version")
    big = os.path.join(folder, "big.dat")
    small = [os.path.join(folder, "small", "s%04d.dat" % i) for i in range(SMALL_FILES)]
    if os.path.exists(stamp) and open(stamp).read() == DATA_VERSION:
        return big, small
    print("Generating the data in %s ..." % folder, file=sys.stderr)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "small"))
    rng = np.random.default_rng(20240229)
    write_spectrum(big, "100 10 -5 4", spectrum(rng, BIG_COUNTS, 0))
    for i, path in enumerate(small):
        write_spectrum(path, "%d %.1f %.1f %.1f" % (i, i % 17 - 8, i % 11 - 5, 1 + i % 7),
                       spectrum(rng, SMALL_COUNTS, 3000 * i))
    with open(stamp, "w") as out:
        out.write(DATA_VERSION)
    return big, small


def gnuplot_script(folder, name, files, out):
    path = os.path.join(folder, name + ".gp")
    with open(path, "w") as script:
        script.write("set terminal jpeg size %d,%d\n" % (WIDTH, HEIGHT))
        script.write("set output '%s'\n" % out)
        script.write("set key off\n")
        script.write("plot " + ", ".join("'%s' skip 1 using 0:1 with lines" % f for f in files) + "\n")
    return path


def preread(paths):
    """Reads files into the page cache, so that every program finds its data there."""
    for path in paths:
        with open(path, "rb") as data:
            while data.read(1 << 20):
                pass


def measure(command, scratch):
    """One run: (wall seconds, peak resident set in MB, processor seconds)."""
    report = os.path.join(scratch, "time.out")
    begin = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", report] + command,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - begin
    if done.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (done.returncode, " ".join(command[:4]),
                                            done.stderr.decode(errors="replace")[-2000:]))
    with open(report) as lines:
        peak_kb, user, system = lines.read().split()[-3:]
    return wall, int(peak_kb) / 1024.0, float(user) + float(system)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--loop-runs", type=int, default=3, help="runs of the 1000-process loop")
    parser.add_argument("--work", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--bare", required=True)
    args = parser.parse_args()

    data = os.path.join(args.work, "data")
    big, small = make_data(data)
    few = small[:FEW_FILES]
    out = os.path.join(args.work, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "each"))
    os.makedirs(os.path.join(out, "runs"))
    scratch = tempfile.mkdtemp(prefix="compare-")
    mpl = os.path.join(out, "plot.py")
    with open(mpl, "w") as script:
        script.write(MATPLOTLIB_SCRIPT)
    render, py = os.path.abspath(args.render), "/usr/bin/python3"
    loop = ('for f; do n=${f##*/}; "$0" -o "%s/${n%%.dat}.jpg" "$f"; done'
            % os.path.join(out, "runs"))

    inputs = {"big": [big], "few": few, "start": [], "each": small}
    # (group, label, command); the first of a group is its floor.
    cases = [
        ("big", "wc -l", ["wc", "-l", big]),
        ("big", "qktplot-render", [render, "-o", os.path.join(out, "big.jpg"), big]),
        ("big", "qktplot-render, all in view", [render, "--x-zoom", "0.0007", "-o", os.path.join(out, "all.jpg"), big]),
        ("big", "gnuplot", ["gnuplot", gnuplot_script(out, "big", [big], os.path.join(out, "big-gp.jpg"))]),
        ("big", "matplotlib", [py, mpl, os.path.join(out, "big-mpl.jpg"), big]),
        ("few", "wc -l", ["wc", "-l"] + few),
        ("few", "qktplot-render", [render, "-o", os.path.join(out, "few.jpg")] + few),
        ("few", "gnuplot", ["gnuplot", gnuplot_script(out, "few", few, os.path.join(out, "few-gp.jpg"))]),
        ("few", "matplotlib", [py, mpl, os.path.join(out, "few-mpl.jpg")] + few),
        ("start", "bare Qt GUI application", [os.path.abspath(args.bare)]),
        ("start", "qktplot-render", [render, "-o", os.path.join(out, "frame.jpg")]),
        ("each", "wc -l", ["wc", "-l"] + small),
        ("each", "qktplot-render --each", [render, "--each", os.path.join(out, "each")] + small),
        ("each", "1000 × qktplot-render", ["bash", "-c", loop, render] + small),
    ]
    slow = {"1000 × qktplot-render"}

    # Warm the page cache and the programs' own files.
    for group, label, command in cases:
        if label not in slow:
            measure(command, scratch)
    times = {(g, l): [] for g, l, _ in cases}
    peaks = {(g, l): [] for g, l, _ in cases}
    cpus = {(g, l): [] for g, l, _ in cases}
    # Each round runs the cases in a new order, so that none always follows a
    # heavy one (such as a program that has just freed a gigabyte).
    order = random.Random(1)
    for run in range(args.runs):
        for group, label, command in order.sample(cases, len(cases)):
            if label in slow and run >= args.loop_runs:
                continue
            preread(inputs[group])
            wall, peak, cpu = measure(command, scratch)
            times[(group, label)].append(wall)
            peaks[(group, label)].append(peak)
            cpus[(group, label)].append(cpu)
        print("run %d of %d done" % (run + 1, args.runs), file=sys.stderr)
    shutil.rmtree(scratch, ignore_errors=True)

    median = {key: statistics.median(value) for key, value in times.items()}
    cpu_median = {key: statistics.median(value) for key, value in cpus.items()}
    peak = {key: max(value) for key, value in peaks.items()}
    ours = {"big": "qktplot-render", "few": "qktplot-render", "start": "qktplot-render",
            "each": "qktplot-render --each"}
    floor = {"big": "wc -l", "few": "wc -l", "each": "wc -l", "start": "bare Qt GUI application"}
    titles = {
        "big": "one file of %d counts (%.0f MB)" % (BIG_COUNTS, os.path.getsize(big) / 1e6),
        "few": "%d files of %d counts" % (FEW_FILES, SMALL_COUNTS),
        "start": "start-up (a picture of the frame, no file)",
        "each": "%d files of %d counts, one picture each" % (SMALL_FILES, SMALL_COUNTS),
    }

    cpu = platform.processor() or platform.machine()  # the processor's model name, if /proc says it
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    print("Measured %s on %s, %d cores, %s, load average %.1f at the end; median of %d runs (%d for the "
          "loop of 1000 runs)."
          % (datetime.date.today().isoformat(), cpu, os.cpu_count(), platform.platform(terse=True),
             os.getloadavg()[0], args.runs, min(args.loop_runs, args.runs)))
    print()
    print("| case | program | wall time | processor time | peak memory | × floor | × qktplot-render |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for group, label, _ in cases:
        key = (group, label)
        base = median[(group, floor[group])]
        mine = median[(group, ours[group])]
        print("| %s | %s | %.3f s | %.3f s | %.1f MB | %.1f | %.1f |"
              % (titles[group], label, median[key], cpu_median[key], peak[key], median[key] / base,
                 median[key] / mine))
    print()
    print("Ratios are of wall times. Floor: `wc -l` over the same files; for the start-up, the bare Qt GUI "
          "application. Processor time is user + system time of the process and its children.")

    def check(text, ok):
        print("- %s: %s" % (text, "met" if ok else "MISSED"))

    big_ours = median[("big", "qktplot-render")]
    few_ours = median[("few", "qktplot-render")]
    print()
    print("Targets:")
    check("84 MB file within 2.5 × wc -l (%.1f ×)" % (big_ours / median[("big", "wc -l")]),
          big_ours <= 2.5 * median[("big", "wc -l")])
    big_all = median[("big", "qktplot-render, all in view")]
    check("84 MB file, all in view, within 3 × wc -l (%.1f ×)" % (big_all / median[("big", "wc -l")]),
          big_all <= 3 * median[("big", "wc -l")])
    bare = median[("start", "bare Qt GUI application")]
    check("20 files within 1.1 × a bare Qt start (%.2f ×)" % (few_ours / bare), few_ours <= 1.1 * bare)
    check("84 MB file at least 50 × faster than gnuplot (%.1f ×)" % (median[("big", "gnuplot")] / big_ours),
          median[("big", "gnuplot")] >= 50 * big_ours)
    big_peak = max(peak[("big", "qktplot-render")], peak[("big", "qktplot-render, all in view")])
    few_peak = peak[("few", "qktplot-render")]
    check("peak memory under 80 MB (%.1f MB) and flat in file size (%.1f MB for 20 small files)"
          % (big_peak, few_peak), big_peak < 80 and big_peak < 1.2 * few_peak)
    check("20 files at least 20 × faster than gnuplot (%.1f ×)" % (median[("few", "gnuplot")] / few_ours),
          median[("few", "gnuplot")] >= 20 * few_ours)
    check("20 files at least 20 × faster than matplotlib (%.1f ×)" % (median[("few", "matplotlib")] / few_ours),
          median[("few", "matplotlib")] >= 20 * few_ours)
    each = median[("each", "qktplot-render --each")]
    check("--each over 1000 files at least 10 × faster than 1000 runs (%.1f ×)"
          % (median[("each", "1000 × qktplot-render")] / each),
          median[("each", "1000 × qktplot-render")] >= 10 * each)


if __name__ == "__main__":
    main()
