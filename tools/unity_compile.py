#!/usr/bin/env python3
"""The compiler launcher of the unity builds: unity_compile.py <compiler command...>

A unity batch (CMake's Unity/unity_<batch>_<lang> file, which includes a few sources of one target)
fails where its files compile apart when two of them define one local name: a helper in an
anonymous namespace, a static constant. Such a batch is split in order before each file the errors
point at, each part compiled again as a batch (down to single files), and the parts' objects are
joined, in the files' order, into the one object the build expects. A new source never breaks the
build, every file is compiled with the build's own command, and a real error still fails, reported
by the compile of that file alone. Any other source is compiled as it is.
"""
import os
import re
import subprocess
import sys
import tempfile

UNITY_SOURCE = re.compile(r"/Unity/unity_[A-Za-z0-9]+_(cxx\.cxx|c\.c)$")
INCLUDE = re.compile(r'^#include "(.+)"$')


def option_value(command, option):
    for index, argument in enumerate(command[:-1]):
        if argument == option:
            return command[index + 1]
    return None


def with_options(command, replacements):
    """The command with the values of the given options replaced; options it lacks are left out."""
    result = []
    skip = False
    for index, argument in enumerate(command):
        if skip:
            skip = False
            continue
        if argument in replacements and index + 1 < len(command):
            result += [argument, replacements[argument]]
            skip = True
        else:
            result.append(argument)
    return result


class Batch:
    def __init__(self, command, work, extension):
        self.command = command
        self.work = work
        self.extension = extension
        self.parts = []
        self.depfiles = []

    def compile(self, files, final):
        """Compiles the files as one unit; returns the compiler's messages, or None when it passed."""
        index = len(self.parts)
        if len(files) == 1:
            source = files[0]
        else:
            source = os.path.join(self.work, f"{index}{self.extension}")
            with open(source, "w") as unit:
                unit.writelines(f'#include "{file}"\n' for file in files)
        part = os.path.join(self.work, f"{index}.o")
        depfile = os.path.join(self.work, f"{index}.d")
        command = with_options(self.command, {"-c": source, "-o": part, "-MF": depfile, "-MT": part})
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode == 0:
            sys.stderr.write(run.stdout)
            self.parts.append(part)
            self.depfiles.append(depfile)
            return None
        if final:
            sys.stderr.write(run.stdout)
        return run.stdout

    def build(self, files):
        """Compiles the files, split as the errors ask; False when a single file fails."""
        messages = self.compile(files, final=len(files) == 1)
        if messages is None:
            return True
        if len(files) == 1:
            return False
        # The parts keep the files' order, so static objects (the tests' registrations among them)
        # are made in the same order as in a build file by file: each part starts at a file the
        # errors point at, or the batch is halved when they point at none after the first.
        cuts = [index for index, file in enumerate(files)
                if index > 0 and re.search(re.escape(file) + r":\d+:\d+: error", messages)]
        if not cuts:
            cuts = [len(files) // 2]
        bounds = [0] + cuts + [len(files)]
        return all(self.build(files[start:end]) for start, end in zip(bounds, bounds[1:]))


def merge_depfiles(depfiles, work, target, source, output):
    """One rule for the batch's object, with every file any of its parts read but the parts' own
    batch files, which are gone once it is built."""
    inputs = [source]
    for depfile in depfiles:
        with open(depfile) as rule:
            text = rule.read().replace("\\\n", " ")
        inputs += [path for path in text.split(":", 1)[-1].split() if not path.startswith(work + "/")]
    with open(output, "w") as rule:
        rule.write(f"{target}: " + " \\\n ".join(dict.fromkeys(inputs)) + "\n")


def main():
    command = sys.argv[1:]
    source = option_value(command, "-c")
    output = option_value(command, "-o")
    if not command or source is None or output is None or not UNITY_SOURCE.search(source):
        os.execvp(command[0], command)
    first = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if first.returncode == 0:
        sys.stderr.write(first.stdout)
        return 0
    with open(source) as unit:
        files = [match.group(1) for match in map(INCLUDE.match, unit.read().splitlines()) if match]
    # Only a batch the compiler rejected is split; a compiler that crashed or was killed fails here.
    if first.returncode < 0 or len(files) < 2 or ": error" not in first.stdout:
        sys.stderr.write(first.stdout)
        return first.returncode if first.returncode > 0 else 1
    with tempfile.TemporaryDirectory(prefix="unity_compile.") as work:
        batch = Batch(command, work, os.path.splitext(source)[1])
        if not batch.build(files):
            return 1
        sys.stderr.write(f"note: {source} compiled in {len(batch.parts)} parts\n")
        subprocess.run(["ld", "-r", "-o", output] + batch.parts, check=True)
        depfile = option_value(command, "-MF")
        if depfile:
            merge_depfiles(batch.depfiles, work, option_value(command, "-MT") or output, source, depfile)
    return 0


if __name__ == "__main__":
    sys.exit(main())
