"""Bubbles, colour-blind marks, base and overlay specials, curtains, masks and booster shots."""

import math

from glyphs import glyph, number
from registry import add
from svg import (Doc, circle, dark, ellipse, f, gloss_only, group, light, mix, path, pts,
                 rounded_star, sphere, star_points)

S = 128          # bubble canvas
C = S / 2        # centre
R = 58           # sphere radius

COLOURS = [('red', '#EC1515'), ('yellow', '#FFD21F'), ('green', '#11C24A'),
           ('sky', '#0BCFEE'), ('blue', '#3341FF'), ('pink', '#EC46EB')]
HUE = dict(COLOURS)
GRAY = '#8C93A0'
STEEL = '#AEB8C4'
NAVY = '#0B1030'


# ----------------------------------------------------------------------------------------------
# Bubbles

def bubble(hue):
    def make():
        d = Doc(S, S)
        return d.add(sphere(d, C, C, R, hue))
    return make


def duet_half(hue):
    """The second colour of a duet bubble: the lower-right half of a sphere of that colour,
    split on a slanted seam, drawn over the whole first-colour bubble."""
    def make():
        d = Doc(S, S)
        seam = d.clip(path('M%s,-10 L138,-10 L138,138 L%s,138 Z' % (f(C + 22), f(C - 22))))
        body = sphere(d, C, C, R, hue, gloss=False)
        d.add(group(body, 'clip-path="%s"' % seam))
        # a bright seam line where the two colours meet, kept inside the sphere
        inside = d.clip(circle(C, C, R - 3))
        d.add(group(path('M%s,-10 L%s,138' % (f(C + 22), f(C - 22)), 'none',
                         'stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.75"'),
                    'clip-path="%s"' % inside))
        d.add(gloss_only(d, C + 22, C + 8, R * 0.42, 0.35))
        return d
    return make


MARK_FILL = 'fill="#FFFFFF" fill-opacity="0.85" stroke="#10142E" stroke-opacity="0.55" ' \
            'stroke-width="3" stroke-linejoin="round"'


def mark(shape):
    """The colour-blind mark: a small white shape, one per colour, centred on the bubble."""
    def make():
        d = Doc(S, S)
        r = 17
        if shape == 'circle':
            d.add(circle(C, C, r, 'none', 'stroke="#10142E" stroke-opacity="0.55" stroke-width="12"'),
                  circle(C, C, r, 'none', 'stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="7"'))
        elif shape == 'triangle':
            p = [(C, C - r * 1.25), (C + r * 1.15, C + r * 0.8), (C - r * 1.15, C + r * 0.8)]
            d.add('<polygon points="%s" %s/>' % (pts(p), MARK_FILL))
        elif shape == 'square':
            d.add('<rect x="%s" y="%s" width="%s" height="%s" rx="4" %s/>' %
                  (f(C - r), f(C - r), f(2 * r), f(2 * r), MARK_FILL))
        elif shape == 'diamond':
            p = [(C, C - r * 1.35), (C + r * 1.05, C), (C, C + r * 1.35), (C - r * 1.05, C)]
            d.add('<polygon points="%s" %s/>' % (pts(p), MARK_FILL))
        elif shape == 'star':
            d.add(path(rounded_star(C, C + 1, r * 1.35, r * 0.6, 5, -90, 0.12), None, MARK_FILL))
        elif shape == 'heart':
            d.add(path('M64,83 C44,69 42,56 47,50 C52,43 61,45 64,52 C67,45 76,43 81,50 '
                       'C86,56 84,69 64,83 Z', None, MARK_FILL))
        return d
    return make


# ----------------------------------------------------------------------------------------------
# Overlay pieces (returned as SVG groups so combined overlays can stack them)

def steel_stroke(doc):
    return doc.linear([(0, '#F4F8FC'), (0.45, '#B7C2CE'), (1, '#5D6875')])


def chain_piece(doc, angle):
    g = steel_stroke(doc)
    links = []
    for i in range(-3, 4):
        x = C + i * 19
        if i % 2 == 0:
            links.append(ellipse(x, C, 13.5, 8.5, 'none',
                                 'stroke="#2B313A" stroke-width="8.5"'))
            links.append(ellipse(x, C, 13.5, 8.5, 'none', 'stroke="%s" stroke-width="5"' % g))
            links.append(path('M%s,%s Q%s,%s %s,%s' % (f(x - 9), f(C - 5.5), f(x), f(C - 10),
                                                        f(x + 7), f(C - 7)), 'none',
                              'stroke="#FFFFFF" stroke-width="1.6" stroke-opacity="0.8" '
                              'stroke-linecap="round"'))
        else:
            links.append('<rect x="%s" y="%s" width="26" height="7" rx="3.5" fill="%s" '
                         'stroke="#2B313A" stroke-width="2"/>' % (f(x - 13), f(C - 3.5), g))
    inside = doc.clip(circle(C, C, R + 2))
    shadow = group(links, 'transform="translate(1.5 3)" opacity="0.35" filter="%s"' %
                   doc.blur(1.5))
    return group([shadow] + links, 'clip-path="%s" transform="rotate(%s %s %s)"' %
                 (inside, f(angle), f(C), f(C)))


