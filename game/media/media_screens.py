"""Backgrounds, the splash, menus, buttons, HUD pieces, the bitmap font and the window icon."""

import random
import struct

from PIL import Image, ImageDraw

from media_draw import Canvas, font, mix, vertical_gradient, with_alpha

SPACE = (8, 10, 30)
STAR_TINTS = [(255, 255, 255), (255, 255, 255), (190, 210, 255), (255, 236, 190), (255, 200, 190), (200, 255, 240)]
PANEL = (16, 22, 52, 235)
PANEL_EDGE = (90, 160, 255, 255)


def _sky(canvas, rng, height, stars, nebulae, copies):
    """Nebula tints and stars over the canvas; each is also drawn at the given vertical offsets,
    so that a picture cropped from the middle of a tall canvas tiles top to bottom."""
    width = canvas.width
    for _ in range(nebulae):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        radius = rng.uniform(140, 300)
        tint = rng.choice([(90, 40, 140), (30, 70, 150), (140, 40, 80), (30, 110, 120)])
        for dy in copies:
            canvas.glow(x, y + dy, radius, with_alpha(tint, rng.uniform(40, 70)), radius * 0.4)
    for _ in range(stars):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        size = rng.choice([0.5, 0.6, 0.7, 0.8, 1.0, 1.2, 1.6])
        tint = rng.choice(STAR_TINTS)
        bright = rng.uniform(120, 255)
        for dy in copies:
            if size >= 1.2:
                canvas.glow(x, y + dy, size * 1.5, with_alpha(tint, bright * 0.5), size * 1.5)
            canvas.ellipse(x, y + dy, size, size, fill=with_alpha(tint, bright))


def stars(width, height):
    """A dark starfield that tiles vertically: drawn on a canvas padded above and below, with every
    nebula and star repeated one height up and down, and cut from the middle."""
    pad = 700
    rng = random.Random(42)
    canvas = Canvas(width, height + 2 * pad, 1)
    canvas.image.paste(SPACE + (255,), (0, 0, width, height + 2 * pad))
    _sky(canvas, rng, height, stars=1400, nebulae=7, copies=(pad - height, pad, pad + height))
    return canvas.image.crop((0, pad, width, pad + height))


def splash_background(width, height):
    rng = random.Random(43)
    canvas = Canvas(width, height, 1)
    canvas.image.paste(vertical_gradient(width, height, (4, 6, 24, 255), (26, 12, 48, 255)))
    _sky(canvas, rng, height, stars=900, nebulae=6, copies=(0,))
    # A planet's rim at the bottom.
    canvas.glow(width / 2, height + 900, 1150, (80, 140, 255, 90), 40)
    canvas.ellipse(width / 2, height + 900, 1100, 1100, fill=(10, 14, 34, 255))
    return canvas.image


def _gradient_text(size, string, text_size, top, bottom, centre):
    """A text filled with a vertical gradient, as a picture of the given size."""
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text(centre, string, font=font(text_size), fill=255, anchor="mm")
    fill = vertical_gradient(size[0], size[1], top, bottom)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out.paste(fill, (0, 0), mask)
    return out


def splash_logo(width, height):
    """The game's title mark: its name over a thin orbit and a small ship."""
    canvas = Canvas(width, height, 2)
    s = canvas.ss
    canvas.glow(width / 2, height * 0.47, width * 0.3, (80, 140, 255, 80), 50)
    canvas.ellipse(width / 2, height * 0.5, width * 0.46, height * 0.3, outline=(140, 200, 255, 200), width=3)
    canvas.text(width / 2, height * 0.47, "NEBULOX", 170, (10, 20, 60, 255), stroke=10, stroke_fill=(10, 20, 60, 255))
    title = _gradient_text(canvas.image.size, "NEBULOX", 170 * s, (255, 250, 220, 255), (255, 140, 40, 255),
                           (width / 2 * s, height * 0.47 * s))
    canvas.image.alpha_composite(title)
    x, y = width * 0.9, height * 0.2
    canvas.polygon([(x, y - 20), (x + 9, y + 6), (x + 22, y + 16), (x, y + 10), (x - 22, y + 16), (x - 9, y + 6)],
                   fill=(230, 240, 255, 255))
    canvas.glow(x, y + 16, 6, (255, 170, 60, 230), 4)
    return canvas.finish()


def _panel(canvas, x0, y0, x1, y1, radius=28):
    canvas.rounded(x0, y0, x1, y1, radius, fill=PANEL, outline=PANEL_EDGE, width=5)
    canvas.rounded(x0 + 10, y0 + 10, x1 - 10, y1 - 10, radius - 8, outline=(60, 100, 190, 160), width=2)


