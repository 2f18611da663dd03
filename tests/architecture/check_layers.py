#!/usr/bin/env python3
"""The layer rule: each source folder includes only from the layers below it.

platform (headless) <- plot (the core, headless) <- platform/widgets <- windows
<- app, and tools/ beside the windows on the core. A window includes no other
window: app/ connects them. The headless layers include no QtWidgets header.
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
                    match = system_include.match(line)
                    if match and layer in headless and is_widgets_header(match.group(1)):
                        problems.append(f"{relative}:{number}: headless {layer}/ includes <{match.group(1)}>")

for problem in problems:
    print(problem)
print(f"{checked} files checked, {len(problems)} includes across layers")
sys.exit(1 if problems else 0)
