#!/usr/bin/env python3
"""Writes the pronunciation dictionaries shipped in data/Language (<language>.lqdt).

The format: 16 header bytes, the entry count as an integer value, then per entry the word and
the pronunciation as text values and the match-case flag (09 true, 08 false). Integers: tag 02
(1 byte), 03 (2 bytes) or 04 (4 bytes), little-endian. Texts: 06 + 1-byte length (ASCII up to
255), 0C + 4-byte length (longer ASCII), 14 + 4-byte length + UTF-8 (when the UTF-8 form is
shorter than twice the UTF-16 length), else 12 + 4-byte UTF-16 count + UTF-16LE.
"""
import os
import struct
import sys

HEADER = bytes.fromhex("46ABE3861627FC4F94B3F1EB3E4C3C29")

# (word, pronunciation, match case)
DICTIONARIES = {
    "English": [
        ("USA", "United States", True),
        ("NATO", "nay toe", True),
        ("GUI", "gooey", True),
        ("SQL", "sequel", True),
        ("km", "kilometres", True),
        ("Loquaverse", "loh kwa verse", False),
    ],
    "French": [
        ("Mme", "Madame", True),
        ("Mlle", "Mademoiselle", True),
        ("UE", "Union européenne", True),
        ("km", "kilomètres", True),
        ("etc", "et cetera", False),
        ("Loquaverse", "Loquavèrse", False),
    ],
    "German": [
        ("usw", "und so weiter", False),
        ("bzw", "beziehungsweise", False),
        ("EU", "Europäische Union", True),
        ("km", "Kilometer", True),
        ("Nr", "Nummer", True),
        ("ca", "circa", False),
    ],
    "Spanish": [
        ("Sr", "Señor", True),
        ("Sra", "Señora", True),
        ("UE", "Unión Europea", True),
        ("km", "kilómetros", True),
        ("etc", "etcétera", False),
        ("Ud", "usted", True),
    ],
}


def integer(v):
    if -128 <= v <= 127:
        return b"\x02" + struct.pack("<b", v)
    if -32768 <= v <= 32767:
        return b"\x03" + struct.pack("<h", v)
    return b"\x04" + struct.pack("<i", v)


def text(s):
    utf16 = s.encode("utf-16-le")
    units = len(utf16) // 2
    if s and all(ord(c) < 128 for c in s):
        a = s.encode("ascii")
        if len(a) <= 255:
            return b"\x06" + bytes([len(a)]) + a
        return b"\x0C" + struct.pack("<i", len(a)) + a
    u = s.encode("utf-8")
    if s and len(u) < 2 * units:
        return b"\x14" + struct.pack("<i", len(u)) + u
    return b"\x12" + struct.pack("<i", units) + utf16


def dictionary(entries):
    out = bytearray(HEADER)
    out += integer(len(entries))
    for word, pron, match_case in entries:
        out += text(word) + text(pron) + (b"\x09" if match_case else b"\x08")
    return bytes(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Language")
    for name, entries in DICTIONARIES.items():
        path = os.path.join(folder, name + ".lqdt")
        with open(path, "wb") as f:
            f.write(dictionary(entries))
        print(path)


if __name__ == "__main__":
    main()
