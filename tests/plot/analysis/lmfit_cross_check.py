#!/usr/bin/env python3
"""Our line fit held to lmfit's on the same counts: synthetic spectra with
Poisson noise (fixed seeds), the same model, starts, bounds and weights
(1/max(c, 1) on each squared residual) in both, lmfit's side written here
from lmfit's own line shapes (voigt, doniach) and numpy, not from ours:

  voigt3    three Voigt lines, one position linked by an offset, on a
            fitted straight line;
  doublet   a GL(30) product doublet (splitting free, branching ratio 1/2)
            on a Shirley background held fixed, computed here by the same
            iteration and checked against ours;
  doniach   a Gaussian-convolved Doniach-Sunjic line (convolution and range
            integral numerical here) on a constant.

chi2 must agree within 1e-6 (relative), positions within 1e-4 of the FWHM,
widths and areas within 1e-4 (relative), errors within 1e-2 (relative).
Usage: lmfit_cross_check.py FIT_CSV_PROGRAM
Exits 1 when any number disagrees.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
import lmfit
from lmfit.lineshapes import doniach, voigt
from scipy import integrate

LN2 = math.log(2.0)
FWHM_PER_SIGMA = 2.0 * math.sqrt(2.0 * LN2)


def voigt_sigma_gamma(fwhm, mix):
    """Olivero-Longbothum: the Gaussian sigma and Lorentzian gamma of a Voigt of width fwhm, f_L = mix * fwhm."""
    g2 = max((1.0 - 0.5346 * mix) ** 2 - 0.2166 * mix ** 2, 1e-16)
    return fwhm * math.sqrt(g2) / FWHM_PER_SIGMA, mix * fwhm / 2.0


def voigt_line(x, position, fwhm, mix, area):
    sigma, gamma = voigt_sigma_gamma(fwhm, mix)
    return voigt(x, amplitude=area, center=position, sigma=sigma, gamma=gamma)


_gl_area = {}


def gl_product_line(x, position, fwhm, mix, area):
    """exp(-4 ln2 (1-m) t^2) / (1 + 4 m t^2), t = (x - E)/F, of unit area by quadrature."""
    if mix not in _gl_area:
        _gl_area[mix] = integrate.quad(lambda t: math.exp(-4 * LN2 * (1 - mix) * t * t) / (1 + 4 * mix * t * t),
                                       -np.inf, np.inf, epsabs=1e-14, epsrel=1e-13)[0]
    t = (x - position) / fwhm
    return area * np.exp(-4 * LN2 * (1 - mix) * t * t) / (1 + 4 * mix * t * t) / (fwhm * _gl_area[mix])


def doniach_convolved(x, position, fwhm, mix, asymmetry, area, low, high):
    """lmfit's Doniach-Sunjic line (gamma = mix*fwhm/2) convolved with the Gaussian of sigma, by the
    trapezoid rule with a tenth of the narrower width, scaled to unit area over [low, high] by
    Simpson's rule on a fine grid."""
    sigma, gamma = voigt_sigma_gamma(fwhm, mix)
    h = min(gamma, sigma) / 10.0
    t = np.arange(-10.0 * sigma, 10.0 * sigma + h / 2, h)
    w = np.exp(-0.5 * (t / sigma) ** 2)
    w /= w.sum()

    def conv(at):
        return doniach(at[:, None] - t[None, :], amplitude=1.0, center=position, sigma=gamma,
                       gamma=asymmetry) @ w

    fine = np.linspace(low, high, 6001)
    norm = integrate.simpson(conv(fine), x=fine)
    return area * conv(np.asarray(x)) / norm


def shirley(y):
    """The region analysis's Shirley iteration: B(i) = R + (L - R) A(i)/A over the ends' three-point means."""
    left, right = np.mean(y[:3]), np.mean(y[-3:])
    b = np.full(len(y), right)
    if left == right:
        return b
    for _ in range(50):
        above = np.cumsum((y - b)[::-1])[::-1]
        net = above[0]
        new = right + (left - right) * above / net
        change = np.max(np.abs(new - b))
        b = new
        if change < 1e-6 * net:
            break
    return b


def run_ours(program, model, x, y, scale, folder, name):
    model_path = os.path.join(folder, name + ".json")
    data_path = os.path.join(folder, name + ".txt")
    with open(model_path, "w", encoding="utf-8") as f:
        json.dump(model, f)
    np.savetxt(data_path, np.column_stack([x, y]), fmt="%.17g")
    out = subprocess.run([program, model_path, data_path, "--scale", scale, "--curves"], capture_output=True,
                         text=True)
    rows = [line.split(",") for line in out.stdout.splitlines()]
    if not rows or rows[0][1] != "ok":
        raise RuntimeError(f"{name}: our fit failed: {out.stdout[:500]} {out.stderr}")
    result = {"parameters": {}, "statistics": {}, "curves": []}
    for row in rows:
        if row[0] == "parameter":
            result["parameters"][(row[1], row[2])] = (float(row[3]), float(row[4]))
        elif row[0] == "statistic":
            result["statistics"][row[1]] = float(row[2])
        elif row[0] == "curve":
            result["curves"].append([float(v) for v in row[1:]])
    result["curves"] = np.array(result["curves"])
    return result


