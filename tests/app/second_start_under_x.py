#!/usr/bin/python3
"""A second start by the same user, as su or cron would start it, on a real X server: the first has a
runtime folder, the second none and a TMPDIR of its own, the same home.

    under-xvfb.sh 1280x1024x24 second_start_under_x.py ZEP SOURCE_FOLDER SCRATCH_FOLDER

Starts the zep binary (copied with its data files to a program folder of its own, its user folders in
the scratch folder) and, while its panel is up, the same program again without the runtime folder and
with another TMPDIR: the second
shows its box and no panel, and ends once the box is answered, while the first runs on. Exits 1 on a
failure.
"""
import os
import shutil
import subprocess
import sys

from program_under_x import Failure, Program, hold_display, wait_for, windows_of, xdotool

ZEP, SOURCE, SCRATCH = sys.argv[1:4]


def second_start(first):
    first.start()
    other_temporary = os.path.join(first.root, "other-tmp")
    os.makedirs(other_temporary, mode=0o700)
    environment = dict(first.environment, TMPDIR=other_temporary)
    environment.pop("XDG_RUNTIME_DIR")
    with open(os.path.join(first.root, "second.log"), "w") as log:
        second = subprocess.Popen([os.path.join(first.folder, "zep")], env=environment, stdout=log,
                                  stderr=subprocess.STDOUT)
        try:
            box = wait_for("the second start's box",
                           lambda: next((window for window, name in windows_of(second.pid).items()
                                         if name == "ZEP"), None), 60)
            panels = [name for name in windows_of(second.pid).values() if name.startswith("ZEP [")]
            if panels:
                raise Failure(f"the second start opened {panels}")
            xdotool("windowfocus", "--sync", box)
            xdotool("key", "--window", box, "Return")
            try:
                status = second.wait(timeout=60)
            except subprocess.TimeoutExpired:
                raise Failure("the second start still ran 60 s after its box was answered")
        finally:
            if second.poll() is None:
                second.kill()
                second.wait()
    with open(log.name) as printed:
        output = printed.read()
    if status != 1 or "lock file" in output:
        raise Failure(f"the second start ended with status {status}, printing: {output}")
    if first.process.poll() is not None or first.panel not in windows_of(first.process.pid):
        raise Failure("the first copy's panel is gone")


def main():
    try:
        hold_display()
    except Failure as failure:
        print(failure)
        return 1
    first = Program(ZEP, SOURCE, SCRATCH)
    try:
        second_start(first)
        print("passed")
    except Failure as failure:
        print(f"FAILED: {failure} (the programs' output is in {first.root})")
        return 1
    finally:
        first.stop()
    shutil.rmtree(first.root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