def glue_piece(doc):
    # lime rather than the green bubble's own green, so glue reads on every colour
    goo = doc.linear([(0, '#EAFF9A'), (0.5, '#A8EC2A'), (1, '#5AA80E')])
    inside = doc.clip(circle(C, C, R + 1))
    top = ('M-4,-4 L132,-4 L132,50 C120,54 114,46 104,52 C98,56 97,70 92,73 C87,76 84,66 84,58 '
           'C83,52 76,50 70,55 C64,60 62,84 55,86 C48,88 47,74 46,64 C45,56 38,53 32,57 '
           'C26,61 24,68 18,66 C10,63 8,52 -4,54 Z')
    parts = [
        group(path(top, '#000000', 'opacity="0.3" transform="translate(0 3)" filter="%s"' %
                   doc.blur(2)), 'clip-path="%s"' % inside),
        group([path(top, goo, 'stroke="#2F5A06" stroke-width="3" fill-opacity="0.95"'),
               path('M22,30 C36,18 62,14 86,20', 'none',
                    'stroke="#FFFFFF" stroke-width="5" stroke-opacity="0.55" '
                    'stroke-linecap="round"')],
              'clip-path="%s"' % inside),
        # drops hanging off the drips
        ellipse(55, 90, 5, 6.5, goo, 'stroke="#2F5A06" stroke-width="2"'),
        circle(53.5, 88, 1.6, '#FFFFFF', 'fill-opacity="0.8"'),
        ellipse(92, 77, 4, 5, goo, 'stroke="#2F5A06" stroke-width="2"'),
        circle(37, 30, 3, '#FFFFFF', 'fill-opacity="0.6"'),
    ]
    return group(parts)


def web_piece(doc):
    spokes = []
    angles = [i * 45 + 12 for i in range(8)]
    radii = [18, 34, 50]
    lines = []
    for a in angles:
        x = C + 62 * math.cos(math.radians(a))
        y = C + 62 * math.sin(math.radians(a))
        lines.append('M%s,%s L%s,%s' % (f(C), f(C), f(x), f(y)))
    for r in radii:
        seg = []
        for i, a in enumerate(angles + [angles[0]]):
            x = C + r * math.cos(math.radians(a))
            y = C + r * math.sin(math.radians(a))
            if i == 0:
                seg.append('M%s,%s' % (f(x), f(y)))
            else:
                mid = math.radians(a - 22.5)
                sag = r * 0.8
                seg.append('Q%s,%s %s,%s' % (f(C + sag * math.cos(mid)), f(C + sag * math.sin(mid)),
                                             f(x), f(y)))
        lines.append(' '.join(seg))
    dpath = ' '.join(lines)
    inside = doc.clip(circle(C, C, R + 1))
    spokes.append(path(dpath, 'none', 'stroke="#1B2340" stroke-opacity="0.45" stroke-width="4.5" '
                       'stroke-linecap="round"'))
    spokes.append(path(dpath, 'none', 'stroke="#FFFFFF" stroke-opacity="0.95" stroke-width="2.2" '
                       'stroke-linecap="round"'))
    spokes.append(circle(C, C, 4, '#FFFFFF'))
    for a, r in ((12, 34), (147, 50), (237, 18)):
        x = C + r * math.cos(math.radians(a))
        y = C + r * math.sin(math.radians(a))
        spokes.append(circle(x, y, 2.2, '#FFFFFF', 'fill-opacity="0.9"'))
    return group(spokes, 'clip-path="%s"' % inside)


def ice_piece(doc):
    shell = doc.radial([(0, '#E8FDFF', 0.25), (0.6, '#BDEFFF', 0.42), (0.9, '#8EDCFF', 0.7),
                        (1, '#E6FBFF', 0.9)], fx=0.38, fy=0.32)
    facets = ('M64,6 L88,40 L64,64 L38,34 Z M88,40 L122,58 L96,82 L64,64 Z '
              'M38,34 L64,64 L34,92 L8,62 Z M64,64 L96,82 L74,122 L34,92 Z')
    parts = [
        circle(C, C, R + 3, shell, 'stroke="#F2FEFF" stroke-width="3"'),
        group(path(facets, '#FFFFFF', 'fill-opacity="0.10" stroke="#FFFFFF" '
                   'stroke-opacity="0.55" stroke-width="1.5" stroke-linejoin="round"'),
              'clip-path="%s"' % doc.clip(circle(C, C, R + 2))),
        # crystal points at the rim
        path('M98,20 L112,4 L110,28 Z M16,96 L4,112 L26,104 Z M114,88 L126,96 L110,98 Z',
             '#DDF8FF', 'stroke="#7FC9E8" stroke-width="1.5" stroke-linejoin="round"'),
        ellipse(42, 30, 16, 7, '#FFFFFF', 'fill-opacity="0.7" transform="rotate(-35 42 30)"'),
        path('M88,98 Q100,90 104,76', 'none', 'stroke="#FFFFFF" stroke-width="3" '
             'stroke-opacity="0.6" stroke-linecap="round"'),
    ]
    return group(parts)


