"""Ships and asteroids. Everything that flies is drawn nose up; the game turns the enemies round.
Each fighter kind gets its own silhouette from a seeded generator, so the 27 kinds differ in
nose, wings, tail and engines."""

import math
import random

from media_draw import Canvas, mix, with_alpha

PALETTES = [  # hull, panels, accent
    ((92, 98, 112), (140, 148, 166), (230, 60, 60)),
    ((70, 84, 60), (116, 136, 96), (250, 200, 40)),
    ((110, 70, 60), (160, 110, 96), (255, 140, 40)),
    ((60, 70, 110), (100, 116, 170), (90, 220, 255)),
    ((96, 64, 110), (150, 110, 170), (255, 90, 200)),
    ((118, 104, 80), (170, 156, 120), (120, 230, 120)),
    ((60, 96, 100), (100, 150, 156), (255, 230, 90)),
    ((104, 104, 104), (160, 160, 164), (255, 80, 40)),
]


def _mirror(right):
    """A closed outline from the right half's points, nose first, tail last."""
    return right + [(-x, y) for x, y in reversed(right)]


def _fighter_outline(rng):
    """The right half of a fighter in unit coordinates: x from 0 (axis) to 1 (half width),
    y from 0 (nose) to 1 (tail)."""
    body = rng.uniform(0.16, 0.32)
    nose = rng.uniform(0.14, 0.34)
    wing_front = rng.uniform(0.34, 0.56)
    sweep = rng.uniform(-0.06, 0.32)
    span = rng.uniform(0.78, 0.98)
    tip = rng.uniform(0.06, 0.2)
    wing_back = min(0.92, wing_front + sweep + tip + rng.uniform(0.05, 0.25))
    tail_width = rng.uniform(0.2, 0.55)
    right = [(0.0, 0.02), (body * 0.45, nose)]
    if rng.random() < 0.35:  # canards near the nose
        canard = rng.uniform(0.4, 0.6)
        right += [(canard, nose + 0.04), (canard * 0.9, nose + 0.1), (body * 0.9, nose + 0.12)]
    right += [(body, wing_front - 0.05),
             (span, wing_front + sweep), (span * rng.uniform(0.8, 1.0), wing_front + sweep + tip),
             (body * 1.1, wing_back)]
    if rng.random() < 0.5:  # tail fins
        right += [(tail_width, 0.9), (tail_width * 0.8, 0.98)]
    right += [(body * 0.7, 0.98)]
    return right, body, wing_front, wing_back


def _draw_ship(canvas, outline, colours, engines, cockpit_y, body, seed_panels, glow_colour=(120, 200, 255)):
    hull, panel, accent = colours
    w, h = canvas.width, canvas.height
    margin = 4

    def to_px(points):
        return [((w / 2) + x * (w / 2 - margin), margin + y * (h - 2 * margin)) for x, y in points]

    # Engine glow below the tail, then the hull with an inner panel and accent stripes.
    for ex in engines:
        canvas.glow(w / 2 + ex * (w / 2 - margin), h - margin - 3, max(3, w * 0.04), with_alpha(glow_colour, 200),
                    w * 0.02)
    shape = _mirror(outline)
    canvas.polygon(to_px(shape), fill=hull + (255,), outline=mix(hull, (0, 0, 0), 0.5) + (255,), width=max(1.5, w / 90))
    inner = [(x * 0.72, 0.1 + y * 0.8) for x, y in shape]
    canvas.polygon(to_px(inner), fill=panel + (255,))
    rng = random.Random(seed_panels)
    for _ in range(2):
        x = rng.uniform(body * 1.3, 0.7)
        y0 = rng.uniform(0.45, 0.6)
        stripe = [(x, y0), (x + 0.08, y0 + 0.04), (x + 0.08, y0 + 0.16), (x, y0 + 0.12)]
        canvas.polygon(to_px(stripe), fill=accent + (255,))
        canvas.polygon(to_px([(-px, py) for px, py in stripe]), fill=accent + (255,))
    canvas.line(to_px([(0, 0.12), (0, 0.92)]), fill=mix(hull, (0, 0, 0), 0.35) + (255,), width=max(1, w / 110))
    for ex in engines:
        x = w / 2 + ex * (w / 2 - margin)
        canvas.rounded(x - w * 0.045, h - margin - h * 0.09, x + w * 0.045, h - margin - 1, w * 0.02,
                       fill=(50, 54, 60, 255))
        canvas.ellipse(x, h - margin - 2, w * 0.032, h * 0.018, fill=with_alpha(glow_colour, 255))
    cy = margin + cockpit_y * (h - 2 * margin)
    canvas.ellipse(w / 2, cy, max(3, body * w * 0.22), h * 0.08, fill=(30, 60, 90, 255), outline=(200, 230, 255, 255),
                   width=max(1, w / 120))
    canvas.ellipse(w / 2 - body * w * 0.06, cy - h * 0.03, max(1, body * w * 0.07), h * 0.025, fill=(210, 240, 255, 230))


