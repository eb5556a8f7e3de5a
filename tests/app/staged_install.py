#!/usr/bin/python3
"""A staged install, as a package is made, from a checkout made under umask 027, and the installed
program composing for an ordinary user.

    staged_install.py stage SOURCE ZEP GENERATOR SCRATCH PREFIX
    under-xvfb.sh 1280x1024x24 staged_install.py compose SOURCE PREFIX

stage: copies the source tree as a checkout made under umask 027 holds it (files 0640, folders 0750)
and configures the copy in SCRATCH, the built ZEP (given 0750) standing in for its build; installs it
under umask 027 with DESTDIR into a stage for PREFIX and checks that everything lies in the stage,
readable by all, the link in bin relative, the manifest listing each file by its final path; then
copies the stage's PREFIX to PREFIX and checks that the link leads to the program there.

compose: as an administrator tries an install, root starts PREFIX/bin/zep, clicks Compose and waits for
the tune; then an ordinary user does the same. Each has folders of its own beside PREFIX: each tune
lands in that user's ~/ZEP, the ordinary user's work files in its own private work folder, no box comes
before the tune, and nothing beside the installed program changes. Exits 77 when not run as root.
Both exit 1 on a failure.
"""
import hashlib
import os
import pwd
import shutil
import signal
import subprocess
import sys

from program_under_x import COMPOSE, Failure, click, hold_display, wait_for, windows_of

TUNE = "MYMIDI00.MID"


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, timeout=600, **options)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def copy_as_restricted_checkout(source, checkout):
    """The source tree (not its build folders) as a checkout made under umask 027 holds it."""
    for folder, folders, files in os.walk(source):
        if folder == source:
            folders[:] = [name for name in folders if name != ".git" and not name.startswith("build")]
        folders[:] = [name for name in folders if name != "__pycache__"]
        target = os.path.join(checkout, os.path.relpath(folder, source))
        os.makedirs(target, mode=0o750, exist_ok=True)
        os.chmod(target, 0o750)
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            copied = os.path.join(target, name)
            shutil.copyfile(path, copied)
            os.chmod(copied, 0o750 if os.access(path, os.X_OK) else 0o640)


def laid_out(top):
    """Every entry below top by its path relative to top: ("folder" | "file" | "link", mode)."""
    found = {}
    for folder, folders, files in os.walk(top):
        for name in folders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            kind = "link" if os.path.islink(path) else "folder" if os.path.isdir(path) else "file"
            found[os.path.relpath(path, top)] = (kind, status.st_mode & 0o7777)
    return found


def check_stage(stage, prefix, source, manifest):
    """The stage holds the program folder for prefix, every file readable by all, every folder open
    to all, the link in bin relative; the manifest lists each file by its final path."""
    problems = []
    status = os.lstat(stage).st_mode & 0o7777
    if status != 0o755:
        problems.append(f"the stage {stage} is {status:04o}, not 0755")
    entries = laid_out(stage)
    knowledge = os.listdir(os.path.join(source, "resources", "knowledge"))
    help_pages = os.listdir(os.path.join(source, "resources", "help"))
    here = prefix.lstrip("/")
    wanted = {f"{here}/lib/zep/zep": ("file", 0o755), f"{here}/bin/zep": ("link", None),
              f"{here}/lib/zep/installed-folder": ("file", 0o644)}
    wanted.update({f"{here}/lib/zep/help/{name}": ("file", 0o644) for name in help_pages})
    wanted.update({f"{here}/lib/zep/{name}": ("file", 0o644) for name in knowledge})
    wanted.update({f"{here}/share/zep/shipped/{name}": ("file", 0o644) for name in knowledge})
    for path, (kind, mode) in sorted(entries.items()):
        if kind == "folder":
            if mode != 0o755:
                problems.append(f"the folder {path} is {mode:04o}, not 0755")
        elif path not in wanted:
            problems.append(f"{path} was installed")
        elif wanted[path][0] != kind:
            problems.append(f"{path} is a {kind}, not a {wanted[path][0]}")
        elif kind == "file" and mode != wanted[path][1]:
            problems.append(f"{path} is {mode:04o}, not {wanted[path][1]:04o}")
    problems += [f"{path} is missing" for path in sorted(set(wanted) - set(entries))]
    marker = os.path.join(stage, here, "lib", "zep", "installed-folder")
    if os.path.isfile(marker):
        with open(marker) as file:
            named = file.read()
        if named != os.path.join(prefix, "lib", "zep") + "\n":
            problems.append(f"{marker} names {named!r}, not the program folder where it will be")
    link = os.path.join(stage, here, "bin", "zep")
    if os.path.islink(link) and os.readlink(link) != "../lib/zep/zep":
        problems.append(f"{link} leads to {os.readlink(link)}, not to ../lib/zep/zep")
    with open(manifest) as file:
        listed = set(file.read().split())
    installed = {"/" + path for path, (kind, _) in entries.items() if kind != "folder"}
    problems += [f"{path} is installed and not listed" for path in sorted(installed - listed)]
    problems += [f"{path} is listed and not installed" for path in sorted(listed - installed)]
    return problems


