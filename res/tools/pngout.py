"""Minimal, deterministic PNG writer (standard library only).

Two kinds of picture are written:
- indexed pictures (colour type 3) with a fixed palette, 4 bits a pixel when the
  palette has at most 16 entries, 8 bits otherwise;
- true-colour pictures with alpha (colour type 6, 8 bits a channel).

No time stamp or other variable chunk is written, so the same pixels always give
the same bytes.
"""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _png(width, height, colour_type, bit_depth, raw_rows, extra_chunks=b""):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in raw_rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + extra_chunks
            + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def write_indexed(path, width, height, indices, palette):
    """indices: list of rows of palette indices; palette: list of (r, g, b)."""
    depth = 4 if len(palette) <= 16 else 8
    rows = []
    for row in indices:
        assert len(row) == width
        if depth == 8:
            rows.append(bytes(row))
        else:
            padded = list(row) + [0] * (width % 2)
            rows.append(bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2)))
    assert len(rows) == height
    plte = _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    with open(path, "wb") as f:
        f.write(_png(width, height, 3, depth, rows, plte))


def write_rgba(path, width, height, pixels):
    """pixels: list of rows of (r, g, b, a) tuples, 0..255."""
    rows = []
    for row in pixels:
        assert len(row) == width
        rows.append(bytes(v for px in row for v in px))
    assert len(rows) == height
    with open(path, "wb") as f:
        f.write(_png(width, height, 6, 8, rows))