def fighter(kind, width, height):
    rng = random.Random(1000 + kind)
    outline, body, wing_front, wing_back = _fighter_outline(rng)
    colours = PALETTES[(kind * 5 + 3) % len(PALETTES)]
    engines = [0.0] if rng.random() < 0.4 else [-body * 0.8, body * 0.8]
    canvas = Canvas(width, height)
    if rng.random() < 0.35:  # pods on the wings
        pod_x = rng.uniform(0.5, 0.75)
        for side in (-1, 1):
            canvas.rounded(width / 2 + side * pod_x * width / 2 - width * 0.05, height * (wing_front - 0.05),
                           width / 2 + side * pod_x * width / 2 + width * 0.05, height * min(0.95, wing_back + 0.1),
                           width * 0.04, fill=colours[1] + (255,), outline=(30, 30, 34, 255), width=1)
    _draw_ship(canvas, outline, colours, engines, rng.uniform(0.2, 0.32), body, 2000 + kind,
               glow_colour=(255, 150, 60))
    return canvas.finish()


def player_ship(width, height):
    right = [(0.0, 0.0), (0.12, 0.14), (0.2, 0.42), (0.92, 0.7), (0.95, 0.8), (0.55, 0.82),
             (0.34, 0.9), (0.3, 0.98), (0.12, 0.98)]
    canvas = Canvas(width, height)
    _draw_ship(canvas, right, ((200, 210, 226), (236, 242, 250), (40, 140, 255)), [-0.2, 0.2], 0.3, 0.2, 7)
    return canvas.finish()


def ion_cannon(index, width, height):
    """A round turret with its barrel to the right, where the game puts its gun; it spins in flight."""
    colours = [((90, 60, 130), (160, 120, 220)), ((50, 100, 120), (110, 190, 210)), ((130, 50, 60), (220, 110, 120))]
    hull, light = colours[index]
    canvas = Canvas(width, height)
    c = width / 2
    canvas.rounded(c, c - height * 0.08, width - 4, c + height * 0.08, height * 0.04, fill=(70, 74, 84, 255),
                   outline=(20, 20, 24, 255), width=1)
    canvas.ellipse(width - 7, c, width * 0.03, height * 0.07, fill=(120, 220, 255, 255))
    for a in range(6):
        angle = a * math.pi / 3 + math.pi / 6
        canvas.ellipse(c + math.cos(angle) * width * 0.26, c + math.sin(angle) * height * 0.26, width * 0.07,
                       height * 0.07, fill=light + (255,))
    canvas.ellipse(c, c, width * 0.3, height * 0.3, fill=hull + (255,), outline=(20, 20, 28, 255), width=1.5)
    canvas.ellipse(c, c, width * 0.14, height * 0.14, fill=(140, 230, 255, 255), outline=light + (255,), width=1)
    canvas.glow(c, c, width * 0.08, (220, 250, 255, 220), width * 0.03)
    return canvas.finish()


