#!/usr/bin/env python3
"""The layer rule: each source folder includes only from the layers below it.

platform (headless) is the bottom. The core, plot (headless), and the window
controls, platform/widgets, each stand on platform alone; the windows stand on
both, and app on the windows. tools/render stands on the core, beside the
windows, and is headless too. A window includes no other window: app/
connects them. The headless layers include no QtWidgets header. The reader's
fast paths and its count keys are private to plot/. The build enforces the
layers too (cmake/Layers.cmake: each layer's targets see only the folders
below them); this check adds the rules it cannot see: between the windows,
the private headers and the QtWidgets headers, and that the user's settings
are read and written by the file dialogs alone (so never by the renderer).
Usage: check_layers.py SOURCE_ROOT QTWIDGETS_INCLUDE_DIR
Prints each include that breaks the rule and exits 1 if there is any.
"""
import os
import re
import sys

root, widgets_dir = sys.argv[1], sys.argv[2]
project_include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
system_include = re.compile(r'^\s*#\s*include\s+<([^>]+)>')

# folder -> the project folders its files must not include from
forbidden = {
    "platform": ["platform/widgets/", "plot/", "windows/", "app/", "tools/"],
    "plot": ["platform/widgets/", "windows/", "app/", "tools/"],
    "platform/widgets": ["plot/", "windows/", "app/", "tools/"],
    "windows/file_list": ["windows/plot/", "windows/geometry/", "app/", "tools/"],
    "windows/plot": ["windows/file_list/", "windows/geometry/", "app/", "tools/"],
    "windows/geometry": ["windows/file_list/", "windows/plot/", "app/", "tools/"],
    "tools/render": ["platform/widgets/", "windows/", "app/"],
}
headless = {"platform", "plot", "tools/render"}
# header -> the only folder whose files may include it
private = {"plot/count_scanning.h": "plot", "plot/count_keys.h": "plot"}
# The only file that may use the user's settings: the dialogs keep their folders there.
settings_users = {"platform/widgets/file_dialogs.cpp"}


def layer_of(relative):
    for folder in sorted(forbidden, key=len, reverse=True):
        if relative.startswith(folder + "/"):
            return folder
    return None


def is_widgets_header(name):
    name = name.split("/")[-1] if name.startswith("QtWidgets/") else name
    return os.path.isfile(os.path.join(widgets_dir, name))


problems = []
checked = 0
for folder in forbidden:
    for directory, _, files in os.walk(os.path.join(root, folder)):
        for file_name in files:
            if not file_name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, file_name)
            relative = os.path.relpath(path, root)
            layer = layer_of(relative)
            if layer != folder:
                continue  # a deeper folder with rules of its own
            checked += 1
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = project_include.match(line)
                    if match and any(match.group(1).startswith(bad) for bad in forbidden[layer]):
                        problems.append(f"{relative}:{number}: {layer}/ includes {match.group(1)}")
                    if match and private.get(match.group(1), layer) != layer:
                        problems.append(f"{relative}:{number}: {match.group(1)} is private to {private[match.group(1)]}/")
                    match = system_include.match(line)
                    if match and layer in headless and is_widgets_header(match.group(1)):
                        problems.append(f"{relative}:{number}: headless {layer}/ includes <{match.group(1)}>")
                    if match and match.group(1).split("/")[-1] == "QSettings" and relative not in settings_users:
                        problems.append(f"{relative}:{number}: only the file dialogs use the user's settings")

for problem in problems:
    print(problem)
print(f"{checked} files checked, {len(problems)} includes across layers")
sys.exit(1 if problems else 0)