def menu_box(width, height):
    canvas = Canvas(width, height, 2)
    _panel(canvas, 4, 4, width - 4, height - 4)
    return canvas.finish()


def options_menu(width, height, rows):
    """The options panel, centred on the screen at (540, 960): a title and the captions of the
    rows, each just above the row's y, where the game shows the chosen value between arrows."""
    canvas = Canvas(width, height, 2)
    _panel(canvas, 4, 4, width - 4, height - 4)
    top = 960 - height / 2
    canvas.text(width / 2, 110, "OPTIONS", 90, (255, 255, 255, 255))
    for caption, y in rows:
        canvas.text(width / 2, y - top - 52, caption, 40, (150, 190, 255, 255))
        canvas.line([(150, y - top + 45), (width - 150, y - top + 45)], fill=(60, 100, 190, 160), width=2)
    return canvas.finish()


def wave_tally_box(width, height):
    canvas = Canvas(width, height, 4)
    _panel(canvas, 4, 4, width - 4, height - 4, radius=16)
    return canvas.finish()


BUTTON_COLOURS = {
    "start": (40, 170, 80), "continue": (40, 170, 80), "confirm": (40, 170, 80),
    "quit": (190, 50, 50), "cancel": (190, 50, 50),
    "controls": (50, 110, 200), "options": (50, 110, 200), "resume": (50, 110, 200), "restart": (200, 130, 30),
}


def button(name, width, height):
    """An opaque rounded body with its label: the body is the button's hit shape."""
    colour = BUTTON_COLOURS[name]
    canvas = Canvas(width, height)
    canvas.rounded(4, 4, width - 4, height - 4, 34, fill=mix(colour, (0, 0, 0), 0.45) + (255,),
                   outline=mix(colour, (255, 255, 255), 0.5) + (255,), width=5)
    canvas.rounded(14, 14, width - 14, height / 2 + 6, 24, fill=mix(colour, (255, 255, 255), 0.15) + (255,))
    canvas.rounded(14, height / 2, width - 14, height - 14, 24, fill=colour + (255,))
    canvas.text(width / 2, height / 2 + 2, name.upper(), 62, (255, 255, 255, 255), stroke=3,
                stroke_fill=mix(colour, (0, 0, 0), 0.6) + (255,))
    return canvas.finish()


def arrow(width, height):
    """Points right; the game turns a copy round for the left arrow."""
    canvas = Canvas(width, height)
    canvas.polygon([(6, 6), (width - 6, height / 2), (6, height - 6), (18, height / 2)], fill=(255, 220, 80, 255),
                   outline=(255, 255, 255, 255), width=2)
    return canvas.finish()


def hud_bar(width, height):
    """The bottom bar: its zones match the touch controls (move left and right, five weapon slots
    under the weapon icons at x = 400 to 800, fire on the right). The bar is drawn in front of the
    weapon icons, so the slots are windows."""
    canvas = Canvas(width, height, 2)
    canvas.rounded(2, 2, width - 2, height - 2, 18, fill=(14, 18, 40, 240), outline=PANEL_EDGE, width=4)
    for x in (170, 345, 850):
        canvas.line([(x, 20), (x, height - 20)], fill=(60, 100, 190, 200), width=3)
    for slot in range(5):
        x = 400 + 100 * slot
        canvas.rounded(x - 46, 70 - 46, x + 46, 70 + 46, 14, fill=(30, 40, 80, 0), outline=(80, 120, 200, 255), width=2)
    # Each move zone's arrow points the way it moves the ship: its tip 30 beyond the centre.
    for x0, direction in ((85, -1), (257, 1)):
        canvas.polygon([(x0 + 30 * direction, 75), (x0 - 20 * direction, 45), (x0 - 20 * direction, 105)],
                       fill=(120, 170, 255, 255))
    canvas.text(965, 75, "FIRE", 44, (255, 120, 90, 255))
    return canvas.finish()


def health_bar_background(width, height):
    """The frame of the health bar (600 x 25 at 10, 17 in the frame) and the armour bar (at 10, 47),
    drawn in front of them: their tracks are windows."""
    canvas = Canvas(width, height)
    canvas.rounded(3, 3, width - 3, height - 3, 12, fill=(14, 18, 40, 220), outline=PANEL_EDGE, width=3)
    for y in (17, 47):
        canvas.rounded(8, y - 2, 612, y + 27, 4, fill=(0, 0, 0, 0), outline=(60, 90, 150, 255), width=1)
    return canvas.finish()


