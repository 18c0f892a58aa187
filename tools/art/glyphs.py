"""Digits and the question mark as stroked paths in a 10 x 16 box, so numbers look the same
on every machine without depending on installed fonts."""

from svg import f, group

GLYPHS = {
    '0': 'M5,1 C0.6,1 0.6,15 5,15 C9.4,15 9.4,1 5,1 Z',
    '1': 'M2.2,4.2 L6,1 L6,15',
    '2': 'M1.5,4.6 C1.8,0.3 8.8,0.2 8.6,4.8 C8.4,8.2 3.4,10.4 1.4,15 L9,15',
    '3': 'M1.6,2.8 C3.6,-0.2 9.2,0.6 8.5,4.6 C8.1,7 5.6,7.7 4.2,7.7 C6.4,7.7 9.3,8.6 8.9,11.6 '
         'C8.4,15.8 2.8,15.9 1.2,13.2',
    '4': 'M7,15 L7,1 L0.9,10.6 L9.6,10.6',
    '5': 'M8.6,1 L2.6,1 L1.9,7.4 C4.2,5.8 9,6 9,10.4 C9,15.6 3,15.9 1.3,13.2',
    '6': 'M8.2,2.2 C4.4,-0.4 1,3.2 1.1,9.4 C1.2,15.6 8.9,15.7 8.9,10.6 C8.9,6.2 2.8,5.9 1.3,9.6',
    '7': 'M1,1 L9,1 L4,15',
    '8': 'M5,7.6 C1.2,7.6 1.5,1 5,1 C8.5,1 8.8,7.6 5,7.6 C0.6,7.6 0.7,15 5,15 C9.3,15 9.4,7.6 5,7.6 Z',
    '9': 'M8.8,6.4 C7.2,10.2 1.1,9.8 1.1,5.5 C1.1,0.4 8.9,0.3 8.9,6.6 C9,12.6 6,16 1.9,14.1',
    '?': 'M1.6,4.6 C1.6,0.2 8.6,0 8.6,4.6 C8.6,7.8 5,7.9 5,10.8',
    '+': 'M5,4.2 L5,13 M0.8,8.6 L9.2,8.6',
    'x': 'M1.8,5.6 L8.2,13.6 M8.2,5.6 L1.8,13.6',
    '/': 'M8.2,1 L1.8,15',
    ',': 'M5.4,13.2 L3.8,16.6',
    '-': 'M1.6,8.6 L8.4,8.6',
}
DOTS = {'?': (5, 14.6)}


def glyph(ch, x, y, height, fill='#FFFFFF', outline='#1A1030', weight=2.3, outline_w=1.7):
    """One glyph with its top-left at (x, y), drawn `height` pixels tall: a dark outline stroke
    under a light stroke, both with round ends."""
    s = height / 16.0
    d = GLYPHS[ch]
    parts = []
    for col, w in ((outline, weight + outline_w * 2), (fill, weight)):
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-linecap="round" stroke-linejoin="round"/>' % (d, col, f(w)))
        if ch in DOTS:
            dx, dy = DOTS[ch]
            parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' %
                         (f(dx), f(dy), f(w * 0.62), col))
    return group(parts, 'transform="translate(%s %s) scale(%s)"' % (f(x), f(y), f(s)))


def number(text, cx, cy, height, **kw):
    """A centred run of glyphs."""
    adv = height / 16.0 * 11.0
    x0 = cx - adv * len(text) / 2 + (adv - height / 16.0 * 10) / 2
    return group([glyph(c, x0 + i * adv, cy - height / 2, height, **kw)
                  for i, c in enumerate(text)])
