#!/usr/bin/env python3
"""Lays the built sprites out as a mock play screen (1080 x 1920), to judge the art together the
way a player sees it. Not part of the build:

    python3 tools/art/mock_screen.py build/assets && rsvg-convert -o build/assets/mock_play.png \\
        build/assets/mock_play.svg
"""

import os
import sys

ROW = 0.866


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'build/assets'
    sprites = os.path.abspath(os.path.join(out, 'sprites'))
    items = []

    def put(key, cx, cy, size=None, w=None, h=None, opacity=1.0, rot=0):
        if size is not None:
            w = h = size
        items.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" href="%s/%s.png"%s%s/>' %
                     (cx - w / 2, cy - h / 2, w, h, sprites, key,
                      '' if opacity == 1 else ' opacity="%.2f"' % opacity,
                      '' if rot == 0 else ' transform="rotate(%d %.1f %.1f)"' % (rot, cx, cy)))

    put('bg_play', 540, 960, w=1080, h=2400)
    put('field_shade', 540, 940, w=1040, h=1430)
    put('topbar', 540, 116, w=1080, h=232)
    pitch = 1032 / 11.5
    scale = pitch / 116 * 128   # the sphere spans 116 of the 128 px canvas
    colours = ['red', 'yellow', 'green', 'sky', 'blue', 'pink']
    field = [
        'RRYYGGSSBBP',
        'RYYG#GSSBPP',
        'PPRRYcGGSSB',
        'BPPRR*YGGSS',
        'SBBPPRRYYGG',
        'GSSBBPPRRYY',
        'YGGSSBBPPRR',
        'RYYGGSS.BPP',
    ]
    overlays = {(1, 4): 'special0_1', (2, 5): 'special0_4', (3, 5): 'special0_3'}
    extra = {(0, 2): 'special1_0', (0, 6): 'special1_4', (1, 1): 'special1_2',
             (2, 2): 'special1_3', (2, 8): 'curtain_closed', (3, 1): 'mask_0',
             (3, 9): 'special1_14', (4, 3): 'special1_25', (4, 7): 'special1_7',
             (5, 0): 'special1_1', (5, 5): 'special1_28', (6, 3): 'special1_29',
             (6, 9): 'special1_30', (7, 1): 'special1_27', (4, 10): 'special1_26',
             (5, 9): 'curtain_open', (6, 6): 'mask_2'}
    code = {'R': 0, 'Y': 1, 'G': 2, 'S': 3, 'B': 4, 'P': 5}
    top = 300
    for r, row in enumerate(field):
        for c, ch in enumerate(row):
            x = 24 + pitch / 2 + c * pitch + (pitch / 2 if r % 2 else 0)
            y = top + r * pitch * ROW
            if ch == '.':
                continue
            if ch in code:
                put('bubble_' + colours[code[ch]], x, y, scale)
                if (r + c) % 7 == 0:
                    put('duet_' + colours[(code[ch] + 2) % 6], x, y, scale)
                if r == 7:
                    put('mark_' + colours[code[ch]], x, y, scale)
            elif ch == '#':
                put('special0_0', x, y, scale)
            elif ch in 'c*':
                put('bubble_gray', x, y, scale)
            if (r, c) in overlays:
                put(overlays[(r, c)], x, y, scale)
                if overlays[(r, c)] == 'special0_3':
                    put('black_hole', x, y, scale)
            if (r, c) in extra:
                put(extra[(r, c)], x, y, scale)
    # a pop in progress, score label place, the guide and the launcher
    put('pop_ring', 24 + pitch * 7.5 + pitch / 2, top + 7 * pitch * ROW, scale * 1.3, opacity=0.6)
    for i in range(6):
        put('spark', 24 + pitch * 8 + 40 * (i - 2.5), top + 7 * pitch * ROW - 20 + (i % 2) * 36, 36)
    lx, ly = 540, 1700
    tx, ty = 24 + pitch * 7.5 + pitch / 2, top + 7 * pitch * ROW
    put('target_ring', tx, ty, scale)
    for i in range(1, 14):
        t = i / 14
        put('guide_dot', lx + (tx - lx) * t, ly + (ty - ly) * t, 22)
    put('launcher', lx, ly + (224 / 2 - 96) * 1.0, w=256, h=224)
    put('bubble_sky', lx, ly, scale * 1.05)
    put('next_ring', lx - 190, ly + 60, 100)
    put('bubble_pink', lx - 190, ly + 60, 80)
    put('shots_badge', lx + 190, ly + 60, 110)
    put('icon_shots', lx + 190, ly + 60, 56)
    for i, key in enumerate(['shot_bomb', 'shot_rainbow', 'shot_lightning', 'shot_laser']):
        x = 150 + i * 260
        put('booster_slot', x, 1845, 130)
        put(key, x, 1845, 92)
        put('count_badge', x + 44, 1800, 46)
    put('star_on', 560, 150, 54)
    put('star_on', 614, 150, 54)
    put('star_off', 668, 150, 54)
    put('coin', 820, 110, 64)
    put('button_round_violet', 120, 110, 100)
    put('icon_pause', 120, 106, 56)
    put('explosion_2', 860, 980, 220, opacity=0.9)
    put('lightning_1', 540, 560, w=1032, h=110, opacity=0.85)
    put('boss_06_idle', 190, 1130, 230)
    put('treasure_03_idle', 880, 1240, w=220, h=196)
    put('hp_bar_bg', 190, 1265, w=220, h=30)
    put('hp_bar_fill', 170, 1265, w=180, h=30)
    put('target_bubble_0', 320, 1265, 56)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920">\n%s\n</svg>\n' %
           '\n'.join(items))
    with open(os.path.join(out, 'mock_play.svg'), 'w', encoding='utf-8') as fh:
        fh.write(svg)


if __name__ == '__main__':
    main()