def badge_piece(doc, digit=None):
    fill = doc.radial([(0, '#3A2E6E'), (1, '#151033')], fx=0.4, fy=0.35)
    rim = doc.linear([(0, '#FFE58A'), (1, '#E09A1E')])
    parts = [circle(C, C + 2, 31, '#000000', 'opacity="0.35" filter="%s"' % doc.blur(2.5)),
             circle(C, C, 30, fill, 'stroke="%s" stroke-width="4"' % rim),
             ellipse(C - 8, C - 16, 13, 6, '#FFFFFF', 'fill-opacity="0.18"')]
    if digit is not None:
        parts.append(number(str(digit), C, C + 1, 36, weight=2.6, outline_w=1.2))
    return group(parts)


def bolt_path(cx, cy, s):
    p = [(-4, -30), (14, -30), (4, -6), (16, -6), (-10, 32), (-3, 4), (-14, 4)]
    return pts([(cx + x * s, cy + y * s) for x, y in p])


def bolt_piece(doc, cx=C, cy=C, s=1.25):
    g = doc.linear([(0, '#FFFBD0'), (0.5, '#FFE234'), (1, '#FF9E00')])
    return group([
        '<polygon points="%s" fill="#FFE234" opacity="0.75" filter="%s"/>' % (
            bolt_path(cx, cy, s * 1.1), doc.blur(5)),
        '<polygon points="%s" fill="%s" stroke="#8A4A00" stroke-width="3" '
        'stroke-linejoin="round"/>' % (bolt_path(cx, cy, s), g),
        '<polygon points="%s" fill="#FFFFFF" fill-opacity="0.55"/>' % pts(
            [(cx + x * s, cy + y * s) for x, y in [(-2, -27), (9, -27), (1, -8), (-4, -8)]]),
    ])


def rainbow_ring(doc, r_in=44, r_out=58, opacity=0.9):
    parts = []
    n = len(COLOURS)
    for i, (_, hue) in enumerate(COLOURS):
        a0 = math.radians(-90 + i * 360 / n)
        a1 = math.radians(-90 + (i + 1) * 360 / n)
        rm = (r_in + r_out) / 2
        w = r_out - r_in
        parts.append(path('M%s,%s A%s,%s 0 0 1 %s,%s' % (
            f(C + rm * math.cos(a0)), f(C + rm * math.sin(a0)), f(rm), f(rm),
            f(C + rm * math.cos(a1)), f(C + rm * math.sin(a1))), 'none',
            'stroke="%s" stroke-width="%s" stroke-opacity="%s"' % (light(hue, 0.15), f(w),
                                                                   f(opacity))))
    return group(parts)


def morph_piece(doc):
    arms = []
    for i in range(3):
        rot = i * 120
        arms.append(path('M64,64 C64,44 84,38 96,48 C104,56 100,70 92,74', 'none',
                         'stroke="#FFFFFF" stroke-width="5" stroke-opacity="0.7" '
                         'stroke-linecap="round" transform="rotate(%d 64 64)"' % rot))
    return group([rainbow_ring(doc, 46, 60, 0.85),
                  circle(C, C, 46, 'none', 'stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="2"'),
                  group(arms), circle(C, C, 6, '#FFFFFF', 'fill-opacity="0.85"')])


def bomb_body(doc, cx, cy, r, fuse=True):
    body = doc.radial([(0, '#6E6A86'), (0.5, '#2E2B40'), (1, '#0E0C18')], fx=0.35, fy=0.3)
    cap = doc.linear([(0, '#E8EDF2'), (1, '#6E7884')], 0, 0, 1, 0)
    parts = [circle(cx, cy + 3, r, '#000000', 'opacity="0.35" filter="%s"' % doc.blur(2.5)),
             circle(cx, cy, r, body, 'stroke="#08060E" stroke-width="2.5"')]
    if fuse:
        ang = math.radians(-50)
        fx0, fy0 = cx + r * 0.78 * math.cos(ang), cy + r * 0.78 * math.sin(ang)
        parts.append('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" '
                     'stroke="#2A2F36" stroke-width="1.5" transform="rotate(40 %s %s)"/>' % (
                         f(fx0 - r * 0.22), f(fy0 - r * 0.2), f(r * 0.44), f(r * 0.32), cap,
                         f(fx0), f(fy0)))
        tip = (fx0 + r * 0.55, fy0 - r * 0.62)
        parts.append(path('M%s,%s Q%s,%s %s,%s' % (f(fx0 + 2), f(fy0 - 4), f(fx0 + r * 0.1),
                                                    f(tip[1] + 2), f(tip[0]), f(tip[1])), 'none',
                          'stroke="#C8A46A" stroke-width="%s" stroke-linecap="round"' %
                          f(max(2.5, r * 0.1))))
        parts.append(spark_piece(doc, tip[0], tip[1], min(r * 0.45, 15)))
    parts.append(ellipse(cx - r * 0.35, cy - r * 0.42, r * 0.32, r * 0.18, '#FFFFFF',
                         'fill-opacity="0.45" transform="rotate(-35 %s %s)"' %
                         (f(cx - r * 0.35), f(cy - r * 0.42))))
    return group(parts)


