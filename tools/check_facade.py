#!/usr/bin/env python3
"""Fails when a host adapter or the modular chain reaches past the plug-in façade.

host/ and plugin/modular/ reach a plug-in through plugin/base/PluginBaseCalls.h. The data members
are read from the base's class headers (declarations at class level, not those of nested types);
a member access `->name` or `.name` of one of them, outside comments and strings, is a fault. A
host/ file also may not include the base's class headers, so it can call no operation of the
plug-in but the façade's; only the entries that create a plug-in (and own it until an adapter
binds it) see its class.

The base keeps its state to itself: a data member declared where the class is public is a fault
too; what others read or change of it goes through a method.
"""
import pathlib
import re
import sys

BASE_HEADERS = ["plugin/base/YAudioPluginCore.h", "plugin/base/YAudioPluginBase.h", "plugin/base/YAudioPlugin.h"]
CALLERS = ["host", "plugin/modular"]
CREATORS = {"host/vst2/YVST2Dispatch.cpp", "host/vst3/YVST3Dispatch.cpp", "host/aax/YAAXDispatch.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A class-level declaration (two spaces in) of one variable, with an optional initialiser.
MEMBER = re.compile(r"^  (?!static |using |enum |struct |class |friend |virtual |explicit |return )"
                    r"[A-Za-z_][\w:<>, *&]*?[\s*&>]([A-Za-z_]\w*)(\[[^\]]*\])*\s*(=[^;]*|\{[^;]*\})?;\s*(//.*)?$")
# Records of other types whose fields share a name with a member of the base.
OTHER_RECORDS = {"setup", "description", "analysis"}
ACCESS = re.compile(r"^ (public|protected|private):")
CLASS = re.compile(r"^(class|struct) \w+[^;]*$")
COMMENT = re.compile(r"//.*?$|/\*.*?\*/", re.S | re.M)
STRING = re.compile(r'"(\\.|[^"\\])*"')


def declarations(root: pathlib.Path):
    """(header, line number, name, access) of every class-level data member of the base."""
    found = []
    for header in BASE_HEADERS:
        access = "public"
        for number, line in enumerate((root / header).read_text().splitlines(), 1):
            opening = CLASS.match(line)
            if opening:
                access = "private" if opening.group(1) == "class" else "public"
                continue
            specifier = ACCESS.match(line)
            if specifier:
                access = specifier.group(1)
                continue
            if "(" in line.split("=")[0].split("{")[0]:
                continue
            match = MEMBER.match(line)
            if match:
                found.append((header, number, match.group(1), access))
    return found


def members(root: pathlib.Path):
    return {name for _, _, name, _ in declarations(root)}


def main(root: pathlib.Path) -> int:
    names = members(root)
    if not names:
        print("no data members found in the base headers")
        return 1
    access = re.compile(r"(\w*)\s*(->|\.)(" + "|".join(sorted(names)) + r")\b(?!\s*\()")
    faults = [f"{header}:{number}: {name} is a public data member of the base; keep it behind a method"
              for header, number, name, access in declarations(root) if access == "public"]
    for caller in CALLERS:
        for file in sorted((root / caller).rglob("*")):
            if file.suffix not in (".h", ".cpp") or not file.is_file():
                continue
            relative = file.relative_to(root).as_posix()
            raw = file.read_text()
            if relative.startswith("host/") and relative not in CREATORS:
                for number, line in enumerate(raw.splitlines(), 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) in BASE_HEADERS:
                        faults.append(f"{relative}:{number}: includes {match.group(1)}; reach the plug-in through the façade")
            text = STRING.sub('""', COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), raw))
            for number, line in enumerate(text.splitlines(), 1):
                for match in access.finditer(line):
                    if match.group(1) in OTHER_RECORDS:
                        continue
                    faults.append(f"{relative}:{number}: names the base's {match.group(3)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)))
