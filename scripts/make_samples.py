#!/usr/bin/env python3
"""Writes the sample electron energy spectra of samples/.

Each spectrum is a smooth expected count per channel (a falling
secondary-electron tail, inelastic steps below the lines, photoelectron and
Auger lines as pseudo-Voigt profiles) from which the counts are drawn with
Poisson counting noise. Everything is fixed: the random numbers come from a
splitmix64 generator written out here and seeded per file, and the Poisson
draws use our own samplers, so the output is byte-identical from run to run
and does not depend on the random module of the Python version at hand.

Usage: scripts/make_samples.py [OUTPUT_DIR]   (default: samples/ of the project)

Standard library only; the test samples_regenerate runs it into a scratch
folder and compares the result with samples/ byte for byte.
"""

import math
import os
import sys
from dataclasses import dataclass, field

MASK64 = (1 << 64) - 1


class SplitMix64:
    """A small, well-mixed 64-bit generator with a fixed, documented sequence."""

    def __init__(self, seed):
        self.state = seed & MASK64

    def next_u64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        return z ^ (z >> 31)

    def uniform(self):
        """A real in [0, 1) with 53 random bits."""
        return (self.next_u64() >> 11) * (1.0 / (1 << 53))


def poisson(rng, mean):
    """One Poisson-distributed count with the given mean."""
    if mean <= 0.0:
        return 0
    if mean < 10.0:
        return _poisson_by_multiplication(rng, mean)
    return _poisson_by_transformed_rejection(rng, mean)


def _poisson_by_multiplication(rng, mean):
    # Knuth: count uniforms until their product falls below exp(-mean).
    limit = math.exp(-mean)
    k = 0
    product = rng.uniform()
    while product > limit:
        k += 1
        product *= rng.uniform()
    return k


def _poisson_by_transformed_rejection(rng, mean):
    # Hoermann's PTRS (transformed rejection with squeeze), exact for mean >= 10.
    sqrt_mean = math.sqrt(mean)
    log_mean = math.log(mean)
    b = 0.931 + 2.53 * sqrt_mean
    a = -0.059 + 0.02483 * b
    inv_alpha = 1.1239 + 1.1328 / (b - 3.4)
    v_r = 0.9277 - 3.6224 / (b - 2.0)
    while True:
        u = rng.uniform() - 0.5
        v = rng.uniform()
        us = 0.5 - abs(u)
        k = math.floor((2.0 * a / us + b) * u + mean + 0.43)
        if us >= 0.07 and v <= v_r:
            return k
        if k < 0 or (us < 0.013 and v > us):
            continue
        if (math.log(v) + math.log(inv_alpha) - math.log(a / (us * us) + b)
                <= -mean + k * log_mean - math.lgamma(k + 1.0)):
            return k


@dataclass
class Line:
    """A photoelectron or Auger line: a pseudo-Voigt profile over channels."""
    centre: float       # channel of the maximum
    height: float       # counts above the background at the maximum
    width: float        # half width at half maximum, channels (high-energy side)
    lorentz: float = 0.3    # Lorentzian share of the profile
    low_side: float = 1.0   # widening of the low-energy (left) side: tails of Auger lines
    step: float = 0.12      # inelastic step left behind below the line, as a share of its height

    def profile(self, channel):
        offset = channel - self.centre
        half_width = self.width * (self.low_side if offset < 0 else 1.0)
        t = offset / half_width
        gauss = math.exp(-math.log(2.0) * t * t)
        lorentz = 1.0 / (1.0 + t * t)
        return self.height * (self.lorentz * lorentz + (1.0 - self.lorentz) * gauss)

    def inelastic_step(self, channel):
        # Electrons that lost energy appear below the line (to its left).
        return self.step * self.height * 0.5 * math.erfc((channel - self.centre) / (1.5 * self.width))


@dataclass
class Spectrum:
    name: str
    header: tuple          # F, X, Z, R as they are written
    channels: int
    seed: int
    floor: float           # flat background, counts
    tail: tuple = ()       # (amplitude, decay in channels) pairs of the secondary-electron tail
    slope: float = 0.0     # linear background change per channel
    lines: list = field(default_factory=list)
    line_end: bytes = b"\r\n"
    # A count written with a thousands separator at this 0-based channel, as a
    # spreadsheet would export it: the reader stops at the comma.
    grouped_channel: int = -1

    def expected(self, channel):
        value = self.floor + self.slope * channel
        for amplitude, decay in self.tail:
            value += amplitude * math.exp(-channel / decay)
        for line in self.lines:
            value += line.profile(channel) + line.inelastic_step(channel)
        return value


def header_text(header):
    """The header line, laid out roughly under the plot's column caption " F    X       Z       R"."""
    f, x, z, r = header
    return f"{f:>2}   {x:<8}{z:<8}{r}"


def count_text(count, grouped):
    if grouped:
        return f"{count:,}"
    return str(count)


def render(spectrum):
    rng = SplitMix64(spectrum.seed)
    rows = [header_text(spectrum.header)]
    for channel in range(spectrum.channels):
        count = poisson(rng, spectrum.expected(channel))
        grouped = channel == spectrum.grouped_channel
        if grouped and count < 1000:
            raise ValueError(f"{spectrum.name}: channel {channel} has {count} counts, too few to group")
        rows.append(count_text(count, grouped))
    end = spectrum.line_end
    return end.join(row.encode("ascii") for row in rows) + end


