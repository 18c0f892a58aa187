"""Bosses (friendly-menacing sea creatures, 20 variants) and treasure chests (5 variants), each
in three frames: idle, attack and hit."""

import math

from registry import add
from svg import Doc, circle, dark, ellipse, f, group, light, path, rounded_star

W = H = 320
FRAMES = ('idle', 'attack', 'hit')

# Per body, four colourways: (body, belly/accent)
PALETTES = {
    'octopus': [('#FF5A5F', '#FFC2B8'), ('#9B5BFF', '#E0CCFF'), ('#16B8A6', '#B8F5EC'),
                ('#FF8A1F', '#FFD9A8')],
    'crab': [('#F0502E', '#FFC9A0'), ('#3A7BFF', '#BFD6FF'), ('#F2B01E', '#FFECB0'),
             ('#EC46A8', '#FFC6E8')],
    'puffer': [('#FFC21F', '#FFF1B8'), ('#38C95A', '#CFF7D2'), ('#1FB8F0', '#C6F0FF'),
               ('#B47CFF', '#EADCFF')],
    'jelly': [('#FF6FCF', '#FFD6F2'), ('#22D3EE', '#CCF7FF'), ('#8B5CF6', '#E2D6FF'),
              ('#34D399', '#CFFAE8')],
    'angler': [('#2D6A8A', '#8FD3E8'), ('#7A3A8A', '#E0A8F0'), ('#2F7A4A', '#A8E8BE'),
               ('#8A2F3A', '#F0A8B0')],
}
BODIES = ['octopus', 'crab', 'puffer', 'jelly', 'angler']
ACCESSORIES = [None, 'crown', 'bandana', 'helmet']
HEAD_TOP = {'octopus': (160, 52, 1.0), 'crab': (160, 104, 0.9), 'puffer': (160, 70, 0.95),
            'jelly': (160, 54, 1.0), 'angler': (160, 96, 0.9)}
EYES = {'octopus': (122, 128, 198, 128, 24), 'crab': (118, 70, 202, 70, 20),
        'puffer': (122, 142, 198, 142, 25), 'jelly': (124, 118, 196, 118, 22),
        'angler': (116, 140, 204, 140, 21)}
MOUTH = {'octopus': (160, 178, 1.0), 'crab': (160, 178, 1.1), 'puffer': (160, 200, 0.9),
         'jelly': (160, 160, 0.9), 'angler': (160, 200, 1.5)}


def outline_attr(col, w=4):
    return 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (dark(col, 0.55), f(w))


def body_fill(d, col):
    return d.radial([(0, light(col, 0.45)), (0.55, col), (1, dark(col, 0.35))],
                    fx=0.38, fy=0.3)


def octopus(d, col, belly, frame):
    parts = []
    fill = body_fill(d, col)
    for i in range(6):
        x = 70 + i * 36
        sway = (8 if frame == 'attack' else 4) * (1 if i % 2 else -1)
        curl = 1 if i < 3 else -1
        tp = ('M%s,190 C%s,240 %s,262 %s,284 C%s,298 %s,300 %s,288' %
              (f(x), f(x + sway), f(x - sway), f(x + curl * 8), f(x + curl * 18), f(x + curl * 26),
               f(x + curl * 22)))
        parts.append(path(tp, 'none', 'stroke="%s" stroke-width="30" stroke-linecap="round"' %
                          dark(col, 0.55)))
        parts.append(path(tp, 'none', 'stroke="%s" stroke-width="23" stroke-linecap="round"' %
                          col))
        for k in range(3):
            parts.append(circle(x + sway * 0.3 * (k - 1), 224 + k * 20, 4, belly,
                                'stroke="%s" stroke-width="1.5"' % dark(col, 0.3)))
    parts.append(ellipse(160, 130, 96, 88, fill, outline_attr(col, 5)))
    parts.append(ellipse(126, 70, 30, 16, '#FFFFFF', 'fill-opacity="0.35" '
                         'transform="rotate(-25 126 70)"'))
    for x, y, r in ((206, 84, 9), (222, 112, 6), (96, 92, 6)):
        parts.append(circle(x, y, r, dark(col, 0.15), 'fill-opacity="0.7"'))
    return parts


