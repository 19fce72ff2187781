#!/usr/bin/python3
"""Draws the engine's built-in pictures into common/builtin/: the bitmap fonts, the two
proportional font pictures with their glyph tables (code x y width height per line), the virtual
control pictures, the missing-image picture and the player pictures. Needs Pillow and the DejaVu
fonts (fonts-dejavu-core). Run by hand after changing a picture; the results are committed."""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONTS = "/usr/share/fonts/truetype/dejavu/"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common", "builtin")


def font(name, size):
    return ImageFont.truetype(FONTS + name, size)


def alpha_palette(levels):
    """White with levels of alpha: index i has alpha i * 255 / (levels - 1)."""
    alphas = [round(i * 255 / (levels - 1)) for i in range(levels)]
    palette = [255, 255, 255] * levels
    return palette, bytes(alphas)


def save_alpha_palette(coverage, path, bits):
    levels = 1 << bits
    index = coverage.point(lambda v: round(v * (levels - 1) / 255))
    picture = index.convert("P")
    palette, alphas = alpha_palette(levels)
    picture.putpalette(palette)
    picture.save(path, bits=bits, transparency=alphas, optimize=False)


def save_palette(picture, path, bits=8, transparent=None):
    """An RGB(A) picture quantised to at most 2^bits colours."""
    colours = 1 << bits
    source = picture.convert("RGB" if transparent is None else "RGBA")
    quantised = source.quantize(colors=colours, method=Image.Quantize.FASTOCTREE if transparent else Image.Quantize.MEDIANCUT)
    options = {"bits": bits} if bits < 8 else {}
    palette = quantised.getpalette()[: 3 * colours]
    if transparent is not None:
        alphas = []
        for i in range(colours):
            r, g, b = palette[3 * i: 3 * i + 3] if 3 * i + 2 < len(palette) else (0, 0, 0)
            alphas.append(transparent(r, g, b))
        options["transparency"] = bytes(alphas)
    quantised.save(path, **options)


