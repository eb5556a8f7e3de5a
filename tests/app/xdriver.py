"""What the tests that drive the program on a real X server share: bounded waits and xdotool."""
import ctypes
import subprocess
import time


class Failure(Exception):
    pass


def wait_for(what, condition, seconds):
    """Polls until condition gives something true; fails after the bound."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"waited {seconds} s for {what}")
        time.sleep(0.05)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], capture_output=True, text=True,
                          timeout=30).stdout.split()


def windows_of(pid):
    """The shown windows of the process, by id and name."""
    found = {}
    for window in xdotool("search", "--onlyvisible", "--pid", pid, ""):
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True,
                              timeout=30).stdout.strip()
        found[window] = name
    return found


def click(window, point, button=1):
    xdotool("mousemove", "--window", window, *point)
    xdotool("click", button)


def xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    return x11