def boss(index, width, height):
    hull, panel, accent = [((80, 84, 100), (130, 136, 156), (255, 70, 60)),
                           ((70, 96, 76), (120, 150, 126), (255, 200, 40)),
                           ((100, 70, 110), (156, 120, 170), (80, 230, 255))][index]
    canvas = Canvas(width, height)
    m = 6
    # Each boss has its own outer hull (swept wings, a flying wing, a carrier with side pods) and
    # an inner deck, then a heavy centre hull, two gun turrets and a row of engines.
    hulls = [
        [(0.0, 0.05), (0.22, 0.1), (0.3, 0.28), (0.98, 0.5), (0.98, 0.72), (0.6, 0.8), (0.4, 0.97), (0.0, 0.97)],
        [(0.0, 0.02), (0.3, 0.2), (0.98, 0.62), (0.9, 0.8), (0.62, 0.7), (0.42, 0.97), (0.0, 0.9)],
        [(0.0, 0.08), (0.36, 0.08), (0.42, 0.3), (0.98, 0.3), (0.98, 0.86), (0.7, 0.86), (0.62, 0.97),
         (0.0, 0.97)],
    ]
    for scale in (1.0, 0.78):
        right = [(width / 2 + x * scale * (width / 2 - m), m + (0.5 + (y - 0.5) * (1 if scale == 1.0 else 0.86))
                  * (height - 2 * m)) for x, y in hulls[index]]
        shape = right + [(width - x, y) for x, y in reversed(right)]
        canvas.polygon(shape, fill=(hull if scale == 1.0 else panel) + (255,), outline=(24, 26, 32, 255), width=2)
    for side in (-1, 1):
        x = width / 2 + side * width * (0.22 + 0.04 * index)
        canvas.ellipse(x, height * 0.42, width * 0.05, width * 0.05, fill=(50, 52, 60, 255), outline=accent + (255,), width=2)
        canvas.rounded(x - 4, height * 0.2, x + 4, height * 0.42, 3, fill=(40, 40, 46, 255))
        for stripe in range(3):
            sx = width / 2 + side * width * (0.34 + stripe * 0.05)
            canvas.polygon([(sx, height * 0.55), (sx + side * 10, height * 0.55), (sx + side * 10, height * 0.66),
                            (sx, height * 0.66)], fill=accent + (255,))
    canvas.rounded(width * 0.42, height * 0.1, width * 0.58, height * 0.88, width * 0.06, fill=panel + (255,),
                   outline=(24, 26, 32, 255), width=2)
    canvas.ellipse(width / 2, height * 0.3, width * 0.045, height * 0.09, fill=(30, 60, 100, 255),
                   outline=(200, 230, 255, 255), width=1.5)
    for e in range(-2, 3):
        x = width / 2 + e * width * 0.08
        canvas.glow(x, height - m - 4, width * 0.02, (255, 150, 60, 220), width * 0.01)
        canvas.rounded(x - width * 0.025, height * 0.86, x + width * 0.025, height - m - 2, 3, fill=(54, 56, 64, 255))
    return canvas.finish()


def asteroid(index, width, height):
    rng = random.Random(7000 + index)
    canvas = Canvas(width, height)
    cx, cy = width / 2, height / 2
    rx, ry = width / 2 - 6, height / 2 - 6
    points = []
    steps = 22
    for i in range(steps):
        angle = i * 2 * math.pi / steps
        r = rng.uniform(0.8, 1.0)
        points.append((cx + math.cos(angle) * rx * r, cy + math.sin(angle) * ry * r))
    base = [(110, 100, 92), (96, 92, 96), (120, 104, 84), (88, 86, 80), (104, 96, 106)][index]
    canvas.polygon(points, fill=base + (255,), outline=(220, 214, 204, 255), width=2.5)
    shade = [(cx + (x - cx) * 0.75 + rx * 0.12, cy + (y - cy) * 0.75 + ry * 0.12) for x, y in points]
    canvas.polygon(shade, fill=mix(base, (0, 0, 0), 0.2) + (255,))
    for _ in range(7):
        angle = rng.uniform(0, 2 * math.pi)
        dist = rng.uniform(0, 0.55)
        r = rng.uniform(0.06, 0.14) * min(rx, ry)
        x, y = cx + math.cos(angle) * rx * dist, cy + math.sin(angle) * ry * dist
        canvas.ellipse(x, y, r, r * 0.85, fill=mix(base, (0, 0, 0), 0.4) + (255,))
        canvas.ellipse(x - r * 0.2, y - r * 0.2, r * 0.7, r * 0.6, fill=mix(base, (0, 0, 0), 0.25) + (255,))
    canvas.polygon(points, outline=(220, 214, 204, 255), width=2.5)
    return canvas.finish()
