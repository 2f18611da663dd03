#!/usr/bin/python3
"""Whole-process comparison of qktplot-render with other plotting programs
(kst2, gracebat, veusz, gnuplot, matplotlib) and `wc -l`, run by
bench/compare. Generates its data, runs every command several times
(interleaved, in a new order each round, so that a busy moment of the machine
spreads over all of them; each with its input read into the page cache just
before), prints a Markdown table of median wall times and peak memory with
ratios to `wc -l` (the floor: reading the same bytes) and to qktplot-render,
and draws the cases with other programs as a chart.

Wall time is taken around each process; peak memory is the maximum resident
set size that GNU time reports (for a loop of runs, the largest single run).
The runs are kept in WORK/results.json, from which --replot prints the table
and draws the chart again.

In the cases with other programs, every program draws the same counts as
lines into a PNG of 913 x 645 pixels
(kst2 2.0 has no size option for --png and always writes 1280 x 960). The
data files start with a header line of four numbers, which the other
programs would take for data (gracebat cannot skip a line at all: it reads
four columns and rejects every count after it). So before any timing, a copy
of each file without its header line, the counts only, one per line, is
written once for all of them alike, and each reads those copies with its
plain column reader; qktplot-render reads the original files, header and all.
"""

import argparse
import datetime
import json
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
# The x zoom that puts all 14 million counts of the big file in the picture,
# as the other programs show them.
ALL_IN_VIEW_ZOOM = "0.0007"
DATA_VERSION = "1"

PEERS = ["kst2", "gracebat", "veusz", "gnuplot", "matplotlib"]
# Debian packages of the peers, for the versions printed with the table.
PEER_PACKAGES = {"kst2": "kst", "gracebat": "grace", "veusz": "veusz", "gnuplot": "gnuplot-nox",
                 "matplotlib": "python3-matplotlib"}
GROUPS = ["big", "all", "few", "start", "each"]
OURS = "qktplot-render"
FLOOR = {"big": "wc -l", "all": "wc -l", "few": "wc -l", "each": "wc -l", "start": "bare Qt GUI application"}
OURS_IN = {"big": OURS, "all": OURS, "few": OURS, "start": OURS, "each": OURS + " --each"}
# The least a Qt program spends on a picture: start, one text drawn, a PNG written.
FLOOR_PICTURE = "Qt picture of one text, PNG"
# Qt programs without a display.
OFFSCREEN = {"QT_QPA_PLATFORM": "offscreen"}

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
    counts = np.loadtxt(path, dtype=np.int32, ndmin=1)
    ax.plot(counts, linewidth=1)
