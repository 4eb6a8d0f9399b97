#!/usr/bin/env python3
"""Fails when the files of a folder include each other in a circle.

A header and the source of the same name are one component (Lakos's levelization); a component
depends on every component whose header one of its files includes as #include "name.h". The
components must form levels: none may reach itself through the others. Each circle found is
printed with the includes that close it.

    include_circles.py DIR [--levels]

--levels prints each component's level instead: 1 for those that include none of the others, and
otherwise one more than the highest level they include.
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def components(folder):
    """{component: {component it includes: the file and header that say so}}."""
    names = {}
    for entry in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(entry)
        if ext in (".h", ".cpp"):
            names.setdefault(stem, []).append(entry)
    graph = {name: {} for name in names}
    for name, files in names.items():
        for file in files:
            with open(os.path.join(folder, file), encoding="utf-8") as f:
                for header in INCLUDE.findall(f.read()):
                    other = os.path.splitext(os.path.basename(header))[0]
                    if header.endswith(".h") and other in names and other != name:
                        graph[name].setdefault(other, f"{file} includes {header}")
    return graph


def circles(graph):
    """The strongly connected components of more than one component (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in graph[node]:
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def path_round(graph, group):
    """One circle through the group's first member, as the includes that make it."""
    start = group[0]
    members = set(group)
    # Breadth first from start's successors back to start, within the group.
    frontier = [(other, [graph[start][other]]) for other in sorted(graph[start]) if other in members]
    seen = set()
    while frontier:
        node, via = frontier.pop(0)
        if node == start:
            return via
        if node in seen:
            continue
        seen.add(node)
        for other in sorted(graph[node]):
            if other in members:
                frontier.append((other, via + [graph[node][other]]))
    return []


def levels(graph):
    level = {}

    def of(node):
        if node not in level:
            level[node] = 0  # guards a circle; the check reports those
            level[node] = 1 + max((of(other) for other in graph[node]), default=0)
        return level[node]

    for node in graph:
        of(node)
    return level


def check(folder):
    graph = components(folder)
    found = circles(graph)
    for group in found:
        print(f"include circle among {', '.join(group)}:")
        for step in path_round(graph, group):
            print(f"  {step}")
    return not found


def self_test():
    """The check must find a circle through a third component, and none in a tree."""
    with tempfile.TemporaryDirectory() as folder:
        def write(name, *includes):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write("".join(f'#include "{h}"\n' for h in includes))

        write("a.h", "b.h")
        write("a.cpp", "a.h")
        write("b.h")
        write("b.cpp", "c.h")
        write("c.h", "d.h")
        write("c.cpp", "a.h")  # closes a -> b -> c -> a through a source file
        write("d.h")
        graph = components(folder)
        if circles(graph) != [["a", "b", "c"]] or len(path_round(graph, ["a", "b", "c"])) != 3:
            return False
        write("c.cpp", "d.h")
        return circles(components(folder)) == []


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    folder = argv[1]
    if "--levels" in argv[2:]:
        graph = components(folder)
        for name, level in sorted(levels(graph).items(), key=lambda item: (item[1], item[0])):
            print(f"{level:2}  {name}")
        return 0
    if not self_test():
        print("the check itself misses a circle or finds one in a tree")
        return 1
    if not check(folder):
        return 1
    print(f"{len(components(folder))} components in {folder}, no include circle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
