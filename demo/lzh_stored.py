#!/usr/bin/env python3
"""Writes an LZH archive of stored (-lh0-) members with level-0 headers:
lzh_stored.py ARCHIVE FILE... (Debian has no LZH packer, only lhasa to
unpack.) Member names are the files' base names; the date is fixed."""
import os
import struct
import sys

DOS_TIME = (1 << 11) | (2 << 5)                  # 01:02:00
DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1   # 2020-01-01


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def member(name, data):
    body = (b"-lh0-" + struct.pack("<IIHH", len(data), len(data), DOS_TIME, DOS_DATE)
            + b"\x20\x00" + bytes([len(name)]) + name + struct.pack("<H", crc16(data)))
    return bytes([len(body), sum(body) & 0xFF]) + body + data


def lzh_archive(members):
    """The bytes of an archive of the (name, data) pairs, names in ASCII."""
    return b"".join(member(name.encode("ascii"), data) for name, data in members) + b"\x00"


def main(archive, files):
    members = []
    for path in files:
        with open(path, "rb") as f:
            members.append((os.path.basename(path), f.read()))
    with open(archive, "wb") as f:
        f.write(lzh_archive(members))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
