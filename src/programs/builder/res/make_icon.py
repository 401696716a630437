#!/usr/bin/env python3
"""Writes the builder's program icon, MwBuilder.ico, beside this script: a
blue page with a folded corner and a white arrow that turns it from old to
new, at 16, 24, 32 and 48 pixels (32 bits per pixel with alpha). Run it
again after changing the picture; the .ico file is kept in the repository."""
import os
import struct

SIZES = (16, 24, 32, 48)


def pixel(x, y, n):
    """The colour of pixel (x, y) of an n by n picture as (b, g, r, a)."""
    u, v = (x + 0.5) / n, (y + 0.5) / n  # 0..1, y downwards
    left, right, top, bottom, fold = 0.16, 0.84, 0.06, 0.94, 0.24
    inside = left <= u <= right and top <= v <= bottom and not (u > right - fold and v < top + fold and
                                                                 (u - (right - fold)) > (v - top))
    if not inside:
        return (0, 0, 0, 0)
    edge = 1.0 / n
    border = (u < left + edge or u > right - edge or v < top + edge or v > bottom - edge or
              abs((u - (right - fold)) - (v - top)) < edge)
    if border:
        return (120, 50, 20, 255)
    if u > right - fold and v < top + fold:
        return (235, 200, 170, 255)  # the folded corner
    # A white arrow pointing right across the middle.
    cx, cy = u - 0.5, v - 0.56
    shaft = -0.2 <= cx <= 0.06 and abs(cy) <= 0.07
    head = 0.02 <= cx <= 0.24 and abs(cy) <= (0.24 - cx) * 0.9
    if shaft or head:
        return (255, 255, 255, 255)
    shade = int(214 - 60 * v)
    return (shade, 97, 49, 255)


def image(n):
    rows = []
    for y in range(n - 1, -1, -1):  # bottom-up
        rows.append(b"".join(struct.pack("BBBB", *pixel(x, y, n)) for x in range(n)))
    xor = b"".join(rows)
    mask_row = ((n + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * n)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main():
    images = [image(n) for n in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MwBuilder.ico")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
