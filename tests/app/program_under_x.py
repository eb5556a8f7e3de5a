"""The zep program in a folder of its own on a real X server, driven as a user would with xdotool."""
import ctypes
import os
import shutil
import signal
import subprocess
import time
import zlib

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
    """The shown windows of the process alone, by id and name: without --all, xdotool lists the windows
    that match any of its tests, those of other programs on the display among them."""
    found = {}
    for window in xdotool("search", "--all", "--onlyvisible", "--pid", pid, "--name", ""):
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


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def save_screen(path):
    """The whole screen as a PNG file, for review: a 24-bit screen of 32-bit pixels, blue first."""
    x11 = xlib()
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the display")
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + \
        [ctypes.c_ulong, ctypes.c_int]
    root = x11.XDefaultRootWindow(display)
    width, height = (int(value) for value in xdotool("getdisplaygeometry"))
    image = x11.XGetImage(display, root, 0, 0, width, height, 0xFFFFFFFF, 2).contents
    stride = image.bytes_per_line
    raw = ctypes.string_at(image.data, stride * height)
    rows = bytearray()
    for y in range(height):
        row = raw[y * stride:y * stride + width * 4]
        pixels = bytearray(width * 3)
        pixels[0::3], pixels[1::3], pixels[2::3] = row[2::4], row[1::4], row[0::4]
        rows += b"\0" + pixels
    x11.XCloseDisplay(display)

    def chunk(kind, data):
        return len(data).to_bytes(4, "big") + kind + data + zlib.crc32(kind + data).to_bytes(4, "big")
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows))) +
                   chunk(b"IEND", b""))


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


OLD_BYTES = b"the old long.wav, kept while the new one is not whole"


def long_tune(minutes):
    """A format-0 file of one note a beat at 120 beats a minute, after a master volume of 127."""
    events = bytearray([0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7])
    for _ in range(minutes * 120):
        events += bytes([0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0])
    events += bytes([0x00, 0xFF, 0x2F, 0x00])
    header = b"MThd" + (6).to_bytes(4, "big") + bytes([0, 0, 0, 1, 0, 96])
    return header + b"MTrk" + len(events).to_bytes(4, "big") + events


class ExportProgram(Program):
    """The program with a long MIDI file to export onto an existing WAVE file."""

    def __init__(self, zep, source, root):
        super().__init__(zep, source, root)
        self.input = os.path.join(root, "in", "long.mid")
        self.output = os.path.join(root, "out", "long.wav")
        os.makedirs(os.path.dirname(self.input))
        os.makedirs(os.path.dirname(self.output))

    def start(self, minutes):
        with open(self.input, "wb") as file:
            file.write(long_tune(minutes))
        with open(self.output, "wb") as file:
            file.write(OLD_BYTES)
        super().start([self.input])

    def answer_save_dialog(self):
        """The dialog the conversion of the argument opens: the existing WAVE file as wave files."""
        dialog = wait_for("the save dialog",
                          lambda: self.find_window(lambda name: name and not name.startswith("ZEP [")), 60)
        xdotool("windowfocus", "--sync", dialog)
        # The name field has the focus and the type list is the next field; once a name is typed, the
        # name completer would take the Tab.
        xdotool("key", "Tab")
        xdotool("type", "w")
        xdotool("key", "shift+Tab", "ctrl+a")
        xdotool("type", "--delay", 5, self.output)
        xdotool("key", "Return")
        wait_for("the save dialog to close", lambda: dialog not in windows_of(self.process.pid), 30)

    def exporting(self):
        """True while the program holds a file open in the output folder: the export is writing."""
        return self.holds_open(os.path.dirname(self.output))

    def holds_open(self, folder):
        """The files the program holds open in the folder, those without a name included."""
        folder += "/"
        fds = f"/proc/{self.process.pid}/fd"
        try:
            names = os.listdir(fds)
        except OSError:
            return []
        held = []
        for name in names:
            try:
                target = os.readlink(os.path.join(fds, name))
                if target.startswith(folder):
                    held.append(target)
            except OSError:
                pass
        return held

    def left_behind(self):
        """What the export left beside the output and in the work folder."""
        left = []
        if os.path.isdir(os.path.dirname(self.output)):
            left += [name for name in os.listdir(os.path.dirname(self.output)) if name != "long.wav"]
        if os.path.isdir(self.work):
            left += [name for name in os.listdir(self.work) if name == "temp.aiff" or ".new-" in name]
        return left

    def output_bytes(self):
        with open(self.output, "rb") as file:
            return file.read()


def start_export(program, minutes):
    program.start(minutes)
    program.answer_save_dialog()
    wait_for("the export to write", program.exporting, 60)
