#!/usr/bin/env python3
"""Writes the line table of the elements: plot/analysis/element_lines_table.inc.

The source is xps_lines_alka.csv (LG4X-V2's Databases/xps_data.csv, MIT
licence, credited in packaging/copyright): one row per element from H to U in
the order of the atomic number, its core levels with binding energies for
Al K-alpha and relative sensitivity factors after Scofield (C 1s = 1), and its
Auger transitions with kinetic energies and factors of their own (Ag MNN = 1),
each list a Python literal in a quoted field. The csv gives no names or atomic
numbers: the atomic number is the row's place, checked against the symbols
below, and the English and Chinese names are this script's.

A factor of 0.0001 in the csv marks a line without one (a core level deeper
than Al K-alpha reaches, or an Auger factor not given): the table leaves it
empty (std::nullopt) rather than pretending a tiny factor. Every energy is
written as Python's repr of the csv's number, which reads back as the same
double. Standard library only; the output is byte-identical on every run (the
test composition_line_table_regenerate checks it).

Usage: scripts/make_line_table.py [OUTPUT_DIR [CSV]]
  OUTPUT_DIR  default: plot/analysis/ of the project
  CSV         default: xps_lines_alka.csv in ../shared/reference beside the project
"""

import ast
import csv
import math
import os
import re
import sys

OUTPUT_NAME = "element_lines_table.inc"
NO_FACTOR = 0.0001

# (symbol, English name, Chinese name) for Z = 1, 2, ...
ELEMENTS = [
    ("H", "Hydrogen", "氢"), ("He", "Helium", "氦"), ("Li", "Lithium", "锂"), ("Be", "Beryllium", "铍"),
    ("B", "Boron", "硼"), ("C", "Carbon", "碳"), ("N", "Nitrogen", "氮"), ("O", "Oxygen", "氧"),
    ("F", "Fluorine", "氟"), ("Ne", "Neon", "氖"), ("Na", "Sodium", "钠"), ("Mg", "Magnesium", "镁"),
    ("Al", "Aluminium", "铝"), ("Si", "Silicon", "硅"), ("P", "Phosphorus", "磷"), ("S", "Sulfur", "硫"),
    ("Cl", "Chlorine", "氯"), ("Ar", "Argon", "氩"), ("K", "Potassium", "钾"), ("Ca", "Calcium", "钙"),
    ("Sc", "Scandium", "钪"), ("Ti", "Titanium", "钛"), ("V", "Vanadium", "钒"), ("Cr", "Chromium", "铬"),
    ("Mn", "Manganese", "锰"), ("Fe", "Iron", "铁"), ("Co", "Cobalt", "钴"), ("Ni", "Nickel", "镍"),
    ("Cu", "Copper", "铜"), ("Zn", "Zinc", "锌"), ("Ga", "Gallium", "镓"), ("Ge", "Germanium", "锗"),
    ("As", "Arsenic", "砷"), ("Se", "Selenium", "硒"), ("Br", "Bromine", "溴"), ("Kr", "Krypton", "氪"),
    ("Rb", "Rubidium", "铷"), ("Sr", "Strontium", "锶"), ("Y", "Yttrium", "钇"), ("Zr", "Zirconium", "锆"),
    ("Nb", "Niobium", "铌"), ("Mo", "Molybdenum", "钼"), ("Tc", "Technetium", "锝"), ("Ru", "Ruthenium", "钌"),
    ("Rh", "Rhodium", "铑"), ("Pd", "Palladium", "钯"), ("Ag", "Silver", "银"), ("Cd", "Cadmium", "镉"),
    ("In", "Indium", "铟"), ("Sn", "Tin", "锡"), ("Sb", "Antimony", "锑"), ("Te", "Tellurium", "碲"),
    ("I", "Iodine", "碘"), ("Xe", "Xenon", "氙"), ("Cs", "Caesium", "铯"), ("Ba", "Barium", "钡"),
    ("La", "Lanthanum", "镧"), ("Ce", "Cerium", "铈"), ("Pr", "Praseodymium", "镨"), ("Nd", "Neodymium", "钕"),
    ("Pm", "Promethium", "钷"), ("Sm", "Samarium", "钐"), ("Eu", "Europium", "铕"), ("Gd", "Gadolinium", "钆"),
    ("Tb", "Terbium", "铽"), ("Dy", "Dysprosium", "镝"), ("Ho", "Holmium", "钬"), ("Er", "Erbium", "铒"),
    ("Tm", "Thulium", "铥"), ("Yb", "Ytterbium", "镱"), ("Lu", "Lutetium", "镥"), ("Hf", "Hafnium", "铪"),
    ("Ta", "Tantalum", "钽"), ("W", "Tungsten", "钨"), ("Re", "Rhenium", "铼"), ("Os", "Osmium", "锇"),
    ("Ir", "Iridium", "铱"), ("Pt", "Platinum", "铂"), ("Au", "Gold", "金"), ("Hg", "Mercury", "汞"),
    ("Tl", "Thallium", "铊"), ("Pb", "Lead", "铅"), ("Bi", "Bismuth", "铋"), ("Po", "Polonium", "钋"),
    ("At", "Astatine", "砹"), ("Rn", "Radon", "氡"), ("Fr", "Francium", "钫"), ("Ra", "Radium", "镭"),
    ("Ac", "Actinium", "锕"), ("Th", "Thorium", "钍"), ("Pa", "Protactinium", "镤"), ("U", "Uranium", "铀"),
]

COLUMNS = ["symbol", "alka.trans", "alka.be", "alka.rsf", "aes.trans", "aes.ke", "aes.rsf"]
LEVEL_NAME = re.compile(r"^[1-7][spdf](1/2|3/2|5/2|7/2)?$")
AUGER_NAME = re.compile(r"^[KLMNO]{3}$")


