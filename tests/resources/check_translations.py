#!/usr/bin/env python3
"""The English translations are current and complete.

lupdate, run over the sources into a scratch copy of the .ts, finds no text
that the .ts lacks and none that the sources no longer hold; every entry of
the .ts is finished (neither unfinished, vanished nor obsolete) and keeps
the %N and line breaks of its source, so that no argument is dropped.
Usage: check_translations.py LUPDATE TS_FILE SCRATCH_DIR FOLDER...
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

lupdate, ts_file, scratch, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]


def messages(path):
    """(context, source) -> (translation type, translation text) of every message in `path`."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            found[(name, message.findtext("source"))] = (translation.get("type", ""), translation.text or "")
    return found


os.makedirs(scratch, exist_ok=True)
copy = os.path.join(scratch, os.path.basename(ts_file))
shutil.copyfile(ts_file, copy)
subprocess.run([lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h", "-I", ".", *folders, "-ts", copy],
               check=True)

problems = []
kept, updated = messages(ts_file), messages(copy)
for key, (kind, _) in sorted(updated.items()):
    if key not in kept:
        problems.append(f"new text, not in the .ts (run the target update_translations): {key}")
    elif kind in ("vanished", "obsolete") and kept[key][0] not in ("vanished", "obsolete"):
        problems.append(f"text no longer in the sources (run the target update_translations): {key}")
arguments = re.compile(r"%L?\d")
for key, (kind, text) in sorted(kept.items()):
    if kind:
        problems.append(f"{kind} entry: {key}")
    elif not text:
        problems.append(f"empty translation: {key}")
    elif sorted(arguments.findall(key[1])) != sorted(arguments.findall(text)):
        problems.append(f"the translation's arguments differ from its source's: {key} -> {text!r}")
    elif key[1].count("\n") != text.count("\n"):
        problems.append(f"the translation's line breaks differ from its source's: {key} -> {text!r}")

for problem in problems:
    print(problem)
print(f"{len(kept)} texts checked, {len(problems)} problems")
sys.exit(1 if problems else 0)
