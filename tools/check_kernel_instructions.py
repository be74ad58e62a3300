#!/usr/bin/env python3
"""Fails when an object file of the framework's libraries holds instructions its build may not use.

Usage: check_kernel_instructions.py <build folder> [objdump] [nm]

Every object below <build folder>/<layer>/CMakeFiles/ (the layers' libraries; not the tests) is
disassembled. The vector kernels' AVX2 build (sources under dsp/kernels/avx2/) may use AVX2, FMA
and BMI2 but nothing of AVX-512: no zmm register, no opmask register, no xmm16-31 or ymm16-31, no
EVEX masking. Every other object is the x86-64 baseline: no VEX-encoded instruction at all (so no
ymm, no fused multiply-add). An AVX2 object that defines a weak symbol outside namespace avx2 (an
inline function or template a baseline caller could be linked to) fails too, and so does a unity
batch source that includes an AVX2 source.
"""
import pathlib
import re
import subprocess
import sys

AVX2_SOURCE = "kernels/avx2/"
AVX512_OPERAND = re.compile(r"%zmm|%k[0-7]\b|\{%k|%[xy]mm(1[6-9]|2[0-9]|3[01])\b")


# A superset of the faults below, searched over a whole disassembly at once: an object it does not
# match has no fault, so only the few that match are read line by line (the lines cost four times
# the search).
BASELINE_SUSPECT = re.compile(r":\s*\t\s*v|%[yz]mm|%k[0-7]\b")


def disassembly(objdump: str, path: pathlib.Path) -> str:
    return subprocess.run([objdump, "-d", "--no-show-raw-insn", str(path)], check=True, capture_output=True,
                          text=True).stdout


def instructions(output: str):
    """(function, text) of every instruction, mnemonic first."""
    function = "?"
    for line in output.splitlines():
        if line.endswith(">:"):
            function = line[line.find("<") + 1:-2]
            continue
        parts = line.split("\t", 1)
        if len(parts) == 2 and parts[0].strip().endswith(":"):
            yield function, parts[1].strip()


def faults_of_object(objdump: str, path: pathlib.Path, avx2: bool):
    output = disassembly(objdump, path)
    if not (AVX512_OPERAND if avx2 else BASELINE_SUSPECT).search(output):
        return
    for function, text in instructions(output):
        mnemonic = text.split(None, 1)[0] if text else ""
        if avx2:
            if AVX512_OPERAND.search(text):
                yield f"{path}: AVX-512 in the AVX2 build, {function}: {text}"
        elif mnemonic.startswith("v") or "%ymm" in text or "%zmm" in text or re.search(r"%k[0-7]\b", text):
            yield f"{path}: AVX in a baseline object, {function}: {text}"


def weak_symbols_outside_the_build(nm: str, path: pathlib.Path):
    output = subprocess.run([nm, "-C", "--defined-only", str(path)], check=True, capture_output=True,
                            text=True).stdout
    for line in output.splitlines():
        fields = line.split(None, 2)
        # DW.ref.* are the unwinder's references to the personality routine: data, no code.
        if (len(fields) == 3 and fields[1] in ("W", "V", "u") and not fields[2].startswith("avx2::")
                and not fields[2].startswith("DW.ref.")):
            yield f"{path}: weak symbol outside namespace avx2: {fields[2]}"


def main(build: pathlib.Path, objdump: str, nm: str) -> int:
    faults = []
    objects = sorted(p for p in build.glob("*/**/CMakeFiles/**/*.o") if not p.relative_to(build).parts[0]
                     in ("tests", "googletest", "bench"))
    avx2_objects = [p for p in objects if AVX2_SOURCE in p.as_posix()]
    if not avx2_objects:
        print(f"no AVX2 kernel object below {build}: build the dsp library first")
        return 1
    for path in objects:
        avx2 = path in avx2_objects
        faults.extend(faults_of_object(objdump, path, avx2))
        if avx2:
            faults.extend(weak_symbols_outside_the_build(nm, path))
    for batch in build.glob("**/Unity/*.cxx"):
        if AVX2_SOURCE in batch.read_text():
            faults.append(f"{batch}: a unity batch includes an AVX2 source")
    for fault in faults[:50]:
        print(fault)
    print(f"{len(objects)} objects ({len(avx2_objects)} of the AVX2 build), {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    sys.exit(main(pathlib.Path(arguments[0]), arguments[1] if len(arguments) > 1 else "objdump",
                  arguments[2] if len(arguments) > 2 else "nm"))
