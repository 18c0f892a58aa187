"""Launcher, aiming marks, pop sparks and the effects that fly over the board."""

import math
import random

from art_board import bolt_piece, ufo_piece
from registry import add
from svg import Doc, circle, ellipse, f, mix, path, rounded_star


def guide_dot():
    d = Doc(32, 32)
    glow = d.radial([(0, '#FFFFFF', 1), (0.35, '#FFFFFF', 0.95), (0.55, '#CFE8FF', 0.45),
                     (1, '#CFE8FF', 0)])
    return d.add(circle(16, 16, 16, glow))


def target_ring():
    d = Doc(128, 128)
    glow = d.radial([(0, '#FFFFFF', 0), (0.75, '#FFFFFF', 0), (0.86, '#FFFFFF', 0.5),
                     (1, '#FFFFFF', 0)])
    parts = [circle(64, 64, 64, glow),
             circle(64, 64, 54, 'none', 'stroke="#FFFFFF" stroke-width="5" '
                    'stroke-dasharray="14 9" stroke-linecap="round"')]
    for a in range(0, 360, 90):
        x0, y0 = 64 + 40 * math.cos(math.radians(a)), 64 + 40 * math.sin(math.radians(a))
        x1, y1 = 64 + 28 * math.cos(math.radians(a)), 64 + 28 * math.sin(math.radians(a))
        parts.append(path('M%s,%s L%s,%s' % (f(x0), f(y0), f(x1), f(y1)), 'none',
                          'stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"'))
    return d.add(*parts)


def spark():
    """A white four-point spark; pops tint it with the bubble's colour."""
    d = Doc(48, 48)
    glow = d.radial([(0, '#FFFFFF', 1), (0.3, '#FFFFFF', 0.6), (1, '#FFFFFF', 0)])
    return d.add(circle(24, 24, 22, glow), path(rounded_star(24, 24, 22, 4.5, 4, -90, 0.05),
                                                '#FFFFFF'))


def spark_round():
    d = Doc(32, 32)
    glow = d.radial([(0, '#FFFFFF', 1), (0.45, '#FFFFFF', 0.8), (1, '#FFFFFF', 0)])
    return d.add(circle(16, 16, 16, glow))


def pop_ring():
    d = Doc(128, 128)
    ring = d.radial([(0, '#FFFFFF', 0), (0.7, '#FFFFFF', 0), (0.88, '#FFFFFF', 0.9),
                     (1, '#FFFFFF', 0)])
    return d.add(circle(64, 64, 64, ring))


def fx_change():
    d = Doc(128, 128)
    glow = d.radial([(0, '#FFF8D0', 0.9), (0.4, '#FFE27A', 0.35), (1, '#FFE27A', 0)])
    parts = [circle(64, 64, 64, glow)]
    for i, (a, r, s) in enumerate(((0, 38, 12), (60, 46, 8), (130, 34, 10), (200, 48, 9),
                                   (260, 36, 7), (320, 44, 11))):
        x, y = 64 + r * math.cos(math.radians(a)), 64 + r * math.sin(math.radians(a))
        parts.append(path(rounded_star(x, y, s, s * 0.28, 4, -90 + i * 10, 0.05), '#FFFFFF'))
    parts.append(path(rounded_star(64, 64, 26, 6, 4, -90, 0.05), '#FFFFFF'))
    return d.add(*parts)


def fx_mask_shard():
    d = Doc(64, 64)
    gold = d.linear([(0, '#FFF1A8'), (1, '#B87A12')])
    violet = d.linear([(0, '#B46BFF'), (1, '#42127E')])
    return d.add(
        '<polygon points="8,20 28,8 34,30 14,38" fill="%s" stroke="%s" stroke-width="2"/>' %
        (violet, gold),
        '<polygon points="36,36 56,30 52,54 34,52" fill="%s" stroke="%s" stroke-width="2"/>' %
        (violet, gold),
        '<polygon points="40,10 50,6 52,18" fill="%s"/>' % gold,
        '<polygon points="12,46 22,44 18,58" fill="%s"/>' % gold)


def fx_glue_blob():
    d = Doc(64, 64)
    goo = d.radial([(0, '#B8FF9A'), (0.6, '#3FD84A'), (1, '#1E9A2E')], fx=0.35, fy=0.3)
    return d.add(path('M32,6 C46,6 58,18 56,34 C54,50 44,58 32,58 C18,58 8,48 8,34 '
                      'C8,22 14,20 18,14 C22,8 26,6 32,6 Z', goo,
                      'stroke="#13701F" stroke-width="2.5"'),
                 ellipse(24, 22, 7, 4, '#FFFFFF', 'fill-opacity="0.7" transform="rotate(-30 24 22)"'))


