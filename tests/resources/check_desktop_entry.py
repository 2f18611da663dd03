#!/usr/bin/env python3
"""Checks resources/qktplot.desktop for what the desktop must get from it.

Beyond the format (desktop-file-validate checks that): the entry starts the
program without any file argument and claims no file type, so a data file that
the user opens from the program goes to the desktop's own program for it (a
text editor) and never comes back to this tool.

Usage: check_desktop_entry.py PATH
"""

import sys

EXPECTED = {
    "Type": "Application",
    "Name": "QKT数据绘图",
    "Exec": "qktplot",
    "Icon": "qktplot",
    "Terminal": "false",
    "Categories": "Science;Physics;DataVisualization;",
}
REQUIRED = ("GenericName", "Comment")
FORBIDDEN = ("MimeType",)
FIELD_CODES = ("%f", "%F", "%u", "%U", "%d", "%D", "%n", "%N", "%k", "%v", "%m")


def entries(path):
    """The keys of the [Desktop Entry] group, in the file's own spelling."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as text:
        for line in text.read().splitlines():
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            key, _, value = line.partition("=")
            if group == "[Desktop Entry]":
                if key in keys:
                    raise ValueError(f"{key} given twice")
                keys[key] = value
    return keys


def problems(keys):
    found = []
    for key, value in EXPECTED.items():
        if keys.get(key) != value:
            found.append(f"{key} is {keys.get(key)!r}, expected {value!r}")
    for key in REQUIRED:
        if not keys.get(key):
            found.append(f"{key} is missing")
    for key in keys:
        base = key.split("[", 1)[0]
        if base in FORBIDDEN:
            found.append(f"{key} must not be given: the program claims no file type")
        if base in ("Exec", "TryExec") and any(code in keys[key] for code in FIELD_CODES):
            found.append(f"{key} passes files to the program: {keys[key]!r}")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    try:
        found = problems(entries(argv[1]))
    except (OSError, UnicodeDecodeError, ValueError) as error:
        found = [str(error)]
    for problem in found:
        print(f"{argv[1]}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
