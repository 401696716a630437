#!/usr/bin/env python3
"""Draws the diagnostics program's icons beside this script: the program
icon (32 and 16 pixels) and the three step icons (16 pixels): running, failed
and passed. Shapes are computed with soft edges and written as 32-bit icons
with alpha. Run it again after changing a picture; the .ico files are kept in
the repository."""
import math
import os
import struct


def blend(under, over):
    """Paints the colour `over` (r, g, b, a in 0..1) onto `under`."""
    r, g, b, a = over
    ur, ug, ub, ua = under
    out_a = a + ua * (1 - a)
    if out_a == 0:
        return (0, 0, 0, 0)
    mix = lambda top, bottom: (top * a + bottom * ua * (1 - a)) / out_a
    return (mix(r, ur), mix(g, ug), mix(b, ub), out_a)


def coverage(distance):
    """Share of a pixel inside a shape whose edge is `distance` away (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def render(size, layers):
    """layers: functions (x, y) -> (r, g, b, a) for pixel centres, painted in order."""
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = (0, 0, 0, 0)
            for layer in layers:
                colour = blend(colour, layer(x + 0.5, y + 0.5))
            row.append(colour)
        pixels.append(row)
    return pixels


def disc(cx, cy, radius, rgb):
    return lambda x, y: (*rgb, coverage(math.hypot(x - cx, y - cy) - radius))


def ring(cx, cy, radius, width, rgb):
    return lambda x, y: (*rgb, coverage(abs(math.hypot(x - cx, y - cy) - radius) - width / 2))


def stroke(points, width, rgb):
    def layer(x, y):
        d = min(segment_distance(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1))
        return (*rgb, coverage(d - width / 2))
    return layer


def rounded_square(left, top, right, bottom, radius, rgb_top, rgb_bottom):
    def layer(x, y):
        qx = max(left + radius - x, 0, x - (right - radius))
        qy = max(top + radius - y, 0, y - (bottom - radius))
        t = (y - top) / (bottom - top)
        rgb = tuple(a + (b - a) * t for a, b in zip(rgb_top, rgb_bottom))
        return (*rgb, coverage(math.hypot(qx, qy) - radius))
    return layer


def program_icon(size):
    s = size / 32.0
    return render(size, [
        rounded_square(1 * s, 1 * s, 31 * s, 31 * s, 6 * s, (0.20, 0.45, 0.80), (0.08, 0.25, 0.55)),
        # A magnifier over a tick: the machine examined and found in order.
        ring(13 * s, 13 * s, 7.5 * s, 2.6 * s, (1, 1, 1)),
        stroke([(18.5 * s, 18.5 * s), (26 * s, 26 * s)], 3.6 * s, (1, 1, 1)),
        stroke([(9.5 * s, 13.5 * s), (12 * s, 16 * s), (17 * s, 10 * s)], 2.0 * s, (0.55, 0.90, 0.45)),
    ])


def running_icon():
    return render(16, [disc(8, 8, 6.5, (0.55, 0.05, 0.05)), disc(8, 8, 5.2, (0.93, 0.16, 0.12)),
                       disc(6.5, 6.3, 1.8, (1.0, 0.65, 0.6))])


def failed_icon():
    return render(16, [disc(8, 8, 7.2, (0.72, 0.08, 0.08)),
                       stroke([(5, 5), (11, 11)], 2.0, (1, 1, 1)),
                       stroke([(11, 5), (5, 11)], 2.0, (1, 1, 1))])


def passed_icon():
    return render(16, [disc(8, 8, 7.2, (0.13, 0.58, 0.20)),
                       stroke([(4.3, 8.3), (7, 11), (11.8, 5.2)], 2.0, (1, 1, 1))])


def icon_image(pixels):
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for row in reversed(pixels):
        for r, g, b, a in row:
            to_byte = lambda v: max(0, min(255, int(round(v * 255))))
            rows.append(struct.pack('BBBB', to_byte(b), to_byte(g), to_byte(r), to_byte(a)))
    mask_row = b'\0' * (((size + 31) // 32) * 4)
    return header + b''.join(rows) + mask_row * size


def write_icon(path, images):
    blobs = [icon_image(p) for p in images]
    out = struct.pack('<HHH', 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for pixels, blob in zip(images, blobs):
        size = len(pixels)
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(path, 'wb') as f:
        f.write(out + b''.join(blobs))


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    write_icon(os.path.join(here, 'diag.ico'), [program_icon(32), program_icon(16)])
    write_icon(os.path.join(here, 'running.ico'), [running_icon()])
    write_icon(os.path.join(here, 'failed.ico'), [failed_icon()])
    write_icon(os.path.join(here, 'passed.ico'), [passed_icon()])
