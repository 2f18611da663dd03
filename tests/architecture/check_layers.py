#!/usr/bin/env python3
"""The layer rule: every include of the layered folders follows the libraries' links.

The build writes the layer graph (cmake/Layers.cmake: build/<preset>/layers.json):
each library and program of platform/, plot/, windows/, app/ and tools/, the
folders of its sources and the libraries it links. A file may include from
its own folder and from the folders of the libraries its own links reach, so
an include that reaches up or across the layers (the core into a window, one
window into another) fails here even where it would compile: every target
searches the one source root. Beside the graph, the rules it cannot state:
the headless libraries include no QtWidgets header (Qt's include root would
let them), the reader's fast paths and count keys are private to the core,
and the user's settings are read and written by the file dialogs and the
language setting alone (so never by the renderer).
Usage: check_layers.py SOURCE_ROOT LAYERS_JSON QTWIDGETS_INCLUDE_DIR
Prints each include that breaks the rule and exits 1 if there is any.
"""
import json
import os
import re
import sys

root, graph_file, widgets_dir = sys.argv[1], sys.argv[2], sys.argv[3]
project_include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
system_include = re.compile(r'^\s*#\s*include\s+<([^>]+)>')

with open(graph_file, encoding="utf-8") as graph_text:
    graph = json.load(graph_text)

# folder -> the targets with a source there
owners = {}
for target, entry in graph.items():
    for source in entry["sources"]:
        path = source if os.path.isabs(source) else os.path.join(root, entry["folder"], source)
        folder = os.path.relpath(os.path.dirname(os.path.normpath(path)), root)
        owners.setdefault(folder, set()).add(target)


def reach(target, seen=None):
    """The target and every library its links reach."""
    seen = set() if seen is None else seen
    if target in seen or target not in graph:
        return seen
    seen.add(target)
    for link in graph[target]["links"]:
        reach(link, seen)
    return seen


reached = {folder: set().union(*(reach(t) for t in targets)) for folder, targets in owners.items()}
headless_roots = ("platform/", "plot/", "tools/render/")
# header -> the folder whose files (and its subfolders') alone may include it
private = {"plot/io/count_scanning.h": "plot/", "plot/io/count_keys.h": "plot/"}
# The only files that may use the user's settings: the dialogs keep their
# folders there, start-up the windows' language.
settings_users = {"platform/widgets/file_dialogs.cpp", "app/language.cpp"}


def is_widgets_header(name):
    name = name.split("/")[-1] if name.startswith("QtWidgets/") else name
    return os.path.isfile(os.path.join(widgets_dir, name))


problems = []
checked = 0
for folder in sorted(owners):
    directory = os.path.join(root, folder)
    for file_name in sorted(os.listdir(directory)):
        if not file_name.endswith((".h", ".cpp")):
            continue
        relative = os.path.join(folder, file_name)
        headless = (folder + "/").startswith(headless_roots) and not folder.startswith("platform/widgets")
        checked += 1
        with open(os.path.join(directory, file_name), encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                match = project_include.match(line)
                if match:
                    included = match.group(1)
                    target_folder = os.path.dirname(included)
                    if not os.path.isfile(os.path.join(root, included)):
                        problems.append(f"{relative}:{number}: {included} is not a path from the source root")
                    elif target_folder != folder and not (owners.get(target_folder, set()) & reached[folder]):
                        problems.append(f"{relative}:{number}: {folder}/ does not link what {included} belongs to")
                    if included in private and not relative.startswith(private[included]):
                        problems.append(f"{relative}:{number}: {included} is private to {private[included]}")
                match = system_include.match(line)
                if match and headless and is_widgets_header(match.group(1)):
                    problems.append(f"{relative}:{number}: headless {folder}/ includes <{match.group(1)}>")
                if match and match.group(1).split("/")[-1] == "QSettings" and relative not in settings_users:
                    problems.append(f"{relative}:{number}: only the file dialogs and the language use the user's settings")

for problem in problems:
    print(problem)
print(f"{checked} files in {len(owners)} folders checked, {len(problems)} includes across layers")
sys.exit(1 if problems else 0)
