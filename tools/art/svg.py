"""Small SVG building blocks shared by the art generator: colours, documents with unique ids,
and the glossy sphere every bubble is made of."""

import math


def hex_rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return '#%02X%02X%02X' % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    """Blends colour a toward colour b by t (0..1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def light(c, t):
    return mix(c, '#FFFFFF', t)


def dark(c, t):
    return mix(c, '#000000', t)


def f(v):
    """A number as short SVG text."""
    if isinstance(v, int):
        return str(v)
    s = '%.2f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


class Doc:
    """One SVG file: a fixed pixel size, a defs section and a body, ids unique in the file."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix):
        self._n += 1
        return '%s%d' % (prefix, self._n)

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units='objectBoundingBox',
               transform=None):
        gid = self.uid('r')
        attrs = 'cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r))
        if fx is not None:
            attrs += ' fx="%s" fy="%s"' % (f(fx), f(fy))
        if units != 'objectBoundingBox':
            attrs += ' gradientUnits="%s"' % units
        if transform:
            attrs += ' gradientTransform="%s"' % transform
        self.defs.append('<radialGradient id="%s" %s>%s</radialGradient>' %
                         (gid, attrs, _stops(stops)))
        return 'url(#%s)' % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units='objectBoundingBox'):
        gid = self.uid('l')
        attrs = 'x1="%s" y1="%s" x2="%s" y2="%s"' % (f(x1), f(y1), f(x2), f(y2))
        if units != 'objectBoundingBox':
            attrs += ' gradientUnits="%s"' % units
        self.defs.append('<linearGradient id="%s" %s>%s</linearGradient>' %
                         (gid, attrs, _stops(stops)))
        return 'url(#%s)' % gid

    def clip(self, inner):
        cid = self.uid('c')
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return 'url(#%s)' % cid

    def blur(self, sd):
        fid = self.uid('b')
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return 'url(#%s)' % fid

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n' %
                (self.w, self.h, self.w, self.h, '\n'.join(self.defs), '\n'.join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        out.append('<stop offset="%s" stop-color="%s"%s/>' %
                   (f(off), col, '' if op == 1 else ' stop-opacity="%s"' % f(op)))
    return ''.join(out)


def circle(cx, cy, r, fill='none', extra=''):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(cx), f(cy), f(r), fill, extra)


def ellipse(cx, cy, rx, ry, fill='none', extra=''):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, extra)


def path(d, fill='none', extra=''):
    if fill is None:
        return '<path d="%s" %s/>' % (d, extra)
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


def group(inner, extra=''):
    if isinstance(inner, (list, tuple)):
        inner = '\n'.join(inner)
    return '<g %s>%s</g>' % (extra, inner)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    p = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r_out if i % 2 == 0 else r_in
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def rounded_star(cx, cy, r_out, r_in, n=5, rot=-90, round_=0.18):
    """A star path with softly rounded tips (quadratic corners)."""
    p = star_points(cx, cy, r_out, r_in, n, rot)
    d = []
    m = len(p)
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        t = round_
        s = (b[0] + (a[0] - b[0]) * t, b[1] + (a[1] - b[1]) * t)
        e = (b[0] + (c[0] - b[0]) * t, b[1] + (c[1] - b[1]) * t)
        d.append(('M' if i == 0 else 'L') + '%s,%s Q%s,%s %s,%s' %
                 (f(s[0]), f(s[1]), f(b[0]), f(b[1]), f(e[0]), f(e[1])))
    return ' '.join(d) + ' Z'


def sphere(doc, cx, cy, r, hue, outline=True, gloss=True, rim_light=True, stroke_w=None):
    """The house bubble: light centre toward the upper left, darker rim, white specular
    highlight, a soft reflected light low on the right, a thin darker outline."""
    fill = doc.radial([(0, light(hue, 0.55)), (0.38, light(hue, 0.12)), (0.72, hue),
                       (0.92, dark(hue, 0.28)), (1, dark(hue, 0.42))],
                      cx=0.5, cy=0.5, r=0.55, fx=0.36, fy=0.30)
    parts = [circle(cx, cy, r, fill)]
    if rim_light:
        rim = doc.radial([(0, light(hue, 0.6), 0), (0.7, light(hue, 0.6), 0),
                          (0.93, light(hue, 0.65), 0.55), (1, light(hue, 0.6), 0)],
                         cx=0.5, cy=0.5, r=0.5)
        clipr = doc.clip(circle(cx + r * 0.35, cy + r * 0.45, r * 0.95))
        parts.append(circle(cx, cy, r, rim, 'clip-path="%s"' % clipr))
    if gloss:
        specular = doc.radial([(0, '#FFFFFF', 0.95), (0.5, '#FFFFFF', 0.55), (1, '#FFFFFF', 0)])
        parts.append(ellipse(cx - r * 0.34, cy - r * 0.42, r * 0.38, r * 0.22, specular,
                             'transform="rotate(-32 %s %s)"' % (f(cx - r * 0.34), f(cy - r * 0.42))))
        parts.append(circle(cx - r * 0.52, cy - r * 0.1, r * 0.07, '#FFFFFF',
                            'fill-opacity="0.55"'))
    if outline:
        sw = stroke_w if stroke_w is not None else max(2.0, r * 0.05)
        parts.append(circle(cx, cy, r - sw / 2, 'none',
                            'stroke="%s" stroke-width="%s" stroke-opacity="0.9"' %
                            (dark(hue, 0.55), f(sw))))
    return group(parts)


def gloss_only(doc, cx, cy, r, strength=0.9):
    specular = doc.radial([(0, '#FFFFFF', strength), (0.5, '#FFFFFF', strength * 0.55),
                       (1, '#FFFFFF', 0)])
    return ellipse(cx - r * 0.34, cy - r * 0.42, r * 0.38, r * 0.22, specular,
                   'transform="rotate(-32 %s %s)"' % (f(cx - r * 0.34), f(cy - r * 0.42)))


def drop_shadow(doc, inner_shape, dy=6, sd=6, opacity=0.45):
    """A soft shadow under a shape (the shape's SVG, drawn black and blurred)."""
    return group(inner_shape, 'transform="translate(0 %s)" fill="#000000" opacity="%s" '
                 'filter="%s"' % (f(dy), f(opacity), doc.blur(sd)))
