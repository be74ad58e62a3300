#!/usr/bin/env python3
"""Fails when an object file of the framework's libraries holds instructions its build may not use.

Usage: check_kernel_instructions.py <build folder> [objdump] [nm] [ld]

Every object below <build folder>/<layer>/CMakeFiles/ (the layers' libraries; not the tests) is
disassembled, and so are the objects of the tests' shim build of the AVX-512 sources.
- The vector kernels' AVX2 build (sources under dsp/kernels/avx2/) may use AVX2, FMA and BMI2 but
  nothing of AVX-512: no zmm register, no opmask register, no xmm16-31 or ymm16-31, no EVEX
  masking. The shim build (the AVX-512 sources compiled for AVX2 processors) keeps the same rules.
- The AVX-512 build (dsp/kernels/avx512/) may use zmm and opmask registers (AVX-512 F and BW), but
  no EVEX-encoded instruction on xmm or ymm vectors (AVX-512 VL) and no AVX-512 DQ instruction.
- Every other object is the x86-64 baseline: no VEX-encoded instruction at all (so no ymm, no fused
  multiply-add).
An object of a vector build that defines a weak symbol outside its namespace (an inline function or
template a baseline caller could be linked to) fails too, and so does a unity batch source that
includes a vector build's source.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

AVX2_SOURCE = "kernels/avx2/"
AVX512_SOURCE = "kernels/avx512/"
SHIM_OBJECTS = "tests/CMakeFiles/kelvory_avx512_shim.dir"
AVX512_OPERAND = re.compile(r"%zmm|%k[0-7]\b|\{%k|%[xy]mm(1[6-9]|2[0-9]|3[01])\b")

# The namespace each vector build's symbols live in.
NAMESPACE = {"avx2": "avx2::", "avx512": "avx512::", "shim": "avx512_shim::"}

# A superset of the faults below, searched over a whole disassembly at once: an object it does not
# match has no fault, so only the few that match are read line by line (the lines cost four times
# the search). Plain substrings and one pattern with a literal start: a single pattern of
# alternatives costs five times as much.
OPMASK_OPERAND = re.compile(r"%k[0-7]\b")


def baseline_suspect(output: str) -> bool:
    return (output.startswith("\tv") or "\n\tv" in output or "%ymm" in output or "%zmm" in output
            or OPMASK_OPERAND.search(output) is not None)


# AVX-512 DQ: the mnemonics themselves, and the logic on floats of 512-bit vectors.
DQ_MNEMONIC = re.compile(r"^(vfpclass|vreduce|vrange|vpmullq$|vcvtt?p[sd]2u?qq|vcvtu?qq2p[sd]|vextract[fi](64x2|32x8)$"
                         r"|vinsert[fi](64x2|32x8)$|vbroadcast[fi](32x2|64x2|32x8)$|vpmovm2[dq]$|vpmov[dq]2m$"
                         r"|k[a-z]+b$|kadd[bw]$|ktest[bw]$)")
DQ_ON_ZMM = re.compile(r"^v(andn?|x?or)p[sd]$")
# EVEX forms on xmm that AVX-512 F (or BW) has without VL: the scalar instructions, moves to and
# from general registers, and the single-element inserts, extracts and half moves.
SCALAR_MNEMONIC = re.compile(r"(ss|sd|si|usi)[lq]?$|^vmov[dq]$|^v(insert|extract)ps$|^vmov(l|h|lh|hl)p[sd]$"
                             r"|^vp(insr|extr)[bw]$")
ASAN_SHADOW_STORE = re.compile(r"^vmovdqu8 %[xy]mm[0-9]+,0x7fff[89a-f][0-9a-f]{3}\(%r[a-z0-9]+\)$")


# Every code section of an object in one, and the groups' sections with them.
ONE_CODE_SECTION = "SECTIONS { .text : { *(.text .text.*) } }\n"


def disassembly(objdump: str, ld: str, path: pathlib.Path, scratch: pathlib.Path, raw: bool = False) -> str:
    """objdump -d of a copy of the object linked with its code sections in one: in the object itself
    every section starts at 0, and objdump looks for each one's symbols among all those at its
    address, a search that grows with the square of the sections (one an inline function, thousands
    in a unity batch under a sanitizer), and takes most of its time. The same instructions either
    way, with the linker's no-operation padding between the sections."""
    script = scratch / "one_code_section.ld"
    if not script.exists():
        script.write_text(ONE_CODE_SECTION)
    merged = scratch / "merged.o"
    subprocess.run([ld, "-r", "--force-group-allocation", "-T", str(script), "-o", str(merged), str(path)],
                   check=True, capture_output=True)
    # No addresses: nothing reads them, and objdump prints a sixth less without them.
    options = ["-d", "--no-addresses"] if raw else ["-d", "--no-addresses", "--no-show-raw-insn"]
    return subprocess.run([objdump, *options, str(merged)], check=True, capture_output=True, text=True).stdout


def instructions(output: str, raw: bool):
    """(function, text, encoding bytes or None) of every instruction, mnemonic first; raw when the
    disassembly shows each instruction's bytes before it."""
    function = "?"
    for line in output.splitlines():
        if line.endswith(">:"):
            function = line[line.find("<") + 1:-2]
            continue
        if not line.startswith("\t"):
            continue
        if raw:
            # A long instruction's last bytes continue on a line of their own, with no text.
            encoding, _, text = line[1:].partition("\t")
            if text.strip():
                yield function, text.strip(), encoding.split() or None
        elif line.strip() != "...":
            yield function, line.strip(), None


