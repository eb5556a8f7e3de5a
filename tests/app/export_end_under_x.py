#!/usr/bin/python3
"""Power, the close box and the other keys while a long WAVE export runs, through a real X server.

    under-xvfb.sh 1280x1024x24 export_end_under_x.py ZEP SOURCE_FOLDER SCRATCH_FOLDER [CASE...]

Starts the zep binary (copied with its data files to a program folder of its own, its user folders in
the scratch folder) on a long MIDI file given as its argument, answers the save dialog with an existing
WAVE file, and while the export writes: clicks Power with the pointer, sends WM_DELETE_WINDOW from a
second X client or presses Esc, which end it and keep the old file; or clicks other keys, which must do
nothing then or after; or removes the output's folder, so that the export fails and its box is up with
nothing of the export left, also once the program is killed. Exits 1 on a failure.
"""
import ctypes
import os
import shutil
import signal
import sys
import time

from program_under_x import (CONVERT, HELP, OLD_BYTES, POWER, SETTING, ExportProgram, Failure, click,
                             hold_display, start_export, wait_for, windows_of, xdotool, xlib)

ZEP, SOURCE, SCRATCH = sys.argv[1:4]
CASES = sys.argv[4:] or ["power", "close box", "Esc", "other keys", "failed"]


def send_delete_window(window):
    """What a window manager sends for the close box: WM_DELETE_WINDOW as a WM_PROTOCOLS message."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = xlib()
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the display for the close message")
    event = Event()
    event.message.type = 33  # ClientMessage
    event.message.window = int(window)
    event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.message.format = 32
    event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.message.data[1] = 0  # CurrentTime
    if not x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event)):
        raise Failure("the close message was not sent")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def press_escape(program):
    xdotool("windowfocus", "--sync", program.panel)
    xdotool("key", "Escape")


def expect_clean_end(program, seconds):
    """The program ends well within the seconds and leaves nothing of the export."""
    status = program.wait_for_end(seconds)
    if status != 0:
        raise Failure(f"the program ended with status {status}")
    if program.left_behind():
        raise Failure(f"left behind: {program.left_behind()}")


def end_during_export(program, end):
    """Power, the close box or Esc while a long tune is exported: the program ends, the old file stays.
    (The tray's Quit takes the same way; Xvfb has no tray to click it in.)"""
    # Some 30 minutes of sound: the render takes many times longer than the end may.
    start_export(program, 30)
    told = time.monotonic()
    end(program)
    expect_clean_end(program, 20)
    print(f"ended {time.monotonic() - told:.1f} s after it was told")
    if program.output_bytes() != OLD_BYTES:
        raise Failure("the old long.wav was replaced")


def other_keys_during_export(program):
    """Setting and Convert during the export do nothing, then or after; the panel's menu opens."""
    start_export(program, 8)
    panel = program.panel
    before = set(windows_of(program.process.pid))
    click(panel, SETTING)
    click(panel, CONVERT)
    click(panel, (200, 100), 3)
    # The menu has opened once the clicks before it were taken.
    menu = wait_for("the panel's menu", lambda: set(windows_of(program.process.pid)) - before, 30)
    if not program.exporting():
        raise Failure("the panel took the clicks only once the export had ended")
    xdotool("key", "Escape")
    wait_for("the menu to close", lambda: not (set(windows_of(program.process.pid)) & menu), 30)
    wait_for("the export to end", lambda: not program.exporting() and program.output_bytes() != OLD_BYTES,
             300)
    if program.output_bytes()[:4] != b"RIFF":
        raise Failure("the export wrote no WAVE file")
    # A key queued from the export would act before this click, and a dialog of it would hold it.
    click(panel, HELP)
    help_window = wait_for("the help window",
                           lambda: program.find_window(lambda name: name == "ZEP Help"), 60)
    shown = windows_of(program.process.pid)
    if set(shown) != before | {help_window}:
        raise Failure(f"windows shown after the export: {sorted(shown.values())}")
    click(panel, POWER)
    expect_clean_end(program, 30)


def failed_export(program):
    """The output's folder goes while the export writes: once its box is up, no work file is left nor
    held open, and a kill then leaves nothing either."""
    start_export(program, 2)
    shutil.rmtree(os.path.dirname(program.output))
    box = wait_for("the box of the failed export",
                   lambda: program.find_window(lambda name: name == "ZEP"), 120)
    if program.left_behind():
        raise Failure(f"left while the box is up: {program.left_behind()}")
    if program.holds_open(program.work):
        raise Failure(f"held open while the box is up: {program.holds_open(program.work)}")
    program.process.send_signal(signal.SIGKILL)
    program.process.wait()
    if program.left_behind():
        raise Failure(f"left once killed: {program.left_behind()}")
    print(f"the box {box} was up with nothing left")


def main():
    cases = {
        "power": lambda program: end_during_export(program, lambda p: click(p.panel, POWER)),
        "close box": lambda program: end_during_export(program, lambda p: send_delete_window(p.panel)),
        "Esc": lambda program: end_during_export(program, press_escape),
        "other keys": other_keys_during_export,
        "failed": failed_export,
    }
    try:
        hold_display()
    except Failure as failure:
        print(failure)
        return 1
    failed = 0
    for name in CASES:
        program = ExportProgram(ZEP, SOURCE, os.path.join(SCRATCH, name.replace(" ", "-")))
        try:
            cases[name](program)
            print(f"{name}: passed")
        except Failure as failure:
            failed += 1
            print(f"{name}: FAILED: {failure} (the program's output is in {program.root}/zep.log)")
        finally:
            program.stop()
        # What a failure leaves is kept to look at.
        if not failed:
            shutil.rmtree(program.root)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
