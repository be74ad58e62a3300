#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or of one its folder is barred from.

The layers, lowest first, come from layers.txt at the repository root, the list the build's
library dependencies are made from as well; its lines "!<folder> <layer>" are the bars.
"""
import pathlib
import re
import sys

LAYER_LIST = pathlib.Path(__file__).resolve().parent.parent / "layers.txt"
LINES = [line.strip() for line in LAYER_LIST.read_text().splitlines() if line.strip() and not line.startswith("#")]
LAYERS = [line for line in LINES if not line.startswith("!")]
BARS = [tuple(line[1:].split()) for line in LINES if line.startswith("!")]
RANK = {name: rank for rank, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def within(path: str, folder: str) -> bool:
    return path == folder or path.startswith(folder + "/")


def layer_of(path: str):
    for name in sorted(LAYERS, key=len, reverse=True):
        if within(path, name):
            return name
    return None


def main(root: pathlib.Path) -> int:
    faults = []
    files = sorted({f for name in LAYERS if (root / name).is_dir() for f in (root / name).rglob("*")})
    for file in files:
        if file.suffix not in (".h", ".cpp", ".c") or not file.is_file():
            continue
        relative = file.relative_to(root).as_posix()
        own = layer_of(relative)
        if own is None:
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = layer_of(match.group(1))
            if target is not None and RANK[target] > RANK[own]:
                faults.append(f"{relative}:{number}: {own} includes {match.group(1)} from the higher layer {target}")
            for folder, barred in BARS:
                if within(relative, folder) and target == barred:
                    faults.append(f"{relative}:{number}: {folder} includes {match.group(1)} from {barred}, "
                                  "which it is barred from")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