def controls_panel(width, height):
    """Touch controls, shown above the HUD bar; its zones are those of the bar (the panel's left
    edge is at x = 40 on the screen)."""
    canvas = Canvas(width, height, 2)
    _panel(canvas, 4, 4, width - 4, height - 4, radius=20)
    canvas.text(width / 2, 48, "TOUCH THE BAR BELOW", 40, (255, 255, 255, 255))
    for label, x in (("MOVE", 255 - 40), ("WEAPONS", 600 - 40), ("FIRE", 965 - 40)):
        canvas.text(x, 120, label, 44, (255, 220, 80, 255))
        canvas.polygon([(x - 16, 168), (x + 16, 168), (x, 196)], fill=(255, 220, 80, 255))
    return canvas.finish()


def pc_controls_panel(width, height):
    canvas = Canvas(width, height, 2)
    _panel(canvas, 4, 4, width - 4, height - 4)
    canvas.text(width / 2, 90, "CONTROLS", 80, (255, 255, 255, 255))
    lines = [("A / D  or  LEFT / RIGHT", "move"), ("SPACE  or  CTRL", "fire"), ("1 - 5", "choose weapon"),
             ("ESC", "pause")]
    for i, (keys, action) in enumerate(lines):
        y = 210 + i * 110
        canvas.text(width / 2, y, keys, 46, (255, 220, 80, 255))
        canvas.text(width / 2, y + 46, action, 36, (170, 200, 255, 255))
    canvas.text(width / 2, height - 60, "touch anywhere to close", 32, (140, 150, 180, 255))
    return canvas.finish()


def bitmap_font(width, height, columns=16, rows=6, first=32):
    """White glyphs for codes 32 to 127 in a 16 x 6 grid. Each glyph's ink stays inside the middle
    60 % of its cell, squeezed narrower where it would not fit, because the game's texts draw
    letters closer than a cell (spacing -10 to -80)."""
    cell_w, cell_h = width // columns, height // rows
    ink_left, ink_width = round(cell_w * 0.2), int(cell_w * 0.6)
    face = font(int(cell_h * 0.72))
    baseline = round(cell_h * 0.78)
    out = Image.new("RGBA", (width, height), (255, 255, 255, 0))
    for index in range(columns * rows):
        code = first + index
        if code in (32, 127):
            continue
        glyph = Image.new("L", (cell_w * 3, cell_h), 0)
        ImageDraw.Draw(glyph).text((cell_w * 1.5, baseline), chr(code), font=face, fill=255, anchor="ms")
        box = glyph.getbbox()
        if not box:
            continue
        ink = glyph.crop((box[0], 0, box[2], cell_h))
        if ink.width > ink_width:
            ink = ink.resize((ink_width, cell_h), Image.LANCZOS)
        cell = Image.new("L", (cell_w, cell_h), 0)
        cell.paste(ink, (ink_left + (ink_width - ink.width) // 2, 0))
        white = Image.new("RGBA", (cell_w, cell_h), (255, 255, 255, 255))
        white.putalpha(cell)
        out.paste(white, ((index % columns) * cell_w, (index // columns) * cell_h))
    return out


def icon_ico(path, size=16):
    """The window icon: a small ship on a dark disc, as a 32-bit icon file with one image."""
    canvas = Canvas(size, size, 8)
    c = size / 2
    canvas.ellipse(c, c, c - 0.5, c - 0.5, fill=(14, 20, 60, 255), outline=(90, 160, 255, 255), width=1)
    canvas.polygon([(c, 2.5), (c + 2, 7), (c + 5.5, 11), (c, 9.5), (c - 5.5, 11), (c - 2, 7)],
                   fill=(240, 244, 255, 255))
    canvas.ellipse(c, 12, 1.2, 1.2, fill=(255, 160, 50, 255))
    image = canvas.finish(border=False)
    pixels = b"".join(struct.pack("BBBB", b, g, r, a)
                      for y in reversed(range(size)) for r, g, b, a in (image.getpixel((x, y)) for x in range(size)))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray(mask_row * size)
    for row, y in enumerate(reversed(range(size))):
        for x in range(size):
            if image.getpixel((x, y))[3] == 0:
                mask[row * mask_row + x // 8] |= 0x80 >> (x % 8)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    body = header + pixels + bytes(mask)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(body), 22))
        out.write(body)
    return image