def fx_color_orb():
    """A white flying orb; the colour bomb and mystery strikes tint it."""
    d = Doc(64, 64)
    glow = d.radial([(0, '#FFFFFF', 1), (0.5, '#FFFFFF', 0.85), (0.7, '#FFFFFF', 0.35),
                     (1, '#FFFFFF', 0)])
    return d.add(circle(32, 32, 32, glow), circle(26, 24, 6, '#FFFFFF'))


def fx_ufo():
    d = Doc(128, 96)
    return d.add(ufo_piece(d, 64, 40, 1.3))


def fx_strike():
    """The mystery strike: a comet whose head is at the pivot, its tail trailing up."""
    d = Doc(64, 160)
    tail = d.linear([(0, '#C08CFF', 0), (1, '#E6D0FF', 0.95)])
    head = d.radial([(0, '#FFFFFF', 1), (0.4, '#E6D0FF', 0.95), (1, '#9B5BFF', 0)])
    return d.add(path('M32,136 L18,20 Q32,0 46,20 Z', tail),
                 circle(32, 132, 26, head),
                 path(rounded_star(32, 132, 14, 4, 4, -90, 0.05), '#FFFFFF'))


def fx_bomb_flash():
    d = Doc(256, 256)
    # white, so the popped bomb's colour tints it
    glow = d.radial([(0, '#FFFFFF', 1), (0.25, '#FFFFFF', 0.9), (0.55, '#FFFFFF', 0.45),
                     (1, '#FFFFFF', 0)])
    ring = d.radial([(0, '#FFFFFF', 0), (0.8, '#FFFFFF', 0), (0.9, '#FFFFFF', 0.8),
                     (1, '#FFFFFF', 0)])
    return d.add(circle(128, 128, 128, glow), circle(128, 128, 120, ring))


def laser_beam():
    """A stretchable vertical beam segment; its pivot is the bottom centre."""
    d = Doc(64, 256)
    outer = d.linear([(0, '#3FC8FF', 0), (0.3, '#3FC8FF', 0.55), (0.5, '#9FF6FF', 0.9),
                      (0.7, '#3FC8FF', 0.55), (1, '#3FC8FF', 0)], 0, 0, 1, 0)
    core = d.linear([(0, '#FFFFFF', 0), (0.3, '#FFFFFF', 1), (0.7, '#FFFFFF', 1),
                     (1, '#FFFFFF', 0)], 0, 0, 1, 0)
    return d.add('<rect x="0" y="0" width="64" height="256" fill="%s"/>' % outer,
                 '<rect x="22" y="0" width="20" height="256" fill="%s"/>' % core)


def laser_head():
    d = Doc(128, 128)
    glow = d.radial([(0, '#FFFFFF', 1), (0.3, '#BFFBFF', 0.9), (0.6, '#3FC8FF', 0.35),
                     (1, '#3FC8FF', 0)])
    return d.add(circle(64, 64, 64, glow), path(rounded_star(64, 64, 60, 5, 4, -90, 0.02),
                                                '#FFFFFF', 'fill-opacity="0.9"'),
                 path(rounded_star(64, 64, 36, 4, 4, -45, 0.02), '#E6FFFF', 'fill-opacity="0.8"'))


