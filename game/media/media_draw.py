"""Drawing helpers shared by the image makers: supersampled canvases, soft glows, the
transparent border every sprite keeps, and the game's fonts."""

import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SUPERSAMPLE = 4
BORDER = 2
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"


def font(size):
    return ImageFont.truetype(FONT_BOLD, size)


class Canvas:
    """An RGBA picture drawn at a multiple of its size (SUPERSAMPLE unless told), in units of
    the final pixels; finish() gives the smoothed picture at its final size."""

    def __init__(self, width, height, supersample=SUPERSAMPLE):
        self.width, self.height, self.ss = width, height, supersample
        self.image = Image.new("RGBA", (width * supersample, height * supersample), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def pts(self, points):
        return [(x * self.ss, y * self.ss) for x, y in points]

    def box(self, x0, y0, x1, y1):
        return [x0 * self.ss, y0 * self.ss, x1 * self.ss, y1 * self.ss]

    def polygon(self, points, fill=None, outline=None, width=1):
        self.draw.polygon(self.pts(points), fill=fill)
        if outline:
            self.draw.line(self.pts(points + points[:1]), fill=outline, width=int(width * self.ss), joint="curve")

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=1):
        self.draw.ellipse(self.box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill, outline=outline,
                          width=int(width * self.ss))

    def rounded(self, x0, y0, x1, y1, radius, fill=None, outline=None, width=1):
        self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius * self.ss, fill=fill, outline=outline,
                                    width=int(width * self.ss))

    def line(self, points, fill, width=1):
        self.draw.line(self.pts(points), fill=fill, width=int(width * self.ss), joint="curve")

    def text(self, x, y, string, size, fill, anchor="mm", stroke=0, stroke_fill=None):
        self.draw.text((x * self.ss, y * self.ss), string, font=font(size * self.ss), fill=fill,
                       anchor=anchor, stroke_width=int(stroke * self.ss), stroke_fill=stroke_fill)

    def glow(self, cx, cy, radius, colour, blur):
        """A soft disc added over what is drawn: colour with its alpha, blurred by blur pixels."""
        # Only the disc's neighbourhood is blurred: a full-canvas layer per glow would be slow.
        reach = radius + 3 * blur
        x0, y0 = max(0, int((cx - reach) * self.ss)), max(0, int((cy - reach) * self.ss))
        x1 = min(self.image.width, int((cx + reach) * self.ss) + 1)
        y1 = min(self.image.height, int((cy + reach) * self.ss) + 1)
        if x1 <= x0 or y1 <= y0:
            return
        layer = Image.new("RGBA", (x1 - x0, y1 - y0), colour[:3] + (0,))
        disc = [(cx - radius) * self.ss - x0, (cy - radius) * self.ss - y0,
                (cx + radius) * self.ss - x0, (cy + radius) * self.ss - y0]
        ImageDraw.Draw(layer).ellipse(disc, fill=colour)
        layer = layer.filter(ImageFilter.GaussianBlur(blur * self.ss))
        self.image.alpha_composite(layer, (x0, y0))

    def finish(self, border=True):
        small = self.image
        if self.ss != 1:
            small = small.convert("RGBa").resize((self.width, self.height), Image.LANCZOS).convert("RGBA")
        return clear_border(small) if border else small


def clear_border(image, x0=0, y0=0, width=None, height=None):
    """Makes the outer BORDER pixels of the image, or of one frame of it, transparent, so that
    repeat wrapping and filtering never bleed one edge into the other."""
    width = width or image.width
    height = height or image.height
    clear = Image.new("RGBA", (width, BORDER), (0, 0, 0, 0))
    image.paste(clear, (x0, y0))
    image.paste(clear, (x0, y0 + height - BORDER))
    clear = Image.new("RGBA", (BORDER, height), (0, 0, 0, 0))
    image.paste(clear, (x0, y0))
    image.paste(clear, (x0 + width - BORDER, y0))
    return image


def sheet(frames, columns):
    """Frames of equal size laid out left to right, then top to bottom."""
    width, height = frames[0].size
    rows = (len(frames) + columns - 1) // columns
    out = Image.new("RGBA", (width * columns, height * rows), (0, 0, 0, 0))
    for index, frame in enumerate(frames):
        out.paste(frame, ((index % columns) * width, (index // columns) * height))
    return out


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def with_alpha(colour, alpha):
    return colour[:3] + (int(alpha),)


def star_polygon(cx, cy, outer, inner, points, turn=-math.pi / 2):
    out = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = turn + i * math.pi / points
        out.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return out


def vertical_gradient(width, height, top, bottom):
    column = Image.new("RGBA", (1, height))
    for y in range(height):
        column.putpixel((0, y), mix(top, bottom, y / max(1, height - 1)))
    return column.resize((width, height))