def spark_piece(doc, x, y, s):
    glow = doc.radial([(0, '#FFF6B0', 1), (0.4, '#FFB020', 0.7), (1, '#FF6A00', 0)])
    return group([circle(x, y, s, glow),
                  path(rounded_star(x, y, s * 0.85, s * 0.25, 4, -90, 0.05), '#FFFFFF'),
                  path(rounded_star(x, y, s * 0.5, s * 0.16, 4, -45, 0.05), '#FFF3A0')])


def bomb_overlay(kind):
    def make():
        d = Doc(S, S)
        d.add(bomb_body(d, C - 2, C + 6, 33))
        if kind == 'morph':
            d.add(group(rainbow_ring(d, 9, 19, 1.0), 'transform="translate(-2 6)"'))
            d.add(circle(C - 2, C + 6, 6, '#FFFFFF'))
        elif kind == 'glue':
            goo = d.linear([(0, '#A8FF86'), (1, '#22A832')])
            d.add(path('M62,52 C70,64 76,70 76,78 C76,86 70,90 62,90 C54,90 48,86 48,78 '
                       'C48,70 54,64 62,52 Z', goo, 'stroke="#0E5A18" stroke-width="2.5"'),
                  ellipse(56, 76, 3, 5, '#FFFFFF', 'fill-opacity="0.7"'))
        elif kind == 'colour':
            for i, (_, hue) in enumerate(COLOURS):
                a = math.radians(-90 + i * 60)
                d.add(circle(C - 2 + 14 * math.cos(a), C + 6 + 14 * math.sin(a), 6.5, hue,
                             'stroke="#FFFFFF" stroke-width="1.5"'))
            d.add(circle(C - 2, C + 6, 5, '#FFFFFF'))
        return d
    return make


def ufo_piece(doc, cx=C, cy=C + 4, s=1.0):
    metal = doc.linear([(0, '#F6FAFF'), (0.45, '#B5C2D2'), (1, '#5E6B80')])
    dome = doc.radial([(0, '#E6FFFF', 0.95), (0.6, '#5FE3FF', 0.75), (1, '#1A8FC0', 0.9)],
                      fx=0.35, fy=0.3)
    beam = doc.linear([(0, '#BFFBFF', 0.55), (1, '#BFFBFF', 0)])
    lights = []
    for i, hue in enumerate(['#FFD21F', '#EC46EB', '#0BCFEE', '#FFD21F', '#EC46EB']):
        x = cx + (i - 2) * 15 * s
        y = cy + 5 * s + (abs(i - 2) * -1.5 * s)
        lights.append(circle(x, y, 3.4 * s, hue, 'stroke="#FFFFFF" stroke-width="1"'))
    return group([
        path('M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(cx - 14 * s), f(cy + 8 * s), f(cx + 14 * s),
                                                 f(cy + 8 * s), f(cx + 28 * s), f(cy + 44 * s),
                                                 f(cx - 28 * s), f(cy + 44 * s)), beam),
        ellipse(cx, cy + 6 * s, 44 * s, 7 * s, '#000000', 'opacity="0.3" filter="%s"' %
                doc.blur(2)),
        ellipse(cx, cy - 6 * s, 20 * s, 17 * s, dome, 'stroke="#1B5C7A" stroke-width="2"'),
        ellipse(cx, cy + 2 * s, 44 * s, 12 * s, metal, 'stroke="#394457" stroke-width="2.5"'),
        ellipse(cx, cy - 1 * s, 36 * s, 5 * s, '#FFFFFF', 'fill-opacity="0.45"'),
        group(lights),
        ellipse(cx - 7 * s, cy - 13 * s, 6 * s, 4 * s, '#FFFFFF', 'fill-opacity="0.8"'),
    ])


def curtain_piece(doc, opened):
    velvet = doc.linear([(0, '#6E0414'), (0.25, '#C8102E'), (0.5, '#FF4A5E'), (0.75, '#C8102E'),
                         (1, '#6E0414')], 0, 0, 1, 0)
    gold = doc.linear([(0, '#FFF1A8'), (0.5, '#F5C242'), (1, '#B87A12')])
    inside = doc.clip(circle(C, C, R))
    parts = []
    if not opened:
        folds = []
        for i in range(6):
            x = -2 + i * 22
            folds.append('<rect x="%s" y="0" width="23" height="128" fill="%s"/>' % (f(x), velvet))
        parts.append(group(folds, 'clip-path="%s"' % inside))
        parts.append(group(path('M64,30 L64,128', 'none', 'stroke="#4A000C" stroke-width="2.5"'),
                           'clip-path="%s"' % inside))
    else:
        left = 'M-2,0 L44,0 C38,30 30,44 34,70 C36,90 24,110 10,128 L-2,128 Z'
        right = 'M130,0 L84,0 C90,30 98,44 94,70 C92,90 104,110 118,128 L130,128 Z'
        for d_ in (left, right):
            parts.append(group([path(d_, '#000000', 'opacity="0.35" transform="translate(0 2)"'),
                                path(d_, velvet, 'stroke="#4A000C" stroke-width="2"')],
                               'clip-path="%s"' % inside))
        for x in (30, 98):
            parts.append(ellipse(x, 72, 9, 5, gold, 'stroke="#7A4A00" stroke-width="1.5"'))
    # valance with scallops along the top
    val = 'M0,0 L128,0 L128,30'
    for i in range(6):
        x1 = 128 - i * 21.33
        x0 = x1 - 21.33
        val += ' Q%s,%s %s,30' % (f((x0 + x1) / 2), f(44), f(x0))
    val += ' Z'
    parts.append(group([path(val, velvet, 'stroke="#4A000C" stroke-width="2"'),
                        path('M0,27 ' + ' '.join('Q%s,41 %s,27' % (f(10.66 + i * 21.33),
                                                                   f(21.33 * (i + 1)))
                                                 for i in range(6)),
                             'none', 'stroke="%s" stroke-width="4"' % gold)],
                       'clip-path="%s"' % inside))
    parts.append(circle(C, C, R - 1.5, 'none', 'stroke="#3A0008" stroke-width="3"'))
    parts.append(gloss_only(doc, C, C, R, 0.35))
    return group(parts)


