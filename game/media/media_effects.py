"""Explosion and fireball sheets, bullets, lasers, particle dots and power-up badges."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from media_draw import Canvas, clear_border, mix, sheet, star_polygon, with_alpha

WARM = [(255, 255, 230), (255, 230, 120), (255, 150, 40), (220, 70, 20), (90, 40, 30)]


def _burst(size, t, palette, sparks, puffs, supersample):
    """One explosion frame at time t (0 to 1): a hot core that swells and cools, a ring of sparks
    flying out and, late on, grey smoke."""
    w, h = size
    frame = Canvas(w, h, supersample)
    cx, cy = w / 2, h / 2
    reach = min(w, h) / 2 - 6
    grow = 1 - (1 - min(1.0, t * 1.6)) ** 2
    fade = max(0.0, 1 - t) ** 0.8
    if t > 0.3:
        for angle, dist, radius in puffs:
            r = reach * (0.25 + 0.2 * radius) * (0.6 + t)
            x = cx + math.cos(angle) * reach * dist * grow * 0.6
            y = cy + math.sin(angle) * reach * dist * grow * 0.6
            frame.glow(x, y, min(r, reach * 0.5), (70, 64, 60, int(170 * fade)), reach * 0.08)
    core = reach * (0.25 + 0.55 * grow)
    layers = len(palette)
    for i, colour in enumerate(reversed(palette)):
        k = (layers - i) / layers
        temperature = min(1.0, t * 1.1 + (1 - k) * 0.2)
        colour = mix(colour, palette[-1], temperature * 0.8)
        frame.glow(cx, cy, core * k, with_alpha(colour, 255 * fade), reach * 0.06)
    for angle, speed, length in sparks:
        d0 = reach * min(0.97, speed * grow)
        d1 = max(0, d0 - reach * length * (1 - t))
        frame.line([(cx + math.cos(angle) * d1, cy + math.sin(angle) * d1),
                    (cx + math.cos(angle) * d0, cy + math.sin(angle) * d0)],
                   fill=with_alpha(mix(palette[1], palette[3], t), 255 * fade), width=max(1, reach / 60))
    return frame.finish()


def explosion_sheet(frame_w, frame_h, count, columns, palette, seed, smoke=True, supersample=2):
    rng = random.Random(seed)
    sparks = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.6, 1.0), rng.uniform(0.1, 0.3)) for _ in range(24)]
    puffs = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.2, 1.0), rng.random()) for _ in range(6 if smoke else 0)]
    frames = [_burst((frame_w, frame_h), i / (count - 1), palette, sparks, puffs, supersample)
              for i in range(count)]
    return sheet(frames, columns)


def fireball_sheet(size, count):
    """A burning ball flying up, its flames trailing down; six flickering frames."""
    frames = []
    for i in range(count):
        rng = random.Random(300 + i)
        frame = Canvas(size, size)
        c = size / 2
        for tongue in range(9):
            x = c + rng.uniform(-0.18, 0.18) * size
            length = rng.uniform(0.25, 0.42) * size
            frame.glow(x, c + length * 0.55, size * 0.09, (255, 110, 20, 150), size * 0.04)
        frame.glow(c, c - size * 0.04, size * 0.3, (255, 120, 20, 230), size * 0.05)
        frame.glow(c, c - size * 0.06, size * 0.2, (255, 210, 80, 255), size * 0.04)
        frame.glow(c + rng.uniform(-3, 3), c - size * 0.08, size * 0.1, (255, 255, 220, 255), size * 0.03)
        frames.append(frame.finish())
    return sheet(frames, count)


BULLETS = {  # colour, shape
    1: ((255, 255, 255), "slug"),
    2: ((255, 200, 60), "slug"),
    3: ((255, 160, 40), "tracer"),
    4: ((120, 255, 120), "orb"),
    5: ((255, 80, 60), "dart"),
    6: ((90, 180, 255), "dart"),
    7: ((255, 90, 220), "orb"),
    8: ((255, 235, 60), "slug"),
    9: ((90, 255, 120), "slug"),
    10: ((255, 120, 40), "tracer"),
    11: ((170, 220, 255), "slug"),
}


def bullet(number, width, height):
    colour, shape = BULLETS[number]
    canvas = Canvas(width, height)
    cx = width / 2
    if shape == "orb":
        canvas.glow(cx, height / 2, width * 0.36, with_alpha(colour, 200), width * 0.08)
        canvas.ellipse(cx, height / 2, width * 0.2, height * 0.2, fill=(255, 255, 255, 255))
    elif shape == "dart":
        canvas.glow(cx, height * 0.55, width * 0.3, with_alpha(colour, 160), width * 0.08)
        canvas.polygon([(cx, 3), (width - 5, height * 0.7), (cx, height * 0.55), (5, height * 0.7)],
                       fill=colour + (255,), outline=(255, 255, 255, 255), width=1)
        canvas.glow(cx, height - 8, width * 0.12, (255, 255, 255, 200), 2)
    else:
        tail = 0.95 if shape == "tracer" else 0.8
        canvas.glow(cx, height * 0.45, width * 0.32, with_alpha(colour, 150), width * 0.1)
        canvas.rounded(cx - width * 0.2, 3, cx + width * 0.2, height * tail, width * 0.2, fill=colour + (255,))
        canvas.rounded(cx - width * 0.09, 5, cx + width * 0.09, height * tail * 0.6, width * 0.09,
                       fill=(255, 255, 255, 255))
    return canvas.finish()


def laser(colour, width, height):
    canvas = Canvas(width, height)
    canvas.rounded(2.5, 2.5, width - 2.5, height - 2.5, width / 2 - 2.5, fill=with_alpha(colour, 200))
    canvas.rounded(width / 2 - 1.5, 4, width / 2 + 1.5, height - 4, 1.5, fill=(255, 255, 255, 255))
    return canvas.finish()


def particle_dot(size):
    """A soft white dot; the game tints it through its colour key frames."""
    image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    alpha = Image.new("L", (size, size), 0)
    r = size / 2 - 2
    ImageDraw.Draw(alpha).ellipse([size / 2 - r * 0.55, size / 2 - r * 0.55, size / 2 + r * 0.55, size / 2 + r * 0.55],
                                  fill=255)
    alpha = alpha.filter(ImageFilter.GaussianBlur(r * 0.3))
    image.putalpha(alpha)
    return clear_border(image)


def _badge(size, rim, inner):
    canvas = Canvas(size, size)
    c = size / 2
    canvas.glow(c, c, size * 0.44, with_alpha(rim, 110), size * 0.03)
    canvas.ellipse(c, c, size * 0.4, size * 0.4, fill=(18, 22, 40, 255), outline=rim + (255,), width=size * 0.04)
    canvas.ellipse(c, c, size * 0.33, size * 0.33, fill=inner + (255,))
    return canvas


def _missile(canvas, x, y, length, colour):
    w = length * 0.22
    canvas.polygon([(x, y - length / 2), (x + w / 2, y - length * 0.3), (x + w / 2, y + length * 0.35),
                    (x + w, y + length / 2), (x - w, y + length / 2), (x - w / 2, y + length * 0.35),
                    (x - w / 2, y - length * 0.3)], fill=colour + (255,), outline=(255, 255, 255, 255), width=1.5)
    canvas.glow(x, y + length / 2 + 4, w * 0.6, (255, 170, 60, 230), 3)


def powerup(name, size):
    c = size / 2
    if name == "armor":
        canvas = _badge(size, (80, 160, 255), (30, 60, 120))
        canvas.polygon([(c - 28, c - 30), (c + 28, c - 30), (c + 26, c + 4), (c, c + 34), (c - 26, c + 4)],
                       fill=(120, 190, 255, 255), outline=(230, 245, 255, 255), width=3)
    elif name == "reflector":
        canvas = _badge(size, (255, 210, 60), (90, 70, 20))
        canvas.ellipse(c, c, 30, 30, outline=(255, 230, 120, 255), width=6)
        for angle in (0, 2.1, 4.2):
            x, y = c + math.cos(angle) * 30, c + math.sin(angle) * 30
            canvas.polygon(star_polygon(x, y, 11, 5, 3, angle), fill=(255, 255, 220, 255))
    elif name == "extralife":
        canvas = _badge(size, (120, 255, 140), (30, 90, 40))
        canvas.polygon([(c, c - 34), (c + 9, c - 12), (c + 32, c + 14), (c + 30, c + 22), (c + 10, c + 18),
                        (c + 8, c + 30), (c - 8, c + 30), (c - 10, c + 18), (c - 30, c + 22), (c - 32, c + 14),
                        (c - 9, c - 12)], fill=(220, 232, 245, 255), outline=(40, 140, 255, 255), width=2)
    elif name == "health":
        canvas = _badge(size, (255, 90, 90), (110, 20, 30))
        canvas.polygon([(c - 10, c - 32), (c + 10, c - 32), (c + 10, c - 10), (c + 32, c - 10), (c + 32, c + 10),
                        (c + 10, c + 10), (c + 10, c + 32), (c - 10, c + 32), (c - 10, c + 10), (c - 32, c + 10),
                        (c - 32, c - 10), (c - 10, c - 10)], fill=(255, 255, 255, 255))
    elif name == "weapon":
        canvas = _badge(size, (90, 255, 90), (20, 90, 30))
        canvas.polygon([(c + 6, c - 36), (c - 20, c + 6), (c - 2, c + 6), (c - 8, c + 36), (c + 20, c - 6),
                        (c + 2, c - 6)], fill=(230, 255, 120, 255), outline=(255, 255, 255, 255), width=2)
    elif name == "nuke_bomb":
        canvas = _badge(size, (255, 230, 40), (40, 36, 10))
        for k in range(3):
            angle = -math.pi / 2 + k * 2 * math.pi / 3
            pts = [(c, c)] + [(c + math.cos(angle + a) * 34, c + math.sin(angle + a) * 34)
                              for a in (-0.5, -0.25, 0, 0.25, 0.5)]
            canvas.polygon(pts, fill=(255, 220, 30, 255))
        canvas.ellipse(c, c, 9, 9, fill=(40, 36, 10, 255), outline=(255, 220, 30, 255), width=3)
    elif name == "fireball":
        canvas = _badge(size, (255, 130, 30), (80, 30, 10))
        canvas.glow(c, c + 6, 24, (255, 110, 20, 255), 5)
        canvas.glow(c, c + 2, 15, (255, 220, 90, 255), 4)
        canvas.polygon([(c - 14, c), (c - 4, c - 36), (c + 2, c - 14), (c + 12, c - 28), (c + 16, c)],
                       fill=(255, 160, 40, 230))
    elif name in ("seeker_missiles", "dual_seekers"):
        canvas = _badge(size, (255, 150, 60), (70, 40, 30))
        xs = [c] if name == "seeker_missiles" else [c - 16, c + 16]
        for x in xs:
            _missile(canvas, x, c - 4, 56, (230, 235, 245))
    else:
        colour = {"dual_yellow": (255, 230, 60), "dual_green": (90, 255, 120), "single_white": (255, 255, 255)}[name]
        canvas = _badge(size, colour, mix(colour, (0, 0, 0), 0.7))
        xs = [c] if name == "single_white" else [c - 15, c + 15]
        for x in xs:
            canvas.glow(x, c, 14, with_alpha(colour, 160), 4)
            canvas.rounded(x - 7, c - 30, x + 7, c + 26, 7, fill=colour + (255,))
            canvas.rounded(x - 3, c - 26, x + 3, c + 4, 3, fill=(255, 255, 255, 255))
    return canvas.finish()


def highlight(size):
    canvas = Canvas(size, size)
    c = size / 2
    canvas.ellipse(c, c, size * 0.45, size * 0.45, outline=(255, 255, 255, 90), width=size * 0.06)
    canvas.ellipse(c, c, size * 0.44, size * 0.44, outline=(255, 255, 255, 255), width=size * 0.03)
    for k in range(4):  # notches show the highlight's turn while a boost runs
        angle = k * math.pi / 2
        canvas.ellipse(c + math.cos(angle) * size * 0.44, c + math.sin(angle) * size * 0.44, size * 0.035, size * 0.035,
                       fill=(255, 255, 255, 255))
    return canvas.finish()


def bubble(size):
    canvas = Canvas(size, size)
    c = size / 2
    canvas.ellipse(c, c, size * 0.46, size * 0.46, fill=(60, 140, 255, 60))
    canvas.ellipse(c, c, size * 0.46, size * 0.46, outline=(140, 200, 255, 220), width=size * 0.02)
    canvas.ellipse(c, c, size * 0.42, size * 0.42, outline=(100, 170, 255, 90), width=size * 0.02)
    canvas.glow(c - size * 0.17, c - size * 0.2, size * 0.08, (230, 245, 255, 160), size * 0.03)
    return canvas.finish()


def reflector_shield(size):
    canvas = Canvas(size, size)
    c = size / 2
    canvas.ellipse(c, c, size * 0.46, size * 0.46, fill=(255, 200, 40, 40))
    for k in range(12):  # a ring of mirror segments; the game turns it
        a0 = k * 2 * math.pi / 12 + 0.05
        a1 = (k + 1) * 2 * math.pi / 12 - 0.05
        outer, inner = size * 0.46, size * 0.39
        pts = [(c + math.cos(a) * r, c + math.sin(a) * r) for a, r in ((a0, outer), (a1, outer), (a1, inner), (a0, inner))]
        canvas.polygon(pts, fill=(255, 220, 90, 200) if k % 2 else (140, 255, 160, 200), outline=(255, 255, 230, 255),
                       width=1.5)
    return canvas.finish()
