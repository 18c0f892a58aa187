"""The list of sprites the generator makes: key, folder, pivot, description, maker."""

SPRITES = {}
_order = [0]


class Sprite:
    def __init__(self, key, folder, make, pivot, desc):
        self.key, self.folder, self.make, self.pivot, self.desc = key, folder, make, pivot, desc
        _order[0] += 1
        self.order = _order[0]


def add(key, folder, make, desc, pivot=(0.5, 0.5)):
    if key in SPRITES:
        raise SystemExit('art: key %s made twice' % key)
    SPRITES[key] = Sprite(key, folder, make, pivot, desc)
