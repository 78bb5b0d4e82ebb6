#!/usr/bin/env python3
"""Makes the program's sounds and pictures from scratch (standard library only).

    python3 resources/make_resources.py [output folder]

Sounds: 16-bit mono PCM WAV at 44.1 kHz. Pictures: 8-bit RGBA PNG, drawn from
signed distance fields with one-pixel anti-aliasing. The output is
deterministic, so running it again gives the same files.
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 44100


# ---------------------------------------------------------------- sounds ----

def envelope(t, length, attack=0.004, release=0.03):
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def sound_bip():
    # A short, bright click for a click in the list.
    n = int(0.07 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = math.sin(2 * math.pi * 1320 * t) * 0.6 + math.sin(2 * math.pi * 2640 * t) * 0.15
        out.append(v * envelope(t, n / RATE, 0.002, 0.03) * 0.8)
    return out


def sound_bop():
    # A round, falling "bop" for a success.
    n = int(0.16 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 520 - 220 * (t / (n / RATE))
        phase += 2 * math.pi * f / RATE
        v = math.sin(phase) * 0.7 + math.sin(2 * phase) * 0.12
        out.append(v * math.exp(-t * 14) * envelope(t, n / RATE, 0.003, 0.02))
    return out


def sound_whit():
    # A quick rising whistle for a deletion or a changed setting.
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    rnd = random.Random(7)
    for i in range(n):
        t = i / RATE
        x = t / (n / RATE)
        f = 900 + 2100 * x * x
        phase += 2 * math.pi * f / RATE
        air = (rnd.random() * 2 - 1) * 0.08
        v = math.sin(phase) * 0.55 + air
        out.append(v * envelope(t, n / RATE, 0.01, 0.05))
    return out


def sound_zoum():
    # A swooping "zoum" for start, stop and reset: a falling then rising sweep.
    n = int(0.38 * RATE)
    out, phase, phase2 = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        x = t / (n / RATE)
        f = 180 + 260 * (1 - math.sin(math.pi * x))
        phase += 2 * math.pi * f / RATE
        phase2 += 2 * math.pi * f * 1.5 / RATE
        v = math.sin(phase) * 0.55 + math.sin(phase2) * 0.18
        trem = 0.75 + 0.25 * math.sin(2 * math.pi * 22 * t)
        out.append(v * trem * envelope(t, n / RATE, 0.02, 0.12))
    return out


# -------------------------------------------------------------- pictures ----

def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def cover(d, px):
    """Coverage of a shape at signed distance d (same units as px, one pixel)."""
    return clamp01(0.5 - d / px)


def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def sd_segment(x, y, ax, ay, bx, by):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    h = 0.0 if ll == 0 else clamp01((px * dx + py * dy) / ll)
    return math.hypot(px - dx * h, py - dy * h)


def sd_halfplane(x, y, ax, ay, nx, ny):
    """Positive on the side the unit normal (nx, ny) points to."""
    return (x - ax) * nx + (y - ay) * ny


def over(dst, src, a):
    """Source-over of colour src with coverage a onto premultiplied-free dst (r, g, b, alpha)."""
    if a <= 0:
        return dst
    r, g, b, da = dst
    sa = a
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * sa + d * da * (1 - sa)) / oa
    return (mix(src[0], r), mix(src[1], g), mix(src[2], b), oa)


def hexc(h):
    return (int(h[1:3], 16) / 255, int(h[3:5], 16) / 255, int(h[5:7], 16) / 255)


def lerp(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


AMBER, BROWN, STRIPE = hexc("#F0B04A"), hexc("#9A4E1B"), hexc("#5B2C10")
PAPER, FOLD, INK = hexc("#FFFBF2"), hexc("#E6D8BE"), hexc("#B9A88C")
TEAL, TEAL_DARK, WHITE = hexc("#1C7C86"), hexc("#12555C"), (1.0, 1.0, 1.0)


def icon_pixel(x, y, px):
    """Colour of the program icon at (x, y) in the unit square; px = one pixel."""
    c = (0.0, 0.0, 0.0, 0.0)
    # Tile with a soft drop shadow.
    sh = sd_round_rect(x, y, 0.5, 0.515, 0.44, 0.44, 0.11)
    c = over(c, (0, 0, 0), 0.28 * clamp01(0.5 - sh / 0.025))
    tile = sd_round_rect(x, y, 0.5, 0.5, 0.44, 0.44, 0.11)
    ta = cover(tile, px)
    if ta > 0:
        base = lerp(AMBER, BROWN, clamp01((y - 0.06) / 0.88))
        # Brindle stripes: wavy diagonal bands.
        s = math.sin((x * 1.0 + y * 0.55) * 2 * math.pi * 4.2 + 0.9 * math.sin(y * 9.0 + x * 3.0))
        band = clamp01((s - 0.45) / 0.25)
        base = lerp(base, STRIPE, 0.45 * band)
        c = over(c, base, ta)
        # Inner rim light.
        rim = clamp01(1 - abs(tile + 0.012) / 0.01)
        c = over(c, WHITE, 0.18 * rim * ta)
    # Sheet of paper with a folded corner.
    left, right, top, bottom, fold = 0.25, 0.63, 0.2, 0.8, 0.12
    sheet_shadow = sd_round_rect(x, y, (left + right) / 2 + 0.012, (top + bottom) / 2 + 0.016,
                                 (right - left) / 2, (bottom - top) / 2, 0.03)
    c = over(c, (0, 0, 0), 0.25 * clamp01(0.5 - sheet_shadow / 0.03))
    sheet = sd_round_rect(x, y, (left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2, 0.03)
    k = 1 / math.sqrt(2)
    cut = sd_halfplane(x, y, right - fold, top, k, -k)  # beyond the fold line
    c = over(c, PAPER, cover(max(sheet, cut), px))
    flap = max(cut, max(sd_halfplane(x, y, right - fold, top, -1, 0), sd_halfplane(x, y, right, top + fold, 0, 1)))
    c = over(c, FOLD, cover(flap, px))
    # Lines of text on the sheet.
    for i, (x0, x1) in enumerate([(0.31, 0.47), (0.31, 0.56), (0.31, 0.52), (0.31, 0.56), (0.31, 0.44)]):
        yy = 0.30 + i * 0.075
        c = over(c, INK, cover(sd_segment(x, y, x0, yy, x1, yy) - 0.016, px))
    # Arrow: the name changes.
    shaft = sd_segment(x, y, 0.44, 0.715, 0.70, 0.715) - 0.045
    head = max(sd_halfplane(x, y, 0.66, 0.715, -1, 0),
               max(sd_halfplane(x, y, 0.86, 0.715, 0.6, -0.8), sd_halfplane(x, y, 0.86, 0.715, 0.6, 0.8)))
    arrow = min(shaft, head - 0.012)
    c = over(c, WHITE, cover(arrow - 0.025, px))
    col = lerp(TEAL, TEAL_DARK, clamp01((y - 0.64) / 0.15))
    c = over(c, col, cover(arrow, px))
    return c


def to_bytes(c):
    r, g, b, a = c
    return (int(round(clamp01(r) * 255)), int(round(clamp01(g) * 255)),
            int(round(clamp01(b) * 255)), int(round(clamp01(a) * 255)))


def render_icon(path, size):
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = []
        y = (j + 0.5) / size
        for i in range(size):
            row.extend(to_bytes(icon_pixel((i + 0.5) / size, y, px)))
        rows.append(row)
    write_png(path, size, size, rows)


# Monoline lettering for the logo: strokes as polylines in em units, y up,
# baseline at 0, x-height 0.5, ascender 0.75.

def arc(cx, cy, r, a0, a1, steps=18):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]


GLYPHS = {
    "B": (0.46, [[(0, 0), (0, 0.75)],
                 [(0, 0.75), (0.2, 0.75)] + arc(0.2, 0.5675, 0.1825, 90, -90) + [(0, 0.385)],
                 [(0, 0.385), (0.24, 0.385)] + arc(0.24, 0.1925, 0.1925, 90, -90) + [(0, 0)]]),
    "r": (0.3, [[(0, 0), (0, 0.5)], arc(0.26, 0.24, 0.26, 180, 80)]),
    "i": (0.0, [[(0, 0), (0, 0.5)], [(0, 0.68), (0, 0.68)]]),
    "n": (0.42, [[(0, 0), (0, 0.5)], arc(0.21, 0.29, 0.21, 180, 0) + [(0.42, 0)]]),
    "d": (0.48, [arc(0.23, 0.25, 0.23, 0, 360, 36), [(0.46, 0), (0.46, 0.75)]]),
    "l": (0.0, [[(0, 0), (0, 0.75)]]),
    "e": (0.46, [arc(0.23, 0.25, 0.23, 0, 325, 33), [(0.0, 0.25), (0.46, 0.25)]]),
    "m": (0.68, [[(0, 0), (0, 0.5)], arc(0.17, 0.33, 0.17, 180, 0) + [(0.34, 0)],
                 arc(0.51, 0.33, 0.17, 180, 0) + [(0.68, 0)]]),
    "o": (0.48, [arc(0.24, 0.25, 0.24, 0, 360, 36)]),
    "w": (0.62, [[(0, 0.5), (0.15, 0), (0.31, 0.42), (0.47, 0), (0.62, 0.5)]]),
}


def layout_word(word, em, x0, baseline, gap=0.17):
    segs = []
    x = x0
    for ch in word:
        width, strokes = GLYPHS[ch]
        for poly in strokes:
            pts = [(x + px * em, baseline - py * em) for px, py in poly]
            for a, b in zip(pts, pts[1:] if len(pts) > 1 else pts):
                segs.append((a[0], a[1], b[0], b[1]))
        x += (width + gap) * em
    return segs, x - gap * em


def render_logo(path, dark, scale=1):
    icon = 112 * scale
    em = 70 * scale
    pad = 16 * scale
    baseline = pad + icon * 0.5 + em * 0.3
    x_text = pad + icon + 22 * scale
    segs, x_end = layout_word("Brindlemorrow", em, x_text, baseline)
    width = int(math.ceil(x_end + pad + 0.06 * em))
    height = int(icon + 2 * pad)
    half = 0.045 * em
    ink = hexc("#F4E7D2") if dark else hexc("#3A2213")
    # Cells of segments, so each pixel only looks at the strokes near it.
    cell = int(em // 2)
    grid = {}
    for s in segs:
        x0, x1 = sorted((s[0], s[2]))
        y0, y1 = sorted((s[1], s[3]))
        for gx in range(int((x0 - half - 2) // cell), int((x1 + half + 2) // cell) + 1):
            for gy in range(int((y0 - half - 2) // cell), int((y1 + half + 2) // cell) + 1):
                grid.setdefault((gx, gy), []).append(s)
    rows = []
    for j in range(height):
        row = []
        y = j + 0.5
        for i in range(width):
            x = i + 0.5
            c = (0.0, 0.0, 0.0, 0.0)
            if pad <= x < pad + icon and pad <= y < pad + icon:
                c = icon_pixel((x - pad) / icon, (y - pad) / icon, 1.0 / icon)
            near = grid.get((int(x // cell), int(y // cell)))
            if near:
                d = min(sd_segment(x, y, *s) for s in near) - half
                c = over(c, ink, cover(d, 1.0))
            row.extend(to_bytes(c))
        rows.append(row)
    write_png(path, width, height, rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    write_wav(os.path.join(out, "Bip.wav"), sound_bip())
    write_wav(os.path.join(out, "Bop.wav"), sound_bop())
    write_wav(os.path.join(out, "Whit.wav"), sound_whit())
    write_wav(os.path.join(out, "Zoum.wav"), sound_zoum())
    render_icon(os.path.join(out, "IconApp_128.png"), 128)
    render_icon(os.path.join(out, "IconApp_128@2x.png"), 256)
    render_icon(os.path.join(out, "IconApp_128@3x.png"), 384)
    render_logo(os.path.join(out, "Logo_Light.png"), dark=False)
    render_logo(os.path.join(out, "Logo_Dark.png"), dark=True)


if __name__ == "__main__":
    main()
