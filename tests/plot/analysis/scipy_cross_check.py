#!/usr/bin/env python3
"""Our Gaussian fit held to SciPy's: the same model (a Gaussian of area A,
centre mu and width sigma on a straight line), the same weights (sigma_i =
sqrt(max(c_i, 1))) on the same counts, started from SciPy's own rough
guesses. Centroids must agree within 1e-3 sigma, sigma and area within 1e-4
of their size, and the errors, sqrt(C_pp * max(1, chi2/ndf)) with C the
covariance of absolute weights, within 1e-3 of theirs.
Usage: scipy_cross_check.py DUMP_PROGRAM
Exits 1 when any fit disagrees.
"""
import json
import math
import subprocess
import sys

import numpy as np
from scipy.optimize import curve_fit

SQRT_2PI = math.sqrt(2.0 * math.pi)


def fit_with_scipy(counts):
    y = np.asarray(counts, dtype=float)
    x = np.arange(len(y), dtype=float)
    middle = (len(y) - 1) / 2.0

    def model(x, area, mu, sigma, level, slope):
        return area * np.exp(-0.5 * ((x - mu) / sigma) ** 2) / (sigma * SQRT_2PI) + level + slope * (x - middle)

    # Rough guesses of our own: a line through the outer fifths, the peak's
    # height and position above it, a width from the net sum over the height.
    k = max(len(y) // 5, 2)
    line = np.polyfit(np.concatenate([x[:k], x[-k:]]), np.concatenate([y[:k], y[-k:]]), 1)
    net = y - np.polyval(line, x)
    top = int(np.argmax(net))
    height = max(net[top], 1.0)
    area = max(net.sum(), height)
    sigma = min(max(area / (height * SQRT_2PI), 0.5), len(y) / 4.0)
    p0 = [area, float(top), sigma, float(np.polyval(line, middle)), float(line[0])]
    weights_sigma = np.sqrt(np.maximum(y, 1.0))
    values, covariance = curve_fit(model, x, y, p0=p0, sigma=weights_sigma, absolute_sigma=True, method="lm",
                                   ftol=1e-15, xtol=1e-15, gtol=1e-15, maxfev=100000)
    chi2 = float(np.sum(((model(x, *values) - y) / weights_sigma) ** 2))
    chi2_ndf = chi2 / (len(y) - len(values))
    errors = np.sqrt(np.diag(covariance) * max(1.0, chi2_ndf))
    area, mu, sigma = values[0], values[1], values[2]
    if sigma < 0:  # the same curve as with both signs turned
        area, sigma = -area, -sigma
    return {"centroid": mu, "sigma": sigma, "area": area, "centroid_error": errors[1], "sigma_error": errors[2],
            "area_error": errors[0], "chi2_ndf": chi2_ndf}


def main():
    dump = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    fits = 0
    worst = {}
    for line in dump.splitlines():
        ours = json.loads(line)
        if ours["status"] != "ok":
            print(f"FAIL {ours['name']}: our fit did not converge ({ours['status']})")
            failures += 1
            continue
        theirs = fit_with_scipy(ours["counts"])
        fits += 1
        sigma = theirs["sigma"]
        differences = {
            "centroid": abs(ours["centroid"] - ours["from"] - theirs["centroid"]) / sigma,
            "sigma": abs(ours["sigma"] - sigma) / sigma,
            "area": abs(ours["area"] - theirs["area"]) / abs(theirs["area"]),
            "centroid_error": abs(ours["centroid_error"] - theirs["centroid_error"]) / theirs["centroid_error"],
            "sigma_error": abs(ours["sigma_error"] - theirs["sigma_error"]) / theirs["sigma_error"],
            "area_error": abs(ours["area_error"] - theirs["area_error"]) / theirs["area_error"],
            "chi2_ndf": abs(ours["chi2_ndf"] - theirs["chi2_ndf"]) / theirs["chi2_ndf"],
        }
        bounds = {"centroid": 1e-3, "sigma": 1e-4, "area": 1e-4, "centroid_error": 1e-3, "sigma_error": 1e-3,
                  "area_error": 1e-3, "chi2_ndf": 1e-6}
        for key, difference in differences.items():
            worst[key] = max(worst.get(key, 0.0), difference)
            if not difference <= bounds[key]:
                print(f"FAIL {ours['name']}: {key} differs by {difference:.3g} (bound {bounds[key]:g}); "
                      f"ours {ours.get(key)}, SciPy's {theirs.get(key)}")
                failures += 1
    print(f"{fits} fits compared; largest differences (the centroid's in sigma, the others relative): "
          + ", ".join(f"{key} {difference:.2g}" for key, difference in worst.items()))
    if fits == 0:
        print("FAIL: no fit to compare")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