def fit_lmfit(function, params, x, y):
    weights = 1.0 / np.sqrt(np.maximum(y, 1.0))
    model = lmfit.Model(function, independent_vars=["x"])
    result = model.fit(y, params, x=x, weights=weights, method="leastsq", max_nfev=200000,
                       fit_kws={"xtol": 1e-13, "ftol": 1e-13})
    if not result.success or not result.errorbars:
        raise RuntimeError(f"lmfit failed: {result.message}")
    return result


class Comparison:
    def __init__(self):
        self.failures = 0
        self.checks = 0
        self.worst = {}

    def check(self, case, what, ours, theirs, scale, bound):
        self.checks += 1
        difference = abs(ours - theirs) / abs(scale)
        key = what.split(" ")[0]
        self.worst[key] = max(self.worst.get(key, 0.0), difference)
        if not difference <= bound:
            print(f"FAIL {case}: {what}: ours {ours!r}, lmfit's {theirs!r}: differs by {difference:.3g} "
                  f"(bound {bound:g})")
            self.failures += 1


def compare(comparison, case, ours, theirs, names, fwhm_of):
    """names: (component, parameter, lmfit name, kind); kind position, width, area or other."""
    comparison.check(case, "chi2", ours["statistics"]["chi2"], theirs.chisqr, theirs.chisqr, 1e-6)
    for component, parameter, name, kind in names:
        value, error = ours["parameters"][(component, parameter)]
        p = theirs.params[name]
        scale = fwhm_of(theirs) if kind == "position" else p.value
        bound = 1e-4
        comparison.check(case, f"value {component}.{parameter}", value, p.value, scale, bound)
        if p.stderr is not None and p.stderr > 0:
            comparison.check(case, f"error {component}.{parameter}", error, p.stderr, p.stderr, 1e-2)


def voigt3(program, folder, comparison):
    rng = np.random.default_rng(20240601)
    x = np.linspace(280.0, 295.0, 751)
    middle = 0.5 * (x[0] + x[-1])
    truth = (voigt_line(x, 284.8, 1.1, 0.3, 2e4) + voigt_line(x, 286.4, 1.3, 0.25, 6e3)
             + voigt_line(x, 288.9, 1.4, 0.35, 3e3) + 150.0 - 2.5 * (x - middle))
    y = rng.poisson(truth).astype(float)
    starts = {"a": (284.7, 1.2, 0.4, 1.8e4), "b": (1.2, 0.3, 5e3), "c": (289.0, 1.5, 0.3, 2.5e3)}
    model = {"from": 280, "to": 295, "weights": "poisson",
             "background": {"kind": "linear", "level": 140.0, "slope": -2.0},
             "components": [
                 {"name": "C-C", "shape": "voigt", "position": starts["a"][0], "fwhm": starts["a"][1],
                  "mix": starts["a"][2], "area": starts["a"][3]},
                 {"name": "C-O", "shape": "voigt", "position": {"link": "C-C", "offset": 1.6},
                  "fwhm": starts["b"][0], "mix": starts["b"][1], "area": starts["b"][2]},
                 {"name": "C=O", "shape": "voigt", "position": starts["c"][0], "fwhm": starts["c"][1],
                  "mix": starts["c"][2], "area": starts["c"][3]}]}
    ours = run_ours(program, model, x, y, "kinetic", folder, "voigt3")

    def function(x, p1, f1, m1, a1, f2, m2, a2, p3, f3, m3, a3, level, slope):
        return (voigt_line(x, p1, f1, m1, a1) + voigt_line(x, p1 + 1.6, f2, m2, a2) + voigt_line(x, p3, f3, m3, a3)
                + level + slope * (x - middle))

    params = lmfit.Parameters()
    for i, (p, f, m, a) in ((1, starts["a"]), (3, starts["c"])):
        params.add(f"p{i}", value=p)
        params.add(f"f{i}", value=f, min=0.0)
        params.add(f"m{i}", value=m, min=0.0, max=1.0)
        params.add(f"a{i}", value=a)
    params.add("f2", value=starts["b"][0], min=0.0)
    params.add("m2", value=starts["b"][1], min=0.0, max=1.0)
    params.add("a2", value=starts["b"][2])
    params.add("level", value=140.0)
    params.add("slope", value=-2.0)
    theirs = fit_lmfit(function, params, x, y)
    names = [("C-C", "position", "p1", "position"), ("C-C", "fwhm", "f1", "width"), ("C-C", "mix", "m1", "other"),
             ("C-C", "area", "a1", "area"), ("C-O", "fwhm", "f2", "width"), ("C-O", "mix", "m2", "other"),
             ("C-O", "area", "a2", "area"), ("C=O", "position", "p3", "position"), ("C=O", "fwhm", "f3", "width"),
             ("C=O", "mix", "m3", "other"), ("C=O", "area", "a3", "area"), ("", "level", "level", "other"),
             ("", "slope", "slope", "other")]
    compare(comparison, "voigt3", ours, theirs, names, lambda r: r.params["f1"].value)
    # The linked position: the root's value plus the offset, and the root's error.
    linked, linked_error = ours["parameters"][("C-O", "position")]
    comparison.check("voigt3", "value C-O.position", linked, theirs.params["p1"].value + 1.6, 1.1, 1e-4)
    comparison.check("voigt3", "error C-O.position", linked_error, theirs.params["p1"].stderr,
                     theirs.params["p1"].stderr, 1e-2)


