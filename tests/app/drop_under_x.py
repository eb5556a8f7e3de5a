#!/usr/bin/python3
"""Files dragged onto the program from a second program, through a real X server.

    under-xvfb.sh 1280x1024x24 drop_under_x.py ZEP DRAG_SOURCE SOURCE_FOLDER SCRATCH_FOLDER

The drag source offers a copy or a move and proposes the move, and deletes its file after a move, as a
file manager does. The pointer presses in its window, moves over the panel and lets go there. A text
file and a MIDI file in Compose mode get their boxes, a MIDI file in Convert mode its save dialog; each
time the source is told a copy, so its file stays. While a long WAVE export runs, the source is told at
once that the panel refuses the drag; letting go beeps and the export goes on. Exits 1 on a failure.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import threading

from program_under_x import (ExportProgram, Failure, Program, click, hold_display, long_tune, start_export,
                             wait_for, windows_of, xdotool, xlib)

ZEP, DRAG_SOURCE, SOURCE, SCRATCH = sys.argv[1:5]

# The panel's Mode key, and a point on the panel to let go at.
MODE = (44, 100)
ON_THE_PANEL = (200, 100)
# The drag source's window; xdotool finds it among the program's windows too.
SOURCE_WINDOW = "file drag source"


class Bells:
    """The X server's bells, as its keyboard extension tells of each."""

    class Event(ctypes.Structure):
        # XkbAnyEvent, padded to the size of an XEvent.
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int),
                    ("pad", ctypes.c_long * 24)]

    def __init__(self):
        self.x11 = xlib()
        self.x11.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        self.x11.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Bells.Event)]
        self.display = self.x11.XOpenDisplay(None)
        opcode, self.base, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not self.display or not self.x11.XkbQueryExtension(self.display, *map(ctypes.byref, (
                opcode, self.base, error, major, minor))):
            raise Failure("the X server tells of no bells")
        use_core_keyboard, bell_notify_mask = 0x100, 1 << 8
        self.x11.XkbSelectEvents(self.display, use_core_keyboard, bell_notify_mask, bell_notify_mask)
        self.x11.XSync(self.display, 0)
        self.rung = 0

    def count(self):
        """The bells rung so far, up to the last request the X server has taken."""
        self.x11.XSync(self.display, 0)
        event = Bells.Event()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            if event.type == self.base.value and event.xkb_type == 8:  # XkbBellNotify
                self.rung += 1
        return self.rung


class DragSource:
    """The second program, with the program's user folders, dragging the file."""

    def __init__(self, path, program):
        self.program = program
        self.process = subprocess.Popen([DRAG_SOURCE, path], stdout=subprocess.PIPE, text=True,
                                        env=program.environment)
        self.lines = []
        self.reader = threading.Thread(target=self.read)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            self.lines.append(line)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join()

    def said(self, start):
        return [line.strip() for line in self.lines if line.startswith(start)]

    def drag(self):
        """Presses in the source's window, moves onto the panel and over it, and lets go once the panel
        has answered the drag there: its last answer, and the action the source says the drag ended
        with."""
        window = wait_for("the drag source's window", lambda: next(
            (window for window, name in windows_of(self.process.pid).items() if name == SOURCE_WINDOW),
            None), 60)
        xdotool("mousemove", "--window", window, 60, 40)
        xdotool("mousedown", 1)
        wait_for("the drag to start", lambda: self.said("dragging"), 30)
        # Entering, then moving over the panel: the source takes its answer from each.
        for step in range(2):
            told = len(self.said("told:"))
            xdotool("mousemove", "--window", self.program.panel, ON_THE_PANEL[0] + step, ON_THE_PANEL[1])
            wait_for("the panel's answer", lambda: len(self.said("told:")) > told, 30)
        xdotool("mouseup", 1)
        return self.said("told:")[-1], wait_for("the end of the drag", lambda: self.said("answered"), 30)[0]

    def wait_for_end(self):
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure(f"the drag source still ran 60 s on; it said {self.lines}")