def mask_piece(doc, wear):
    face = doc.linear([(0, '#B46BFF'), (0.5, '#7A2BD6'), (1, '#42127E')])
    gold = doc.linear([(0, '#FFF1A8'), (0.5, '#F5C242'), (1, '#B87A12')])
    outline = ('M8,50 C24,36 46,40 64,50 C82,40 104,36 120,50 C124,66 112,86 92,86 '
               'C80,86 70,78 64,70 C58,78 48,86 36,86 C16,86 4,66 8,50 Z')
    eyes = ('M30,60 C36,53 46,54 52,62 C46,70 36,70 30,60 Z '
            'M98,60 C92,53 82,54 76,62 C82,70 92,70 98,60 Z')
    body = path(outline + ' ' + eyes, face, 'fill-rule="evenodd" stroke="%s" stroke-width="3.5" '
                'stroke-linejoin="round"' % gold)
    parts = [path(outline, '#000000', 'opacity="0.35" transform="translate(0 3)" filter="%s"' %
                  doc.blur(2)),
             body,
             path(eyes, 'none', 'stroke="#2A0850" stroke-width="2"'),
             path('M18,52 C30,44 46,46 60,54', 'none', 'stroke="#FFFFFF" stroke-width="3" '
                  'stroke-opacity="0.45" stroke-linecap="round"'),
             circle(64, 56, 5, gold, 'stroke="#7A4A00" stroke-width="1.2"'),
             circle(20, 74, 3, gold), circle(108, 74, 3, gold)]
    # a feather on the right
    feather = doc.linear([(0, '#FF9BF0'), (1, '#EC46EB')])
    parts.insert(0, path('M104,46 C110,26 122,14 126,8 C124,22 120,36 110,50 Z', feather,
                         'stroke="#8A1F88" stroke-width="1.5"'))
    crack = 'stroke="#1A0630" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"'
    if wear >= 1:
        parts.append(path('M70,48 L74,56 L69,62 L76,72 L73,80', 'none', crack))
    if wear >= 2:
        parts.append(path('M24,52 L30,58 L26,66 L34,72 M100,70 L108,62 L114,66 L118,58', 'none',
                          crack))
        # a chip broken off the lower left
        parts.append(path('M14,70 L24,76 L20,84 C12,80 8,76 8,70 Z', '#1A0630',
                          'fill-opacity="0.55"'))
    return group(parts)


# ----------------------------------------------------------------------------------------------
# Base specials

def stone():
    d = Doc(S, S)
    rock = d.radial([(0, '#C9CED6'), (0.5, '#98A0AC'), (1, '#5B626E')], fx=0.35, fy=0.3)
    shape = ('M30,18 C44,6 74,4 92,14 C110,24 124,46 120,70 C117,94 100,116 74,121 '
             'C48,126 20,112 10,88 C2,66 12,32 30,18 Z')
    d.add(path(shape, '#000000', 'opacity="0.35" transform="translate(0 4)" filter="%s"' %
               d.blur(3)),
          path(shape, rock, 'stroke="#3E444E" stroke-width="3"'),
          path('M30,30 C40,20 60,16 76,20', 'none', 'stroke="#FFFFFF" stroke-width="5" '
               'stroke-opacity="0.45" stroke-linecap="round"'),
          path('M46,64 L60,72 L58,86 L72,96 M60,72 L78,66 M88,40 L96,52', 'none',
               'stroke="#414853" stroke-width="2.5" stroke-linecap="round" '
               'stroke-linejoin="round"'),
          path('M47,66 L60,74', 'none', 'stroke="#E4E8EE" stroke-width="1.2" stroke-opacity="0.6"'))
    for x, y, r in ((34, 82, 3), (90, 86, 2.5), (80, 34, 2), (24, 58, 2), (98, 70, 3.2)):
        d.add(circle(x, y, r, '#6C7480'), circle(x - 0.8, y - 0.8, r * 0.45, '#D5DAE2'))
    return d


