#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the X display shows, and keys pressed on it as the keyboard presses them, for the tests (x11_probe.h): a
Windows test under Wine can read neither the X cursor nor the screen, and a window test waits on its user-interface
thread while it asks.

    x11_probe.py FOLDER

Every 20 ms it writes FOLDER/cursor.txt (replaced whole) with the cursor that the X server shows now, as XFixes gives
it: "<serial> <width>x<height> hot <x>,<y> name <name or -> pixels <checksum>". When FOLDER/shot.request appears it
writes a picture of the whole screen to FOLDER/shot.png and removes the request; when FOLDER/key.request appears it
presses and releases the key that the request names (an X key symbol, such as "7") through the XTest extension and
removes the request. It ends when FOLDER/stop appears (and then writes FOLDER/stopped), when the folder goes, or after
two minutes. A screenshot of Xvfb never shows the cursor, so the cursor is read on its own."""

import ctypes
import os
import struct
import sys
import time
import zlib


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(Image)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def cursor_line(display):
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        return "none"
    cursor = image.contents
    pixels = [cursor.pixels[i] & 0xFFFFFFFF for i in range(cursor.width * cursor.height)]
    checksum = zlib.crc32(struct.pack(f"<{len(pixels)}I", *pixels))
    name = cursor.name.decode() if cursor.name else "-"
    line = (f"{cursor.cursor_serial} {cursor.width}x{cursor.height} hot {cursor.xhot},{cursor.yhot} "
            f"name {name or '-'} pixels {checksum:08x}")
    x11.XFree(image)
    return line


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(b"\0" + row for row in rows))) + chunk(b"IEND", b""))


def screenshot(display, path):
    root = x11.XDefaultRootWindow(display)
    width, height = ctypes.c_uint(), ctypes.c_uint()
    ignored = [ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint(), ctypes.c_uint()]
    x11.XGetGeometry(display, root, ctypes.byref(ignored[0]), ctypes.byref(ignored[1]), ctypes.byref(ignored[2]),
                     ctypes.byref(width), ctypes.byref(height), ctypes.byref(ignored[3]), ctypes.byref(ignored[4]))
    image = x11.XGetImage(display, root, 0, 0, width.value, height.value, ALL_PLANES, Z_PIXMAP).contents
    stride = image.bytes_per_line
    data = ctypes.string_at(image.data, stride * image.height)
    rows = []
    for y in range(image.height):
        line = data[y * stride:y * stride + 4 * image.width]
        # 32 bits a pixel, blue, green, red and a pad byte: keep red, green and blue.
        rgb = bytearray(3 * image.width)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(bytes(rgb))
    with open(path + ".part", "wb") as out:
        out.write(png(image.width, image.height, rows))
    os.replace(path + ".part", path)


def press_key(display, path):
    with open(path) as request:
        keysym = x11.XStringToKeysym(request.read().strip().encode())
    keycode = x11.XKeysymToKeycode(display, keysym)
    xtest.XTestFakeKeyEvent(display, keycode, 1, 0)
    xtest.XTestFakeKeyEvent(display, keycode, 0, 0)
    x11.XFlush(display)


def main():
    folder = sys.argv[1]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x11_probe: no X display")
    cursor_file = os.path.join(folder, "cursor.txt")
    request = os.path.join(folder, "shot.request")
    key = os.path.join(folder, "key.request")
    end = time.monotonic() + 120
    try:
        while time.monotonic() < end and not os.path.exists(os.path.join(folder, "stop")):
            with open(cursor_file + ".part", "w") as out:
                out.write(cursor_line(display) + "\n")
            os.replace(cursor_file + ".part", cursor_file)
            if os.path.exists(request):
                screenshot(display, os.path.join(folder, "shot.png"))
                os.remove(request)
            if os.path.exists(key):
                press_key(display, key)
                os.remove(key)
            time.sleep(0.02)
        open(os.path.join(folder, "stopped"), "w").close()
    except FileNotFoundError:
        pass  # the folder has gone: so has the test


if __name__ == "__main__":
    main()
