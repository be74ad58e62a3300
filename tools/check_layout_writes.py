#!/usr/bin/env python3
"""Fails when YControl's own code writes a layout input without its counting setter.

The layout inputs live in YControlGeometry, private to it and to YControl (the compiler stops
everyone else); YControlGeometry's Store and StorePlace count each change in the revisions of
the controls above. So an assignment to one of them in YControl's files is a fault.
"""
import pathlib
import re
import sys

FIELDS = ("size|collapsedSize|position|minimalSize|effectiveBorder|layoutRatio|layoutValue|layoutPlacement|"
          "scrollOffset|windowPosition|layoutBorder")
WRITE = re.compile(r"(?<![\w.>])(?:\w+->|\w+\.)?(" + FIELDS + r")(?:\.\w+)?\s*(?:[-+*/|&]?=(?!=)|\+\+|--)")
DECLARATION = re.compile(r"\b(?:YSize|YPoint|auto)\s*&?\s+(" + FIELDS + r")\b")


def main(root):
    faults = []
    for path in sorted(pathlib.Path(root, "gui/controls/base").glob("YControl*")):
        if path.name == "YControlGeometry.h":
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            code = line.split("//")[0]
            if WRITE.search(code) and not DECLARATION.search(code):
                faults.append(f"{path.relative_to(root)}:{number}: {line.strip()}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