def steel():
    d = Doc(S, S)
    d.add(sphere(d, C, C, R, STEEL))
    band = d.linear([(0, '#EEF3F8'), (0.5, '#8D99A8'), (1, '#4C5664')])
    inside = d.clip(circle(C, C, R - 2))
    d.add(group(['<rect x="0" y="52" width="128" height="24" fill="%s" stroke="#3A424E" '
                 'stroke-width="2"/>' % band,
                 '<rect x="52" y="0" width="24" height="128" fill="%s" stroke="#3A424E" '
                 'stroke-width="2" opacity="0.9"/>' % band], 'clip-path="%s"' % inside))
    for x, y in ((18, 64), (36, 64), (92, 64), (110, 64), (64, 18), (64, 36), (64, 92),
                 (64, 110), (64, 64)):
        d.add(circle(x, y + 1, 4.6, '#2C333C'), circle(x, y, 4, '#D7DEE6'),
              circle(x - 1.2, y - 1.2, 1.5, '#FFFFFF'))
    d.add(gloss_only(d, C, C, R, 0.7))
    return d


def duet_icon():
    d = Doc(S, S)
    d.add(sphere(d, C, C, R, HUE['pink']))
    return _merge(d, duet_half(HUE['sky'])())


def _merge(base, other):
    """Stacks another document's drawing on base, renaming its ids apart."""
    text_defs = '\n'.join(other.defs)
    body = '\n'.join(other.body)
    for i in range(other._n, 0, -1):
        for p in ('r', 'l', 'c', 'b'):
            old = '%s%d' % (p, i)
            new = 'm%s%d' % (p, i)
            text_defs = text_defs.replace('id="%s"' % old, 'id="%s"' % new)
            body = body.replace('url(#%s)' % old, 'url(#%s)' % new)
    base.defs.append(text_defs)
    base.add(body)
    return base


def black_hole_base():
    d = Doc(S, S)
    core = d.radial([(0, '#000000'), (0.55, '#0C0518'), (0.8, '#3B1578'), (0.93, '#9B5BFF'),
                     (1, '#3B1578')])
    glow = d.radial([(0, '#B07CFF', 0), (0.75, '#B07CFF', 0), (0.9, '#C9A2FF', 0.6),
                     (1, '#C9A2FF', 0)])
    d.add(circle(C, C, 63, glow), circle(C, C, R, core, 'stroke="#1C0838" stroke-width="3"'),
          gloss_only(d, C, C, R, 0.35))
    return d


def black_hole_swirl():
    """The turning part of a black hole; the renderer spins it over the dark base."""
    d = Doc(S, S)
    arms = []
    for i in range(4):
        arms.append(path('M64,64 C64,40 88,26 108,36 C94,32 76,42 72,60', '#C9A2FF',
                         'fill-opacity="0.55" transform="rotate(%d 64 64)"' % (i * 90)))
        arms.append(path('M64,64 C66,48 82,40 96,44', 'none',
                         'stroke="#7EF3FF" stroke-width="2" stroke-opacity="0.7" '
                         'stroke-linecap="round" transform="rotate(%d 64 64)"' % (i * 90 + 45)))
    hole = d.radial([(0, '#000000', 1), (0.6, '#000000', 0.9), (1, '#000000', 0)])
    d.add(group(arms, 'clip-path="%s"' % d.clip(circle(C, C, R - 3))), circle(C, C, 20, hole))
    return d


def cloud():
    d = Doc(S, S)
    puff = d.radial([(0, '#FFFFFF'), (0.7, '#F2F6FF'), (1, '#B9C8E6')], fx=0.4, fy=0.3)
    blobs = [(40, 52, 26), (70, 40, 30), (96, 58, 24), (30, 80, 22), (64, 82, 30),
             (96, 84, 22)]
    shadow = group([circle(x, y + 5, r, '#2A3A6A') for x, y, r in blobs],
                   'opacity="0.35" filter="%s"' % d.blur(3))
    outline = group([circle(x, y, r + 2.5, '#8FA3CC') for x, y, r in blobs])
    body = group([circle(x, y, r, puff) for x, y, r in blobs])
    d.add(shadow, outline, body,
          ellipse(60, 28, 16, 7, '#FFFFFF', 'transform="rotate(-15 60 28)"'),
          path('M40,96 C56,104 80,104 98,96', 'none', 'stroke="#AFC0E0" stroke-width="3" '
               'stroke-linecap="round"'))
    return d


def hit_target_part():
    d = Doc(S, S)
    hexp = [(C + 56 * math.cos(math.radians(a)), C + 56 * math.sin(math.radians(a)))
            for a in range(-90, 270, 60)]
    d.add('<polygon points="%s" fill="#FF5A7A" fill-opacity="0.16" stroke="#FF9AAE" '
          'stroke-opacity="0.7" stroke-width="3" stroke-dasharray="8 6" '
          'stroke-linejoin="round"/>' % pts(hexp),
          circle(C, C, 14, 'none', 'stroke="#FFB3C2" stroke-opacity="0.8" stroke-width="3"'),
          circle(C, C, 4, '#FFB3C2'))
    return d