def explosion(frame):
    """Six frames of the bomb blast: a white flash with rays, a swelling fireball ringed by a
    shock wave, then the fire cooling into smoke that thins out."""
    def make():
        d = Doc(256, 256)
        t = frame / 5.0
        rnd = random.Random(7)
        parts = []
        heat = max(0.0, 1.0 - max(0, frame - 2) * 0.34)  # 1 until frame 2, then cooling
        # smoke puffs from frame 2 on
        if frame >= 2:
            a_smoke = [0, 0, 0.35, 0.55, 0.5, 0.3][frame]
            for i in range(10):
                a = math.radians(i * 40 + 15)
                r = 30 + 70 * t if i < 9 else 0
                puff = d.radial([(0, '#6A5A7A', a_smoke), (0.7, '#4A3E5A', a_smoke * 0.7),
                                 (1, '#4A3E5A', 0)])
                parts.append(circle(128 + r * math.cos(a), 128 + r * math.sin(a) - 10 * t,
                                    28 + 26 * t, puff))
        if frame <= 1:  # rays of the flash
            for i in range(12):
                a = i * 30 + 8
                ln = 70 + 40 * frame + (i % 3) * 12
                parts.append(path('M128,128 L%s,%s' % (f(128 + ln * math.cos(math.radians(a))),
                                                       f(128 + ln * math.sin(math.radians(a)))),
                                  'none', 'stroke="#FFF2A0" stroke-width="%d" '
                                  'stroke-linecap="round" stroke-opacity="0.8"' % (8 - frame * 3)))
        fire_r = [34, 70, 96, 100, 86, 60][frame]
        edge = '#E8400E' if heat > 0.6 else '#B0301A'
        # lobes: flat orange billows behind the core
        lobe = d.radial([(0, '#FFA01E', 0.95 * heat), (0.7, edge, 0.8 * heat), (1, edge, 0)])
        for i in range(10):
            a = math.radians(i * 40 + frame * 11)
            r = fire_r * 0.62 if i < 9 else 0
            parts.append(circle(128 + r * math.cos(a), 128 + r * math.sin(a), fire_r * 0.5,
                                lobe))
        cool = 1 - heat
        core = d.radial([(0, mix('#FFFFFF', '#FF9A2E', cool), heat),
                         (0.35, mix('#FFF2A0', '#FF8A1E', cool), heat),
                         (0.7, '#FFB43A', heat), (1, '#FF7A1E', 0)])
        parts.append(circle(128, 128, fire_r * 0.85, core))
        if 1 <= frame <= 4:  # shock ring
            ring_r = [0, 80, 104, 118, 126][frame]
            parts.append(circle(128, 128, ring_r, 'none', 'stroke="#FFFFFF" stroke-width="%s" '
                                'stroke-opacity="%s"' % (f(9 - frame * 2), f(0.85 - frame * 0.18))))
        # embers flying out
        for i in range(16):
            a = math.radians(rnd.uniform(0, 360))
            dist = rnd.uniform(0.55, 1.0) * (40 + 86 * t)
            sz = rnd.uniform(2.5, 6) * (1.1 - t * 0.6)
            parts.append(circle(128 + dist * math.cos(a), 128 + dist * math.sin(a), sz,
                                '#FFE27A', 'fill-opacity="%s"' % f(max(0.1, 1 - t * 0.75))))
        return d.add(*parts)
    return make


def lightning(frame):
    """A row-long lightning bolt: a jagged white-hot core with a blue glow and side forks."""
    def make():
        w, h = 1024, 128
        d = Doc(w, h)
        rnd = random.Random(100 + frame)
        p = [(0, 64)]
        x = 0
        while x < w:
            x = min(w, x + rnd.uniform(24, 60))
            p.append((x, 64 + rnd.uniform(-34, 34)))
        line = 'M' + ' L'.join('%s,%s' % (f(a), f(b)) for a, b in p)
        forks = []
        for i in range(2, len(p) - 2, 3):
            x0, y0 = p[i]
            dirn = -1 if rnd.random() < 0.5 else 1
            pts_ = [(x0, y0)]
            for _ in range(3):
                x0 += rnd.uniform(10, 26)
                y0 += dirn * rnd.uniform(6, 14)
                pts_.append((x0, y0))
            forks.append('M' + ' L'.join('%s,%s' % (f(a), f(b)) for a, b in pts_))
        fork = ' '.join(forks)
        d.add(path(line, 'none', 'stroke="#5FA8FF" stroke-width="30" stroke-opacity="0.5" '
                   'stroke-linejoin="round" filter="%s"' % d.blur(8)),
              path(line, 'none', 'stroke="#7FBFFF" stroke-width="16" stroke-opacity="0.35" '
                   'stroke-linejoin="round"'),
              path(fork, 'none', 'stroke="#9FD4FF" stroke-width="4" stroke-opacity="0.8" '
                   'stroke-linejoin="round" stroke-linecap="round"'),
              path(line, 'none', 'stroke="#BFE6FF" stroke-width="9" stroke-linejoin="round"'),
              path(line, 'none', 'stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"'))
        return d
    return make


def lightning_flash():
    d = Doc(128, 128)
    glow = d.radial([(0, '#FFFFFF', 1), (0.35, '#DDF0FF', 0.8), (1, '#5FA8FF', 0)])
    return d.add(circle(64, 64, 64, glow), bolt_piece(d, 64, 64, 1.3))


