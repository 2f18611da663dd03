#!/usr/bin/env python3
"""A program's manual page and its --help agree: the same options, the
version of --version in the page's header, and the same exit statuses.
Usage: check_man_page.py PROGRAM MAN_PAGE VERSION"""
import gzip
import os
import re
import subprocess
import sys

OPTION = re.compile(r'(?<![\w-])(--?[a-z][a-z-]*|--)(?![\w-])')


def help_options(text):
    """The options of the Options section: each line that begins, indented, with '-'."""
    options = set()
    in_options = False
    for line in text.splitlines():
        if line.startswith('Options:'):
            in_options = True
        elif in_options and line and not line.startswith(' '):
            in_options = False
        elif in_options and re.match(r'^  -', line):
            names = re.split(r'\s{2,}', line.strip())[0]  # the names, before the description
            options.update(OPTION.findall(names))
    return options


def help_statuses(text):
    part = text.split('Exit status:', 1)
    return set(re.findall(r'^  (\d)  ', part[1], re.M)) if len(part) == 2 else set()


def roff_text(line):
    line = line.replace(r'\-', '-')
    line = re.sub(r'\\f[BIRP]', '', line)
    line = re.sub(r'\\\(\w\w', '', line)
    line = re.sub(r'^\.(BR|BI|B|IR|RB|I)\s+', '', line)
    return line.replace('"', '')


def man_sections(page):
    """The item lines (the line after each .TP) of each section."""
    sections = {}
    lines = page.splitlines()
    section = None
    for i, line in enumerate(lines):
        if line.startswith('.SH '):
            section = line[4:].strip().strip('"')
            sections.setdefault(section, [])
        elif line.startswith('.TP') and section and i + 1 < len(lines):
            sections[section].append(roff_text(lines[i + 1]))
    return sections


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, man_path, version = sys.argv[1:]
    opener = gzip.open if man_path.endswith('.gz') else open
    with opener(man_path, 'rt', encoding='utf-8') as page_file:
        page = page_file.read()
    # Neither answer needs a display.
    environment = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    environment['QT_QPA_PLATFORM'] = 'xcb'
    help_text = subprocess.run([program, '--help'], capture_output=True, text=True, check=True,
                               env=environment).stdout
    version_text = subprocess.run([program, '--version'], capture_output=True, text=True, check=True,
                                  env=environment).stdout
    name = os.path.basename(program)
    problems = []
    if version_text != f'{name} {version}\n':
        problems.append(f'--version prints {version_text!r}, not "{name} {version}"')
    header = re.search(r'^\.TH (\S+) 1 "[^"]*" "qktplot ([^"]+)"', page, re.M)
    if not header or header.group(1) != name.upper() or header.group(2) != version:
        problems.append(f'the page header names no {name.upper()} of qktplot {version}: '
                        f'{header.group(0) if header else "no .TH line"}')
    sections = man_sections(page)
    man_options = set()
    for item in sections.get('OPTIONS', []):
        man_options.update(OPTION.findall(item))
    from_help = help_options(help_text)
    if not from_help:
        problems.append('--help lists no options')
    if man_options != from_help:
        problems.append(f'options only in --help: {sorted(from_help - man_options)}; '
                        f'only in the manual page: {sorted(man_options - from_help)}')
    man_statuses = {item.strip() for item in sections.get('EXIT STATUS', [])}
    if man_statuses != help_statuses(help_text):
        problems.append(f'exit statuses: --help {sorted(help_statuses(help_text))}, '
                        f'the manual page {sorted(man_statuses)}')
    for problem in problems:
        print(f'{name}: {problem}')
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
