#!/usr/bin/python3
"""The help and the box that says there is no output, opened by a user of the real program on a real X
server, with a window manager or without one.

    under-xvfb.sh WxHx24 [with-window-manager.sh] windows_beside_panel_under_x.py \
        ZEP SOURCE_FOLDER SCRATCH_FOLDER

The panel opens with its frame at 320,240, moved in just enough to lie whole on a screen too small for
that. Opens the help from the panel's right-click menu: it opens beside the panel, its frame clear of the
panel's; Esc and Ctrl+W close it, Help on the panel opens it again and, pressed while the panel lies over
it, brings it to the front; with the panel moved to the middle of the screen, it opens beside it still.
Under a window manager, the help that the user drags by its title over the panel or half off the screen,
resizes by its corner over the panel or maximises, none of it clicked inside, stays so. Compose, with no
MIDI output to play to, opens the no-output box: it too lies beside the panel, and with the panel in the
middle of a screen too small for any side it covers none of its keys. Power ends the program. Exits 1 on a
failure; a screenshot of each step is kept in the scratch folder.
"""
import ctypes
import os
import shutil
import subprocess
import sys

from program_under_x import (COMPOSE, HELP, POWER, Failure, Program, click, hold_display, save_screen, wait_for,
                             xdotool, xlib)

ZEP, SOURCE, SCRATCH = sys.argv[1:4]
# The rectangle that holds every key of the panel, in its own coordinates: x, y, width and height.
KEYS = (10, 34, 377, 169)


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
        self.x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                                   ctypes.POINTER(Window)]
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

    def origin(self, window):
        """Where the window's own area begins on the screen, inside any frame."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.display, int(window), self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                       ctypes.byref(child))
        return x.value, y.value

    def keys(self, panel):
        """The rectangle of the panel's keys on the screen."""
        x, y = self.origin(panel)
        return (x + KEYS[0], y + KEYS[1], KEYS[2], KEYS[3])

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


def expect_panel_on_screen(x, panel):
    """The panel's frame at 320,240 where it lies whole on the screen there, else moved in just enough."""
    _, _, screen_width, screen_height = x.screen()
    def placed():
        frame = x.frame(panel)
        wanted = (min(320, screen_width - frame[2]), min(240, screen_height - frame[3]))
        return frame[:2] == wanted and inside(frame, x.screen())
    try:
        wait_for("the panel whole on the screen", placed, 30)
    except Failure as failure:
        raise Failure(f"{failure}: its frame is {x.frame(panel)}, the screen {x.screen()}")


