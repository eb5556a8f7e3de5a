#!/usr/bin/python3
"""The help and the box that says there is no output, opened by a user of the real program on a real X
server, with a window manager or without one.

    xvfb-run -a [-s "-screen 0 WxHx24"] [with-window-manager.sh] windows_beside_panel_under_x.py \
        ZEP SOURCE_FOLDER SCRATCH_FOLDER

Opens the help from the panel's right-click menu: it opens beside the panel, its frame clear of the
panel's; Esc and Ctrl+W close it, Help on the panel opens it again and, pressed while the panel lies over
it, brings it to the front; with the panel moved to the middle of the screen, it opens beside it still. Compose, with no MIDI output to play to, opens the no-output box: it too lies
beside the panel. Power ends the program. Exits 1 on a failure.
"""
import ctypes
import os
import shutil
import sys

from program_under_x import COMPOSE, HELP, POWER, Failure, Program, click, hold_display, wait_for, xdotool, xlib

ZEP, SOURCE, SCRATCH = sys.argv[1:4]


class X:
    """What the X server says of its windows: their frames and how they are stacked."""

    def __init__(self):
        self.x11 = xlib()
        Window = ctypes.c_ulong
        self.x11.XDefaultRootWindow.restype = Window
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                                        ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
        self.x11.XGetGeometry.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def tree(self, window):
        """The window's parent and its children, lowest in the stack first."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            raise Failure(f"no window {window}")
        stack = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return parent.value, stack

    def rectangle(self, window):
        """x, y, width and height, the border included; on the screen for a child of the root."""
        root = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        self.x11.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                              ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        return (x.value, y.value, width.value + 2 * border.value, height.value + 2 * border.value)

    def top_level(self, window):
        """The window manager's frame of the window, or the window itself where none framed it."""
        window = int(window)
        while True:
            parent, _ = self.tree(window)
            if parent == self.root:
                return window
            window = parent

    def frame(self, window):
        return self.rectangle(self.top_level(window))

    def screen(self):
        return self.rectangle(self.root)

    def above(self, upper, lower):
        """True when the window stands in front of the other."""
        _, stack = self.tree(self.root)
        return stack.index(self.top_level(upper)) > stack.index(self.top_level(lower))


def overlap(first, second):
    return (first[0] < second[0] + second[2] and second[0] < first[0] + first[2] and
            first[1] < second[1] + second[3] and second[1] < first[1] + first[3])


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[0] + inner[2] <= outer[0] + outer[2] and
            inner[1] + inner[3] <= outer[1] + outer[3])


def expect_beside_panel(x, program, window, what):
    """The window's frame comes to lie on the screen, clear of the panel's."""
    def clear():
        frame, panel = x.frame(window), x.frame(program.panel)
        return not overlap(frame, panel) and inside(frame, x.screen())
    try:
        wait_for(f"the {what} to lie beside the panel", clear, 10)
    except Failure as failure:
        raise Failure(f"{failure}: its frame is {x.frame(window)}, the panel's {x.frame(program.panel)}, "
                      f"the screen {x.screen()}")


def help_window(program):
    return program.find_window(lambda name: name == "ZEP Help")


def close_help(program, keys):
    shown = wait_for("the help", lambda: help_window(program), 30)
    xdotool("windowfocus", "--sync", shown)
    xdotool("key", keys)
    wait_for(f"{keys} to close the help", lambda: not help_window(program), 30)


def move_panel(x, panel, place, where):
    xdotool("windowmove", "--sync", panel, *place)
    # The window manager may put the frame or the window itself there.
    wait_for(f"the panel in {where}", lambda: all(abs(got - wanted) <= 40 for got, wanted in zip(x.frame(panel), place)),
             30)


def run(program, x):
    program.start()
    panel = program.panel
    # The menu is the window the right click opens; Help is its middle entry of three.
    click(panel, (200, 100), 3)
    menu = wait_for("the panel's menu",
                    lambda: program.find_window(lambda name: name == "ZEP"), 30)
    _, _, width, height = x.rectangle(int(menu))
    click(menu, (width // 2, height // 2))
    shown = wait_for("the help from the menu", lambda: help_window(program), 30)
    expect_beside_panel(x, program, shown, "help")

    close_help(program, "Escape")
    click(panel, HELP)
    close_help(program, "ctrl+w")

    click(panel, HELP)
    shown = wait_for("the help from the Help key", lambda: help_window(program), 30)
    expect_beside_panel(x, program, shown, "help opened again")
    xdotool("windowraise", panel)
    wait_for("the panel raised over the help", lambda: x.above(panel, shown), 30)
    click(panel, HELP)
    wait_for("Help to bring the help to the front", lambda: x.above(shown, panel), 30)
    close_help(program, "Escape")

    # With the panel in the middle of the screen, no side may have room for the whole help.
    _, _, screen_width, screen_height = x.screen()
    home_x, home_y, panel_width, panel_height = x.frame(panel)
    middle = ((screen_width - panel_width) // 2, (screen_height - panel_height) // 2)
    move_panel(x, panel, middle, "the middle")
    click(panel, HELP)
    shown = wait_for("the help beside the panel in the middle", lambda: help_window(program), 30)
    expect_beside_panel(x, program, shown, "help beside the panel in the middle")
    close_help(program, "Escape")
    move_panel(x, panel, (home_x, home_y), "its place")

    # No MIDI output is there to play to: the box says so and holds no one.
    click(panel, COMPOSE)
    box = wait_for("the no-output box",
                   lambda: program.find_window(lambda name: name == "ZEP"), 60)
    expect_beside_panel(x, program, box, "no-output box")
    click(panel, POWER)
    status = program.wait_for_end(60)
    if status != 0:
        raise Failure(f"the program ended with status {status}")


def main():
    hold_display()
    program = Program(ZEP, SOURCE, os.path.join(SCRATCH, "windows"))
    try:
        run(program, X())
    except Failure as failure:
        print(f"FAILED: {failure} (the program's output is in {program.root}/zep.log)")
        return 1
    finally:
        program.stop()
    print("passed")
    shutil.rmtree(program.root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
