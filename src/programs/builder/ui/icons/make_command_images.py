#!/usr/bin/env python3
"""Draws the builder's toolbar pictures and writes them beside this script as
two strips: command_images_16.bmp (16 by 16 each) and command_images_32.bmp
(the same pictures at twice the size). Picture n is image index n of the
command table (src/core/app/command_table.cpp). 24-bit bitmaps; magenta
(255, 0, 255) is the background that the image list leaves transparent. Run
it again after changing a picture; the .bmp files are kept in the repository."""
import os
import struct

SIZE = 16
CLEAR = (255, 0, 255)
OUTLINE = (64, 64, 64)
PAPER = (255, 255, 255)
FOLD = (200, 200, 200)
TEXT = (120, 120, 120)
YELLOW = (240, 200, 80)
YELLOW_DARK = (168, 128, 32)
BLUE = (48, 96, 192)
BLUE_LIGHT = (160, 192, 240)
GREEN = (32, 152, 48)
RED = (208, 40, 40)
BROWN = (150, 100, 50)
GREY = (150, 150, 160)
STAR = (255, 210, 0)


class Canvas:
    def __init__(self):
        self.pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def set(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        error = dx + dy
        while True:
            self.set(x0, y0, colour)
            if (x0, y0) == (x1, y1):
                return
            twice = 2 * error
            if twice >= dy:
                error += dy
                x0 += sx
            if twice <= dx:
                error += dx
                y0 += sy

    def glyph(self, x0, y0, picture, colours):
        """Rows of characters; each character a key of colours, others clear."""
        for y, row in enumerate(picture.strip("\n").split("\n")):
            for x, c in enumerate(row):
                if c in colours:
                    self.set(x0 + x, y0 + y, colours[c])


def page(c, x0=2, y0=1, x1=12, y1=14, lines=False):
    c.fill(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, OUTLINE)
    # The top-right corner folded over: clear above the fold's diagonal.
    for i in range(4):
        for j in range(4 - i):
            c.set(x1 - j, y0 + i, CLEAR)
    c.fill(x1 - 3, y0 + 1, x1 - 1, y0 + 3, FOLD)
    c.line(x1 - 4, y0, x1, y0 + 4, OUTLINE)
    c.line(x1 - 4, y0, x1 - 4, y0 + 4, OUTLINE)
    c.line(x1 - 4, y0 + 4, x1, y0 + 4, OUTLINE)
    for i in range(1, 4):
        for j in range(i):
            c.set(x1 - 4 + i, y0 + j, CLEAR)
    c.line(x1 - 4, y0, x1, y0 + 4, OUTLINE)
    if lines:
        for y in range(y0 + 6, y1 - 1, 2):
            c.line(x0 + 2, y, x1 - 2, y, TEXT)


def folder(c, x0=1, y0=3, x1=14, y1=13, open_=False):
    c.fill(x0, y0, x0 + 5, y0 + 1, YELLOW)
    c.frame(x0, y0, x0 + 5, y0 + 2, YELLOW_DARK)
    c.fill(x0, y0 + 2, x1, y1, YELLOW)
    c.frame(x0, y0 + 2, x1, y1, YELLOW_DARK)
    if open_:
        # The front flap tilted open.
        for y in range(y0 + 5, y1 + 1):
            shift = (y1 - y) // 2
            c.line(x0 + 2 + shift, y, x1 + 1 - shift // 3, y, (250, 220, 120))
        c.line(x0 + 2 + (y1 - y0 - 5) // 2, y0 + 5, x1 + 1, y0 + 5, YELLOW_DARK)
        c.line(x0, y1, x0 + 2 + (y1 - y0 - 5) // 2, y0 + 5, YELLOW_DARK)


def plus(c, x, y, colour=GREEN):
    c.fill(x - 1, y - 3, x + 1, y + 3, colour)
    c.fill(x - 3, y - 1, x + 3, y + 1, colour)


def cross(c, x0, y0, x1, y1, colour=RED):
    for d in (0, 1):
        c.line(x0 + d, y0, x1, y1 - d, colour)
        c.line(x0, y0 + d, x1 - d, y1, colour)
        c.line(x0 + d, y1, x1, y0 + d, colour)
        c.line(x0, y1 - d, x1 - d, y0, colour)


def pencil(c, x, y):
    """A pencil from its tip at (x, y) up and to the right."""
    for i in range(1, 8):
        c.set(x + i, y - i, (240, 180, 40))
        c.set(x + i + 1, y - i, YELLOW_DARK)
        c.set(x + i, y - i - 1, YELLOW_DARK)
    c.set(x, y, OUTLINE)
    c.set(x + 8, y - 8, (230, 120, 140))
    c.set(x + 9, y - 8, (230, 120, 140))
    c.set(x + 8, y - 9, (230, 120, 140))


def disk(c, x0=1, y0=1, x1=14, y1=14):
    c.fill(x0, y0, x1, y1, BLUE)
    c.frame(x0, y0, x1, y1, OUTLINE)
    c.fill(x0 + 3, y0 + 1, x1 - 3, y0 + 5, PAPER)
    c.fill(x0 + 3, y1 - 4, x1 - 3, y1, BLUE_LIGHT)
    c.fill(x1 - 6, y1 - 3, x1 - 5, y1 - 1, OUTLINE)


def arrow_right(c, x0, y, x1, colour):
    c.fill(x0, y - 1, x1 - 3, y + 1, colour)
    for i in range(4):
        c.line(x1 - 3 + i, y - 3 + i, x1 - 3 + i, y + 3 - i, colour)


def tree_box(c, sign):
    # A small tree: a boxed sign with branches to two leaves.
    c.line(4, 7, 4, 13, TEXT)
    c.line(4, 10, 8, 10, TEXT)
    c.line(4, 13, 8, 13, TEXT)
    c.fill(9, 9, 13, 11, BLUE_LIGHT)
    c.fill(9, 12, 13, 14, BLUE_LIGHT)
    c.fill(1, 1, 7, 7, PAPER)
    c.frame(1, 1, 7, 7, OUTLINE)
    c.line(3, 4, 5, 4, OUTLINE)
    if sign == "+":
        c.line(4, 3, 4, 5, OUTLINE)


def gear(c, cx=7.5, cy=7.5):
    import math
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            angle = math.atan2(dy, dx)
            tooth = math.cos(angle * 8) > 0.3
            if r <= 4.5 or (r <= 7 and tooth):
                c.set(x, y, GREY if r > 2 else CLEAR)
            if 4.5 < r <= 5.2 and not tooth:
                c.set(x, y, OUTLINE)
    c.fill(7, 7, 8, 8, CLEAR)


QUESTION = """
.####.
##..##
....##
...##.
..##..
..##..
......
..##..
"""

LETTER_A = """
..#..
.#.#.
#...#
#####
#...#
#...#
"""


def draw(index):
    c = Canvas()
    if index == 0:  # New
        page(c)
        c.glyph(0, 0, """
.#.#.
..#..
#####
..#..
.#.#.
""", {"#": STAR})
    elif index == 1:  # Open
        folder(c, open_=True)
    elif index == 2:  # Save
        disk(c)
    elif index == 3:  # Save As
        disk(c, 0, 0, 11, 11)
        pencil(c, 6, 15)
    elif index == 4:  # Patch Set Properties
        page(c, lines=True)
        c.fill(9, 9, 14, 14, BLUE)
        c.frame(9, 9, 14, 14, OUTLINE)
        c.line(11, 11, 12, 11, PAPER)
        c.line(11, 12, 12, 12, PAPER)
    elif index == 5:  # Add Items
        page(c, 1, 1, 10, 14, lines=True)
        plus(c, 11, 11)
    elif index == 6:  # Edit Item
        page(c, 1, 1, 11, 14, lines=True)
        pencil(c, 5, 14)
    elif index == 7:  # Rename Folder
        folder(c, 1, 1, 14, 8)
        c.glyph(2, 9, LETTER_A, {"#": OUTLINE})
        c.line(10, 9, 10, 15, OUTLINE)
        c.line(9, 9, 11, 9, OUTLINE)
        c.line(9, 15, 11, 15, OUTLINE)
    elif index == 8:  # Delete
        cross(c, 2, 2, 13, 13)
    elif index == 9:  # Expand All
        tree_box(c, "+")
    elif index == 10:  # Collapse All
        tree_box(c, "-")
    elif index == 11:  # Test Files Availability
        page(c, 1, 1, 10, 14, lines=True)
        for d in range(2):
            c.line(6, 10 + d, 8, 12 + d, GREEN)
            c.line(8, 12 + d, 14, 6 + d, GREEN)
    elif index == 12:  # Build
        c.line(3, 14, 10, 7, BROWN)
        c.line(2, 13, 9, 6, BROWN)
        c.fill(7, 1, 14, 5, GREY)
        c.frame(7, 1, 14, 5, OUTLINE)
        c.line(8, 6, 13, 6, OUTLINE)
    elif index == 13:  # Stop Build
        c.fill(3, 3, 12, 12, RED)
        c.frame(3, 3, 12, 12, (120, 20, 20))
    elif index == 14:  # Open the Output Folder
        folder(c, 1, 3, 12, 13)
        arrow_right(c, 6, 10, 15, GREEN)
    elif index == 15:  # Run
        for i in range(6):
            c.line(4 + i, 2 + i, 4 + i, 13 - i, GREEN)
        c.line(4, 2, 4, 13, (20, 100, 30))
        c.line(4, 2, 10, 8, (20, 100, 30))
        c.line(4, 13, 9, 8, (20, 100, 30))
    elif index == 16:  # Configure
        gear(c)
    elif index == 17:  # Contents
        c.fill(2, 1, 13, 14, BLUE)
        c.frame(2, 1, 13, 14, OUTLINE)
        c.glyph(5, 4, QUESTION, {"#": PAPER})
    else:
        raise ValueError(index)
    return c.pixels


COUNT = 18


def bitmap(pictures, scale):
    width, height = SIZE * scale * len(pictures), SIZE * scale
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):  # bottom-up, as bitmaps are stored
        row = bytearray()
        for picture in pictures:
            for x in range(SIZE * scale):
                r, g, b = picture[y // scale][x // scale]
                row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows += row
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def main():
    folder_path = os.path.dirname(os.path.abspath(__file__))
    pictures = [draw(i) for i in range(COUNT)]
    for scale in (1, 2):
        name = "command_images_%d.bmp" % (SIZE * scale)
        with open(os.path.join(folder_path, name), "wb") as out:
            out.write(bitmap(pictures, scale))


if __name__ == "__main__":
    main()