# ----------------------------------------------------------------------------------------------
# Booster shots

def shot_bomb():
    d = Doc(S, S)
    return d.add(bomb_body(d, C - 6, C + 10, 47))


def shot_rainbow():
    d = Doc(S, S)
    bands = d.linear([(i / 5, light(h, 0.1)) for i, (_, h) in enumerate(COLOURS)], 0, 0, 1, 1)
    shade = d.radial([(0, '#FFFFFF', 0.7), (0.45, '#FFFFFF', 0.05), (0.9, '#1A0A40', 0.25),
                      (1, '#1A0A40', 0.55)], fx=0.36, fy=0.3)
    glow = d.radial([(0, '#FFFFFF', 0), (0.8, '#FFFFFF', 0), (0.9, '#FFF6D0', 0.5),
                     (1, '#FFF6D0', 0)])
    d.add(circle(C, C, 64, glow), circle(C, C, R, bands), circle(C, C, R, shade),
          circle(C, C, R - 1.5, 'none', 'stroke="#3A1C5C" stroke-width="3"'),
          gloss_only(d, C, C, R),
          path(rounded_star(86, 84, 12, 4, 4, -90, 0.05), '#FFFFFF', 'fill-opacity="0.9"'))
    return d


def shot_lightning():
    d = Doc(S, S)
    d.add(sphere(d, C, C, R, '#4A2CF0'))
    arcs = []
    for i in range(5):
        arcs.append(path('M64,64 L%s,%s' % (f(C + 54 * math.cos(math.radians(i * 72 + 20))),
                                            f(C + 54 * math.sin(math.radians(i * 72 + 20)))),
                         'none', 'stroke="#9FF6FF" stroke-width="2" stroke-opacity="0.6" '
                         'stroke-dasharray="6 3"'))
    d.add(group(arcs), bolt_piece(d, C, C + 2, 1.3), gloss_only(d, C, C, R, 0.6))
    return d


def shot_laser():
    d = Doc(S, S)
    glow = d.radial([(0, '#9FF6FF', 0.8), (0.6, '#6FE8FF', 0.25), (1, '#6FE8FF', 0)])
    top = d.linear([(0, '#E8FFFF'), (1, '#3FC8F0')])
    left = d.linear([(0, '#7FE6FF'), (1, '#1F6FD0')])
    right = d.linear([(0, '#F08CFF'), (1, '#7A2BD6')])
    d.add(circle(C, C, 62, glow),
          '<polygon points="64,8 104,44 64,120 24,44" fill="#0E2A5A" transform="translate(0 3)" '
          'opacity="0.4"/>',
          '<polygon points="24,44 64,8 104,44 64,52" fill="%s" stroke="#0E3A6A" '
          'stroke-width="2" stroke-linejoin="round"/>' % top,
          '<polygon points="24,44 64,52 64,120" fill="%s" stroke="#0E3A6A" stroke-width="2" '
          'stroke-linejoin="round"/>' % left,
          '<polygon points="104,44 64,52 64,120" fill="%s" stroke="#0E3A6A" stroke-width="2" '
          'stroke-linejoin="round"/>' % right,
          '<polygon points="40,40 64,18 72,26 50,44" fill="#FFFFFF" fill-opacity="0.75"/>',
          path(rounded_star(94, 26, 11, 3, 4, -90, 0.05), '#FFFFFF'))
    return d


# ----------------------------------------------------------------------------------------------
# Board helpers

def cell_outline():
    d = Doc(S, S)
    glow = d.radial([(0, '#FFE27A', 0), (0.78, '#FFE27A', 0), (0.9, '#FFE27A', 0.9),
                     (1, '#FFE27A', 0)])
    d.add(circle(C, C, 64, glow), circle(C, C, R + 1, 'none', 'stroke="#FFF6C8" stroke-width="4"'))
    return d


def target_bubble(state):
    """The small target-bubble picture of a boss or treasure, by health: 0 fine, 1 hurt,
    2 nearly beaten."""
    def make():
        d = Doc(96, 96)
        hue = ['#11C24A', '#FFB21F', '#EC1515'][state]
        d.add(sphere(d, 48, 48, 42, hue))
        d.add(path('M48,66 C30,54 28,44 32,38 C36,32 44,33 48,40 C52,33 60,32 64,38 '
                   'C68,44 66,54 48,66 Z', '#FFFFFF', 'fill-opacity="0.9"'))
        crack = 'stroke="#2A0A0A" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'
        if state >= 1:
            d.add(path('M50,14 L46,26 L54,34 L48,44', 'none', crack))
        if state >= 2:
            d.add(path('M16,50 L28,52 L32,62 M78,66 L70,60 L72,50', 'none', crack))
        return d
    return make


def overlay_combo(*pieces):
    def make():
        d = Doc(S, S)
        for p in pieces:
            d.add(p(d))
        return d
    return make


