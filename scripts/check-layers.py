#!/usr/bin/env python3
"""Checks that every dependency across folders points down the layers.

    check-layers.py [--list]

Reads every #include of the sources (quoted or bracketed, when it names a file
of this tree) and every target_link_libraries of the CMake files, maps both
ends to their layers and fails on one that points from a lower layer to a
higher one, on a cycle among the libraries, and on a source lying on the
floor of a folder kept by topic. --list prints every
dependency across folders, with its count, and the layer of each end.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Lowest first. A layer may use its own and every lower layer. An entry is a
# folder with everything below it; the longest entry that holds a path names
# its layer. Targets are placed by the folder of their CMake file.
LAYERS = [
    ("platform", ["platform/"]),
    ("common", ["common/"]),
    ("engine", ["engine/"]),
    # The schedule-runner library: our engine behind the platform interface.
    ("runner", ["runner/"]),
    ("ui", ["ui/"]),
    ("selection", ["ui/filesel/"]),
    # The backup program's application object, windows and run modes.
    ("app", ["ui/app/"]),
    ("pages", ["pages/"]),
    # The programs: the backup program's entry, the launcher, the restore
    # program, the Mac tools.
    ("program", ["backup/", "launcher/", "restore/", "mac/"]),
    ("tests", ["tests/", "bench/"]),
]
LAYER_RANK = {name: rank for rank, (name, _) in enumerate(LAYERS)}
# Folders kept by topic: their sources lie in the topic folders below them,
# none on their own floor.
BY_TOPIC = ["common"]
SOURCE_EXTENSIONS = (".c", ".cpp", ".h", ".hpp", ".rc", ".rci", ".inl")
SKIPPED = {"build", ".git"}


def entry_of(path):
    """The layer-map entry (a folder) that holds the path, and its layer."""
    best = None
    for name, entries in LAYERS:
        for entry in entries:
            if path.startswith(entry):
                if best is None or len(entry) > len(best[0]):
                    best = (entry, name)
    return best


def folder_of(path):
    """The nearest folder above the path with a CMake file of its own."""
    folder = os.path.dirname(path)
    while folder and not os.path.exists(os.path.join(ROOT, folder, "CMakeLists.txt")):
        folder = os.path.dirname(folder)
    return folder or "."


def tree_files():
    for top, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not (top == ROOT and d.startswith("build")))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(top, name), ROOT).replace(os.sep, "/")


INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def include_edges(files):
    """(from file, line, to file) for every include that names a file of the tree."""
    by_suffix = defaultdict(list)
    for path in files:
        parts = path.split("/")
        for i in range(len(parts)):
            by_suffix["/".join(parts[i:])].append(path)
    edges = []
    for path in files:
        if not path.endswith(SOURCE_EXTENSIONS):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            name = os.path.normpath(match.group(1)).replace(os.sep, "/")
            line = text.count("\n", 0, match.start()) + 1
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            if beside in files:
                edges.append((path, line, beside))
                continue
            found = by_suffix.get(name.lstrip("./"), [])
            if not found:
                continue  # a system or third-party header
            # Several files of that name: the one of the includer's own folder
            # or layer, else every candidate must be allowed.
            own = [c for c in found if folder_of(c) == folder_of(path)] or \
                  [c for c in found if entry_of(c)[1] == entry_of(path)[1]]
            for target in own or found:
                edges.append((path, line, target))
    return edges


TARGET = re.compile(r'\badd_(library|executable)\(\s*([A-Za-z0-9_${}]+)')
LINK = re.compile(r'\btarget_link_libraries\(\s*([A-Za-z0-9_${}]+)([^)]*)\)', re.S)
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}


def cmake_graph(files):
    """Targets with the folder of their CMake file, and the links between them."""
    targets = {}
    patterns = []
    links = []
    for path in files:
        if not path.endswith("CMakeLists.txt"):
            continue
        folder = os.path.dirname(path) or "."
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for match in TARGET.finditer(text):
            name = match.group(2)
            if re.fullmatch(r"(\$\{[^}]*\})+", name):
                continue  # made by a function for the names it is given
            if "${" in name:
                patterns.append((re.compile(re.sub(r"\\\$\\\{[^}]*\\\}", ".+", re.escape(name)) + "$"), folder))
            else:
                targets[name] = folder
        for match in LINK.finditer(text):
            source = match.group(1)
            for lib in match.group(2).split():
                if lib not in KEYWORDS and "${" not in lib and "$<" not in lib:
                    links.append((folder, source, lib))

    def folder_of_target(name):
        if name in targets:
            return targets[name]
        for pattern, folder in patterns:
            if pattern.match(name):
                return folder
        return None

    edges = []
    for folder, source, lib in links:
        to_folder = folder_of_target(lib)
        if to_folder is None:
            continue  # a system library or an imported target
        edges.append((source if "${" not in source else None, folder, lib, to_folder))
    return edges


def target_layer(folder):
    return entry_of(folder + "/")[1]


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    listing = "--list" in sys.argv[1:]
    files = set(tree_files())
    failures = []
    counts = defaultdict(int)

    unmapped = sorted({folder_of(p) for p in files if p.endswith(SOURCE_EXTENSIONS) and entry_of(p) is None})
    for folder in unmapped:
        failures.append(f"{folder}: a folder of sources outside every layer")

    for path in sorted(files):
        if path.endswith(SOURCE_EXTENSIONS) and os.path.dirname(path) in BY_TOPIC:
            failures.append(f"{path}: a source on the floor of a folder kept by topic")

    includes = include_edges(sorted(files))
    for path, line, target in includes:
        source_entry, target_entry = entry_of(path), entry_of(target)
        if source_entry is None or target_entry is None:
            continue
        a, b = folder_of(path), folder_of(target)
        if a == b and source_entry == target_entry:
            continue
        counts[("include", a, source_entry[1], b, target_entry[1])] += 1
        if LAYER_RANK[source_entry[1]] < LAYER_RANK[target_entry[1]]:
            failures.append(f"{path}:{line}: includes {target}: "
                            f"{source_entry[1]} may not use {target_entry[1]}")

    graph = defaultdict(set)
    for source, folder, lib, to_folder in cmake_graph(sorted(files)):
        if source is None:
            continue
        graph[source].add(lib)
        a, b = target_layer(folder), target_layer(to_folder)
        if folder != to_folder:
            counts[("link", folder, a, to_folder, b)] += 1
        if LAYER_RANK[a] < LAYER_RANK[b]:
            failures.append(f"{folder}/CMakeLists.txt: {source} links {lib}: {a} may not use {b}")
    cycle = find_cycle(graph)
    if cycle:
        failures.append("a cycle of libraries: " + " -> ".join(cycle))

    if listing:
        for (kind, a, la, b, lb), n in sorted(counts.items()):
            print(f"{kind:8} {a} ({la}) -> {b} ({lb}): {n}")
    for failure in failures:
        print("check-layers: " + failure, file=sys.stderr)
    includes_across = sum(n for k, n in counts.items() if k[0] == "include")
    links_across = sum(n for k, n in counts.items() if k[0] == "link")
    verdict = "FAILED" if failures else "every one points down, no library cycle"
    print(f"check-layers: {includes_across} includes and {links_across} links across folders: {verdict}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