def expect(what, got, wanted):
    if got != wanted:
        raise Failure(f"{what}: {got}, not {wanted}")


def dropped_file(root, name, contents):
    path = os.path.join(root, "dropped", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(contents)
    return path


def box(name):
    return name == "ZEP"


def save_dialog(name):
    return name and name not in ("ZEP", SOURCE_WINDOW) and not name.startswith("ZEP [")


def drop_taken(program, bells, path, opens, named):
    """A drop the panel reads: the source is told a copy and keeps its file; what the drop opens is up
    with no bell, and Esc closes it."""
    rung = bells.count()
    with DragSource(path, program) as source:
        told, answered = source.drag()
        expect("the last answer", told, "told: accepts")
        expect("the drag", answered, "answered CopyAction, keeps the file")
        window = wait_for(opens, lambda: program.find_window(named), 60)
        expect(f"bells rung by the time {opens} is up", bells.count() - rung, 0)
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "Escape")
        wait_for(f"{opens} to close", lambda: window not in windows_of(program.process.pid), 30)
        # The panel tells the source it is done with the drop once what the drop opened is over.
        source.wait_for_end()
    if not os.path.exists(path):
        raise Failure(f"{path} is gone")


def drops_read(root, bells):
    """A text file and a MIDI file in Compose mode get their boxes; a MIDI file in Convert mode opens the
    save dialog."""
    program = Program(ZEP, SOURCE, root)
    program.start()
    try:
        text = dropped_file(root, "notes.txt", b"not a tune\n")
        drop_taken(program, bells, text, "the not-MIDI box", box)
        midi = dropped_file(root, "tune.mid", long_tune(1))
        drop_taken(program, bells, midi, "the box of a drop outside Convert mode", box)
        before = set(windows_of(program.process.pid))
        click(program.panel, MODE)
        click(program.panel, MODE)
        click(program.panel, ON_THE_PANEL, 3)
        # The panel's menu opens once the clicks before it were taken.
        menu = wait_for("the panel's menu", lambda: set(windows_of(program.process.pid)) - before, 30)
        xdotool("key", "Escape")
        wait_for("the menu to close", lambda: not (set(windows_of(program.process.pid)) & menu), 30)
        drop_taken(program, bells, midi, "the save dialog", save_dialog)
    finally:
        program.stop()


def drop_during_export(root, bells):
    """While the panel waits for a long WAVE export, the drag is refused as it comes; letting go beeps
    once, opens nothing, and the export goes on."""
    program = ExportProgram(ZEP, SOURCE, root)
    try:
        # Some 30 minutes of sound: the export goes on well past the drag.
        start_export(program, 30)
        shown = set(windows_of(program.process.pid))
        path = dropped_file(root, "other.mid", long_tune(1))
        rung = bells.count()
        with DragSource(path, program) as source:
            told, answered = source.drag()
            expect("the last answer", told, "told: refuses")
            expect("the drag", answered, "answered IgnoreAction, keeps the file")
            source.wait_for_end()
        if not os.path.exists(path):
            raise Failure(f"{path} is gone")
        wait_for("the bell of the refused drop", lambda: bells.count() > rung, 30)
        expect("the windows shown", set(windows_of(program.process.pid)), shown)
        if not program.exporting():
            raise Failure("the export ended with the drop")
    finally:
        program.stop()


def main():
    try:
        hold_display()
        bells = Bells()
    except Failure as failure:
        print(failure)
        return 1
    failed = 0
    for name, case in [("read", drops_read), ("during export", drop_during_export)]:
        root = os.path.join(SCRATCH, name.replace(" ", "-"))
        try:
            case(root, bells)
            print(f"{name}: passed")
        except Failure as failure:
            failed += 1
            print(f"{name}: FAILED: {failure} (the program's output is in {root}/zep.log)")
        # What a failure leaves is kept to look at.
        if not failed:
            shutil.rmtree(root)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