def crab(d, col, belly, frame):
    parts = []
    fill = body_fill(d, col)
    lift = -14 if frame == 'attack' else 0
    # legs
    for side in (-1, 1):
        for k in range(3):
            x0 = 160 + side * (70 + k * 14)
            y0 = 196 + k * 8
            lp = 'M%s,%s Q%s,%s %s,%s' % (f(x0), f(y0), f(x0 + side * 40), f(y0 - 6),
                                          f(x0 + side * 54), f(y0 + 44))
            parts.append(path(lp, 'none', 'stroke="%s" stroke-width="15" stroke-linecap="round"' %
                              dark(col, 0.55)))
            parts.append(path(lp, 'none', 'stroke="%s" stroke-width="9" stroke-linecap="round"' %
                              col))
    # claws
    for side in (-1, 1):
        ax, ay = 160 + side * 108, 118 + lift
        arm = 'M%s,180 Q%s,%s %s,%s' % (f(160 + side * 70), f(160 + side * 110), f(170 + lift),
                                        f(ax), f(ay + 20))
        parts.append(path(arm, 'none', 'stroke="%s" stroke-width="22" stroke-linecap="round"' %
                          dark(col, 0.55)))
        parts.append(path(arm, 'none', 'stroke="%s" stroke-width="15" stroke-linecap="round"' %
                          col))
        open_ = 0.5 if frame == 'attack' else 0.25
        claw = ('M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % (
            f(ax - side * 4), f(ay + 26), f(ax - side * 40), f(ay + 10), f(ax - side * 36),
            f(ay - 40), f(ax), f(ay - 46), f(ax - side * 2), f(ay - 12 - 20 * open_),
            f(ax + side * 20), f(ay - 30 * open_), f(ax + side * 22), f(ay + 12), f(ax + side * 4),
            f(ay + 26)))
        parts.append(path(claw, fill, outline_attr(col, 4)))
        parts.append(ellipse(ax - side * 18, ay - 12, 8, 14, '#FFFFFF', 'fill-opacity="0.35"'))
    # eye stalks
    for x in (118, 202):
        parts.append(path('M%s,140 L%s,84' % (f(x + (10 if x < 160 else -10)), f(x)), 'none',
                          'stroke="%s" stroke-width="14" stroke-linecap="round"' % dark(col, 0.55)))
        parts.append(path('M%s,140 L%s,84' % (f(x + (10 if x < 160 else -10)), f(x)), 'none',
                          'stroke="%s" stroke-width="8" stroke-linecap="round"' % col))
    parts.append(ellipse(160, 176, 100, 62, fill, outline_attr(col, 5)))
    parts.append(ellipse(160, 200, 64, 28, belly, 'fill-opacity="0.55"'))
    parts.append(ellipse(128, 140, 30, 10, '#FFFFFF', 'fill-opacity="0.35" '
                         'transform="rotate(-12 128 140)"'))
    for x, y in ((100, 168), (222, 164), (204, 140)):
        parts.append(circle(x, y, 6, dark(col, 0.2), 'fill-opacity="0.6"'))
    return parts