def launcher():
    """The launcher: a moonlit ring the current bubble sits in, on a small pedestal. The
    pivot is the centre of the ring, where the bubble goes."""
    w, h = 256, 224
    d = Doc(w, h)
    cx, cy = 128, 96
    base = d.linear([(0, '#4B3A9A'), (1, '#1C1444')])
    gold = d.linear([(0, '#FFF1A8'), (0.5, '#F5C242'), (1, '#B87A12')])
    glow = d.radial([(0, '#9FD4FF', 0), (0.6, '#9FD4FF', 0), (0.8, '#BFE6FF', 0.55),
                     (1, '#BFE6FF', 0)])
    well = d.radial([(0, '#0B1030', 0.2), (0.8, '#0B1030', 0.55), (1, '#0B1030', 0.8)])
    ped = 'M56,170 C70,150 186,150 200,170 L212,206 C170,222 86,222 44,206 Z'
    d.add(ellipse(cx, 206, 100, 14, '#000000', 'opacity="0.4" filter="%s"' % d.blur(5)),
          path(ped, base, 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % gold),
          path('M66,172 C90,160 166,160 190,172', 'none',
               'stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4" stroke-linecap="round"'),
          circle(cx, cy, 96, glow),
          circle(cx, cy, 72, well),
          circle(cx, cy, 72, 'none', 'stroke="%s" stroke-width="9"' % gold),
          circle(cx, cy, 72, 'none', 'stroke="#7A4A00" stroke-width="1.5" stroke-opacity="0.7"'),
          circle(cx, cy, 66, 'none', 'stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.5"'))
    # small gems on the ring
    for a in (-90, 150, 30):
        x, y = cx + 72 * math.cos(math.radians(a)), cy + 72 * math.sin(math.radians(a))
        d.add(circle(x, y, 8, '#0BCFEE', 'stroke="#FFFFFF" stroke-width="2"'),
              circle(x - 2, y - 2, 2.5, '#FFFFFF'))
    return d


def next_ring():
    """The small ring beside the launcher that holds the next bubble."""
    d = Doc(112, 112)
    gold = d.linear([(0, '#FFF1A8'), (0.5, '#F5C242'), (1, '#B87A12')])
    well = d.radial([(0, '#0B1030', 0.25), (1, '#0B1030', 0.75)])
    return d.add(circle(56, 56, 50, well), circle(56, 56, 50, 'none',
                                                  'stroke="%s" stroke-width="6"' % gold))


def aim_arrow():
    """Chevrons that point along the aim, pivot at their base."""
    d = Doc(64, 128)
    parts = []
    for i, y in enumerate((96, 64, 32)):
        parts.append(path('M14,%s L32,%s L50,%s' % (f(y + 14), f(y - 4), f(y + 14)), 'none',
                          'stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" '
                          'stroke-linejoin="round" stroke-opacity="%s"' % f(0.45 + i * 0.25)))
    return d.add(*parts)


def register():
    add('launcher', 'fx', launcher, 'launcher ring and pedestal; pivot at the bubble seat',
        (0.5, 96 / 224))
    add('next_ring', 'fx', next_ring, 'holder of the next bubble')
    add('aim_arrow', 'fx', aim_arrow, 'aim chevrons, pivot at their base', (0.5, 1))
    add('guide_dot', 'fx', guide_dot, 'guide line dot')
    add('target_ring', 'fx', target_ring, 'landing cell marker')
    add('spark', 'fx', spark, 'pop spark, white for tinting')
    add('spark_round', 'fx', spark_round, 'soft round particle, white for tinting')
    add('pop_ring', 'fx', pop_ring, 'pop shock ring, white for tinting')
    add('fx_change', 'fx', fx_change, 'themed effect 3: a bubble changes')
    add('fx_mask_shard', 'fx', fx_mask_shard, 'themed effect 1: mask shards')
    add('fx_glue_blob', 'fx', fx_glue_blob, 'flying effect 0: glue')
    add('fx_color_orb', 'fx', fx_color_orb, 'flying effect 1: orb, white for tinting')
    add('fx_ufo', 'fx', fx_ufo, 'flying effect 2: UFO')
    add('fx_strike', 'fx', fx_strike, 'mystery strike comet; pivot at the head', (0.5, 132 / 160))
    add('fx_bomb_flash', 'fx', fx_bomb_flash, 'themed effect 4: a popped bomb, white for tinting')
    add('laser_beam', 'fx', laser_beam, 'laser beam segment, stretch along y; pivot bottom',
        (0.5, 1))
    add('laser_head', 'fx', laser_head, 'laser flare at the beam ends')
    for i in range(6):
        add('explosion_%d' % i, 'fx', explosion(i), 'bomb explosion frame %d of 6' % (i + 1))
    for i in range(4):
        add('lightning_%d' % i, 'fx', lightning(i), 'row lightning frame %d of 4' % (i + 1))
    add('lightning_flash', 'fx', lightning_flash, 'lightning impact flash')