fig.savefig(out)
""" % (WIDTH, HEIGHT)


class Case:
    """One command of the comparison. A case with `same_as` is not run: it
    shows the runs of another case (the other programs draw the same picture
    of the big file whatever our view is)."""

    def __init__(self, group, label, command=None, inputs=(), out=None, env=None, slow=False, same_as=None):
        self.group, self.label, self.command, self.inputs = group, label, command, list(inputs)
        self.out, self.env, self.slow, self.same_as = out, env, slow, same_as

    @property
    def key(self):
        return (self.group, self.label)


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


def headerless(paths, folder):
    """Copies of the files without their header line, for the other
    programs; made once, outside any timing."""
    os.makedirs(folder, exist_ok=True)
    copies = []
    for path in paths:
        copy = os.path.join(folder, os.path.basename(path))
        if not os.path.exists(copy) or os.path.getmtime(copy) < os.path.getmtime(path):
            with open(path, "rb") as source, open(copy + ".new", "wb") as target:
                source.readline()
                shutil.copyfileobj(source, target, 1 << 20)
            os.replace(copy + ".new", copy)
        copies.append(copy)
    return copies


def gnuplot_command(folder, name, files, out):
    path = os.path.join(folder, name + ".gp")
    with open(path, "w") as script:
        script.write("set terminal png size %d,%d\n" % (WIDTH, HEIGHT))
        script.write("set output '%s'\n" % out)
        script.write("set key off\n")
        script.write("plot " + ", ".join("'%s' using 0:1 with lines" % f for f in files) + "\n")
    return ["gnuplot", path]


def kst_command(files, out):
    # -P puts every curve in one plot.
    command = ["kst2", "-P", "P1"]
    for path in files:
        command += [path, "-y", "1"]
    return command + ["--png", out]


def grace_command(files, out):
    # A file of one column is read as counts against their index.
    return ["gracebat", "-hdevice", "PNG", "-printfile", out, "-fixed", str(WIDTH), str(HEIGHT)] + files


def veusz_command(folder, name, files, out):
    """A veusz document that imports the files and draws each as a line
    against its index, on a page of 913 x 645 pixels at 100 dpi."""
    path = os.path.join(folder, name + ".vsz")
    with open(path, "w") as doc:
        for i, data in enumerate(files):
            # The CSV importer: it reads these files in about 3/4 of the
            # processor time of veusz's standard importer.
            doc.write("ImportFileCSV(%r, delimiter=' ', headermode='none', dsprefix='f%d_')\n"
                      % (data, i))
        doc.write("Set('width', '%.2fin')\nSet('height', '%.2fin')\n" % (WIDTH / 100, HEIGHT / 100))
        doc.write("Add('page', name='page1', autoadd=False)\nTo('page1')\n"
                  "Add('graph', name='graph1', autoadd=False)\nTo('graph1')\n"
                  "Add('axis', name='x', autoadd=False)\nAdd('axis', name='y', autoadd=False)\n"
                  "To('y')\nSet('direction', 'vertical')\nTo('..')\n")
        for i in range(len(files)):
            doc.write("Add('xy', name='c%d', autoadd=False)\nTo('c%d')\n"
                      "Set('xData', '')\nSet('yData', 'f%d_col1')\nSet('marker', 'none')\nTo('..')\n"
                      % (i, i, i))
    return ["veusz", "--export", out, path]


def peer_case(group, peer, folder, name, files, slow=False):
    """The case of another program drawing FILES (copies without the header)."""
    out = os.path.join(folder, "%s-%s.png" % (name, peer))
    env = None
    if peer == "kst2":
        command, env = kst_command(files, out), OFFSCREEN
    elif peer == "gracebat":
        command = grace_command(files, out)
    elif peer == "veusz":
        command, env = veusz_command(folder, name, files, out), OFFSCREEN
    elif peer == "gnuplot":
        command = gnuplot_command(folder, name, files, out)
    else:
        command = ["/usr/bin/python3", os.path.join(folder, "plot.py"), out] + files
    return Case(group, peer, command, files, out, env, slow)


def preread(paths):
    """Reads files into the page cache, so that every program finds its data there."""
    for path in paths:
        with open(path, "rb") as data:
            while data.read(1 << 20):
                pass


def measure(case, scratch):
    """One run: (wall seconds, peak resident set in MB, processor seconds).
    Other programs end with status 0 even when they drew nothing, so the
    picture must be there afterwards."""
    if case.out and os.path.exists(case.out):
        os.remove(case.out)
    report = os.path.join(scratch, "time.out")
    env = dict(os.environ, **case.env) if case.env else None
    begin = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", report] + case.command,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    wall = time.perf_counter() - begin
    failed = "failed (%d)" % done.returncode if done.returncode != 0 else None
    if not failed and case.out and (not os.path.exists(case.out) or os.path.getsize(case.out) == 0):
        failed = "wrote no picture %s" % case.out
    if failed:
        sys.exit("%s: %s\n%s" % (failed, " ".join(case.command[:6]),
                                 done.stderr.decode(errors="replace")[-2000:]))
    with open(report) as lines:
        peak_kb, user, system = lines.read().split()[-3:]
    return wall, int(peak_kb) / 1024.0, float(user) + float(system)


def processor_name():
    """The processor's model name, if /proc says it."""
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return cpu


def package_version(package):
    done = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return done.stdout.decode().strip() or "?"