def drag(start, end, button=1):
    """Presses the button at the start, moves the pointer to the end in steps and lets go."""
    xdotool("mousemove", *start)
    xdotool("mousedown", button)
    for step in range(1, 11):
        xdotool("mousemove", start[0] + (end[0] - start[0]) * step // 10, start[1] + (end[1] - start[1]) * step // 10)
    xdotool("mouseup", button)


def round_trip(x, program, shown):
    """Twice the panel raised over the help and Help pressed on it, which raises the help again: whatever
    the program was to do with the help before has reached the X server by the second."""
    for _ in range(2):
        xdotool("windowraise", program.panel)
        wait_for("the panel raised over the help", lambda: x.above(program.panel, shown), 30)
        click(program.panel, HELP)
        wait_for("Help to bring the help to the front", lambda: x.above(shown, program.panel), 30)


def maximised(window):
    state = subprocess.run(["xprop", "-id", str(window), "_NET_WM_STATE"], capture_output=True, text=True,
                           timeout=30).stdout
    return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state


def user_moves(program, x):
    """Each move made on the help's frame, none of it clicked inside, is kept."""
    panel = program.panel
    _, _, screen_width, screen_height = x.screen()

    def drag_title_to(end):
        def move(frame):
            drag((frame[0] + frame[2] // 2, frame[1] + 8), end)
            return lambda now: abs(now[0] + now[2] // 2 - end[0]) <= 2 and abs(now[1] + 8 - end[1]) <= 2
        return move

    def over_panel():
        # Not so far that the screen's edge holds the frame back.
        px, py, pw, _ = x.frame(panel)
        return drag_title_to((px + pw // 2, py + 40))(x.frame(help_window(program)))

    def half_off_right(frame):
        return drag_title_to((screen_width - 1, frame[1] + 8))(frame)

    def resize_over_panel(frame):
        # The grip at the right end of the frame's lowest edge, pulled to the middle of the panel.
        px, py, pw, ph = x.frame(panel)
        end = (px + pw // 2, py + ph // 2)
        drag((frame[0] + frame[2] - 3, frame[1] + frame[3] - 2), end)
        return lambda now: now[:2] == frame[:2] and overlap(now, x.frame(panel)) and now[2:] != frame[2:]

    def maximise(frame):
        xdotool("mousemove", frame[0] + frame[2] // 2, frame[1] + 8)
        xdotool("click", "--repeat", 2, "--delay", 80, 1)
        return lambda now: maximised(shown) and now[2:] == (screen_width, screen_height)

    home = x.frame(panel)[:2]
    # The help lies left of or above a panel at the screen's lower right: its lower right grip reaches the panel.
    corner = (screen_width - x.frame(panel)[2], screen_height - x.frame(panel)[3])
    for name, panel_at, move in [("dragged by its title over the panel", home, lambda frame: over_panel()),
                                 ("dragged half off the right edge", home, half_off_right),
                                 ("resized over the panel", corner, resize_over_panel),
                                 ("maximised", home, maximise)]:
        move_panel(x, panel, panel_at, name)
        click(panel, HELP)
        shown = wait_for(f"the help to be {name}", lambda: help_window(program), 30)
        expect_beside_panel(x, program, shown, f"help to be {name}")
        placed = x.frame(shown)
        moved = move(placed)
        try:
            wait_for(f"the help {name}", lambda: moved(x.frame(shown)), 30)
            round_trip(x, program, shown)
            save_screen(os.path.join(SCRATCH, f"help {name}.png"))
            if not moved(x.frame(shown)):
                raise Failure(f"the help {name} was put back")
        except Failure as failure:
            raise Failure(f"{failure}: its frame is {x.frame(shown)}, placed at {placed}, the panel's "
                          f"{x.frame(panel)}")
        close_help(program, "Escape")
    move_panel(x, panel, home, "its place")


def expect_keys_in_sight(x, program, box):
    """The box lies on the screen and covers none of the panel's keys."""
    def clear():
        frame = x.frame(box)
        return not overlap(frame, x.keys(program.panel)) and inside(frame, x.screen())
    try:
        wait_for("the box clear of the panel's keys", clear, 10)
    except Failure as failure:
        raise Failure(f"{failure}: its frame is {x.frame(box)}, the keys {x.keys(program.panel)}, the panel's "
                      f"frame {x.frame(program.panel)}, the screen {x.screen()}")


def no_output_box(program):
    click(program.panel, COMPOSE)
    return wait_for("the no-output box", lambda: program.find_window(lambda name: name == "ZEP"), 60)


def run(program, x):
    program.start()
    panel = program.panel
    expect_panel_on_screen(x, panel)
    save_screen(os.path.join(SCRATCH, "panel.png"))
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
    save_screen(os.path.join(SCRATCH, "help beside the panel in the middle.png"))
    close_help(program, "Escape")
    move_panel(x, panel, (home_x, home_y), "its place")
    if os.environ.get("ZEP_TEST_WINDOW_MANAGER"):
        user_moves(program, x)

    # No MIDI output is there to play to: the box says so and holds no one; it keeps the panel's keys in
    # sight in the middle of the screen, and follows the panel back to its place.
    move_panel(x, panel, middle, "the middle")
    box = no_output_box(program)
    expect_keys_in_sight(x, program, box)
    save_screen(os.path.join(SCRATCH, "box beside the panel in the middle.png"))
    move_panel(x, panel, (home_x, home_y), "its place")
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
        save_screen(os.path.join(SCRATCH, "failed.png"))
        print(f"FAILED: {failure} (the program's output is in {program.root}/zep.log, the screen in "
              f"{SCRATCH}/failed.png)")
        return 1
    finally:
        program.stop()
    print("passed")
    shutil.rmtree(program.root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