def stage(source, zep, generator, scratch, prefix):
    os.umask(0o027)
    shutil.rmtree(scratch, ignore_errors=True)
    top = os.path.dirname(os.path.dirname(prefix))
    shutil.rmtree(top, ignore_errors=True)
    checkout = os.path.join(scratch, "checkout")
    build = os.path.join(checkout, "build", "release")
    staged = os.path.join(scratch, "stage")
    copy_as_restricted_checkout(source, checkout)
    run(["cmake", "-S", checkout, "-B", build, "-G", generator, "-DCMAKE_BUILD_TYPE=Release",
         "-DZEP_TESTS=OFF", "-DZEP_BENCH=OFF"])
    binary = os.path.join(build, "zep")
    shutil.copyfile(zep, binary)
    os.chmod(binary, 0o750)
    run(["cmake", "--install", build, "--prefix", prefix], env=dict(os.environ, DESTDIR=staged))
    if os.path.lexists(top):
        raise Failure(f"the staged install wrote into {top}, outside the stage")
    problems = check_stage(staged, prefix, source, os.path.join(build, "install_manifest.txt"))
    if problems:
        raise Failure("the stage is not as a package wants it:\n  " + "\n  ".join(problems))
    # The stage's folders above the prefix are those of the system the package goes onto.
    os.makedirs(top, mode=0o755)
    os.chmod(top, 0o755)
    run(["cp", "-a", staged + top + "/.", top])
    if os.path.realpath(os.path.join(prefix, "bin", "zep")) != os.path.join(prefix, "lib", "zep", "zep"):
        raise Failure(f"{prefix}/bin/zep does not lead to {prefix}/lib/zep/zep once copied there")


def whole_midi_file(path):
    """True when path holds a Standard MIDI File whose every track has been written."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError:
        return False
    if data[:4] != b"MThd" or len(data) < 14:
        return False
    tracks = int.from_bytes(data[10:12], "big")
    offset = 8 + int.from_bytes(data[4:8], "big")
    for _ in range(tracks):
        if data[offset:offset + 4] != b"MTrk":
            return False
        offset += 8 + int.from_bytes(data[offset + 4:offset + 8], "big")
    return offset == len(data)


def fingerprint(top):
    """Every entry below top by its path, with its kind, mode and, for a file, its contents' hash."""
    found = {}
    for path, entry in laid_out(top).items():
        if entry[0] == "file":
            with open(os.path.join(top, path), "rb") as file:
                entry += (hashlib.sha256(file.read()).hexdigest(),)
        found[path] = entry
    return found


def unreadable_by_others(prefix):
    return sorted(path for path, (kind, mode) in laid_out(prefix).items()
                  if kind != "link" and not mode & (0o005 if kind == "folder" else 0o004))