def puffer(d, col, belly, frame):
    parts = []
    fill = body_fill(d, col)
    r = 100 if frame != 'attack' else 108
    spikes = []
    for i in range(18):
        a = math.radians(i * 20 + 10)
        b0 = (160 + (r - 6) * math.cos(a - 0.12), 165 + (r - 6) * math.sin(a - 0.12))
        b1 = (160 + (r - 6) * math.cos(a + 0.12), 165 + (r - 6) * math.sin(a + 0.12))
        tip = (160 + (r + 22) * math.cos(a), 165 + (r + 22) * math.sin(a))
        spikes.append('<polygon points="%s,%s %s,%s %s,%s" fill="%s" %s/>' % (
            f(b0[0]), f(b0[1]), f(tip[0]), f(tip[1]), f(b1[0]), f(b1[1]), light(col, 0.35),
            outline_attr(col, 3)))
    parts.extend(spikes)
    for side in (-1, 1):  # fins
        fin = 'M%s,170 C%s,140 %s,150 %s,130 C%s,170 %s,196 %s,196 Z' % (
            f(160 + side * (r - 10)), f(160 + side * (r + 20)), f(160 + side * (r + 36)),
            f(160 + side * (r + 44)), f(160 + side * (r + 40)), f(160 + side * (r + 24)),
            f(160 + side * (r - 6)))
        parts.append(path(fin, light(col, 0.2), outline_attr(col, 3.5)))
    parts.append(circle(160, 165, r, fill, outline_attr(col, 5)))
    parts.append(ellipse(160, 212, r * 0.62, r * 0.4, belly, 'fill-opacity="0.6"'))
    parts.append(ellipse(124, 104, 32, 14, '#FFFFFF', 'fill-opacity="0.4" '
                         'transform="rotate(-28 124 104)"'))
    for x, y in ((200, 96), (222, 126), (98, 120), (114, 220), (214, 222)):
        parts.append(circle(x, y, 5, dark(col, 0.2), 'fill-opacity="0.5"'))
    return parts


def jelly(d, col, belly, frame):
    parts = []
    glow = d.radial([(0, light(col, 0.4), 0.5), (1, light(col, 0.4), 0)])
    parts.append(circle(160, 150, 150, glow))
    for i in range(5):
        x = 96 + i * 32
        sway = 10 if frame == 'attack' else 6
        tp = 'M%s,176 C%s,210 %s,236 %s,262 C%s,282 %s,296 %s,306' % (
            f(x), f(x + sway), f(x - sway), f(x + sway * 0.5), f(x + sway), f(x - sway * 0.5),
            f(x))
        parts.append(path(tp, 'none', 'stroke="%s" stroke-width="10" stroke-linecap="round" '
                          'stroke-opacity="0.8"' % light(col, 0.2)))
        parts.append(path(tp, 'none', 'stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" '
                          'stroke-opacity="0.6"'))
    bell = d.radial([(0, light(col, 0.6), 0.95), (0.6, col, 0.92), (1, dark(col, 0.25), 0.95)],
                    fx=0.4, fy=0.3)
    dome = 'M58,172 C50,96 100,44 160,44 C220,44 270,96 262,172'
    for i in range(8):
        x0 = 262 - i * 25.5
        x1 = x0 - 25.5
        dome += ' Q%s,%s %s,172' % (f((x0 + x1) / 2), f(196), f(x1))
    dome += ' Z'
    parts.append(path(dome, bell, outline_attr(col, 4.5)))
    parts.append(path('M78,150 C76,100 110,66 150,60', 'none', 'stroke="#FFFFFF" '
                      'stroke-width="10" stroke-opacity="0.4" stroke-linecap="round"'))
    for x, y, r in ((210, 84, 7), (232, 120, 5), (92, 120, 5)):
        parts.append(circle(x, y, r, '#FFFFFF', 'fill-opacity="0.5"'))
    return parts