class TableError(Exception):
    pass


def number_list(text, where):
    try:
        values = ast.literal_eval(text)
    except (ValueError, SyntaxError) as error:
        raise TableError(f"{where}: not a list literal: {error}") from None
    if not isinstance(values, list):
        raise TableError(f"{where}: not a list")
    for value in values:
        if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value) or value <= 0:
            raise TableError(f"{where}: {value!r} is not a positive number")
    return [float(value) for value in values]


def name_list(text, where, pattern):
    try:
        values = ast.literal_eval(text)
    except (ValueError, SyntaxError) as error:
        raise TableError(f"{where}: not a list literal: {error}") from None
    if not isinstance(values, list) or not all(isinstance(v, str) and pattern.match(v) for v in values):
        raise TableError(f"{where}: {text} is not a list of line names")
    if len(set(values)) != len(values):
        raise TableError(f"{where}: a line is named twice")
    return values


def read_table(path):
    """[(symbol, [(level, BE, RSF or None)], [(transition, KE, factor or None)])] in the csv's order."""
    with open(path, encoding="utf-8", newline="") as source:
        reader = csv.reader(source)
        header = next(reader, None)
        if header != COLUMNS:
            raise TableError(f"{path}:1: the columns are not {','.join(COLUMNS)}")
        elements = []
        for number, row in enumerate(reader, start=2):
            where = f"{path}:{number}"
            if len(row) != len(COLUMNS):
                raise TableError(f"{where}: {len(row)} fields, not {len(COLUMNS)}")
            z = len(elements) + 1
            if z > len(ELEMENTS) or row[0] != ELEMENTS[z - 1][0]:
                raise TableError(f"{where}: {row[0]} where element {z} was expected")
            lists = []
            for names, energies, factors, pattern in ((1, 2, 3, LEVEL_NAME), (4, 5, 6, AUGER_NAME)):
                n = name_list(row[names], f"{where} {COLUMNS[names]}", pattern)
                e = number_list(row[energies], f"{where} {COLUMNS[energies]}")
                f = number_list(row[factors], f"{where} {COLUMNS[factors]}")
                if not len(n) == len(e) == len(f):
                    raise TableError(f"{where}: {COLUMNS[names]} has {len(n)} lines, energies {len(e)}, factors {len(f)}")
                lists.append([(a, b, None if c == NO_FACTOR else c) for a, b, c in zip(n, e, f)])
            for transition, _, _ in lists[1]:
                shell = str("KLMNO".index(transition[0]) + 1)
                if not any(level.startswith(shell) for level, _, _ in lists[0]):
                    raise TableError(f"{where}: {row[0]} {transition} starts in a shell without a core level")
            elements.append((row[0], lists[0], lists[1]))
    if len(elements) != len(ELEMENTS):
        raise TableError(f"{path}: {len(elements)} elements, not {len(ELEMENTS)} (H to U)")
    return elements


def factor_text(value):
    return "std::nullopt" if value is None else repr(value)


def table_text(elements, source_name):
    out = [
        f"// The line table of the elements, generated by scripts/make_line_table.py from {source_name}",
        "// (LG4X-V2's Databases/xps_data.csv, MIT licence: packaging/copyright). Do not edit; rerun the script.",
        "// Included once, by plot/analysis/element_lines.cpp, inside namespace qkt::analysis.",
        "// Per line: kind, atomic number, name, level, energy (eV: binding for a core level, kinetic for an",
        "// Auger line), factor (the RSF, C 1s = 1; an Auger line's factor, Ag MNN = 1; nullopt where none).",
        "",
        "constexpr Line kLines[] = {",
    ]
    starts = []
    count = 0
    for z, (symbol, levels, augers) in enumerate(elements, start=1):
        starts.append(count)
        out.append(f"    // {z} {symbol}")
        for kind, lines in (("Photoelectron", levels), ("Auger", augers)):
            for name, energy, factor in lines:
                out.append(
                    f'    {{LineKind::{kind}, {z}, "{symbol} {name}", "{name}", {energy!r}, {factor_text(factor)}}},')
                count += 1
    out.append("};")
    out.append("")
    out.append("constexpr Element kElements[] = {")
    for z, ((symbol, levels, augers), (_, name, chinese), start) in enumerate(zip(elements, ELEMENTS, starts), 1):
        out.append(f'    {{{z}, "{symbol}", "{name}", "{chinese}", std::span<const Line>(kLines + {start}, '
                   f"{len(levels)}), std::span<const Line>(kLines + {start + len(levels)}, {len(augers)})}},")
    out.append("};")
    return "\n".join(out) + "\n"


def default_source(root):
    """../shared/reference beside the project, or beside the folder of its worktrees."""
    for up in (os.pardir, os.path.join(os.pardir, os.pardir)):
        path = os.path.normpath(os.path.join(root, up, "shared", "reference", "xps_lines_alka.csv"))
        if os.path.isfile(path):
            return path
    return os.path.normpath(os.path.join(root, os.pardir, "shared", "reference", "xps_lines_alka.csv"))


def main(argv):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)
    out_dir = argv[1] if len(argv) > 1 else os.path.join(root, "plot", "analysis")
    source = argv[2] if len(argv) > 2 else default_source(root)
    try:
        elements = read_table(source)
    except (OSError, TableError) as error:
        print(f"make_line_table.py: {error}", file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, OUTPUT_NAME), "w", encoding="utf-8", newline="\n") as out:
        out.write(table_text(elements, os.path.basename(source)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
