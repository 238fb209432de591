#!/usr/bin/env python3
"""Writes test archives whose member names and kinds are chosen freely, so
the unpacking tests can feed the tools hostile archives that the ordinary
archivers refuse to build.

    make_archive.py FORMAT OUT MEMBER...

FORMAT is zip, lzh or arc. Each MEMBER is NAME=TEXT (a regular file holding
TEXT) or NAME@TARGET (a symbolic link to TARGET; zip and lzh only), split at
the first "=" or "@". Members are stored uncompressed. An LZH link is the
directory entry "NAME|TARGET" that LHA for Unix writes.
"""

import struct
import sys
import zipfile


def crc16_arc(data: bytes) -> int:
    """CRC-16 as LZH and ARC keep it (polynomial 0xA001, reflected)."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


DOS_TIME = (1 << 11) | (2 << 5)  # 01:02:00
DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1  # 2020-01-01


def write_zip(out, members):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as archive:
        for name, kind, value in members:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 1, 2, 0))
            info.create_system = 3  # Unix, so the mode below counts
            mode = 0o120777 if kind == "link" else 0o100644
            info.external_attr = mode << 16
            archive.writestr(info, value)


def lzh_level0_header(method: bytes, name: bytes, data: bytes) -> bytes:
    body = (method + struct.pack("<IIHHBB", len(data), len(data), DOS_TIME, DOS_DATE, 0x20, 0)
            + bytes([len(name)]) + name + struct.pack("<H", crc16_arc(data)))
    return bytes([len(body), sum(body) & 0xFF]) + body


def write_lzh(out, members):
    with open(out, "wb") as f:
        for name, kind, value in members:
            if kind == "link":
                # A symbolic link is a directory entry named "link|target".
                f.write(lzh_level0_header(b"-lhd-", name.encode() + b"|" + value, b""))
            else:
                f.write(lzh_level0_header(b"-lh0-", name.encode(), value))
                f.write(value)
        f.write(b"\0")


def write_arc(out, members):
    with open(out, "wb") as f:
        for name, kind, value in members:
            if kind == "link":
                raise SystemExit("arc has no symbolic links")
            raw = name.encode()[:12]
            f.write(b"\x1a\x02" + raw + b"\0" * (13 - len(raw)))
            f.write(struct.pack("<IHHHI", len(value), DOS_DATE, DOS_TIME, crc16_arc(value),
                                len(value)))
            f.write(value)
        f.write(b"\x1a\x00")


def parse_member(text):
    at = min(i for i in (text.find("="), text.find("@"), len(text)) if i >= 0)
    if at == len(text):
        raise SystemExit("member without = or @: " + text)
    kind = "file" if text[at] == "=" else "link"
    return text[:at], kind, text[at + 1:].encode()


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("zip", "lzh", "arc"):
        raise SystemExit(__doc__)
    writer = {"zip": write_zip, "lzh": write_lzh, "arc": write_arc}[sys.argv[1]]
    writer(sys.argv[2], [parse_member(m) for m in sys.argv[3:]])


if __name__ == "__main__":
    main()
