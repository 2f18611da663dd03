#!/usr/bin/env python3
"""Start-up to the main window on screen: qktplot against xmgrace and a bare Qt
Widgets window, each started many times on a private Xvfb (no window manager),
in interleaved rounds of random order. Everything is read from X events, not
from the programs:

  main window mapped   the first MapNotify of a top-level window of at least
                       100 x 100 pixels (xmgrace first maps a 10 x 10 window
                       off the screen, about 30 ms before its main window)
  first map            the first MapNotify of any top-level window
  first frame drawn    the last damage on the screen (XDamage on the root
                       window, children included) before it stays unchanged
                       for QUIET ms: the main window's contents complete

Prints the medians, quartiles and the ratios against xmgrace and the bare
window. Usage: start_up.py --qktplot PATH --bare PATH [--rounds N] [--raw]
                   [--extra NAME=COMMAND ...]  (more programs in the same rounds)
"""
import argparse
import ctypes
import ctypes.util
import os
import random
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_NON_EMPTY = 3
MAIN_WINDOW_SIDE = 100


class Event(ctypes.Structure):
    # XMapEvent and XDamageNotifyEvent share this start: for MapNotify, `event`
    # is the parent (the root) and `window` the mapped window; for
    # DamageNotify, `event` is the damaged drawable.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("pad", ctypes.c_long * 24)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_long * 32)]


def load_x():
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    damage = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xdamage"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x.XSetErrorHandler.restype = ctypes.c_void_p
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    return x, damage


# A window unmapped or destroyed before its attributes are read is no error of ours.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


class Screen:
    """A private Xvfb and a connection that watches its root window."""

    def __init__(self):
        self.x, self.damage = load_x()
        self.x.XSetErrorHandler(ERROR_HANDLER)
        for number in random.sample(range(70, 100), 30):
            if not os.path.exists(f"/tmp/.X{number}-lock"):
                break
        self.name = f":{number}"
        self.server = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        self.dpy = None
        while self.dpy is None and time.monotonic() < deadline:
            time.sleep(0.1)
            self.dpy = self.x.XOpenDisplay(self.name.encode()) or None
        if self.dpy is None:
            self.server.kill()
            sys.exit(f"Xvfb {self.name} did not start")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(error_base)):
            sys.exit("the X server has no DAMAGE extension")
        self.damage_notify = base.value
        self.x.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.root_damage = self.damage.XDamageCreate(self.dpy, self.root, DAMAGE_REPORT_NON_EMPTY)
        self.x.XFlush(self.dpy)
        self.fd = self.x.XConnectionNumber(self.dpy)

    def close(self):
        self.x.XCloseDisplay(self.dpy)
        self.server.terminate()
        self.server.wait()

    def _drain(self):
        event = Event()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))
        self.damage.XDamageSubtract(self.dpy, self.root_damage, 0, 0)
        self.x.XFlush(self.dpy)

    def _side(self, window):
        attributes = WindowAttributes()
        if not self.x.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
            return 0
        return min(attributes.width, attributes.height)

    def run(self, command, workdir, quiet, limit):
        """Milliseconds from the start of `command` to its first map, its main
        window's map and the last damage before `quiet` ms without any."""
        time.sleep(0.2)
        self._drain()
        env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb")
        start = time.perf_counter()
        process = subprocess.Popen(command, env=env, cwd=workdir, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        first_map = main_map = drawn = None
        event = Event()
        while True:
            now = time.perf_counter()
            if now - start > limit:
                break
            if drawn is not None and now - start - drawn > quiet / 1000:
                break
            if not self.x.XPending(self.dpy):
                select.select([self.fd], [], [], 0.02)
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                at = time.perf_counter() - start
                if event.type == MAP_NOTIFY and event.event == self.root:
                    if first_map is None:
                        first_map = at
                    if main_map is None and self._side(event.window) >= MAIN_WINDOW_SIDE:
                        main_map = at
                elif event.type == self.damage_notify and main_map is not None:
                    drawn = at
                    self.damage.XDamageSubtract(self.dpy, self.root_damage, 0, 0)
                    self.x.XFlush(self.dpy)
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        inf = float("inf")
        return tuple(inf if t is None else t * 1000 for t in (first_map, main_map, drawn))


def quartiles(values):
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [values[0]] * 3
    return q[0], q[1], q[2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--qktplot", required=True)
    parser.add_argument("--bare", required=True, help="the bare Qt Widgets window (bench/qt_bare_window)")
    parser.add_argument("--xmgrace", default="xmgrace")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--quiet", type=float, default=400, help="ms without damage that end a frame")
    parser.add_argument("--raw", action="store_true", help="print every run")
    parser.add_argument("--extra", action="append", default=[], metavar="NAME=COMMAND",
                        help="another program measured in the same rounds, e.g. an earlier build")
    args = parser.parse_args()
    programs = {"qktplot": [os.path.abspath(args.qktplot)], "xmgrace": [args.xmgrace],
                "bare Qt window": [os.path.abspath(args.bare)]}
    for extra in args.extra:
        name, _, command = extra.partition("=")
        programs[name] = [os.path.abspath(command) if os.path.exists(command) else command]
    screen = Screen()
    results = {name: [] for name in programs}
    try:
        with tempfile.TemporaryDirectory() as workdir:
            for command in programs.values():  # one unmeasured start each: page cache, font caches
                screen.run(command, workdir, args.quiet, 10)
            for round_number in range(args.rounds):
                for name in random.sample(list(programs), len(programs)):
                    times = screen.run(programs[name], workdir, args.quiet, 10)
                    results[name].append(times)
                    if args.raw:
                        print(f"round {round_number + 1:3d} {name:15s} first map {times[0]:7.1f}  "
                              f"main window {times[1]:7.1f}  frame drawn {times[2]:7.1f} ms", flush=True)
    finally:
        screen.close()

    columns = ("first map", "main window mapped", "first frame drawn")
    medians = {name: [statistics.median(run[i] for run in runs) for i in range(3)]
               for name, runs in results.items()}
    print(f"\n{args.rounds} interleaved rounds; milliseconds from start, median (quartiles)")
    width = max(16, *(len(name) + 1 for name in programs))
    print(f"{'':{width}s}" + "".join(f"{c:>28s}" for c in columns))
    for name, runs in results.items():
        cells = []
        for i in range(3):
            low, mid, high = quartiles([run[i] for run in runs])
            cells.append(f"{medians[name][i]:7.1f} ({low:5.1f}-{high:5.1f})")
        print(f"{name:{width}s}" + "".join(f"{c:>28s}" for c in cells))
    print()
    for i, column in enumerate(columns):
        q, x, b = (medians[n][i] for n in ("qktplot", "xmgrace", "bare Qt window"))
        print(f"{column:20s} qktplot / xmgrace {q / x:5.2f}   qktplot / bare Qt window {q / b:5.2f}"
              f"   xmgrace / bare Qt window {x / b:5.2f}")
        for name in programs:
            if name not in ("qktplot", "xmgrace", "bare Qt window"):
                e = medians[name][i]
                print(f"{'':20s} {name} / xmgrace {e / x:5.2f}   {name} / bare Qt window {e / b:5.2f}"
                      f"   qktplot / {name} {q / e:5.2f}")


if __name__ == "__main__":
    main()
