"""Backgrounds, the top bar, panels, buttons, stars, coins, icons and the small widgets around
the play field."""

import math
import random

from glyphs import number
from registry import add
from svg import Doc, circle, dark, ellipse, f, group, light, path, rounded_star

GOLD = ('#FFE58A', '#F5B82E', '#B8740E')
VIOLET = ('#B58CFF', '#7A3FE0', '#3E1A8A')
NAVY = '#0B1030'
PLUM = '#3A1C5C'


def sky(d, w, h, moon_x, moon_y, moon_r, sea_top):
    grad = d.linear([(0, NAVY), (0.55, '#221650'), (1, PLUM)])
    parts = ['<rect width="%d" height="%d" fill="%s"/>' % (w, h, grad)]
    glow = d.radial([(0, '#FFF6D8', 0.55), (0.25, '#C9B8FF', 0.22), (1, '#8C7CFF', 0)])
    parts.append(circle(moon_x, moon_y, moon_r * 5, glow))
    rnd = random.Random(w * 7 + h)
    for _ in range(int(w * h / 9000)):
        x, y = rnd.uniform(0, w), rnd.uniform(0, sea_top * 0.98)
        r = rnd.choice((0.9, 1.2, 1.5, 1.5, 2.2, 3))
        parts.append(circle(x, y, r, '#FFFFFF', 'fill-opacity="%s"' % f(rnd.uniform(0.25, 0.9))))
    for _ in range(10):  # a few twinkling crosses
        x, y = rnd.uniform(0, w), rnd.uniform(0, sea_top * 0.9)
        s = rnd.uniform(6, 12)
        parts.append(path(rounded_star(x, y, s, s * 0.18, 4, -90, 0.05), '#FFFFFF',
                          'fill-opacity="0.8"'))
    moon = d.radial([(0, '#FFFDF0'), (0.7, '#FFF1C4'), (1, '#F2D890')], fx=0.4, fy=0.35)
    parts.append(circle(moon_x, moon_y, moon_r, moon))
    for x, y, r in ((-0.3, -0.2, 0.18), (0.25, 0.1, 0.12), (-0.05, 0.35, 0.1)):
        parts.append(circle(moon_x + x * moon_r, moon_y + y * moon_r, r * moon_r, '#E8D49A',
                            'fill-opacity="0.5"'))
    sea = d.linear([(0, '#2A2868'), (0.3, '#1A1A4A'), (1, '#0B1030')])
    parts.append('<rect x="0" y="%s" width="%d" height="%s" fill="%s"/>' % (
        f(sea_top), w, f(h - sea_top), sea))
    parts.append('<rect x="0" y="%s" width="%d" height="3" fill="#C9B8FF" fill-opacity="0.45"/>' %
                 (f(sea_top), w))
    # moonlight on the water: broken horizontal strokes under the moon
    for i in range(14):
        y = sea_top + 10 + i * (h - sea_top) / 15
        half = (moon_r * 1.2) * (1 + i / 10) + rnd.uniform(-10, 10)
        for k in range(4):
            x0 = moon_x - half + rnd.uniform(0, half * 1.6)
            ln = rnd.uniform(12, 40)
            parts.append(path('M%s,%s L%s,%s' % (f(x0), f(y), f(x0 + ln), f(y)), 'none',
                              'stroke="#FFF1C4" stroke-opacity="%s" stroke-width="3" '
                              'stroke-linecap="round"' % f(0.32 - i * 0.018)))
    return parts


# Backgrounds are 1080 x 2400 (the 720 x 1600 reference picture at 1.5x): tall enough to cover a
# 20:9 phone; shorter screens crop them.

def bg_play():
    w, h = 1080, 2400
    d = Doc(w, h)
    return d.add(*sky(d, w, h, 760, 300, 64, 2100))


def bg_menu():
    w, h = 1080, 2400
    d = Doc(w, h)
    return d.add(*sky(d, w, h, 540, 640, 150, 1700))


def field_shade():
    d = Doc(256, 256)
    return d.add('<rect x="4" y="4" width="248" height="248" rx="36" fill="#050818" '
                 'fill-opacity="0.45" stroke="#8C7CFF" stroke-opacity="0.35" stroke-width="3"/>')


def topbar():
    w, h = 1080, 232
    d = Doc(w, h)
    fill = d.linear([(0, '#4A2A8A'), (1, '#24164E')])
    rim = d.linear([(0,) + (GOLD[0],), (0.5, GOLD[1]), (1, GOLD[2])])
    shape = 'M0,0 L1080,0 L1080,168 C1080,192 1060,204 1036,204 L44,204 C20,204 0,192 0,168 Z'
    d.add(path(shape, '#000000', 'opacity="0.45" transform="translate(0 10)" filter="%s"' %
               d.blur(8)),
          path(shape, fill),
          path('M0,168 C0,192 20,204 44,204 L1036,204 C1060,204 1080,192 1080,168', 'none',
               'stroke="%s" stroke-width="6"' % rim),
          path('M0,6 L1080,6', 'none', 'stroke="#FFFFFF" stroke-opacity="0.1" '
               'stroke-width="12"'))
    # three recessed wells: level, score and stars, coins
    for x, wd in ((36, 280), (340, 400), (764, 280)):
        d.add('<rect x="%d" y="56" width="%d" height="112" rx="28" fill="#120A30" '
              'fill-opacity="0.65" stroke="#8C7CFF" stroke-opacity="0.4" stroke-width="2"/>' %
              (x, wd))
    return d


