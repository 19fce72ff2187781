#!/usr/bin/env python3
"""Writes sun_texture.pgm: the sky's 256 x 256 sun texture as one grey byte per pixel (all four
channels of the engine's texture hold it). White at (127, 127), falling linearly to black at a
distance of 127 pixels; halves round to even."""
import math
import os

SIZE = 256
rows = bytearray()
for row in range(SIZE):
    for column in range(SIZE):
        dist = math.hypot(column - 127, row - 127)
        rows.append(255 - round(min(255.0, dist * 2.0078125)))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sun_texture.pgm")
with open(path, "wb") as out:
    out.write(b"P5\n256 256\n255\n" + bytes(rows))
