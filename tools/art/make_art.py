#!/usr/bin/env python3
"""Writes the game's SVG art under assets/art/ and the committed key list assets/art/sprites.txt.

The SVG files are the sources the build rasterises; this script is how they were made, kept so
that the whole set can be restyled in one place. Run it from anywhere:

    python3 tools/art/make_art.py

It only writes files whose text changed, so the build redraws only what changed."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_board  # noqa: E402
import art_creatures  # noqa: E402
import art_fx  # noqa: E402
import art_ui  # noqa: E402
from registry import SPRITES  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ART = os.path.join(ROOT, 'assets', 'art')


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as fh:
            if fh.read() == text:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as fh:
        fh.write(text)
    return True


def main():
    for module in (art_board, art_fx, art_creatures, art_ui):
        module.register()
    keys = sorted(SPRITES)
    wanted = set()
    changed = 0
    for key in keys:
        s = SPRITES[key]
        path = os.path.join(ART, s.folder, key + '.svg')
        wanted.add(os.path.relpath(path, ART))
        changed += write_if_changed(path, s.make().text())
    # SVGs no longer made by this script are removed, so the list and the art stay one set.
    for folder, _, files in os.walk(ART):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), ART)
            if name.endswith('.svg') and rel not in wanted:
                os.remove(os.path.join(folder, name))
    lines = ['# Every picture key of the game\'s atlas: key, pivot x and y (fractions of the',
             '# sprite from its top-left corner), size in pixels, what it shows. Written by',
             '# tools/art/make_art.py together with the SVG sources; the atlas build checks',
             '# that every key here has art and every piece of art is listed here.', '']
    group = None
    for key in sorted(keys, key=lambda k: (SPRITES[k].folder, SPRITES[k].order, k)):
        s = SPRITES[key]
        if s.folder != group:
            group = s.folder
            lines.append('# --- %s' % group)
        doc = s.make()
        lines.append('%-26s %-5s %-5s %4dx%-4d %s' % (key, _p(s.pivot[0]), _p(s.pivot[1]),
                                                      doc.w, doc.h, s.desc))
    write_if_changed(os.path.join(ART, 'sprites.txt'), '\n'.join(lines) + '\n')
    print('art: %d sprites, %d files changed' % (len(keys), changed))


def _p(v):
    return ('%.3f' % v).rstrip('0').rstrip('.') if v not in (0, 1) else str(int(v))


if __name__ == '__main__':
    main()
