#!/usr/bin/env python3
"""Watches an X server's framebuffer file (Xvfb -fbdir) about 40 times a
second and prints, in milliseconds after START_NS (a CLOCK_REALTIME time in
nanoseconds, as `date +%s%N` gives it), the first and the last moment the
screen changed: "<first> <last>". It ends once the file GO exists (a GO of
"-": once the screen has changed at all) and the screen has then been still
for QUIET seconds, or after TIMEOUT seconds, printing "timeout" in place of
the times. Given RECT ("x,y,width,height" on the screen), it also tells the
last change outside that rectangle and the last one inside it (the in-app
message window, a program of its own over the main window, and what it
covers):
"<first> <last> <last outside> <last inside>", "-" for a part that never
changed.

    screen_still.py FRAMEBUFFER START_NS GO QUIET TIMEOUT [RECT]
"""
import mmap
import os
import sys
import time
import zlib

INTERVAL = 0.025
PIXEL = 4  # Xvfb's framebuffer at depth 24 holds 32 bits a pixel


def xwd_header(screen):
    """Offset of the pixels and the bytes per line of an XWD framebuffer file."""
    field = lambda i: int.from_bytes(screen[4 * i:4 * i + 4], "big")
    header_size, ncolors, line = field(0), field(19), field(12)
    return header_size + 12 * ncolors, line


def parts(screen, rect):
    """CRCs of the screen outside and inside the rectangle."""
    offset, line = xwd_header(screen)
    x, y, w, h = rect
    inside = 0
    outside = zlib.crc32(screen[offset:offset + y * line])
    for row in range(y, y + h):
        start = offset + row * line
        outside = zlib.crc32(screen[start:start + x * PIXEL], outside)
        inside = zlib.crc32(screen[start + x * PIXEL:start + (x + w) * PIXEL], inside)
        outside = zlib.crc32(screen[start + (x + w) * PIXEL:start + line], outside)
    outside = zlib.crc32(screen[offset + (y + h) * line:], outside)
    return outside, inside


def main():
    path, start_ns, go, quiet, timeout = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
    rect = tuple(int(v) for v in sys.argv[6].split(",")) if len(sys.argv) > 6 and sys.argv[6] != "-" else None
    with open(path, "rb") as f:
        screen = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        frame = screen[:] if rect else screen
        last = zlib.crc32(frame)
        first_ns = None
        changed_ns = time.time_ns()
        split = parts(frame, rect) if rect else None
        outside_ns = inside_ns = None
        while True:
            time.sleep(INTERVAL)
            now = time.time_ns()
            # One copy for the whole and its parts, so that all three see the same frame.
            frame = screen[:] if rect else screen
            crc = zlib.crc32(frame)
            if crc != last:
                last, changed_ns = crc, now
                if first_ns is None:
                    first_ns = now
                if rect:
                    now_split = parts(frame, rect)
                    if now_split[0] != split[0]:
                        outside_ns = now
                    if now_split[1] != split[1]:
                        inside_ns = now
                    split = now_split
            if (now - start_ns) / 1e9 > timeout:
                print("timeout")
                return
            ready = first_ns is not None if go == "-" else os.path.exists(go)
            if ready and (now - changed_ns) / 1e9 >= quiet:
                first = first_ns if first_ns is not None else changed_ns
                since = lambda t: str((t - start_ns) // 1_000_000) if t is not None else "-"
                if rect:
                    print(since(first), since(changed_ns), since(outside_ns), since(inside_ns))
                else:
                    print(since(first), since(changed_ns), since(changed_ns), "-")
                return


if __name__ == "__main__":
    main()
