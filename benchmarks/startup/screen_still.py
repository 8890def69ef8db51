#!/usr/bin/env python3
"""Watches an X server's framebuffer file (Xvfb -fbdir) about 40 times a
second and prints, in milliseconds after START_NS (a CLOCK_REALTIME time in
nanoseconds, as `date +%s%N` gives it), the first and the last moment the
screen changed: "<first> <last>". It ends once the file GO exists (a GO of
"-": once the screen has changed at all) and the screen has then been still
for QUIET seconds, or after TIMEOUT seconds, printing "timeout" in place of
the times.

    screen_still.py FRAMEBUFFER START_NS GO QUIET TIMEOUT
"""
import mmap
import os
import sys
import time
import zlib

INTERVAL = 0.025


def main():
    path, start_ns, go, quiet, timeout = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
    with open(path, "rb") as f:
        screen = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        last = zlib.crc32(screen)
        first_ns = None
        changed_ns = time.time_ns()
        while True:
            time.sleep(INTERVAL)
            now = time.time_ns()
            crc = zlib.crc32(screen)
            if crc != last:
                last, changed_ns = crc, now
                if first_ns is None:
                    first_ns = now
            if (now - start_ns) / 1e9 > timeout:
                print("timeout")
                return
            ready = first_ns is not None if go == "-" else os.path.exists(go)
            if ready and (now - changed_ns) / 1e9 >= quiet:
                first = first_ns if first_ns is not None else changed_ns
                print((first - start_ns) // 1_000_000, (changed_ns - start_ns) // 1_000_000)
                return


if __name__ == "__main__":
    main()