def register():
    for name, hue in COLOURS:
        add('bubble_' + name, 'bubbles', bubble(hue), 'bubble, %s' % name)
    add('bubble_gray', 'bubbles', bubble(GRAY), 'grey bubble')
    for name, hue in COLOURS:
        add('duet_' + name, 'bubbles', duet_half(hue), 'duet second-colour half, %s' % name)
    for (name, _), shape in zip(COLOURS, ['circle', 'triangle', 'square', 'diamond', 'star',
                                          'heart']):
        add('mark_' + name, 'bubbles', mark(shape),
            'colour-blind mark for %s (%s), drawn over the bubble' % (name, shape))

    add('special0_0', 'specials', stone, 'base 0 blocker: grey stone')
    add('special0_1', 'specials', steel, 'base 1 hard blocker: riveted steel ball')
    add('special0_2', 'specials', duet_icon, 'base 2 duet bubble (palette icon)')
    add('special0_3', 'specials', black_hole_base, 'base 3 black hole: dark core')
    add('special0_4', 'specials', cloud, 'base 4 cloud')
    add('special0_5', 'specials', hit_target_part, 'base 5 hit target part marker')
    add('black_hole', 'specials', black_hole_swirl, 'black hole swirl, spun over special0_3')

    chain = lambda d: chain_piece(d, -32)  # noqa: E731
    chain2 = lambda d: group([chain_piece(d, -32), chain_piece(d, 32)])  # noqa: E731
    overlays = {
        0: ('chain', (chain,)),
        1: ('double chain', (chain2,)),
        2: ('glue', (glue_piece,)),
        3: ('web', (web_piece,)),
        4: ('ice', (ice_piece,)),
        14: ('lightning bubble', (lambda d: bolt_piece(d),)),
        15: ('chain on glue', (glue_piece, chain)),
        16: ('double chain on glue', (glue_piece, chain2)),
        17: ('ice on glue', (glue_piece, ice_piece)),
        18: ('web on glue', (glue_piece, web_piece)),
        19: ('web on chain', (chain, web_piece)),
        20: ('web on double chain', (chain2, web_piece)),
        21: ('ice on chain', (chain, ice_piece)),
        22: ('ice on double chain', (chain2, ice_piece)),
        23: ('curtain (closed)', (lambda d: curtain_piece(d, False),)),
        24: ('mask (intact)', (lambda d: mask_piece(d, 0),)),
        25: ('morph: rainbow swirl', (morph_piece,)),
    }
    for n, (desc, pieces) in overlays.items():
        add('special1_%d' % n, 'overlays', overlay_combo(*pieces), 'overlay %d %s' % (n, desc))
    for n in range(5, 14):
        add('special1_%d' % n, 'overlays', overlay_combo(lambda d, k=n - 4: badge_piece(d, k)),
            'overlay %d counter showing %d' % (n, n - 4))
    add('counter_badge', 'overlays', overlay_combo(badge_piece),
        'counter badge without a number (the number is text)')
    add('special1_26', 'overlays', bomb_overlay('morph'), 'overlay 26 morph bomb')
    add('special1_27', 'overlays', bomb_overlay('glue'), 'overlay 27 glue bomb')
    add('special1_28', 'overlays', bomb_overlay('colour'), 'overlay 28 colour bomb')
    add('special1_29', 'overlays', overlay_combo(lambda d: ufo_piece(d)), 'overlay 29 UFO')
    add('special1_30', 'overlays', mystery, 'overlay 30 mystery')
    add('curtain_closed', 'overlays', overlay_combo(lambda d: curtain_piece(d, False)),
        'curtain, closed')
    add('curtain_open', 'overlays', overlay_combo(lambda d: curtain_piece(d, True)),
        'curtain, open')
    for w in range(3):
        add('mask_%d' % w, 'overlays', overlay_combo(lambda d, k=w: mask_piece(d, k)),
            'mask after %d hits' % w)

    add('shot_bomb', 'shots', shot_bomb, 'booster 0 bomb shot')
    add('shot_rainbow', 'shots', shot_rainbow, 'booster 1 rainbow orb')
    add('shot_lightning', 'shots', shot_lightning, 'booster 2 lightning orb')
    add('shot_laser', 'shots', shot_laser, 'booster 3 laser crystal')

    add('outline', 'board', cell_outline, 'highlight ring of a cell')
    for s in range(3):
        add('target_bubble_%d' % s, 'board', target_bubble(s),
            'target health picture %d (%s)' % (s, ['above half', 'above a quarter',
                                                   'a quarter or less'][s]))


def mystery():
    d = Doc(S, S)
    d.add(sphere(d, C, C, R, '#7A2BD6'))
    d.add(circle(C, C, 40, 'none', 'stroke="#FFFFFF" stroke-opacity="0.25" stroke-width="2" '
                 'stroke-dasharray="4 5"'))
    d.add(glyph('?', C - 22, C - 34, 64, fill='#FFE27A', outline='#3A1070', weight=3.2,
                outline_w=1.6))
    for x, y, s in ((30, 36, 6), (98, 92, 7), (100, 34, 4)):
        d.add(path(rounded_star(x, y, s, s * 0.3, 4, -90, 0.05), '#FFFFFF',
                   'fill-opacity="0.9"'))
    return d