def panel():
    """A stretchable window panel (9-slice: keep 64 px at each edge)."""
    d = Doc(512, 512)
    fill = d.linear([(0, '#3E2A86'), (1, '#1E1646')])
    d.add('<rect x="16" y="24" width="480" height="476" rx="56" fill="#000000" opacity="0.5" '
          'filter="%s"/>' % d.blur(8),
          '<rect x="16" y="12" width="480" height="476" rx="56" fill="%s" stroke="#B59CFF" '
          'stroke-width="5"/>' % fill,
          '<rect x="30" y="26" width="452" height="100" rx="44" fill="#FFFFFF" '
          'fill-opacity="0.07"/>',
          '<rect x="26" y="22" width="460" height="456" rx="48" fill="none" stroke="#FFFFFF" '
          'stroke-opacity="0.12" stroke-width="2"/>')
    return d


def panel_header():
    d = Doc(480, 128)
    fill = d.linear([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    ribbon = 'M40,24 L440,24 L468,64 L440,104 L40,104 L12,64 Z'
    return d.add(path(ribbon, '#000000', 'opacity="0.4" transform="translate(0 6)" filter="%s"' %
                      d.blur(4)),
                 path(ribbon, fill, 'stroke="#8A5200" stroke-width="4" stroke-linejoin="round"'),
                 path('M46,40 L434,40', 'none', 'stroke="#FFFFFF" stroke-opacity="0.5" '
                      'stroke-width="6" stroke-linecap="round"'))


def button(colours, w=400, h=144):
    """A large rounded button: bright top, deeper bottom lip, soft shadow. 9-slice 56 px."""
    def make():
        d = Doc(w, h)
        top, mid, low = colours
        face = d.linear([(0, light(top, 0.2)), (0.5, mid), (1, dark(mid, 0.1))])
        r = (h - 28) / 2
        d.add('<rect x="8" y="18" width="%d" height="%d" rx="%s" fill="#000000" opacity="0.45" '
              'filter="%s"/>' % (w - 16, h - 24, f(r), d.blur(5)),
              '<rect x="8" y="14" width="%d" height="%d" rx="%s" fill="%s"/>' % (
                  w - 16, h - 24, f(r), dark(low, 0.2)),
              '<rect x="8" y="6" width="%d" height="%d" rx="%s" fill="%s" stroke="%s" '
              'stroke-width="3"/>' % (w - 16, h - 28, f(r), face, dark(low, 0.3)),
              '<rect x="24" y="14" width="%d" height="%s" rx="%s" fill="#FFFFFF" '
              'fill-opacity="0.35"/>' % (w - 48, f((h - 28) * 0.36), f((h - 28) * 0.18)))
        return d
    return make


def round_button(colours, size=144):
    def make():
        d = Doc(size, size)
        top, mid, low = colours
        c = size / 2
        r = size / 2 - 10
        face = d.linear([(0, light(top, 0.2)), (0.55, mid), (1, dark(mid, 0.1))])
        d.add(circle(c, c + 6, r, '#000000', 'opacity="0.45" filter="%s"' % d.blur(4)),
              circle(c, c + 5, r, dark(low, 0.2)),
              circle(c, c, r, face, 'stroke="%s" stroke-width="3"' % dark(low, 0.3)),
              ellipse(c, c - r * 0.5, r * 0.62, r * 0.3, '#FFFFFF', 'fill-opacity="0.35"'))
        return d
    return make


def star(on, size=128):
    def make():
        d = Doc(size, size)
        c = size / 2
        s = size / 128
        if on:
            fill = d.radial([(0, '#FFF6C0'), (0.5, '#FFD24A'), (1, '#E8940E')], fx=0.4, fy=0.3)
            edge = '#8A5200'
        else:
            fill = d.linear([(0, '#4A3E7A'), (1, '#2A2050')])
            edge = '#15102E'
        sp = rounded_star(c, c + 4 * s, 58 * s, 27 * s, 5, -90, 0.14)
        d.add(path(sp, '#000000', 'opacity="0.4" transform="translate(0 %s)" filter="%s"' % (
            f(4 * s), d.blur(3 * s))),
              path(sp, fill, 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (
                  edge, f(4 * s))))
        if on:
            d.add(path('M%s,%s L%s,%s L%s,%s' % (f(c - 26 * s), f(c - 4 * s), f(c - 6 * s),
                                                 f(c - 6 * s), f(c), f(c - 36 * s)), 'none',
                       'stroke="#FFFFFF" stroke-width="%s" stroke-opacity="0.75" '
                       'stroke-linecap="round" stroke-linejoin="round"' % f(5 * s)),
                  path(rounded_star(c + 30 * s, c - 30 * s, 14 * s, 3 * s, 4, -90, 0.05),
                       '#FFFFFF'))
        else:
            d.add(path(sp, 'none', 'stroke="#FFFFFF" stroke-opacity="0.12" stroke-width="%s" '
                       'transform="translate(0 %s)"' % (f(2 * s), f(2 * s))))
        return d
    return make


def coin():
    d = Doc(96, 96)
    face = d.radial([(0, '#FFF6C0'), (0.6, '#FFD24A'), (1, '#D4860E')], fx=0.38, fy=0.32)
    d.add(circle(48, 52, 40, '#8A5200'),
          circle(48, 48, 40, face, 'stroke="#8A5200" stroke-width="3"'),
          circle(48, 48, 29, 'none', 'stroke="#B8740E" stroke-width="3" stroke-opacity="0.7"'),
          path('M42,26 C30,30 30,62 42,70 C36,58 36,38 42,26 Z M54,26 C66,34 66,62 54,70 '
               'C58,58 58,38 54,26 Z', '#B8740E', 'fill-opacity="0.55"'),
          path(rounded_star(48, 48, 14, 6, 5, -90, 0.1), '#FFF6C0',
               'stroke="#B8740E" stroke-width="2"'),
          path(rounded_star(72, 22, 10, 2.5, 4, -90, 0.05), '#FFFFFF'))
    return d


def tutorial_hand():
    """A white glove pointing up with its index finger; the fingertip is the sprite's pivot."""
    d = Doc(128, 160)
    glove = d.linear([(0, '#FFFFFF'), (1, '#D9D2F2')], 0, 0, 1, 1)
    outline = 'stroke="#2A1850" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
    # Index finger, then the fist with three folded fingers and the thumb.
    hand = ('M50,14 C50,4 68,4 68,14 L68,70 C72,62 88,62 90,72 C96,66 110,70 110,80 '
            'C116,78 124,86 122,96 L118,122 C114,142 100,154 80,154 L62,154 '
            'C44,154 32,144 26,128 L12,96 C8,86 20,78 30,86 L50,104 Z')
    d.add(path(hand, '#0A0620', 'opacity="0.35" transform="translate(4 6)"'),
          path(hand, glove, outline),
          path('M68,72 L68,96 M90,74 L90,98 M110,82 L110,100', 'none',
               'stroke="#2A1850" stroke-width="4" stroke-linecap="round" opacity="0.55"'),
          '<rect x="40" y="134" width="64" height="18" rx="6" fill="#7A5CE0" %s/>' % outline)
    return d


ICON = 'stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"'


def icon(kind):
    """A white pictogram with a soft dark shadow, drawn on buttons."""
    def make():
        d = Doc(96, 96)
        g = []
        if kind == 'pause':
            g.append('<rect x="26" y="20" width="15" height="56" rx="6" fill="#FFFFFF"/>'
                     '<rect x="55" y="20" width="15" height="56" rx="6" fill="#FFFFFF"/>')
        elif kind == 'play':
            g.append(path('M32,18 L76,48 L32,78 Z', '#FFFFFF', 'stroke="#FFFFFF" stroke-width="8" '
                          'stroke-linejoin="round"'))
        elif kind == 'settings':
            teeth = []
            for i in range(8):
                teeth.append('<rect x="41" y="8" width="14" height="22" rx="4" fill="#FFFFFF" '
                             'transform="rotate(%d 48 48)"/>' % (i * 45))
            g.append(''.join(teeth) + circle(48, 48, 28, '#FFFFFF') + circle(48, 48, 11, '#5A3AA0'))
        elif kind == 'close':
            g.append(path('M26,26 L70,70 M70,26 L26,70', 'none', ICON.replace('10', '13', 1)))
        elif kind == 'back':
            g.append(path('M56,20 L28,48 L56,76 M30,48 L74,48', 'none', ICON))
        elif kind == 'home':
            g.append(path('M14,48 L48,18 L82,48', 'none', ICON) +
                     path('M26,44 L26,80 L42,80 L42,60 L54,60 L54,80 L70,80 L70,44 Z', '#FFFFFF'))
        elif kind == 'retry':
            g.append(path('M72,50 A25,25 0 1 1 62,28', 'none', ICON) +
                     path('M54,12 L74,26 L52,38 Z', '#FFFFFF', 'stroke="#FFFFFF" stroke-width="4" '
                          'stroke-linejoin="round"'))
        elif kind in ('sound_on', 'sound_off'):
            g.append(path('M16,38 L30,38 L50,20 L50,76 L30,58 L16,58 Z', '#FFFFFF',
                          'stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"'))
            if kind == 'sound_on':
                g.append(path('M62,34 Q72,48 62,62 M70,24 Q88,48 70,72', 'none',
                              ICON.replace('10', '7', 1)))
            else:
                g.append(path('M62,36 L84,60 M84,36 L62,60', 'none', ICON.replace('10', '8', 1)))
        elif kind in ('music_on', 'music_off'):
            g.append(path('M36,70 L36,22 L74,14 L74,62', 'none', ICON.replace('10', '8', 1)) +
                     ellipse(28, 70, 12, 9, '#FFFFFF') + ellipse(66, 62, 12, 9, '#FFFFFF'))
            if kind == 'music_off':
                g.append(path('M14,14 L82,82', 'none', 'stroke="#E02A3A" stroke-width="10" '
                              'stroke-linecap="round"'))
        elif kind == 'vibration':
            g.append('<rect x="32" y="14" width="32" height="68" rx="8" fill="none" %s/>' %
                     ICON.replace('10', '8', 1) +
                     path('M18,34 L12,42 L18,50 L12,58 M78,34 L84,42 L78,50 L84,58', 'none',
                          ICON.replace('10', '5', 1)))
        elif kind == 'notification':
            g.append(path('M48,14 C30,14 26,30 26,44 L26,60 L18,70 L78,70 L70,60 L70,44 '
                          'C70,30 66,14 48,14 Z', '#FFFFFF') + circle(48, 78, 8, '#FFFFFF'))
        elif kind == 'blind':
            g.append(path('M8,48 C24,22 72,22 88,48 C72,74 24,74 8,48 Z', 'none',
                          ICON.replace('10', '7', 1)) + circle(48, 48, 14, '#FFFFFF') +
                     circle(48, 48, 5, '#5A3AA0'))
        elif kind == 'lock':
            g.append(path('M32,44 L32,32 C32,14 64,14 64,32 L64,44', 'none', ICON) +
                     '<rect x="20" y="42" width="56" height="42" rx="9" fill="#FFFFFF"/>' +
                     circle(48, 60, 6, '#5A3AA0') +
                     '<rect x="45" y="62" width="6" height="12" rx="3" fill="#5A3AA0"/>')
        elif kind == 'plus':
            g.append(path('M48,18 L48,78 M18,48 L78,48', 'none', ICON.replace('10', '14', 1)))
        elif kind == 'swap':
            g.append(path('M24,40 A26,26 0 0 1 70,34 M72,56 A26,26 0 0 1 26,62', 'none',
                          ICON.replace('10', '8', 1)) +
                     path('M62,20 L78,36 L58,42 Z M34,76 L18,60 L38,54 Z', '#FFFFFF',
                          'stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"'))
        elif kind == 'shots':
            g.append(circle(48, 52, 26, '#FFFFFF') +
                     path('M48,8 L48,22 M30,14 L36,26 M66,14 L60,26', 'none',
                          ICON.replace('10', '6', 1)))
        elif kind == 'check':
            g.append(path('M18,50 L40,72 L80,26', 'none', ICON.replace('10', '13', 1)))
        elif kind == 'video':
            g.append('<rect x="10" y="24" width="56" height="48" rx="10" fill="#FFFFFF"/>' +
                     path('M66,42 L86,28 L86,68 L66,54 Z', '#FFFFFF', 'stroke="#FFFFFF" '
                          'stroke-width="4" stroke-linejoin="round"') +
                     path('M32,36 L50,48 L32,60 Z', '#5A3AA0'))
        elif kind == 'info':
            g.append(circle(48, 48, 36, 'none', ICON.replace('10', '8', 1)) +
                     circle(48, 30, 6, '#FFFFFF') +
                     path('M48,44 L48,68', 'none', ICON.replace('10', '10', 1)))
        elif kind == 'mail':
            g.append('<rect x="12" y="24" width="72" height="50" rx="8" fill="#FFFFFF"/>' +
                     path('M16,30 L48,54 L80,30', 'none', 'stroke="#5A3AA0" stroke-width="6" '
                          'stroke-linecap="round" stroke-linejoin="round"'))
        elif kind == 'trophy':
            g.append(path('M28,14 L68,14 L68,36 C68,52 58,60 48,60 C38,60 28,52 28,36 Z',
                          '#FFFFFF') +
                     path('M28,22 C10,22 12,46 30,46 M68,22 C86,22 84,46 66,46', 'none',
                          ICON.replace('10', '6', 1)) +
                     '<rect x="42" y="58" width="12" height="14" fill="#FFFFFF"/>'
                     '<rect x="28" y="72" width="40" height="12" rx="4" fill="#FFFFFF"/>')
        elif kind == 'calendar':
            g.append('<rect x="14" y="20" width="68" height="62" rx="10" fill="#FFFFFF"/>' +
                     '<rect x="14" y="20" width="68" height="18" rx="8" fill="#E8C0FF"/>' +
                     path('M32,12 L32,26 M64,12 L64,26', 'none', ICON.replace('10', '7', 1)) +
                     ''.join(circle(30 + (i % 3) * 18, 52 + (i // 3) * 16, 4, '#5A3AA0')
                             for i in range(6)))
        elif kind == 'timer':
            g.append(path('M26,12 L70,12 M26,84 L70,84 M30,12 C30,38 66,58 66,84 '
                          'M66,12 C66,38 30,58 30,84', 'none', ICON.replace('10', '7', 1)) +
                     path('M38,76 L58,76 L48,62 Z', '#FFFFFF'))
        body = ''.join(g)
        d.add(group(body, 'transform="translate(0 4)" opacity="0.45" filter="%s"' % d.blur(2.5)),
              body)
        # the shadow copy is drawn black
        d.body[0] = d.body[0].replace('#FFFFFF', '#0A0620')
        return d
    return make


def booster_slot():
    d = Doc(160, 160)
    well = d.radial([(0, '#2A1C5C'), (1, '#120A30')])
    gold = d.linear([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    return d.add(circle(80, 86, 68, '#000000', 'opacity="0.45" filter="%s"' % d.blur(5)),
                 circle(80, 80, 68, well, 'stroke="%s" stroke-width="7"' % gold),
                 circle(80, 80, 60, 'none', 'stroke="#FFFFFF" stroke-opacity="0.15" '
                        'stroke-width="3"'))


def count_badge():
    d = Doc(64, 64)
    fill = d.radial([(0, '#FF6A7A'), (1, '#C2102E')], fx=0.4, fy=0.3)
    return d.add(circle(32, 34, 26, '#000000', 'opacity="0.35"'),
                 circle(32, 32, 26, fill, 'stroke="#FFFFFF" stroke-width="4"'))


def bar(kind, w=512, h=48):
    """Stretchable bars (9-slice: keep h/2 at each end)."""
    def make():
        d = Doc(w, h)
        r = h / 2 - 4
        if kind == 'bg':
            d.add('<rect x="4" y="4" width="%d" height="%d" rx="%s" fill="#120A30" '
                  'stroke="#8C7CFF" stroke-opacity="0.6" stroke-width="3"/>' % (w - 8, h - 8, f(r)))
        else:
            col = {'gauge': ('#9FF6FF', '#22B8F0', '#0E6AA0'),
                   # gold with full red everywhere: white tint keeps it gold, the red
                   # tint of a nearly beaten target turns it bright red
                   'hp': ('#FFF6C0', '#FFD24A', '#F59A1E')}[kind]
            fill = d.linear([(0, col[0]), (0.5, col[1]), (1, col[2])])
            d.add('<rect x="8" y="8" width="%d" height="%d" rx="%s" fill="%s"/>' % (
                w - 16, h - 16, f(r - 4), fill),
                  '<rect x="16" y="11" width="%d" height="%s" rx="%s" fill="#FFFFFF" '
                  'fill-opacity="0.45"/>' % (w - 32, f((h - 16) * 0.3), f((h - 16) * 0.15)))
        return d
    return make


def shots_badge():
    d = Doc(128, 128)
    fill = d.radial([(0, '#3E2A86'), (1, '#160E3A')], fx=0.4, fy=0.3)
    gold = d.linear([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    return d.add(circle(64, 68, 54, '#000000', 'opacity="0.45" filter="%s"' % d.blur(4)),
                 circle(64, 64, 54, fill, 'stroke="%s" stroke-width="6"' % gold),
                 ellipse(64, 36, 34, 14, '#FFFFFF', 'fill-opacity="0.12"'))


def level_node(state):
    def make():
        d = Doc(128, 128)
        if state == 'locked':
            fill = d.radial([(0, '#8A90A8'), (1, '#4A4E66')], fx=0.4, fy=0.3)
            rim = '#2A2E44'
        else:
            fill = d.radial([(0, '#C9A2FF'), (0.6, '#7A3FE0'), (1, '#3E1A8A')], fx=0.4, fy=0.3)
            rim = None
        gold = d.linear([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
        parts = []
        if state == 'current':
            glow = d.radial([(0, '#FFE27A', 0.7), (0.6, '#FFE27A', 0.3), (1, '#FFE27A', 0)])
            parts.append(circle(64, 64, 64, glow))
        parts += [circle(64, 70, 48, '#000000', 'opacity="0.45" filter="%s"' % d.blur(4)),
                  circle(64, 64, 48, fill, 'stroke="%s" stroke-width="6"' % (rim or gold)),
                  ellipse(64, 42, 30, 12, '#FFFFFF', 'fill-opacity="0.3"')]
        if state == 'locked':
            parts.append(group(icon('lock')().body[1], 'transform="translate(32 30) scale(0.66)" '
                               'opacity="0.9"'))
        return d.add(*parts)
    return make


def toggle(on):
    def make():
        d = Doc(160, 88)
        track = '#3FD84A' if on else '#4A4E66'
        knob = d.radial([(0, '#FFFFFF'), (1, '#D8DCEA')], fx=0.4, fy=0.3)
        x = 116 if on else 44
        return d.add('<rect x="6" y="10" width="148" height="68" rx="34" fill="%s" '
                     'stroke="%s" stroke-width="4"/>' % (track, dark(track, 0.4)),
                     circle(x, 46, 27, '#000000', 'opacity="0.3" transform="translate(0 3)"'),
                     circle(x, 44, 27, knob, 'stroke="#9AA0B8" stroke-width="2"'))
    return make


BOX_COLOURS = [('#8FA0C0', '#4A5878', '#2A3450'), ('#FF7AD8', '#B0208A', '#5A0A44'),
               ('#6FE0FF', '#1F8AC8', '#0A3A5A'), ('#B58CFF', '#6A2BC8', '#2A0A5A'),
               ('#FFE58A', '#E0900E', '#6A3A00')]


def reward_box(quality, opened=False):
    """The reward box by quality 0 to 4 (plain, pink, sky, violet, gold ribbons richer with
    quality); the open one is the lid flying off in a glow."""
    top_c, mid_c, deep_c = BOX_COLOURS[quality]

    def make():
        d = Doc(224, 224)
        box = d.linear([(0, top_c), (1, mid_c)])
        # the gold box wears a crimson ribbon, the others gold
        ribbon = (d.linear([(0, '#FF6A7A'), (1, '#A8102E')]) if quality == 4 else
                  d.linear([(0, GOLD[0]), (1, GOLD[2])]))
        glow = d.radial([(0, '#FFF6C0', 0.9), (1, '#FFD24A', 0)])
        parts = [ellipse(112, 206, 84, 10, '#000000', 'opacity="0.35" filter="%s"' % d.blur(4))]
        if opened:
            parts.append(circle(112, 96, 100, glow))
        parts += ['<rect x="36" y="96" width="152" height="108" rx="12" fill="%s" '
                  'stroke="%s" stroke-width="4"/>' % (box, deep_c),
                  '<rect x="100" y="96" width="24" height="108" fill="%s"/>' % ribbon]
        lid_y = 40 if opened else 72
        rot = ' transform="rotate(-18 30 %d)"' % lid_y if opened else ''
        parts.append('<g%s><rect x="26" y="%d" width="172" height="34" rx="10" fill="%s" '
                     'stroke="%s" stroke-width="4"/><rect x="100" y="%d" width="24" '
                     'height="34" fill="%s"/></g>' % (rot, lid_y, box, deep_c, lid_y, ribbon))
        if not opened:
            parts.append(path('M112,72 C90,40 60,50 80,68 Z M112,72 C134,40 164,50 144,68 Z',
                              ribbon, 'stroke="#8A5200" stroke-width="3"'))
        # richer boxes carry more studs and a shine
        for i in range(quality):
            x = 52 + i * 120 / max(1, quality - 1) if quality > 1 else 70
            parts.append(circle(x, 186, 6, '#FFF1A8', 'stroke="#8A5200" stroke-width="2"'))
        if quality >= 3:
            parts.append(path(rounded_star(170, 110, 12, 3, 4, -90, 0.05), '#FFFFFF'))
        return d.add(*parts)
    return make


def lucky_wheel():
    d = Doc(512, 512)
    parts = [circle(256, 262, 236, '#000000', 'opacity="0.45" filter="%s"' % d.blur(8))]
    cols = ['#EC1515', '#FFD21F', '#11C24A', '#0BCFEE', '#3341FF', '#EC46EB', '#FF8A1F',
            '#9B5BFF']
    for i, col in enumerate(cols):
        a0 = math.radians(-90 - 22.5 + i * 45)
        a1 = a0 + math.radians(45)
        parts.append(path('M256,256 L%s,%s A220,220 0 0 1 %s,%s Z' % (
            f(256 + 220 * math.cos(a0)), f(256 + 220 * math.sin(a0)), f(256 + 220 * math.cos(a1)),
            f(256 + 220 * math.sin(a1))), col, 'stroke="#FFFFFF" stroke-width="3"'))
    shine = d.radial([(0, '#FFFFFF', 0.35), (0.6, '#FFFFFF', 0.05), (1, '#000000', 0.2)])
    gold = d.linear([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    parts += [circle(256, 256, 220, shine),
              circle(256, 256, 228, 'none', 'stroke="%s" stroke-width="18"' % gold)]
    for i in range(16):
        a = math.radians(i * 22.5)
        parts.append(circle(256 + 228 * math.cos(a), 256 + 228 * math.sin(a), 5,
                            '#FFFFFF' if i % 2 else '#FFF6C0'))
    parts.append(circle(256, 256, 40, gold, 'stroke="#8A5200" stroke-width="4"'))
    return d.add(*parts)


def wheel_pointer():
    d = Doc(96, 128)
    gold = d.linear([(0, GOLD[0]), (0.5, GOLD[1]), (1, GOLD[2])])
    return d.add(path('M48,120 L14,40 A36,36 0 1 1 82,40 Z', gold,
                      'stroke="#8A5200" stroke-width="4" stroke-linejoin="round"'),
                 circle(48, 36, 12, '#EC1515', 'stroke="#FFFFFF" stroke-width="3"'))


def title_orb():
    """The title picture: a big moonlit orb made of the six bubble colours."""
    d = Doc(384, 384)
    glow = d.radial([(0, '#FFF6D8', 0.6), (0.5, '#C9B8FF', 0.25), (1, '#8C7CFF', 0)])
    d.add(circle(192, 192, 192, glow))
    cols = ['#EC1515', '#FFD21F', '#11C24A', '#0BCFEE', '#3341FF', '#EC46EB']
    from svg import sphere
    for i, col in enumerate(cols):
        a = math.radians(-90 + i * 60)
        d.add(sphere(d, 192 + 104 * math.cos(a), 192 + 104 * math.sin(a), 46, col))
    moon = d.radial([(0, '#FFFDF0'), (0.7, '#FFF1C4'), (1, '#F2D890')], fx=0.4, fy=0.35)
    d.add(circle(192, 192, 62, moon, 'stroke="#C9A85A" stroke-width="3"'),
          circle(170, 176, 12, '#E8D49A', 'fill-opacity="0.6"'),
          circle(210, 212, 8, '#E8D49A', 'fill-opacity="0.6"'))
    return d


DIGIT_NAMES = {'+': 'plus', 'x': 'x', '/': 'slash', ',': 'comma', '-': 'minus'}


def digit(ch):
    """A number glyph in the house style (white, dark rim) for score labels, counters and
    prices; white so labels can take the pop's colour."""
    def make():
        d = Doc(48, 72)
        from glyphs import glyph
        return d.add(glyph(ch, 4, 4, 64, weight=2.5, outline_w=1.1))
    return make


def register():
    for ch in '0123456789+x/,-':
        name = DIGIT_NAMES.get(ch, ch)
        add('digit_' + name, 'digits', digit(ch), 'number glyph "%s" (48x72, white for tinting)' % ch)
    add('bg_play', 'ui', bg_play, 'play screen background (moon behind the top bar)')
    add('bg_menu', 'ui', bg_menu, 'menu and map background (moon over the sea)')
    add('field_shade', 'ui', field_shade, 'darker panel behind the play field (9-slice, 40 px)')
    add('topbar', 'ui', topbar, 'top bar with three wells (level, score and stars, coins)',
        (0.5, 0))
    add('panel', 'ui', panel, 'window panel (9-slice, 64 px)')
    add('panel_header', 'ui', panel_header, 'window title ribbon')
    add('button_gold', 'ui', button(GOLD), 'primary button (9-slice, 56 px)')
    add('button_violet', 'ui', button(VIOLET), 'secondary button (9-slice, 56 px)')
    add('button_green', 'ui', button(('#B8FF9A', '#3FD84A', '#1E8A2E')),
        'confirm and play button (9-slice, 56 px)')
    add('button_round_gold', 'ui', round_button(GOLD), 'round primary icon button')
    add('button_round_violet', 'ui', round_button(VIOLET), 'round secondary icon button')
    add('star_on', 'ui', star(True), 'gold star with a white glint')
    add('star_off', 'ui', star(False), 'empty star')
    add('coin', 'ui', coin, 'coin')
    for kind in ('pause', 'play', 'settings', 'close', 'back', 'home', 'retry', 'sound_on',
                 'sound_off', 'music_on', 'music_off', 'vibration', 'notification', 'blind',
                 'lock', 'plus', 'swap', 'shots', 'check', 'video', 'info', 'mail', 'trophy',
                 'calendar', 'timer'):
        add('icon_' + kind, 'icons', icon(kind), 'white pictogram: %s' % kind.replace('_', ' '))
    add('booster_slot', 'ui', booster_slot, 'booster button well')
    add('count_badge', 'ui', count_badge, 'red count badge (booster stock)')
    add('gauge_bg', 'ui', bar('bg'), 'gauge track (9-slice, 24 px)')
    add('gauge_fill', 'ui', bar('gauge'), 'booster gauge fill (9-slice, 24 px)')
    add('hp_bar_bg', 'ui', bar('bg'), 'target hit-point bar track (9-slice, 24 px)')
    add('hp_bar_fill', 'ui', bar('hp'), 'target hit-point bar fill, gold; the red tint when low '
        'makes it red (9-slice, 24 px)')
    add('shots_badge', 'ui', shots_badge, 'shots-left badge beside the launcher')
    for state in ('open', 'current', 'locked'):
        add('level_node_' + state, 'ui', level_node(state), 'level map node, %s' % state)
    add('toggle_on', 'ui', toggle(True), 'settings switch, on')
    add('toggle_off', 'ui', toggle(False), 'settings switch, off')
    for q in range(5):
        add('reward_box_%02d' % (q + 1), 'ui', reward_box(q),
            'reward box of quality %d, closed' % q)
    add('reward_box_open', 'ui', reward_box(1, True), 'reward box, opening')
    for n in (1, 2, 3):
        add('level_frame_%d' % n, 'ui', level_frame(n),
            'level map difficulty frame %d (%s)' % (n, DIFFICULTY[n]))
        add('difficulty_icon_%d' % n, 'ui', difficulty_icon(n),
            'difficulty icon %d (%s)' % (n, DIFFICULTY[n]))
    for n in range(4):
        add('difficulty_%d' % n, 'ui', difficulty_picture(n),
            'result window difficulty picture %d (%s)' % (n, DIFFICULTY[n]))
    add('icon_boss', 'icons', scaled(lambda: _boss_icon(), 96, 320, 320), 'boss level mark')
    add('icon_treasure', 'icons', scaled(lambda: _chest_icon(), 96, 288, 256),
        'treasure level mark')
    add('icon_lucky_wheel', 'icons', scaled(lucky_wheel, 96, 512, 512), 'lucky-wheel level mark')
    add('gift_mark', 'icons', scaled(lambda: reward_box(4)(), 80, 224, 224),
        'gift mark of a level with a reward')
    add('lucky_wheel', 'ui', lucky_wheel, 'lucky wheel, eight sectors, turn about the centre')
    add('wheel_pointer', 'ui', wheel_pointer, 'lucky wheel pointer, tip at the bottom', (0.5, 1))
    add('title_orb', 'ui', title_orb, 'title picture: six orbs around the moon')
    add('tutorial_hand', 'ui', tutorial_hand, 'tutorial pointing hand, fingertip at the top',
        (0.46, 0.03))


DIFFICULTY = ['normal', 'hard', 'very hard', 'super hard']
DIFF_COLOURS = [('#B8FF9A', '#3FD84A', '#1E6A2E'), ('#FFD08A', '#FF8A1F', '#8A3A00'),
                ('#FF9AA8', '#E8203A', '#6A0010'), ('#D8A8FF', '#8B3FE8', '#3A0A7A')]


def flame(d, cx, cy, s, colours):
    top, mid, deep = colours
    fill = d.linear([(0, light(top, 0.4)), (0.6, mid), (1, deep)])
    return group([path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % (
        f(cx), f(cy + 30 * s), f(cx - 26 * s), f(cy + 30 * s), f(cx - 30 * s), f(cy), f(cx - 14 * s),
        f(cy - 18 * s), f(cx - 12 * s), f(cy - 6 * s), f(cx - 4 * s), f(cy - 6 * s), f(cx),
        f(cy - 34 * s), f(cx + 14 * s), f(cy - 14 * s), f(cx + 30 * s), f(cy + 2 * s), f(cx),
        f(cy + 30 * s)), fill, 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (
            dark(deep, 0.3), f(3 * s))),
        ellipse(cx, cy + 14 * s, 9 * s, 12 * s, '#FFF6C0', 'fill-opacity="0.85"')])


def skull(d, cx, cy, s, colours):
    top, mid, deep = colours
    fill = d.radial([(0, '#FFFFFF'), (1, light(top, 0.2))], fx=0.4, fy=0.3)
    return group([path('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s Z' % (
        f(cx - 26 * s), f(cy + 4 * s), f(cx - 30 * s), f(cy - 34 * s), f(cx + 30 * s),
        f(cy - 34 * s), f(cx + 26 * s), f(cy + 4 * s), f(cx + 24 * s), f(cy + 14 * s),
        f(cx + 16 * s), f(cy + 16 * s), f(cx + 14 * s), f(cy + 26 * s), f(cx + 14 * s),
        f(cy + 28 * s), f(cx - 14 * s), f(cy + 28 * s)), fill,
        'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (deep, f(3 * s))),
        ellipse(cx - 11 * s, cy - 4 * s, 8 * s, 9 * s, deep),
        ellipse(cx + 11 * s, cy - 4 * s, 8 * s, 9 * s, deep),
        path('M%s,%s L%s,%s L%s,%s Z' % (f(cx), f(cy + 4 * s), f(cx - 4 * s), f(cy + 12 * s),
                                         f(cx + 4 * s), f(cy + 12 * s)), deep),
        path('M%s,%s L%s,%s M%s,%s L%s,%s' % (f(cx - 5 * s), f(cy + 20 * s), f(cx - 5 * s),
                                             f(cy + 28 * s), f(cx + 5 * s), f(cy + 20 * s),
                                             f(cx + 5 * s), f(cy + 28 * s)), 'none',
             'stroke="%s" stroke-width="%s"' % (deep, f(2.5 * s)))])


def difficulty_mark(d, n, cx, cy, s):
    c = DIFF_COLOURS[n]
    if n == 1:
        return flame(d, cx, cy, s, c)
    if n == 2:
        return group([flame(d, cx - 14 * s, cy + 2 * s, s * 0.8, c),
                      flame(d, cx + 14 * s, cy + 2 * s, s * 0.8, c)])
    return skull(d, cx, cy, s, c)


def level_frame(n):
    """A ring around a level node marking its difficulty, with its mark on top."""
    def make():
        d = Doc(160, 160)
        top, mid, deep = DIFF_COLOURS[n]
        ring = d.linear([(0, light(top, 0.3)), (0.5, mid), (1, deep)])
        glow = d.radial([(0, mid, 0), (0.7, mid, 0), (0.82, mid, 0.6), (1, mid, 0)])
        d.add(circle(80, 86, 78, glow),
              circle(80, 86, 58, 'none', 'stroke="%s" stroke-width="12"' % ring),
              circle(80, 86, 58, 'none', 'stroke="%s" stroke-width="2" stroke-opacity="0.8"' %
                     dark(deep, 0.4)),
              difficulty_mark(d, n, 80, 26, 0.8))
        return d
    return make


def difficulty_icon(n):
    def make():
        d = Doc(64, 64)
        return d.add(difficulty_mark(d, n, 32, 34, 0.9))
    return make


def difficulty_picture(n):
    """A ribbon badge for the result windows; its word comes from the string table."""
    def make():
        d = Doc(320, 112)
        top, mid, deep = DIFF_COLOURS[n]
        fill = d.linear([(0, light(top, 0.2)), (0.5, mid), (1, deep)])
        ribbon = 'M30,20 L290,20 L312,56 L290,92 L30,92 L8,56 Z'
        d.add(path(ribbon, '#000000', 'opacity="0.4" transform="translate(0 5)" filter="%s"' %
                   d.blur(4)),
              path(ribbon, fill, 'stroke="%s" stroke-width="4" stroke-linejoin="round"' %
                   dark(deep, 0.3)),
              path('M36,34 L284,34', 'none', 'stroke="#FFFFFF" stroke-opacity="0.45" '
                   'stroke-width="6" stroke-linecap="round"'))
        if n > 0:
            d.add(difficulty_mark(d, n, 42, 58, 0.85), difficulty_mark(d, n, 278, 58, 0.85))
        return d
    return make


def scaled(make, size, src_w, src_h):
    """Another sprite's drawing, shrunk into a square icon."""
    def build():
        src = make()
        d = Doc(size, size)
        k = size / max(src_w, src_h)
        d.defs.extend(src.defs)
        d.add(group(src.body, 'transform="translate(%s %s) scale(%s)"' % (
            f((size - src_w * k) / 2), f((size - src_h * k) / 2), f(k))))
        return d
    return build


def _boss_icon():
    from art_creatures import boss
    return boss(1, 'idle')()


def _chest_icon():
    from art_creatures import chest
    return chest(1, 'idle')()