SPECTRA = [
    # A wide survey: strong secondary tail at low kinetic energy, an Auger group,
    # three photoelectron lines and a spin-orbit doublet, each with its step.
    Spectrum(
        name="survey_wide.dat", header=(1, "0.0", "0.0", "10.0"), channels=8000, seed=0x51A7E0001,
        floor=1500.0, tail=((30000.0, 380.0), (6000.0, 2600.0)),
        lines=[
            Line(centre=1480.0, height=16000.0, width=70.0, lorentz=0.2, low_side=1.8, step=0.08),
            Line(centre=1690.0, height=11000.0, width=55.0, lorentz=0.2, low_side=1.8, step=0.08),
            Line(centre=3120.0, height=30000.0, width=22.0, step=0.15),
            Line(centre=3430.0, height=14000.0, width=20.0, step=0.12),
            Line(centre=5210.0, height=52000.0, width=18.0, step=0.14),
            Line(centre=5330.0, height=26000.0, width=19.0, step=0.12),
            Line(centre=6920.0, height=21000.0, width=15.0, step=0.10),
        ]),
    # A narrow scan of one line with a chemically shifted shoulder and a weak satellite.
    Spectrum(
        name="c1s_narrow.dat", header=(3, "12.5", "-4.0", "6.25"), channels=2000, seed=0x51A7E0002,
        floor=3200.0, slope=-0.4,
        lines=[
            Line(centre=1100.0, height=56000.0, width=34.0, lorentz=0.25, step=0.06),
            Line(centre=1235.0, height=17000.0, width=38.0, lorentz=0.25, step=0.05),
            Line(centre=880.0, height=3500.0, width=90.0, lorentz=0.1, step=0.0),
        ]),
    # An Auger group on the steep secondary-electron background: broad lines with low-energy tails.
    Spectrum(
        name="auger_group.dat", header=(7, "-20.0", "15.5", "3.0"), channels=4000, seed=0x51A7E0003,
        floor=2500.0, tail=((38000.0, 520.0),),
        lines=[
            Line(centre=1850.0, height=20000.0, width=45.0, lorentz=0.15, low_side=2.2, step=0.05),
            Line(centre=2180.0, height=34000.0, width=50.0, lorentz=0.15, low_side=2.2, step=0.06),
            Line(centre=2520.0, height=24000.0, width=55.0, lorentz=0.15, low_side=2.0, step=0.05),
            Line(centre=3300.0, height=7000.0, width=60.0, lorentz=0.1, low_side=1.6, step=0.03),
        ]),
    # A spin-orbit doublet (2:1) with shake-up satellites and large steps; LF line ends
    # as after a copy through Unix tools.
    Spectrum(
        name="doublet_2p.dat", header=(12, "24.5", "-21.0", "1.5"), channels=3000, seed=0x51A7E0004,
        floor=4000.0, slope=0.6, line_end=b"\n",
        lines=[
            Line(centre=1820.0, height=54000.0, width=26.0, lorentz=0.45, step=0.18),
            Line(centre=1210.0, height=27000.0, width=30.0, lorentz=0.45, step=0.18),
            Line(centre=1640.0, height=9000.0, width=70.0, lorentz=0.1, step=0.04),
            Line(centre=1040.0, height=5000.0, width=75.0, lorentz=0.1, step=0.03),
        ]),
    # Weaker lines over a long power-law-like tail (two exponentials): the noise shows.
    Spectrum(
        name="weak_lines.dat", header=(5, "-8.75", "-16.0", "12.0"), channels=5000, seed=0x51A7E0005,
        floor=900.0, tail=((16000.0, 250.0), (9000.0, 1400.0)),
        lines=[
            Line(centre=1320.0, height=21000.0, width=16.0, lorentz=0.3, step=0.10),
            Line(centre=2750.0, height=24000.0, width=20.0, lorentz=0.3, step=0.10),
            Line(centre=2870.0, height=12000.0, width=21.0, lorentz=0.3, step=0.08),
            Line(centre=4100.0, height=20000.0, width=28.0, lorentz=0.2, low_side=1.7, step=0.06),
        ]),
    # A good spectrum with one count written "40,648" (a thousands separator): the
    # plot stops there and the data-format message names line 1738 of the file.
    Spectrum(
        name="bad_count.dat", header=(2, "-3.5", "9.0", "5.5"), channels=3000, seed=0x51A7E0006,
        floor=2000.0, tail=((25000.0, 450.0),), grouped_channel=1736,
        lines=[
            Line(centre=1000.0, height=28000.0, width=24.0, step=0.10),
            Line(centre=1750.0, height=45000.0, width=22.0, step=0.12),
            Line(centre=2400.0, height=15000.0, width=30.0, lorentz=0.2, low_side=1.8, step=0.06),
        ]),
]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, "samples")
    os.makedirs(out_dir, exist_ok=True)
    for spectrum in SPECTRA:
        with open(os.path.join(out_dir, spectrum.name), "wb") as out:
            out.write(render(spectrum))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