def angler(d, col, belly, frame):
    parts = []
    fill = body_fill(d, col)
    lure = d.radial([(0, '#FFFFFF', 1), (0.35, '#FFF38A', 1), (0.6, '#FFD21F', 0.6),
                     (1, '#FFD21F', 0)])
    tilt = -10 if frame == 'attack' else 0
    parts.append(path('M176,88 C190,40 240,26 262,%s' % f(52 + tilt), 'none',
                      'stroke="%s" stroke-width="8" stroke-linecap="round"' % dark(col, 0.45)))
    parts.append(circle(264, 56 + tilt, 30, lure))
    parts.append(circle(264, 56 + tilt, 11, '#FFFBD0', 'stroke="#C89A00" stroke-width="2"'))
    for side in (-1, 1):  # side fins
        fin = 'M%s,190 C%s,170 %s,176 %s,150 C%s,200 %s,226 %s,224 Z' % (
            f(160 + side * 96), f(160 + side * 120), f(160 + side * 134), f(160 + side * 144),
            f(160 + side * 140), f(160 + side * 120), f(160 + side * 98))
        parts.append(path(fin, light(col, 0.25), outline_attr(col, 3.5)))
    parts.append(ellipse(160, 178, 110, 94, fill, outline_attr(col, 5)))
    parts.append(ellipse(124, 112, 34, 13, '#FFFFFF', 'fill-opacity="0.3" '
                         'transform="rotate(-22 124 112)"'))
    for x, y in ((212, 118), (92, 150), (230, 160)):
        parts.append(circle(x, y, 6, light(col, 0.3), 'fill-opacity="0.6"'))
    return parts


def eyes(body, frame, col):
    lx, ly, rx, ry, r = EYES[body]
    parts = []
    if frame == 'hit':
        for x, y, s in ((lx, ly, 1), (rx, ry, -1)):
            # screwed-shut eyes: closed lids with a squint mark
            parts.append(ellipse(x, y, r, r * 1.08, light(col, 0.25),
                                 'stroke="#1A1030" stroke-width="4"'))
            parts.append(path('M%s,%s L%s,%s L%s,%s' % (f(x - s * r * 0.5), f(y - r * 0.5),
                                                        f(x + s * r * 0.45), f(y),
                                                        f(x - s * r * 0.5), f(y + r * 0.5)),
                              'none', 'stroke="#1A1030" stroke-width="7" stroke-linecap="round" '
                              'stroke-linejoin="round"'))
        return parts
    for x, y, s in ((lx, ly, 1), (rx, ry, -1)):
        parts.append(ellipse(x, y, r, r * 1.08, '#FFFFFF', 'stroke="#1A1030" stroke-width="4"'))
        px = x + s * r * 0.22
        py = y + r * 0.18
        pr = r * (0.5 if frame == 'idle' else 0.38)
        parts.append(circle(px, py, pr, '#1A1030'))
        parts.append(circle(px - pr * 0.35, py - pr * 0.4, pr * 0.35, '#FFFFFF'))
        # brows: a slight frown at rest, a hard one when attacking
        tilt = 8 if frame == 'idle' else 16
        parts.append(path('M%s,%s L%s,%s' % (f(x - s * r * 1.1), f(y - r * 1.25 - tilt * 0.4),
                                             f(x + s * r * 0.9), f(y - r * 1.25 + tilt * 0.6)),
                          'none', 'stroke="%s" stroke-width="8" stroke-linecap="round"' %
                          dark(col, 0.6)))
    return parts


def mouth(body, frame):
    x, y, s = MOUTH[body]
    parts = []
    if frame == 'idle':
        d = 'M%s,%s Q%s,%s %s,%s' % (f(x - 30 * s), f(y), f(x), f(y + 22 * s), f(x + 30 * s), f(y))
        parts.append(path(d + ' Z', '#3A0A1A', 'stroke="#1A1030" stroke-width="4" '
                          'stroke-linejoin="round"'))
        for fx_ in (-16, 16):  # two small fangs
            parts.append('<polygon points="%s,%s %s,%s %s,%s" fill="#FFFFFF" stroke="#1A1030" '
                         'stroke-width="1.5"/>' % (f(x + fx_ * s - 5), f(y + 2), f(x + fx_ * s + 5),
                                                   f(y + 2), f(x + fx_ * s), f(y + 12 * s)))
    elif frame == 'attack':
        d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(x - 38 * s), f(y - 6), f(x), f(y - 14), f(x + 38 * s), f(y - 6), f(x), f(y + 52 * s),
            f(x - 38 * s), f(y - 6))
        parts.append(path(d, '#3A0A1A', 'stroke="#1A1030" stroke-width="4.5" '
                          'stroke-linejoin="round"'))
        parts.append(ellipse(x, y + 26 * s, 16 * s, 9 * s, '#FF6F8A'))
        for k in range(-3, 4):
            tx = x + k * 10 * s
            parts.append('<polygon points="%s,%s %s,%s %s,%s" fill="#FFFFFF" stroke="#1A1030" '
                         'stroke-width="1.2"/>' % (f(tx - 5 * s), f(y - 9), f(tx + 5 * s), f(y - 9),
                                                   f(tx), f(y + 4 * s)))
    else:
        d = 'M%s,%s q10,-10 20,0 q10,10 20,0 q10,-10 20,0' % (f(x - 30 * s), f(y + 6))
        parts.append(path(d, 'none', 'stroke="#1A1030" stroke-width="6" stroke-linecap="round"'))
    return parts


