#!/usr/bin/env python3
"""Every relative link and image in the README and in docs/ points at a file
that exists, and every #anchor at a heading of the file it names (headings
turned into anchors as GitHub does). Links to web addresses are not fetched.
Usage: check_links.py SOURCE_DIR"""
import pathlib
import re
import sys
import unicodedata

LINK = re.compile(r'!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
FENCE = re.compile(r'^\s*(```|~~~)')


def prose_lines(text, blank_code=True):
    """The lines outside fenced and indented code blocks, with inline code blanked if asked."""
    in_fence = False
    previous_blank = True
    for line in text.split('\n'):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        indented_code = line.startswith('    ') and previous_blank
        previous_blank = line.strip() == '' or (indented_code and previous_blank)
        if in_fence or indented_code:
            continue
        yield re.sub(r'`[^`]*`', lambda m: ' ' * len(m.group(0)), line) if blank_code else line


def anchor_of(heading):
    """GitHub's anchor for a heading: lower case, punctuation dropped, blanks to hyphens."""
    text = re.sub(r'!?\[([^\]]*)\]\([^)]*\)', r'\1', heading)  # a link keeps its text
    text = text.replace('`', '').strip().lower()
    kept = ''.join(c for c in text
                   if c in ' -_' or unicodedata.category(c)[0] in 'LNM')
    return kept.replace(' ', '-')


def anchors(path):
    found = set()
    counts = {}
    for line in prose_lines(path.read_text(encoding='utf-8'), blank_code=False):
        match = HEADING.match(line)
        if not match:
            continue
        base = anchor_of(match.group(2))
        n = counts.get(base, 0)
        counts[base] = n + 1
        found.add(base if n == 0 else f'{base}-{n}')
    return found


def check(source_dir):
    files = [source_dir / 'README.md'] + sorted((source_dir / 'docs').glob('*.md'))
    problems = []
    links = 0
    for md in files:
        for line in prose_lines(md.read_text(encoding="utf-8")):
            for match in LINK.finditer(line):
                target = match.group(1)
                if re.match(r'^[a-z][a-z0-9+.-]*:', target):  # http:, mailto: ...
                    continue
                links += 1
                path_part, _, anchor = target.partition('#')
                where = f'{md.relative_to(source_dir)}: ({target})'
                linked = (md.parent / path_part).resolve() if path_part else md
                if not linked.exists():
                    problems.append(f'{where}: {path_part} does not exist')
                    continue
                if anchor:
                    if linked.suffix != '.md':
                        problems.append(f'{where}: an anchor into a file that is not Markdown')
                    elif anchor not in anchors(linked):
                        problems.append(f'{where}: {linked.name} has no heading #{anchor}')
    return links, problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    links, problems = check(pathlib.Path(sys.argv[1]).resolve())
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print(f'{links} links checked, all resolve')


if __name__ == '__main__':
    main()
