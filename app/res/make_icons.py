#!/usr/bin/env python3
"""Draws the program's icons (the window icon, nine tab icons, two button icons)
as 32-bit .ico files with every size from 16x16 up to 64x64 that a screen of 96
to 192 DPI asks for. Run once; the .ico files are committed.
Images of 48 pixels and more are stored as PNG (read since Windows Vista):
the same pixels at a fraction of the size; the smaller ones stay bitmaps,
which the program's image lists read directly."""
import math
import os
import struct
import sys
import zlib


def render(size, shapes):
    """shapes: list of (coverage_function(x, y) -> bool, (r, g, b)) in unit square, later on top."""
    samples = 4
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = None
                    for inside, rgb in shapes:
                        if inside(x, y):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 1
            n = samples * samples
            a = acc[3] / n
            if acc[3]:
                row.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def ico_image(size, pixels):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def png_image(size, pixels):
    """The pixels as a PNG: 8-bit RGBA, no filter, no gamma or other chunks."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\x00' + bytes(c for pixel in row for c in pixel) for row in pixels)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


PNG_FROM = 48


# 16 and 32 pixels at 100%, 125%, 150% and 200% display scaling.
SIZES = (16, 20, 24, 32, 40, 48, 64)


def write_ico(path, shapes):
    images = [(png_image if s >= PNG_FROM else ico_image)(s, render(s, shapes)) for s in SIZES]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle(a, b, c):
    def inside(x, y):
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        s1, s2, s3 = side(a, b), side(b, c), side(c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def arc(cx, cy, r1, r2, start, end):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r1 <= d <= r2):
            return False
        ang = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return start <= ang <= end if start <= end else (ang >= start or ang <= end)
    return inside


BLUE, WHITE, GREEN, ORANGE, GREY, DARK = (30, 90, 200), (255, 255, 255), (40, 160, 60), (230, 140, 20), (120, 120, 130), (50, 50, 60)
RED, BROWN, YELLOW, TEAL = (200, 40, 40), (150, 100, 50), (240, 210, 60), (20, 140, 150)

info = [(circle(.5, .5, .47), BLUE), (circle(.5, .27, .08), WHITE), (rect(.42, .4, .58, .8), WHITE)]
icons = {
    'main': info,
    'tab_general': info,
    'tab_startup': [(circle(.5, .5, .47), GREEN), (triangle((.38, .25), (.38, .75), (.76, .5)), WHITE)],
    'tab_autorun': [(circle(.5, .5, .47), ORANGE), (ring(.5, .5, .16, .3), WHITE), (rect(.45, .08, .55, .92), WHITE),
                    (rect(.08, .45, .92, .55), WHITE), (circle(.5, .5, .16), ORANGE)],
    'tab_processes': [(rect(.2, .2, .8, .8), DARK), (rect(.32, .32, .68, .68), GREY)] +
                     [(rect(.28 + i * .16, .05, .34 + i * .16, .95), DARK) for i in range(4)] +
                     [(rect(.05, .28 + i * .16, .95, .34 + i * .16), DARK) for i in range(4)] +
                     [(rect(.2, .2, .8, .8), DARK), (rect(.32, .32, .68, .68), GREY)],
    'tab_installed': [(rect(.1, .3, .9, .92), BROWN), (triangle((.1, .3), (.5, .08), (.9, .3)), YELLOW),
                      (rect(.44, .3, .56, .92), YELLOW)],
    'tab_drives': [(rect(.08, .3, .92, .72), GREY), (rect(.14, .36, .86, .66), DARK), (circle(.75, .51, .06), GREEN)],
    'tab_printers': [(rect(.28, .08, .72, .4), WHITE), (rect(.05, .35, .95, .75), GREY), (rect(.28, .6, .72, .95), WHITE),
                     (circle(.82, .45, .04), GREEN)],
    'tab_tcp': [(rect(.47, .2, .53, .75), DARK), (rect(.2, .7, .8, .76), DARK), (circle(.5, .2, .15), TEAL),
                (circle(.2, .75, .15), TEAL), (circle(.8, .75, .15), TEAL)],
    'tab_tools': [(triangle((.15, .78), (.62, .3), (.72, .4)), GREY), (triangle((.15, .78), (.25, .88), (.72, .4)), GREY),
                  (ring(.72, .3, .1, .22), DARK)],
    'refresh': [(arc(.5, .5, .24, .4, 60, 360), GREEN), (triangle((.55, .02), (.55, .42), (.85, .22)), GREEN)],
    'exit': [(rect(.15, .05, .65, .95), BROWN), (circle(.55, .5, .05), YELLOW), (triangle((.6, .3), (.6, .7), (.95, .5)), RED)],
}

out_dir = os.path.dirname(os.path.abspath(sys.argv[0]))
for name, shapes in icons.items():
    write_ico(os.path.join(out_dir, name + '.ico'), shapes)
print('icons written to', out_dir)