def accessory(kind, body):
    x, y, s = HEAD_TOP[body]
    if kind is None:
        return []
    if kind == 'crown':
        pts_ = [(-44, 0), (-50, -46), (-24, -22), (0, -58), (24, -22), (50, -46), (44, 0)]
        poly = ' '.join('%s,%s' % (f(x + px * s), f(y + py * s)) for px, py in pts_)
        return ['<polygon points="%s" fill="#FFD24A" stroke="#9A6400" stroke-width="4" '
                'stroke-linejoin="round"/>' % poly,
                '<rect x="%s" y="%s" width="%s" height="%s" rx="4" fill="#F5B82E" '
                'stroke="#9A6400" stroke-width="3"/>' % (f(x - 46 * s), f(y - 8 * s), f(92 * s),
                                                         f(16 * s)),
                circle(x, y - 40 * s, 7 * s, '#EC1515', 'stroke="#FFFFFF" stroke-width="2"'),
                circle(x - 28 * s, y, 4.5 * s, '#0BCFEE'), circle(x + 28 * s, y, 4.5 * s, '#11C24A'),
                circle(x, y, 5 * s, '#EC46EB')]
    if kind == 'bandana':
        band = ('M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % (
            f(x - 70 * s), f(y + 18 * s), f(x - 60 * s), f(y - 40 * s), f(x + 60 * s),
            f(y - 40 * s), f(x + 70 * s), f(y + 18 * s), f(x + 60 * s), f(y + 4 * s),
            f(x + 30 * s), f(y - 8 * s), f(x - 30 * s), f(y - 8 * s), f(x - 60 * s), f(y + 4 * s)))
        parts = [path(band, '#E02A3A', 'stroke="#6A0A14" stroke-width="4" '
                      'stroke-linejoin="round"')]
        for k in (-36, -8, 22, 48):
            parts.append(circle(x + k * s, y - 10 * s + abs(k) * 0.3 * s, 4 * s, '#FFFFFF'))
        parts.append(path('M%s,%s l26,-6 l-6,26 Z M%s,%s l30,10 l-20,16 Z' % (
            f(x + 64 * s), f(y + 8 * s), f(x + 64 * s), f(y + 8 * s)), '#E02A3A',
            'stroke="#6A0A14" stroke-width="3.5" stroke-linejoin="round"'))
        return parts
    # a horned helmet
    helm = 'M%s,%s C%s,%s %s,%s %s,%s Z' % (f(x - 58 * s), f(y + 14 * s), f(x - 56 * s),
                                           f(y - 56 * s), f(x + 56 * s), f(y - 56 * s),
                                           f(x + 58 * s), f(y + 14 * s))
    parts = []
    for side in (-1, 1):
        horn = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
            f(x + side * 44 * s), f(y - 10 * s), f(x + side * 80 * s), f(y - 10 * s),
            f(x + side * 92 * s), f(y - 40 * s), f(x + side * 88 * s), f(y - 74 * s),
            f(x + side * 76 * s), f(y - 44 * s), f(x + side * 64 * s), f(y - 34 * s),
            f(x + side * 40 * s), f(y - 30 * s))
        parts.append(path(horn, '#FFF4DC', 'stroke="#7A6040" stroke-width="3.5" '
                          'stroke-linejoin="round"'))
    parts += [path(helm, '#B8C4D2', 'stroke="#3A4452" stroke-width="4"'),
              '<rect x="%s" y="%s" width="%s" height="%s" rx="5" fill="#8A96A6" stroke="#3A4452" '
              'stroke-width="3"/>' % (f(x - 60 * s), f(y + 4 * s), f(120 * s), f(14 * s)),
              path('M%s,%s C%s,%s %s,%s %s,%s' % (f(x - 34 * s), f(y - 20 * s), f(x - 24 * s),
                                                  f(y - 38 * s), f(x), f(y - 42 * s),
                                                  f(x + 10 * s), f(y - 40 * s)), 'none',
                   'stroke="#FFFFFF" stroke-width="5" stroke-opacity="0.6" stroke-linecap="round"')]
    for k in (-40, -14, 14, 40):
        parts.append(circle(x + k * s, y + 11 * s, 3 * s, '#E8EEF4'))
    return parts


