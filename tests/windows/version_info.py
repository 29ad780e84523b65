#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the texts of a Windows version resource (VS_VERSIONINFO, as `wrestool -x -t16 FILE.exe` gives it) from the
standard input, one "Name=Value" a line, and the file version's four numbers as "FILEVERSION=a.b.c.d"."""
import struct
import sys


def node(data, at):
    """The block at `at`: its end, its key, its value's bytes and where its children start. Every block starts with
    its length, its value's length and its type (1: text, whose length counts UTF-16 units), then its key; value and
    children each start on a 32-bit boundary."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if kind == 1 else value_length
    children_at = (value_at + value_bytes + 3) & ~3
    return at + length, key, data[value_at:value_at + value_bytes], children_at


def children(data, at, end):
    while at < end:
        child_end, key, value, children_at = node(data, at)
        yield key, value, children_at, child_end
        at = (child_end + 3) & ~3


def main():
    data = sys.stdin.buffer.read()
    end, key, value, at = node(data, 0)
    if key != "VS_VERSION_INFO" or len(value) < 16:
        sys.exit("not a version resource")
    # VS_FIXEDFILEINFO: signature, structure version, then the file version's high and low double words.
    high, low = struct.unpack_from("<II", value, 8)
    print(f"FILEVERSION={high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}")
    for block, _, block_at, block_end in children(data, at, end):
        if block != "StringFileInfo":
            continue
        for _, _, table_at, table_end in children(data, block_at, block_end):
            for name, text, _, _ in children(data, table_at, table_end):
                print(f"{name}={text.decode('utf-16-le').rstrip(chr(0))}")


main()
