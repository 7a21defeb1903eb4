#!/usr/bin/env python3
"""Draws the favourites outlines' row icons (16 by 16, transparent, our own)
into data/Favorites: a blue folder with a gold star (folder_favorite.png)
and an open book with a red ribbon (book_favorite.png). Each picture is a
grid of letters, one a pixel, written as a PNG with the standard library
alone. The committed PNGs are the ones the program uses; run this only to
change them:
  devtools/make_favourite_icons.py [output folder]
"""
import os
import struct
import sys
import zlib

COLOURS = {
    ".": (0, 0, 0, 0),
    "B": (0x2F, 0x55, 0x80, 255),  # folder rim
    "b": (0x4F, 0x7F, 0xB8, 255),  # folder back
    "l": (0x8F, 0xB5, 0xE0, 255),  # folder front
    "y": (0xF2, 0xC2, 0x30, 255),  # star
    "K": (0x6B, 0x5A, 0x3A, 255),  # book rim
    "p": (0xF7, 0xF1, 0xE1, 255),  # page
    "g": (0xB3, 0xA2, 0x7A, 255),  # lines of text, the fold
    "r": (0xC0, 0x39, 0x2B, 255),  # ribbon
}

FOLDER = """
................
................
.BBBBB..........
.BbbbbB.........
.BbbbbbBBBBBBBB.
.BbbbbbbbbbbbbB.
.BllllllyllllllB
.BlllllyyylllllB
.BllyyyyyyyyyllB
.BlllyyyyyyylllB
.BllllyyyyyllllB
.BlllyylllyylllB
.BllyllllllyllB.
.BBBBBBBBBBBBBB.
................
................
"""

BOOK = """
................
..........rr....
.KKKKK..KKrrKKK.
.KpppKK.KKrrppK.
.KpgggpKKprrgpK.
.KppppgKKprrppK.
.KpgggpKKprrrpK.
.KppppgKKprpppK.
.KpgggpKKpgggpK.
.KppppgKKppppgK.
.KpgggpKKpgggpK.
.KppppgKKppppgK.
.KKKKKpKKpKKKKK.
......KKKK......
................
................
"""


def rows(picture):
    lines = [line for line in picture.strip("\n").split("\n")]
    assert len(lines) == 16 and all(len(line) == 16 for line in lines), picture
    return lines


def write_png(path, picture):
    raw = b"".join(b"\0" + b"".join(bytes(COLOURS[c]) for c in line) for line in rows(picture))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "Favorites")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "folder_favorite.png"), FOLDER)
    write_png(os.path.join(out, "book_favorite.png"), BOOK)


if __name__ == "__main__":
    main()
