#!/usr/bin/env python3
"""Checks the hand-written Poisson samplers of scripts/make_samples.py.

For means on both sides of the switch between the two samplers, a fixed run of
draws must show the Poisson mean, variance and (for small means) the chance of
a zero, within five standard errors. The seeds are fixed, so the outcome is the
same on every run: it fails only when a sampler is wrong.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
import make_samples  # noqa: E402

DRAWS = 40000


def check(mean, seed):
    rng = make_samples.SplitMix64(seed)
    draws = [make_samples.poisson(rng, mean) for _ in range(DRAWS)]
    failures = []
    if any(d < 0 for d in draws):
        failures.append("negative count")
    sample_mean = sum(draws) / DRAWS
    sample_var = sum((d - sample_mean) ** 2 for d in draws) / (DRAWS - 1)
    # Standard errors of the mean and of the variance of a Poisson sample.
    mean_error = math.sqrt(mean / DRAWS)
    var_error = math.sqrt((mean + 2.0 * mean * mean) / DRAWS)
    if abs(sample_mean - mean) > 5.0 * mean_error:
        failures.append(f"mean {sample_mean:.4f}, expected {mean} +- {5 * mean_error:.4f}")
    if abs(sample_var - mean) > 5.0 * var_error:
        failures.append(f"variance {sample_var:.4f}, expected {mean} +- {5 * var_error:.4f}")
    if mean < 20.0:
        p_zero = math.exp(-mean)
        zeros = draws.count(0) / DRAWS
        zero_error = math.sqrt(p_zero * (1.0 - p_zero) / DRAWS) + 1e-12
        if abs(zeros - p_zero) > 5.0 * zero_error + 1.0 / DRAWS:
            failures.append(f"share of zeros {zeros:.5f}, expected {p_zero:.5f}")
    return failures


def main():
    bad = 0
    # 0.3 to 9.5 use the multiplication sampler, 10 and above the rejection sampler.
    for index, mean in enumerate([0.3, 2.0, 9.5, 10.0, 37.5, 900.0, 45000.0]):
        failures = check(mean, 1000 + index)
        status = "ok" if not failures else "FAILED: " + "; ".join(failures)
        print(f"mean {mean}: {status}")
        bad += bool(failures)
    if make_samples.poisson(make_samples.SplitMix64(1), 0.0) != 0:
        print("mean 0: FAILED: a zero mean must give 0")
        bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
