"""The zep program in a folder of its own on a real X server, driven as a user would with xdotool."""
import ctypes
import os
import shutil
import signal
import subprocess
import time

# Points on the panel, in its own coordinates.
POWER = (44, 175)
SETTING = (44, 76)
CONVERT = (305, 182)
COMPOSE = (235, 182)
HELP = (347, 44)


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


def hold_display():
    """A connection held open for the whole run: the X server resets when its last client leaves, and
    refuses the next program that connects meanwhile."""
    held = xlib().XOpenDisplay(None)
    if not held:
        raise Failure("cannot open the display")
    return held


class Program:
    """The program in a folder of its own, with user folders of its own in the root folder."""

    def __init__(self, zep, source, root):
        shutil.rmtree(root, ignore_errors=True)
        self.root = root
        self.folder = os.path.join(root, "program")
        os.makedirs(self.folder)
        binary = os.path.join(self.folder, "zep")
        try:
            os.link(zep, binary)
        except OSError:
            shutil.copy2(zep, binary)
        knowledge = os.path.join(source, "resources", "knowledge")
        for name in os.listdir(knowledge):
            shutil.copy2(os.path.join(knowledge, name), self.folder)
        shutil.copytree(os.path.join(source, "resources", "help"), os.path.join(self.folder, "help"))
        self.environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
        for variable, name in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                               ("XDG_RUNTIME_DIR", "runtime"), ("TMPDIR", "tmp")]:
            path = os.path.join(root, name)
            os.makedirs(path, mode=0o700)
            self.environment[variable] = path
        self.environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.work = os.path.join(root, "tmp", f"zep-{os.getuid()}")
        self.process = None

    def start(self, arguments=()):
        self.log = open(os.path.join(self.root, "zep.log"), "w")
        self.process = subprocess.Popen([os.path.join(self.folder, "zep"), *arguments], env=self.environment,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.panel = wait_for("the panel",
                              lambda: self.find_window(lambda name: name.startswith("ZEP [")), 60)

    def find_window(self, named):
        for window, name in windows_of(self.process.pid).items():
            if named(name):
                return window
        return None

    def wait_for_end(self, seconds):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still ran {seconds} s after it was told to end")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        if self.process:
            self.log.close()