def flash_filter(d):
    fid = d.uid('flash')
    d.defs.append('<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix '
                  'type="matrix" values="0.72 0 0 0 0.32  0 0.72 0 0 0.3  0 0 0.72 0 0.3  '
                  '0 0 0 1 0"/></filter>' % fid)
    return 'url(#%s)' % fid


def hit_stars(d):
    parts = []
    for x, y, s in ((70, 60, 14), (250, 70, 11), (272, 150, 9), (50, 150, 9)):
        parts.append(path(rounded_star(x, y, s, s * 0.45, 5, -90, 0.15), '#FFE27A',
                          'stroke="#9A6400" stroke-width="2"'))
    return parts


def boss(n, frame):
    body = BODIES[(n - 1) % 5]
    tier = (n - 1) // 5
    col, belly = PALETTES[body][tier]
    draw = globals()[body]

    def make():
        d = Doc(W, H)
        shadow = ellipse(160, 304, 110, 12, '#000000', 'opacity="0.35" filter="%s"' % d.blur(6))
        creature = draw(d, col, belly, frame) + eyes(body, frame, col) + mouth(body, frame) + \
            accessory(ACCESSORIES[tier], body)
        if frame == 'idle':
            t = ''
        elif frame == 'attack':
            t = 'translate(160 170) scale(1.06) translate(-160 -160)'
        else:
            t = 'translate(160 160) rotate(-6) scale(1.04 0.95) translate(-160 -160)'
        extra = 'transform="%s"' % t if t else ''
        if frame == 'hit':
            extra += ' filter="%s"' % flash_filter(d)
        if frame == 'attack':
            # an angry glow behind the lunge
            aura = d.radial([(0, '#FF3A5A', 0.45), (0.6, '#FF3A5A', 0.2), (1, '#FF3A5A', 0)])
            d.add(circle(160, 165, 158, aura))
        d.add(shadow, group(creature, extra))
        if frame == 'hit':
            d.add(*hit_stars(d))
        return d
    return make


# ----------------------------------------------------------------------------------------------
# Treasure chests

CHESTS = [('#9A5A2A', '#FFD24A', '#6A3414'),   # oak and gold
          ('#4A5668', '#E8EEF4', '#262E3A'),   # slate and silver
          ('#C21E3A', '#FFD24A', '#6A0A1A'),   # ruby
          ('#158A52', '#FFD24A', '#0A4A2A'),   # emerald
          ('#5A2BB0', '#FFD24A', '#2A1060')]   # royal violet

CW, CH = 288, 256


