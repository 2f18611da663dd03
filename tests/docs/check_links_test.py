#!/usr/bin/env python3
"""The link check itself: a small tree of Markdown files with good links and
each kind of broken one; the check must accept the first and name each of the
others."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name('check_links.py')


def run(tree):
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding='utf-8')
        result = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout


GOOD = {
    'README.md': '# Top\n\n![shot](docs/a.png) [guide](docs/guide.md#the-plot-window-x-y) '
                 '[self](#top) [web](https://example.org/missing) `[code](nowhere.md)`\n\n'
                 '    [indented code](nowhere.md)\n',
    'docs/a.png': '',
    'docs/guide.md': '# Guide\n\n## The plot window: "X", `Y`\n\n[back](../README.md#top) '
                     '[again](#guide)\n\n```\n[fenced](nowhere.md)\n```\n',
}
BROKEN = [
    ('README.md', '[x](docs/missing.md)\n', 'docs/missing.md does not exist'),
    ('README.md', '![x](docs/b.png)\n', 'docs/b.png does not exist'),
    ('README.md', '[x](docs/guide.md#no-such-heading)\n', 'guide.md has no heading #no-such-heading'),
    ('docs/guide.md', '# Guide\n\n[x](#guide-1)\n', 'guide.md has no heading #guide-1'),
    ('docs/extra.md', '[x](guide.md)\n', 'extra.md: (guide.md): guide.md does not exist'),
]


def main():
    status, output = run(GOOD)
    failures = []
    if status != 0:
        failures.append(f'good links refused: {output}')
    for name, text, expected in BROKEN:
        tree = dict(GOOD)
        tree[name] = text
        if name == 'docs/extra.md':
            del tree['docs/guide.md']
            tree['README.md'] = '# Top\n'
        status, output = run(tree)
        if status == 0 or expected not in output:
            failures.append(f'{name} {text!r}: expected "{expected}", got status {status}: {output}')
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