def write_chart(path, groups, titles, cases, median, cpu_median, stamp):
    """Bars of the median wall times of the cases with other programs, one
    panel a case, on a logarithmic axis, with each program's processor time
    as a black mark, `wc -l` as a dashed line and each program's time as a
    multiple of qktplot-render's. On a busy machine the wall time holds the
    waits for a processor too; the mark shows how much of it was work."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import matplotlib.ticker

    fig, axes = plt.subplots(1, len(groups), figsize=(max(4.2 * len(groups), 6.0), 3.6), dpi=100, squeeze=False)
    for ax, group in zip(axes[0], groups):
        rows = sorted(((median[c.key], c.label) for c in cases if c.group == group and c.label != FLOOR[group]),
                      reverse=True)
        ours = median[(group, OURS_IN[group])]
        seconds = [s for s, _ in rows]
        colours = ["#008000" if label.startswith(OURS) else "#7a8ca3" for _, label in rows]
        ax.barh(range(len(rows)), seconds, color=colours, height=0.65)
        ax.plot([cpu_median[(group, label)] for _, label in rows], range(len(rows)), linestyle="none",
                marker="|", markersize=14, markeredgewidth=2, color="black",
                label="processor time" if ax is axes[0][0] else None)
        ax.set_yticks(range(len(rows)), [label for _, label in rows])
        ax.set_xscale("log")
        ax.xaxis.set_major_formatter(matplotlib.ticker.FuncFormatter(lambda v, _: "%g" % v))
        floor = median[(group, FLOOR[group])]
        ax.axvline(floor, color="#555555", linestyle="--", linewidth=1)
        ax.text(floor, len(rows) - 0.45, " wc -l", color="#555555", fontsize=8, va="bottom")
        ax.set_xlim(min(seconds + [floor]) / 2, max(seconds) * 25)
        for y, (s, label) in enumerate(rows):
            ratio = s / ours
            note = "%.3g s" % s if label.startswith(OURS) else \
                "%.3g s  (×%s)" % (s, ("%.1f" if ratio < 9.95 else "%.0f") % ratio)
            ax.text(s * 1.12, y, note, va="center", fontsize=8)
        ax.set_title(titles[group], fontsize=10)
        ax.set_xlabel("median wall time, seconds (log scale)", fontsize=8)
        ax.tick_params(labelsize=8)
        ax.set_ylim(-0.6, len(rows) - 0.1)
    fig.suptitle("One picture, whole process (×: wall time as a multiple of qktplot-render's)", fontsize=11)
    axes[0][0].legend(loc="upper right", fontsize=7, frameon=False)
    fig.text(0.99, 0.01, stamp, ha="right", va="bottom", fontsize=7, color="#555555")
    fig.tight_layout(rect=(0, 0.03, 1, 1))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    fig.savefig(path)
    print("Chart written to %s" % path, file=sys.stderr)


def spaced(number):
    """14 000 000, as the README writes large numbers."""
    return "{:,}".format(number).replace(",", " ")


def split_list(text, allowed, what):
    names = [n for n in text.split(",") if n]
    unknown = [n for n in names if n not in allowed]
    if unknown:
        sys.exit("unknown %s: %s (choose from %s)" % (what, ", ".join(unknown), ", ".join(allowed)))
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5, help="rounds over all cases (default 5)")
    parser.add_argument("--loop-runs", type=int, default=3, help="runs of the 1000-process loop (default 3)")
    parser.add_argument("--slow-runs", type=int, default=3,
                        help="runs of veusz on the 84 MB file, which takes half a minute or more (default 3)")
    parser.add_argument("--cases", default=",".join(GROUPS),
                        help="cases to run, from big (84 MB, default view), all (84 MB, every count in "
                             "view), few (20 files), start (start-up), each (1000 pictures); default all")
    parser.add_argument("--peers", default=",".join(PEERS),
                        help="other programs to run, from %s; default all" % ", ".join(PEERS))
    parser.add_argument("--chart", help="write the chart of the cases with other programs to this PNG")
    parser.add_argument("--replot", action="store_true",
                        help="measure nothing: print the table and draw the chart of the last run's results")
    parser.add_argument("--baseline",
                        help="another build's qktplot-render, run beside ours in the cases big, all, few and start"
                             " (labelled \"%s (baseline)\"), for a before/after in one run" % OURS)
    parser.add_argument("--work", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--bare", required=True)
    args = parser.parse_args()
    if min(args.runs, args.loop_runs, args.slow_runs) < 1:
        sys.exit("--runs, --loop-runs and --slow-runs need at least 1")
    groups = split_list(args.cases, GROUPS, "case")
    peers = split_list(args.peers, PEERS, "program") if args.peers else []

    if args.replot:
        try:
            with open(os.path.join(args.work, "results.json")) as saved:
                results = json.load(saved)
        except OSError as error:
            sys.exit("no results of an earlier run: %s" % error)
        report(results, args.chart)
        return

    data = os.path.join(args.work, "data")
    big, small = make_data(data)
    few = small[:FEW_FILES]
    out = os.path.join(args.work, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "each"))
    os.makedirs(os.path.join(out, "runs"))
    scratch = tempfile.mkdtemp(prefix="compare-")
    with open(os.path.join(out, "plot.py"), "w") as script:
        script.write(MATPLOTLIB_SCRIPT)
    render = os.path.abspath(args.render)
    loop = ('for f; do n=${f##*/}; "$0" -o "%s/${n%%.dat}.jpg" "$f"; done'
            % os.path.join(out, "runs"))

    def ours(group, extra, files, name):
        picture = os.path.join(out, name)
        return Case(group, OURS, [render] + extra + ["-o", picture] + files, files, picture)

    def baseline(group, extra, files, name):
        """The same case with the --baseline build, if given (none otherwise)."""
        if not args.baseline:
            return []
        picture = os.path.join(out, "baseline-" + name)
        return [Case(group, OURS + " (baseline)", [os.path.abspath(args.baseline)] + extra + ["-o", picture] + files,
                     files, picture)]

    def wc(group, files):
        return Case(group, "wc -l", ["wc", "-l"] + files, files)

    # The other programs read copies without the header line.
    bare_big = headerless([big], os.path.join(data, "headerless"))
    bare_few = headerless(few, os.path.join(data, "headerless"))
    # The first case of a group is its floor.
    cases = []
    if "big" in groups:
        cases += [wc("big", [big]), ours("big", [], [big], "big.png")] + baseline("big", [], [big], "big.png")
        cases += [peer_case("big", p, out, "big", bare_big, slow=(p == "veusz")) for p in peers]
    if "all" in groups:
        if "big" in groups:
            cases.append(Case("all", "wc -l", same_as=("big", "wc -l")))
        else:
            cases.append(wc("all", [big]))
        cases.append(ours("all", ["--x-zoom", ALL_IN_VIEW_ZOOM], [big], "all.png"))
        cases += baseline("all", ["--x-zoom", ALL_IN_VIEW_ZOOM], [big], "all.png")
        for p in peers:
            if "big" in groups:
                cases.append(Case("all", p, same_as=("big", p)))
            else:
                cases.append(peer_case("all", p, out, "big", bare_big, slow=(p == "veusz")))
    if "few" in groups:
        cases += [wc("few", few), ours("few", [], few, "few.png")] + baseline("few", [], few, "few.png")
        cases += [peer_case("few", p, out, "few", bare_few) for p in peers]
    if "start" in groups:
        floor_picture = os.path.join(out, "floor.png")
        cases += [Case("start", "bare Qt GUI application", [os.path.abspath(args.bare)]),
                  Case("start", FLOOR_PICTURE, [os.path.abspath(args.bare), floor_picture], out=floor_picture),
                  ours("start", [], [], "frame.jpg")] + baseline("start", [], [], "frame.jpg")
    if "each" in groups:
        cases += [wc("each", small),
                  Case("each", OURS + " --each", [render, "--each", os.path.join(out, "each")] + small, small),
                  Case("each", "1000 × " + OURS, ["bash", "-c", loop, render] + small, small, slow=True)]
    runnable = [c for c in cases if not c.same_as]
    slow_runs = {c.key: (args.loop_runs if c.group == "each" else args.slow_runs) for c in runnable if c.slow}

    # Warm the page cache and the programs' own files (the slow cases load
    # nothing that their quicker cases have not).
    for case in runnable:
        if not case.slow:
            preread(case.inputs)
            measure(case, scratch)
    times = {c.key: [] for c in runnable}
    peaks = {c.key: [] for c in runnable}
    cpus = {c.key: [] for c in runnable}
    # Each round runs the cases in a new order, so that none always follows a
    # heavy one (such as a program that has just freed a gigabyte).
    order = random.Random(1)
    loads = [os.getloadavg()[0]]
    for run in range(args.runs):
        for case in order.sample(runnable, len(runnable)):
            if case.slow and run >= slow_runs[case.key]:
                continue
            preread(case.inputs)
            wall, peak, cpu = measure(case, scratch)
            times[case.key].append(wall)
            peaks[case.key].append(peak)
            cpus[case.key].append(cpu)
        loads.append(os.getloadavg()[0])
        print("run %d of %d done" % (run + 1, args.runs), file=sys.stderr)
    shutil.rmtree(scratch, ignore_errors=True)

    results = {
        "day": datetime.date.today().isoformat(), "cpu": processor_name(), "cores": os.cpu_count(),
        "platform": platform.platform(terse=True), "loads": loads, "runs": args.runs,
        "groups": groups, "peers": peers,
        "versions": {p: package_version(PEER_PACKAGES[p]) for p in peers},
        "big_mb": os.path.getsize(big) / 1e6,
        "cases": [{"group": c.group, "label": c.label, "same_as": c.same_as,
                   "wall": times[c.same_as or c.key], "cpu": cpus[c.same_as or c.key],
                   "peak": peaks[c.same_as or c.key]} for c in cases],
    }
    with open(os.path.join(args.work, "results.json"), "w") as saved:
        json.dump(results, saved, indent=1)
    report(results, args.chart)


def report(results, chart):
    """Prints the table and the targets of a run's results and draws the chart."""
    groups, peers = results["groups"], results["peers"]
    cases = [Case(c["group"], c["label"], same_as=tuple(c["same_as"]) if c["same_as"] else None)
             for c in results["cases"]]
    median = {(c["group"], c["label"]): statistics.median(c["wall"]) for c in results["cases"]}
    cpu_median = {(c["group"], c["label"]): statistics.median(c["cpu"]) for c in results["cases"]}
    peak = {(c["group"], c["label"]): max(c["peak"]) for c in results["cases"]}
    runs_of = {(c["group"], c["label"]): len(c["wall"]) for c in results["cases"]}
    titles = {
        "big": "one file of %s counts (%.0f MB), default view" % (spaced(BIG_COUNTS), results["big_mb"]),
        "all": "the same file, every count in view (`--x-zoom %s`)" % ALL_IN_VIEW_ZOOM,
        "few": "%d files of %d counts" % (FEW_FILES, SMALL_COUNTS),
        "start": "start-up (a picture of the frame, no file)",
        "each": "%d files of %d counts, one picture each" % (SMALL_FILES, SMALL_COUNTS),
    }
    loads = results["loads"]
    print("Measured %s on %s, %d cores, %s; load average (1 minute) %.1f to %.1f over the run; median of %d "
          "runs (%s)."
          % (results["day"], results["cpu"], results["cores"], results["platform"], min(loads), max(loads),
             results["runs"],
             "; ".join("%s in %s: %d" % (c.label, c.group, runs_of[c.key]) for c in cases
                       if not c.same_as and runs_of[c.key] != results["runs"]) or "every case"))
    if peers:
        print("Versions: " + ", ".join("%s %s" % (p, results["versions"][p]) for p in peers) + ".")
    print()
    print("| case | program | wall time | processor time | peak memory | × floor | × qktplot-render |")
    print("|---|---|---:|---:|---:|---:|---:|")
    shown = set()
    for case in cases:
        key, group = case.key, case.group
        base = median[(group, FLOOR[group])]
        mine = median[(group, OURS_IN[group])]
        title = titles[group] if group not in shown else ""
        shown.add(group)
        print("| %s | %s%s | %.3f s | %.3f s | %.1f MB | %.1f | %.1f |"
              % (title, case.label, " (runs above)" if case.same_as else "", median[key], cpu_median[key],
                 peak[key], median[key] / base, median[key] / mine))
    print()
    print("Ratios are of wall times. Floor: `wc -l` over the same files; for the start-up, the bare Qt GUI "
          "application. Processor time is user + system time of the process and its children.")
    if "all" in groups and "big" in groups and peers:
        print("The other programs show every count of the big file in their default view, so the "
              "whole-spectrum case sets their same runs beside qktplot-render drawing every count.")

    chart_groups = [g for g in ("big", "all", "few") if g in groups]
    if chart and chart_groups and peers:
        stamp = "%s, %s, %d cores, load average %.0f to %.0f, medians of %d runs" % (
            results["day"], results["cpu"], results["cores"], min(loads), max(loads), results["runs"])
        write_chart(chart, chart_groups, {
            "big": "84 MB, 14 M counts, default view",
            "all": "84 MB, every count in view",
            "few": "20 files of 8192 counts",
        }, cases, median, cpu_median, stamp)

    def check(text, ok):
        print("- %s: %s" % (text, "met" if ok else "MISSED"))

    print()
    print("Targets:")
    if "big" in groups:
        big_ours = median[("big", OURS)]
        check("84 MB file within 2.5 × wc -l (%.1f ×)" % (big_ours / median[("big", "wc -l")]),
              big_ours <= 2.5 * median[("big", "wc -l")])
        if "gnuplot" in peers:
            check("84 MB file at least 50 × faster than gnuplot (%.1f ×)" % (median[("big", "gnuplot")] / big_ours),
                  median[("big", "gnuplot")] >= 50 * big_ours)
    if "all" in groups:
        all_ours = median[("all", OURS)]
        check("84 MB file, every count in view, within 3 × wc -l (%.1f ×)" % (all_ours / median[("all", "wc -l")]),
              all_ours <= 3 * median[("all", "wc -l")])
    if "start" in groups:
        floor = median[("start", FLOOR_PICTURE)]
        for group in ("big", "all"):
            if group in groups:
                print("- for scale: a Qt program that only starts, draws one text and writes a PNG takes %.1f × "
                      "wc -l of the 84 MB file" % (floor / median[(group, "wc -l")]))
                break
        print("- for scale: the same Qt program takes %.2f × a bare Qt GUI application's start"
              % (floor / median[("start", "bare Qt GUI application")]))
    if "few" in groups:
        big_peaks = [peak[(g, OURS)] for g in ("big", "all") if g in groups]
        if big_peaks:
            big_peak, few_peak = max(big_peaks), peak[("few", OURS)]
            check("peak memory under 80 MB (%.1f MB) and flat in file size (%.1f MB for 20 small files)"
                  % (big_peak, few_peak), big_peak < 80 and big_peak < 1.2 * few_peak)
        if "start" in groups:
            few_ours, bare = median[("few", OURS)], median[("start", "bare Qt GUI application")]
            check("20 files within 1.1 × a bare Qt GUI application's start (%.2f ×)" % (few_ours / bare),
                  few_ours <= 1.1 * bare)
    if "each" in groups:
        each = median[("each", OURS + " --each")]
        check("--each over 1000 files at least 10 × faster than 1000 runs (%.1f ×)"
              % (median[("each", "1000 × " + OURS)] / each),
              median[("each", "1000 × " + OURS)] >= 10 * each)

if __name__ == "__main__":
    main()