def chest(n, frame):
    wood, metal, deep = CHESTS[n - 1]

    def make():
        d = Doc(CW, CH)
        wood_fill = d.linear([(0, light(wood, 0.25)), (1, dark(wood, 0.25))])
        lid_fill = d.linear([(0, light(wood, 0.4)), (1, wood)])
        metal_fill = d.linear([(0, light(metal, 0.5)), (0.5, metal), (1, dark(metal, 0.35))])
        glow = d.radial([(0, '#FFF6C0', 0.95), (0.5, '#FFD24A', 0.5), (1, '#FFD24A', 0)])
        stroke = 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % dark(deep, 0.4)
        parts = [ellipse(144, 236, 116, 12, '#000000', 'opacity="0.35" filter="%s"' % d.blur(5))]
        box = '<rect x="34" y="118" width="220" height="112" rx="14" fill="%s" %s/>' % (
            wood_fill, stroke)
        planks = ''.join(path('M34,%d L254,%d' % (y, y), 'none', 'stroke="%s" stroke-width="2" '
                              'stroke-opacity="0.5"' % dark(wood, 0.45)) for y in (152, 190))
        bands = ('<rect x="58" y="118" width="22" height="112" fill="%s" %s/>'
                 '<rect x="208" y="118" width="22" height="112" fill="%s" %s/>') % (
            metal_fill, stroke, metal_fill, stroke)
        lock = ('<rect x="122" y="118" width="44" height="52" rx="8" fill="%s" %s/>' % (
            metal_fill, stroke) +
            path('M144,134 a7,7 0 1 1 0.1,0 Z M140,140 L148,140 L150,156 L138,156 Z',
                 dark(deep, 0.5)))
        lid_closed = ('<path d="M30,122 L30,90 C30,40 258,40 258,90 L258,122 Z" fill="%s" %s/>' %
                      (lid_fill, stroke) +
                      '<path d="M58,122 L58,60 L80,52 L80,122 Z M208,122 L208,52 L230,60 L230,122 Z"'
                      ' fill="%s" %s/>' % (metal_fill, stroke) +
                      path('M52,78 C80,58 140,52 190,58', 'none', 'stroke="#FFFFFF" '
                           'stroke-width="6" stroke-opacity="0.35" stroke-linecap="round"'))
        if frame == 'attack':
            # lid thrown up: glow, teeth and eyes in the dark gap, coins leaping out
            parts.append(circle(144, 100, 120, glow))
            parts.append('<g transform="rotate(-24 30 110)">%s</g>' % lid_closed.replace(
                'M30,122', 'M30,112'))
            parts.append(path('M40,120 L248,120 L248,104 C200,90 88,90 40,104 Z', '#1A0A14'))
            for k in range(9):
                x = 52 + k * 23
                parts.append('<polygon points="%s,118 %s,118 %s,104" fill="#FFFFFF" '
                             'stroke="#1A0A14" stroke-width="1.5"/>' % (f(x), f(x + 16), f(x + 8)))
            for x in (112, 176):
                parts.append(ellipse(x, 104, 9, 6, '#FFE27A'))
            for x, y, s in ((90, 40, 14), (150, 20, 16), (214, 44, 12)):
                parts.append(circle(x, y, s, '#FFD24A', 'stroke="#9A6400" stroke-width="3"'))
                parts.append(circle(x - s * 0.3, y - s * 0.3, s * 0.3, '#FFF6C0'))
            parts += [box, planks, bands, lock]
        else:
            parts += [box, planks, bands, lid_closed, lock]
            parts.append(path(rounded_star(228, 84, 14, 3, 4, -90, 0.05), '#FFFFFF'))
        t = ''
        if frame == 'hit':
            t = 'transform="rotate(7 144 230)" filter="%s"' % flash_filter(d)
        d.add(group(parts, t))
        if frame == 'hit':
            d.add(*hit_stars(d))
        return d
    return make


def register():
    for n in range(1, 21):
        body = BODIES[(n - 1) % 5]
        tier = (n - 1) // 5
        for frame in FRAMES:
            add('boss_%02d_%s' % (n, frame), 'boss', boss(n, frame),
                'boss %d (%s%s), %s' % (n, body, ', ' + ACCESSORIES[tier] if tier else '', frame),
                (0.5, 0.55))
    for n in range(1, 6):
        for frame in FRAMES:
            add('treasure_%02d_%s' % (n, frame), 'treasure', chest(n, frame),
                'treasure chest %d, %s' % (n, frame), (0.5, 0.6))
