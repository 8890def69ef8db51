#!/usr/bin/env python3
"""Times one start of an application on a photograph, from the start of its
process to three moments: its log's "First preview frame shown", its log's
"Main window finished" (the window's own word that every loader and image is
ready) and, when the X server's screen is readable as a file (Xvfb -fbdir),
the last change of the screen before it stays still for the settling time.
Prints the three in milliseconds and the peak resident memory (VmHWM, MiB)
at the end, as "first finished still peak"; a moment not seen is "-". The
application is ended afterwards.

    start_run.py --logs DIR [--screen FILE] [--settle SECONDS] [--no-finished] PROGRAM ARGUMENT...
"""
import argparse
import glob
import mmap
import os
import signal
import subprocess
import sys
import time
import zlib

FIRST_FRAME = b"First preview frame shown"
FINISHED = b"Main window finished"
# The screen is read about twenty times a second.
SCREEN_PERIOD = 0.05
# A run that never finishes is given up after this long.
LIMIT = 60.0


def log_text(folder):
    text = b""
    for path in glob.glob(os.path.join(folder, "*.log")):
        try:
            with open(path, "rb") as f:
                text += f.read()
        except OSError:
            pass
    return text


def peak_mib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) // 1024
    except OSError:
        pass
    return 0


class Screen:
    """The X server's framebuffer file; a checksum of what it shows."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, prot=mmap.PROT_READ)

    def checksum(self):
        return zlib.crc32(self.map)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--logs", required=True)
    parser.add_argument("--screen")
    parser.add_argument("--settle", type=float, default=2.0)
    # For a build whose window does not yet say when it is finished.
    parser.add_argument("--no-finished", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    screen = Screen(args.screen) if args.screen else None
    shown = screen.checksum() if screen else None

    start = time.monotonic()
    process = subprocess.Popen(args.command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = finished = None
    last_change = start
    next_look = start
    peak = 0
    try:
        while True:
            now = time.monotonic()
            if process.poll() is not None:
                print("%s ended before its window was finished" % os.path.basename(args.command[0]),
                      file=sys.stderr)
                return 1
            peak = max(peak, peak_mib(process.pid))
            if first is None or finished is None:
                text = log_text(args.logs)
                if first is None and FIRST_FRAME in text:
                    first = now
                if finished is None and FINISHED in text:
                    finished = now
            if screen and now >= next_look:
                next_look = now + SCREEN_PERIOD
                checksum = screen.checksum()
                if checksum != shown:
                    shown = checksum
                    last_change = now
            done = first is not None and (finished is not None or args.no_finished)
            still = not screen or now - last_change >= args.settle
            if done and still:
                break
            if now - start > LIMIT:
                break
            time.sleep(0.005)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def ms(moment):
        return "-" if moment is None else str(int((moment - start) * 1000))

    print(ms(first), ms(finished), ms(last_change) if screen else "-", peak)
    return 0


if __name__ == "__main__":
    sys.exit(main())