def monospace_font(path, codes, rows):
    """16 columns of 10 x 16 cells, white glyphs on transparent, 8-bit grey + alpha. Each glyph
    keeps inside its cell with a clear border of one pixel, descenders included: nothing of it is
    cut, and a renderer's filtering at the edge of a glyph meets no pixel of the next cell."""
    face = font("DejaVuSansMono.ttf", 13)
    coverage = Image.new("L", (160, 16 * rows), 0)
    for i, code in enumerate(codes):
        if code is None:
            continue
        cell = Image.new("L", (10, 16), 0)
        ImageDraw.Draw(cell).text((1, -1), chr(code), font=face, fill=255)
        coverage.paste(cell.crop((1, 1, 9, 15)), ((i % 16) * 10 + 1, (i // 16) * 16 + 1))
    picture = Image.merge("LA", (Image.new("L", coverage.size, 255), coverage))
    picture.save(path)


def extended_codes():
    codes = []
    for byte in range(128, 256):
        try:
            codes.append(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            codes.append(None)
    return codes


def proportional_font(path, table_path, face, size, height, bits):
    """Characters 32 to 126 in rows of the given height, each glyph as wide as its advance."""
    coverage = Image.new("L", (size, size), 0)
    draw = ImageDraw.Draw(coverage)
    ascent, _ = face.getmetrics()
    rows = []
    x, y = 0, 0
    for code in range(32, 127):
        width = max(1, math.ceil(face.getlength(chr(code))))
        if x + width > size:
            x, y = 0, y + height
        if y + height > size:
            sys.exit("glyphs do not fit " + path)
        draw.text((x, y + (height - ascent) // 2), chr(code), font=face, fill=255)
        rows.append((code, x, y, width, height))
        x += width + 2
    save_alpha_palette(coverage, path, bits)
    with open(table_path, "w") as table:
        for row in rows:
            table.write("%d %d %d %d %d\n" % row)


def circle(size, ring, fill, outline, width):
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.ellipse((1, 1, size - 2, size - 2), fill=fill, outline=outline, width=width)
    if ring:
        inset = size // 4
        draw.ellipse((inset, inset, size - 1 - inset, size - 1 - inset), outline=outline, width=2)
    return picture


def opaque_unless_black(r, g, b):
    return 0 if (r, g, b) == (0, 0, 0) else 255


def main():
    os.makedirs(OUT, exist_ok=True)
    out = lambda name: os.path.join(OUT, name)
    monospace_font(out("font_mono_basic.png"), list(range(32, 128)), 6)
    monospace_font(out("font_mono_extended.png"), extended_codes(), 8)
    proportional_font(out("font_sans_64.png"), out("font_sans_64.glyphs"), font("DejaVuSans.ttf", 46), 512, 64, 4)
    proportional_font(out("font_round_32.png"), out("font_round_32.glyphs"),
                      font("DejaVuSansCondensed.ttf", 23), 256, 32, 4)

    save_palette(circle(128, True, (60, 60, 70, 255), (200, 200, 210, 255), 4), out("stick_base.png"),
                 transparent=opaque_unless_black)
    save_palette(circle(80, False, (150, 150, 160, 255), (230, 230, 240, 255), 3), out("stick_knob.png"),
                 transparent=opaque_unless_black)
    save_palette(circle(64, False, (90, 90, 100, 255), (220, 220, 230, 255), 3), out("button_up.png"),
                 transparent=opaque_unless_black)
    save_palette(circle(64, False, (170, 170, 180, 255), (250, 250, 255, 255), 3), out("button_down.png"),
                 transparent=opaque_unless_black)

    missing = Image.new("RGB", (64, 64), (255, 0, 255))
    draw = ImageDraw.Draw(missing)
    for cell in range(0, 64, 16):
        for row in range(0, 64, 16):
            if (cell + row) // 16 % 2:
                draw.rectangle((cell, row, cell + 15, row + 15), fill=(40, 0, 40))
    draw.text((22, 12), "?", font=font("DejaVuSans-Bold.ttf", 36), fill=(255, 255, 255))
    save_palette(missing, out("missing.png"), bits=2)

    backdrop = Image.new("RGB", (1024, 1024), (12, 16, 40))
    draw = ImageDraw.Draw(backdrop)
    for offset in range(-1024, 1024, 64):
        draw.line((offset, 0, offset + 1024, 1024), fill=(40, 60, 120), width=6)
    save_palette(backdrop, out("player_backdrop.png"), bits=1)

    power = Image.new("RGB", (128, 128), (0, 0, 0))
    draw = ImageDraw.Draw(power)
    draw.arc((16, 16, 111, 111), start=300, end=240, fill=(230, 230, 230), width=10)
    draw.line((64, 8, 64, 64), fill=(230, 230, 230), width=10)
    save_palette(power, out("player_power.png"), transparent=opaque_unless_black)

    logo = Image.new("RGB", (512, 512), (0, 0, 0))
    draw = ImageDraw.Draw(logo)
    draw.ellipse((56, 56, 455, 455), outline=(255, 140, 30), width=24)
    draw.text((256, 256), "Zyrforge", font=font("DejaVuSans-Bold.ttf", 72), fill=(255, 255, 255), anchor="mm")
    save_palette(logo, out("player_logo.png"), transparent=opaque_unless_black)

    spinner = Image.new("RGB", (512, 512), (0, 0, 0))
    draw = ImageDraw.Draw(spinner)
    for segment in range(12):
        shade = 60 + segment * 16
        draw.arc((32, 32, 479, 479), start=segment * 30, end=segment * 30 + 22, fill=(shade, shade, shade), width=40)
    save_palette(spinner, out("player_spinner.png"), transparent=opaque_unless_black)

    help_page = Image.new("RGB", (640, 800), (245, 245, 240))
    draw = ImageDraw.Draw(help_page)
    draw.text((40, 40), "Help", font=font("DejaVuSans-Bold.ttf", 48), fill=(20, 20, 20))
    lines = ["Touch or click to play.", "Drag to move.", "Press Escape to leave."]
    for i, line in enumerate(lines):
        draw.text((40, 140 + i * 50), line, font=font("DejaVuSans.ttf", 28), fill=(40, 40, 40))
    save_palette(help_page, out("help.png"))

    icon = Image.new("RGB", (128, 128), (0, 0, 0))
    draw = ImageDraw.Draw(icon)
    draw.ellipse((4, 4, 123, 123), fill=(255, 255, 255))
    draw.text((64, 64), "?", font=font("DejaVuSans-Bold.ttf", 90), fill=(0, 0, 0), anchor="mm")
    save_palette(icon, out("help_icon.png"), bits=1)


main()
