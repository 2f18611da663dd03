#!/usr/bin/env python3
"""Times our line fit and lmfit's on the same counts and the same model, in
one run: three Voigt lines on an active Shirley step over 1000 channels
(bench/fit_bench.cpp writes the counts and the template). lmfit's side is the
same model in numpy (lmfit's voigt line shape, the step as k times the
trapezoid integral of the lines towards lower binding energy, an offset), the
same starts, bounds and weights (1/max(c, 1)), fitted with leastsq; its best of
REPEATS runs is set against fit_bench's fastest run (Google Benchmark, 10
repetitions). Both fits must reach the same chi2. Targets: ours under 5 ms and
at least 15 times faster than lmfit's.

Usage: bench/fit_speed.py [FIT_BENCH] [REPEATS]
  (default build/release/bench/fit_bench, 20; lmfit from Debian's python3-lmfit)
Exits 1 when a target is missed or the two fits disagree.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import lmfit
from lmfit.lineshapes import voigt

FWHM_PER_SIGMA = 2.0 * math.sqrt(2.0 * math.log(2.0))


def line(x, position, fwhm, mix, area):
    g2 = max((1.0 - 0.5346 * mix) ** 2 - 0.2166 * mix ** 2, 1e-16)
    return voigt(x, amplitude=area, center=position, sigma=fwhm * math.sqrt(g2) / FWHM_PER_SIGMA,
                 gamma=mix * fwhm / 2.0)


def lmfit_side(x, y, model):
    def function(x, **p):
        lines = sum(line(x, p[f"p{i}"], p[f"f{i}"], p[f"m{i}"], p[f"a{i}"]) for i in range(3))
        # Binding energy ascending: the step integrates the lines below each x.
        step = np.concatenate([[0.0], np.cumsum(0.5 * (lines[1:] + lines[:-1]) * np.diff(x))])
        return lines + p["offset"] + p["k"] * step

    params = lmfit.Parameters()
    for i, c in enumerate(model["components"]):
        params.add(f"p{i}", value=c["position"])
        params.add(f"f{i}", value=c["fwhm"], min=0.0)
        params.add(f"m{i}", value=c["mix"], min=0.0, max=1.0)
        params.add(f"a{i}", value=c["area"])
    # The step's start as ours guesses it: the high kinetic energy end's level, and
    # the ends' difference over the lines' areas.
    low, high = np.mean(y[:3]), np.mean(y[-3:])
    params.add("offset", value=low)
    params.add("k", value=(high - low) / sum(c["area"] for c in model["components"]))
    weights = 1.0 / np.sqrt(np.maximum(y, 1.0))
    fitter = lmfit.Model(function, independent_vars=["x"])
    return fitter.fit(y, params, x=x, weights=weights, method="leastsq")


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench/fit_bench"
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, "--write", folder], check=True)
        data = np.loadtxt(os.path.join(folder, "counts.txt"))
        with open(os.path.join(folder, "model.json"), encoding="utf-8") as f:
            model = json.load(f)
        out = os.path.join(folder, "bench.json")
        bench = subprocess.run([program, "--benchmark_filter=BM_FitThreeVoigts", f"--benchmark_out={out}",
                                "--benchmark_out_format=json"], check=True, capture_output=True, text=True)
        print(bench.stdout.splitlines()[0])
        with open(out, encoding="utf-8") as f:
            runs = json.load(f)["benchmarks"]
    ours = min(r["real_time"] for r in runs if r.get("run_type") == "iteration") / 1e3  # us to ms
    x, y = data[:, 0], data[:, 1]
    best = math.inf
    result = None
    for _ in range(repeats):
        start = time.perf_counter()
        result = lmfit_side(x, y, model)
        best = min(best, time.perf_counter() - start)
    theirs = best * 1e3
    our_chi2 = float(bench.stdout.split("chi2 ")[1].split(",")[0])
    print(f"lmfit {lmfit.__version__}: chi2 {result.chisqr:.6f}, {result.nfev} function evaluations, "
          f"success {result.success}")
    print(f"ours: {ours:.3f} ms (fastest of 10 repetitions; target under 5 ms)")
    print(f"lmfit: {theirs:.1f} ms (fastest of {repeats})")
    print(f"ratio: {theirs / ours:.1f} times faster (target at least 15)")
    failures = 0
    if not abs(our_chi2 - result.chisqr) <= 1e-6 * result.chisqr:
        print(f"FAIL: the fits disagree: chi2 {our_chi2} against lmfit's {result.chisqr}")
        failures += 1
    if not ours < 5.0:
        print("FAIL: ours takes 5 ms or more")
        failures += 1
    if not theirs / ours >= 15.0:
        print("FAIL: less than 15 times faster than lmfit")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