class User:
    """A user (nobody unless told), with folders of its own in a folder open to all beside the prefix."""

    def __init__(self, source, root, uid=None):
        if uid is not None:
            self.uid = self.gid = uid
        else:
            try:
                entry = pwd.getpwnam("nobody")
                self.uid, self.gid = entry.pw_uid, entry.pw_gid
            except KeyError:
                self.uid = self.gid = 65534
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root, mode=0o755)
        os.chmod(root, 0o755)
        self.root = root
        self.environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": os.environ["DISPLAY"],
                            "QT_QPA_PLATFORM": "xcb"}
        for variable, name in [("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                               ("XDG_RUNTIME_DIR", "runtime"), ("TMPDIR", "tmp")]:
            self.environment[variable] = self.own(name, 0o700)
        if "XAUTHORITY" in os.environ:
            self.environment["XAUTHORITY"] = self.own_copy(os.environ["XAUTHORITY"], "Xauthority")
        # The sanitizers' options as the test run has them, their suppressions where the user can read them.
        for variable in ["ASAN_OPTIONS", "UBSAN_OPTIONS"]:
            if variable in os.environ:
                self.environment[variable] = os.environ[variable]
        if "LSAN_OPTIONS" in os.environ:
            suppressions = self.own_copy(os.path.join(source, "tests", "lsan.supp"), "lsan.supp")
            self.environment["LSAN_OPTIONS"] = f"suppressions={suppressions}:print_suppressions=0"
        self.tune = os.path.join(self.environment["HOME"], "ZEP", TUNE)
        self.work = os.path.join(self.environment["TMPDIR"], f"zep-{self.uid}")

    def own(self, name, mode):
        path = os.path.join(self.root, name)
        os.mkdir(path, mode)
        os.chmod(path, mode)
        os.chown(path, self.uid, self.gid)
        return path

    def own_copy(self, path, name):
        copied = os.path.join(self.root, name)
        shutil.copyfile(path, copied)
        os.chown(copied, self.uid, self.gid)
        os.chmod(copied, 0o600 if name == "Xauthority" else 0o644)
        return copied

    def start(self, program):
        self.log = open(os.path.join(self.root, "zep.log"), "w")
        return subprocess.Popen([program], env=self.environment, cwd=self.environment["HOME"], user=self.uid,
                                group=self.gid, extra_groups=[], stdout=self.log, stderr=subprocess.STDOUT)

    def printed(self):
        self.log.flush()
        with open(self.log.name) as file:
            return file.read()


def compose_once(user, prefix):
    """The user starts the installed program, composes a tune and ends it with SIGTERM."""
    try:
        process = user.start(os.path.join(prefix, "bin", "zep"))
    except OSError as error:
        raise Failure(f"uid {user.uid} cannot start {prefix}/bin/zep: {error}")
    try:
        def panel_shown():
            if process.poll() is not None:
                raise Failure(f"the program ended with status {process.returncode} before its panel opened")
            shown = windows_of(process.pid)
            return next((window for window, name in shown.items() if name.startswith("ZEP [")), None)

        panel = wait_for("the panel", panel_shown, 120)
        shown = set(windows_of(process.pid))
        click(panel, COMPOSE)

        # A box before any tune is the composition's failure; the box that says the tune was not played
        # comes once it is written.
        def composed():
            if whole_midi_file(user.tune):
                return "tune"
            if not os.path.exists(user.tune) and set(windows_of(process.pid)) - shown:
                return "box"
            return None

        if wait_for(f"{user.tune}", composed, 240) == "box":
            unreadable = unreadable_by_others(prefix)
            raise Failure(f"a box came up for uid {user.uid} and no tune was written; closed to other users "
                          f"in {prefix}: {unreadable or 'nothing'}")
        process.send_signal(signal.SIGTERM)
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure("the program still ran 60 s after SIGTERM")
        if status != 0:
            raise Failure(f"the program ended with status {status} on SIGTERM")
    except Failure:
        if process.poll() is None:
            process.kill()
            process.wait()
        print(user.printed())
        raise
    print(f"{user.tune} composed as uid {user.uid}")


def compose(source, prefix):
    if os.geteuid() != 0:
        print("only root can run the installed program as another user")
        return 77
    hold_display()
    top = os.path.dirname(os.path.dirname(prefix))
    program = os.path.join(prefix, "lib", "zep")
    before = fingerprint(program)
    administrator = User(source, os.path.join(top, "root"), uid=0)
    user = User(source, os.path.join(top, "user"))
    compose_once(administrator, prefix)
    compose_once(user, prefix)
    problems = []
    after = fingerprint(program)
    if after != before:
        changed = sorted(set(before.items()) ^ set(after.items()))
        problems.append(f"beside the installed program: {changed}")
    status = os.lstat(user.work) if os.path.isdir(user.work) else None
    if not status or status.st_uid != user.uid or status.st_mode & 0o777 != 0o700 \
            or not os.path.isfile(os.path.join(user.work, "temp.mid")):
        problems.append(f"the user's work files are not in its private folder {user.work}")
    if problems:
        print(user.printed())
        raise Failure("; ".join(problems))
    shutil.rmtree(administrator.root)
    shutil.rmtree(user.root)


def main():
    try:
        if sys.argv[1] == "stage":
            stage(*sys.argv[2:7])
            return 0
        return compose(*sys.argv[2:4]) or 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
