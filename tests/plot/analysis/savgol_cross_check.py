#!/usr/bin/env python3
"""Our Savitzky-Golay filters held to exact arithmetic and to SciPy's. The
weights of every point of every window (5..51) and order (2..4), for values
and first derivatives, against the least-squares solution worked out in exact
rational arithmetic (fractions) within 1e-15, and against
scipy.signal.savgol_coeffs(pos=..., use='dot') within 1e-9 (SciPy solves the
unscaled system by lstsq and loses up to 4e-10 on window 51, order 4, at the
window's ends). Smoothed values and derivatives of random values against
scipy.signal.savgol_filter(mode='interp'), which fits the first and last
window for the edges as we do, within 1e-9 of the largest value; and a
spectrum's derivative on a descending grid (delta negative) and on a
non-uniform one (the slope of y over the slope of x, both by savgol_filter).
Usage: savgol_cross_check.py DUMP_PROGRAM
Exits 1 when anything disagrees.
"""
import json
import subprocess
import sys
from fractions import Fraction

import numpy as np
from scipy.signal import savgol_coeffs, savgol_filter

EXACT_BOUND = 1e-15
SCIPY_WEIGHT_BOUND = 1e-9
VALUE_BOUND = 1e-9


def exact_weights(window, order, deriv, at):
    """w = A (A^T A)^-1 e_deriv with A_jk = (j - at)^k, in fractions: the fitted polynomial's
    value (deriv 0) or slope (deriv 1) at point `at` of the window."""
    t = [Fraction(j - at) for j in range(window)]
    n = order + 1
    rows = [[sum(tj ** (a + b) for tj in t) for b in range(n)] + [Fraction(int(a == deriv))] for a in range(n)]
    for column in range(n):  # Gauss-Jordan; the normal matrix is positive definite
        pivot = next(r for r in range(column, n) if rows[r][column] != 0)
        rows[column], rows[pivot] = rows[pivot], rows[column]
        for r in range(n):
            if r != column and rows[r][column] != 0:
                factor = rows[r][column] / rows[column][column]
                rows[r] = [a - factor * b for a, b in zip(rows[r], rows[column])]
    g = [rows[k][n] / rows[k][k] for k in range(n)]
    return np.array([float(sum(g[k] * tj ** k for k in range(n))) for tj in t])


def relative_difference(ours, theirs):
    ours = np.asarray(ours, dtype=float)
    theirs = np.asarray(theirs, dtype=float)
    if ours.shape != theirs.shape:
        return float("inf")
    return float(np.max(np.abs(ours - theirs)) / max(1.0, float(np.max(np.abs(theirs)))))


def main():
    dump = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    counts = {}
    worst = {}

    def check(kind, name, difference, bound):
        nonlocal failures
        counts[kind] = counts.get(kind, 0) + 1
        worst[kind] = max(worst.get(kind, 0.0), difference)
        if not difference <= bound:
            print(f"FAIL {kind} {name}: differs by {difference:.3g} (bound {bound:g})")
            failures += 1

    for line in dump.splitlines():
        case = json.loads(line)
        if case["kind"] == "weights":
            window, order, deriv = case["window"], case["order"], case["deriv"]
            for at, row in enumerate(case["rows"]):
                name = f"window {window} order {order} deriv {deriv} point {at}"
                row = np.asarray(row)
                check("exact weights", name, float(np.max(np.abs(row - exact_weights(window, order, deriv, at)))),
                      EXACT_BOUND)
                theirs = savgol_coeffs(window, order, deriv=deriv, pos=at, use="dot")
                check("scipy weights", name, float(np.max(np.abs(row - theirs))), SCIPY_WEIGHT_BOUND)
        elif case["kind"] == "filter":
            window, order, deriv = case["window"], case["order"], case["deriv"]
            values = np.asarray(case["values"])
            theirs = savgol_filter(values, window, order, deriv=deriv, delta=case["delta"], mode="interp")
            check("filter", f"{case['kernel']} window {window} order {order} deriv {deriv} n {len(values)}",
                  relative_difference(case["filtered"], theirs), VALUE_BOUND)
        elif case["kind"] == "spectrum":
            x, y = np.asarray(case["x"]), np.asarray(case["y"])
            window, order = case["window"], case["order"]
            check("spectrum", f"smoothed, uniform {case['uniform']}",
                  relative_difference(case["smoothed"], savgol_filter(y, window, order, mode="interp")), VALUE_BOUND)
            if case["uniform"]:
                step = (x[-1] - x[0]) / (len(x) - 1)
                theirs = savgol_filter(y, window, order, deriv=1, delta=step, mode="interp")
            else:
                theirs = (savgol_filter(y, window, order, deriv=1, mode="interp")
                          / savgol_filter(x, window, order, deriv=1, mode="interp"))
            check("spectrum", f"derivative, uniform {case['uniform']}",
                  relative_difference(case["derivative"], theirs), VALUE_BOUND)
    print("compared: " + ", ".join(f"{kind} {n}" for kind, n in counts.items()) + "; largest differences: "
          + ", ".join(f"{kind} {difference:.2g}" for kind, difference in worst.items()))
    if counts.get("exact weights", 0) == 0 or counts.get("filter", 0) == 0 or counts.get("spectrum", 0) == 0:
        print("FAIL: nothing to compare")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