def evex_512_bits(encoding) -> bool:
    """Whether an EVEX prefix says 512-bit vectors (L'L = 2 in its fourth byte): a narrowing
    conversion from memory then names only the xmm or ymm it writes."""
    return encoding is not None and len(encoding) >= 4 and (int(encoding[3], 16) >> 5) & 3 == 2


def avx512_fault(text: str, encoding) -> str:
    """Why an instruction of the AVX-512 build is not AVX-512 F and BW (with AVX2), or ''."""
    first_byte = encoding[0] if encoding else None
    mnemonic = text.split(None, 1)[0] if text else ""
    if DQ_MNEMONIC.search(mnemonic) or (DQ_ON_ZMM.match(mnemonic) and "%zmm" in text):
        return "AVX-512 DQ"
    # In 64-bit code 62 always starts an EVEX prefix. GCC 12 under AddressSanitizer writes a stack
    # frame's shadow bytes (at 0x7fff8000 past the scaled address) with an EVEX xmm or ymm store when BW
    # is on, VL or not: the sanitizer's code, never the kernel's.
    if (first_byte == "62" and re.search(r"%[xy]mm", text) and "%zmm" not in text
            and not SCALAR_MNEMONIC.search(mnemonic) and ASAN_SHADOW_STORE.search(text) is None
            and not evex_512_bits(encoding)):
        return "AVX-512 VL (EVEX on xmm or ymm)"
    return ""


def faults_in_disassembly(output: str, path, build: str):
    """The faults of an object's disassembly; build is baseline, avx2, shim or avx512."""
    if build in ("avx2", "shim"):
        if not AVX512_OPERAND.search(output):
            return
    elif build == "baseline" and not baseline_suspect(output):
        return
    for function, text, encoding in instructions(output, raw=build == "avx512"):
        mnemonic = text.split(None, 1)[0] if text else ""
        if build in ("avx2", "shim"):
            if AVX512_OPERAND.search(text):
                yield f"{path}: AVX-512 in the {build} build, {function}: {text}"
        elif build == "avx512":
            why = avx512_fault(text, encoding)
            if why:
                yield f"{path}: {why} in the AVX-512 build, {function}: {text}"
        elif mnemonic.startswith("v") or "%ymm" in text or "%zmm" in text or re.search(r"%k[0-7]\b", text):
            yield f"{path}: AVX in a baseline object, {function}: {text}"


def weak_symbol_faults(output: str, path, build: str):
    """The weak symbols of a vector build's object (nm -C --defined-only) outside its namespace."""
    namespace = NAMESPACE[build]
    for line in output.splitlines():
        fields = line.split(None, 2)
        # DW.ref.* are the unwinder's references to the personality routine: data, no code.
        if (len(fields) == 3 and fields[1] in ("W", "V", "u") and not fields[2].startswith(namespace)
                and not fields[2].startswith("DW.ref.")):
            yield f"{path}: weak symbol outside namespace {namespace[:-2]}: {fields[2]}"


def build_of(path: pathlib.Path) -> str:
    text = path.as_posix()
    if SHIM_OBJECTS in text:
        return "shim"
    if AVX512_SOURCE in text:
        return "avx512"
    if AVX2_SOURCE in text:
        return "avx2"
    return "baseline"


def main(build: pathlib.Path, objdump: str, nm: str, ld: str) -> int:
    faults = []
    objects = sorted(p for p in build.glob("*/**/CMakeFiles/**/*.o") if not p.relative_to(build).parts[0]
                     in ("tests", "googletest", "bench"))
    objects += sorted(build.glob(f"{SHIM_OBJECTS}/**/*.o"))
    builds = {path: build_of(path) for path in objects}
    if "avx2" not in builds.values():
        print(f"no AVX2 kernel object below {build}: build the dsp library first")
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        for path in objects:
            kind = builds[path]
            output = disassembly(objdump, ld, path, pathlib.Path(scratch), raw=kind == "avx512")
            faults.extend(faults_in_disassembly(output, path, kind))
            if kind != "baseline":
                symbols = subprocess.run([nm, "-C", "--defined-only", str(path)], check=True, capture_output=True,
                                         text=True).stdout
                faults.extend(weak_symbol_faults(symbols, path, kind))
    for batch in build.glob("**/Unity/*.cxx"):
        text = batch.read_text()
        if AVX2_SOURCE in text or AVX512_SOURCE in text:
            faults.append(f"{batch}: a unity batch includes a vector build's source")
    for fault in faults[:50]:
        print(fault)
    counts = ", ".join(f"{sum(1 for k in builds.values() if k == kind)} {kind}" for kind in ("avx2", "avx512", "shim"))
    print(f"{len(objects)} objects ({counts}), {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    sys.exit(main(pathlib.Path(arguments[0]), arguments[1] if len(arguments) > 1 else "objdump",
                  arguments[2] if len(arguments) > 2 else "nm", arguments[3] if len(arguments) > 3 else "ld"))
