#!/usr/bin/env python3
"""Writes the files that measure.sh hands to xylib: VAMAS shapes and traps,
hostile VAMAS headers, SpecsLab .xy and text files, into the folder given."""
import sys
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)


def header(scan="REGULAR", blocks=1, listed=(), lead=""):
    lines = [lead + "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4",
             "Inst", "Model", "Op", "Exp", "1", "experiment comment", "NORM", scan, "1", "1", "Exp Variable", "d"]
    lines.append(str(-len(listed) if listed and listed[0] < 0 else len(listed)))
    lines += [str(abs(p)) for p in listed]
    return lines + ["0", "0", "0", str(blocks)]


def block(name="C 1s", scan="REGULAR", values=((10, 1.0), (20, 1.1), (30, 1.2)), count=None):
    lines = [name, "Sample A", "2023", "8", "24", "14", "19", "47", "0", "1", "block comment", "XPS", "0", "Al",
             "1486.61", "0", "0", "0", "54.5", "180", "FAT", "20", "1", "4.5", "0", "0", "0", "0", "0", "C", "1s", "-1"]
    width = len(values[0])
    names = ["counts", "Transmission"][:width] if scan == "REGULAR" else ["Kinetic Energy", "counts", "T"][:width]
    if scan == "REGULAR":
        lines += ["Kinetic Energy", "eV", "280", "0.5"]
    lines.append(str(width))
    for n in names:
        lines += [n, "d"]
    lines += ["pulse counting", "0.1", "1", "0", "0", "0", "0", "0"]
    lines.append(str(width * len(values)) if count is None else count)
    lines += ["0", "1"] * width
    return lines + [str(v) for row in values for v in row]


def write(name, lines, eol="\n"):
    (out / name).write_bytes((eol.join(lines) + eol).encode())


end = ["end of experiment"]
write("regular.vms", header() + block() + end)
write("crlf_leading_blank.vms", header(lead="\r\n\r\n") + block() + end, "\r\n")
write("missing_1e37.vms", header() + block(values=((10, 1.0), ("1e+37", 1.1), (30, 1.2))) + end)
write("irregular.vms", header("IRREGULAR") + block(scan="IRREGULAR", values=((280, 10, 1), (280.5, 20, 1))) + end)
write("exclusion_index_1000000.vms", header(listed=(-1000000,)) + block() + end)
write("points_1e18.vms", header() + block(count="1000000000000000000") + end)
write("blocks_2e9.vms", header(blocks=2000000000) + block() + end)
big = header(blocks=1000)
for b in range(1000):
    big += block(f"B{b}", values=[((b * 7919 + p * 104729) % 100000, 1 + p % 97 / 10) for p in range(1000)])
write("big_1000x1000.vms", big + end, "\r\n")
(out / "lammps_hang.txt").write_bytes(b"LAMMPS (\n")
(out / "semicolon_decimal_comma.csv").write_bytes(b"BE/eV;Counts\r\n285,0;100\r\n284,9;120\r\n")
(out / "comma_blank.csv").write_bytes(b"285.0, 100\n284.9, 120\n")
(out / "tab_header.txt").write_bytes(b"Binding Energy (eV)\tIntensity\n285.0\t100\n284.9\t120\n")