def doublet(program, folder, comparison):
    rng = np.random.default_rng(424242)
    x = np.linspace(95.0, 110.0, 601)  # kinetic energy: the step rises towards lower x
    lines = gl_product_line(x, 101.0, 1.2, 0.3, 4e4) + gl_product_line(x, 101.0 - 3.6, 1.2, 0.3, 2e4)
    step = 30.0 * np.cumsum(lines[::-1])[::-1] / lines.sum()
    y = rng.poisson(lines + 200.0 + step).astype(float)
    model = {"from": 95, "to": 110, "weights": "poisson", "background": {"kind": "shirley"},
             "components": [{"name": "Ag 3d", "shape": "gl-product", "mix": {"value": 0.3, "fixed": True},
                             "position": 101.2, "fwhm": 1.0, "area": 3e4,
                             "doublet": {"splitting": -3.5, "orbital": "p"}}]}
    ours = run_ours(program, model, x, y, "kinetic", folder, "doublet")
    background = shirley(y)
    theirs_background = ours["curves"][:, 2]
    difference = np.max(np.abs(theirs_background - background) / background)
    comparison.check("doublet", "shirley background", difference, 0.0, 1.0, 1e-9)

    def function(x, position, fwhm, area, splitting):
        return (gl_product_line(x, position, fwhm, 0.3, area) + gl_product_line(x, position + splitting, fwhm, 0.3,
                                                                                 0.5 * area) + background)

    params = lmfit.Parameters()
    params.add("position", value=101.2)
    params.add("fwhm", value=1.0, min=0.0)
    params.add("area", value=3e4)
    params.add("splitting", value=-3.5)
    theirs = fit_lmfit(function, params, x, y)
    names = [("Ag 3d", "position", "position", "position"), ("Ag 3d", "fwhm", "fwhm", "width"),
             ("Ag 3d", "area", "area", "area"), ("Ag 3d", "splitting", "splitting", "position")]
    compare(comparison, "doublet", ours, theirs, names, lambda r: r.params["fwhm"].value)


def doniach_case(program, folder, comparison):
    rng = np.random.default_rng(7)
    low, high = 700.0, 715.0
    x = np.linspace(low, high, 301)
    truth = doniach_convolved(x, 706.8, 1.0, 0.5, 0.12, 5e4, low, high) + 80.0
    y = rng.poisson(truth).astype(float)
    model = {"from": low, "to": high, "weights": "poisson",
             "background": {"kind": "none", "offset": 70.0},
             "components": [{"name": "Fe 2p3/2", "shape": "doniach-sunjic", "position": 706.7, "fwhm": 1.1,
                             "mix": 0.45, "asymmetry": 0.1, "area": 4.5e4}]}
    ours = run_ours(program, model, x, y, "kinetic", folder, "doniach")

    def function(x, position, fwhm, mix, asymmetry, area, offset):
        return doniach_convolved(x, position, fwhm, mix, asymmetry, area, low, high) + offset

    params = lmfit.Parameters()
    params.add("position", value=706.7)
    params.add("fwhm", value=1.1, min=0.0)
    params.add("mix", value=0.45, min=0.01, max=1.0)
    params.add("asymmetry", value=0.1, min=0.0, max=0.95)
    params.add("area", value=4.5e4)
    params.add("offset", value=70.0)
    theirs = fit_lmfit(function, params, x, y)
    names = [("Fe 2p3/2", "position", "position", "position"), ("Fe 2p3/2", "fwhm", "fwhm", "width"),
             ("Fe 2p3/2", "mix", "mix", "other"), ("Fe 2p3/2", "asymmetry", "asymmetry", "other"),
             ("Fe 2p3/2", "area", "area", "area"), ("", "offset", "offset", "other")]
    compare(comparison, "doniach", ours, theirs, names, lambda r: r.params["fwhm"].value)


def main():
    program = sys.argv[1]
    comparison = Comparison()
    with tempfile.TemporaryDirectory() as folder:
        for case in (voigt3, doublet, doniach_case):
            try:
                case(program, folder, comparison)
            except Exception as error:  # a failed fit on either side fails the check
                print(f"FAIL {case.__name__}: {error}")
                comparison.failures += 1
    print(f"{comparison.checks} numbers compared; largest differences against lmfit {lmfit.__version__}: "
          + ", ".join(f"{key} {value:.2g}" for key, value in sorted(comparison.worst.items())))
    if comparison.checks < 40:
        print("FAIL: fewer numbers compared than the three cases have")
        comparison.failures += 1
    return 1 if comparison.failures else 0


if __name__ == "__main__":
    sys.exit(main())
