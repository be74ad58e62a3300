#!/usr/bin/env python3
"""Lists the include circles of the source tree: the strongly connected components of its include graph.

A unit is a header with its source (a/b/Name.h and a/b/Name.cpp are the unit a/b/Name): a unit
depends on another when its header or its source includes the other's header, so a source that
includes a header which includes the source's own header back closes a circle. The same graph is
also taken by folder (the folder a unit's files lie in). Headers are included by their path from the
repository root; the folders read are the layers of layers.txt.

  include_circles.py [root]            prints the circles by unit and by folder, largest first
  include_circles.py --check [--except <layer>]... [root]
                                       fails when a circle of units spans more than one folder,
                                       but for one that lies wholly inside an excepted layer
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SUFFIXES = (".h", ".cpp", ".c")


def layers(root: pathlib.Path):
    text = (root / "layers.txt").read_text()
    return [line.strip() for line in text.splitlines() if line.strip() and not line.startswith(("#", "!"))]


def unit_of(path: str) -> str:
    return path.rsplit(".", 1)[0]


def folder_of(unit: str) -> str:
    return unit.rsplit("/", 1)[0] if "/" in unit else "."


def unit_graph(root: pathlib.Path):
    """Each unit with the set of units whose headers it includes (itself left out)."""
    graph = collections.defaultdict(set)
    files = sorted({f for name in layers(root) if (root / name).is_dir() for f in (root / name).rglob("*")})
    for file in files:
        if file.suffix not in SUFFIXES or not file.is_file():
            continue
        unit = unit_of(file.relative_to(root).as_posix())
        graph[unit]
        for line in file.read_text(errors="replace").splitlines():
            match = INCLUDE.match(line)
            if match and (root / match.group(1)).is_file():
                target = unit_of(match.group(1))
                if target != unit:
                    graph[unit].add(target)
    for targets in list(graph.values()):
        for target in targets:
            graph[target]
    return graph


def folder_graph(graph):
    folders = collections.defaultdict(set)
    for unit, targets in graph.items():
        folders[folder_of(unit)]
        for target in targets:
            if folder_of(target) != folder_of(unit):
                folders[folder_of(unit)].add(folder_of(target))
    return folders


def circles(graph):
    """The strongly connected components of more than one node, largest first (Tarjan, without recursion)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found, key=lambda component: (-len(component), component))


def spanning(found):
    """The circles whose units lie in more than one folder."""
    return [component for component in found if len({folder_of(unit) for unit in component}) > 1]


def report(root: pathlib.Path) -> None:
    graph = unit_graph(root)
    by_unit = circles(graph)
    across = spanning(by_unit)
    by_folder = circles(folder_graph(graph))
    largest = len(by_unit[0]) if by_unit else 0
    print(f"{len(graph)} units; {len(by_unit)} circles of units (largest {largest}), "
          f"{len(across)} spanning two folders or more; {len(by_folder)} circles of folders")
    for title, found in (("units", by_unit), ("folders", by_folder)):
        for number, component in enumerate(found, 1):
            print(f"\ncircle of {title} {number} ({len(component)}):")
            for member in component:
                print(f"  {member}")


def inside(unit: str, layer: str) -> bool:
    return unit.startswith(layer + "/")


def check(root: pathlib.Path, excepted) -> int:
    across = [component for component in spanning(circles(unit_graph(root)))
              if not any(all(inside(unit, layer) for unit in component) for layer in excepted)]
    for component in across:
        folders = sorted({folder_of(unit) for unit in component})
        print(f"a circle of {len(component)} units spans {', '.join(folders)}:")
        for unit in component:
            print(f"  {unit}")
    return 1 if across else 0


def main(arguments) -> int:
    checking = False
    excepted = []
    rest = []
    words = iter(arguments)
    for word in words:
        if word == "--check":
            checking = True
        elif word == "--except":
            excepted.append(next(words, "").rstrip("/"))
        else:
            rest.append(word)
    root = pathlib.Path(rest[0] if rest else pathlib.Path(__file__).resolve().parent.parent).resolve()
    if checking:
        return check(root, excepted)
    report(root)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
