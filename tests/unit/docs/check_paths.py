#!/usr/bin/env python3
"""Checks that every file a maintainer's document names in backticks is there.

  check_paths.py ROOT DOC...

A span like `src/main/main.cpp` or `tests/unit/` is a path from ROOT and must exist; a bare file
name like `ipc.cpp` must be the name of some file in the tree. Spans with other characters
(`<area>`, `*`, `:`, quotes, spaces) are not paths and are left alone, and so are paths into
build/, which only a build makes. A document that names no path at all fails too: the check
would otherwise pass for a pattern that matches nothing."""
import os
import re
import sys

SPAN = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"[A-Za-z0-9_.@-]+(/[A-Za-z0-9_.@-]+)*/?")
FILE_NAME = re.compile(r"[A-Za-z0-9_.@-]+\.(cpp|hpp|h|js|mjs|py|cmake|sh|md|json|txt|in|html)")


def file_names(root):
    names = set()
    for folder, dirs, files in os.walk(root):
        if folder == root:
            dirs[:] = [d for d in dirs if d not in ("build", ".git")]
        names.update(files)
    return names


def main():
    root, docs = sys.argv[1], sys.argv[2:]
    names = file_names(root)
    missing, checked = [], 0
    for doc in docs:
        with open(os.path.join(root, doc), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                for span in SPAN.findall(line):
                    if "/" in span and PATH.fullmatch(span):
                        if span.startswith("build/"):
                            continue
                        checked += 1
                        if not os.path.exists(os.path.join(root, span)):
                            missing.append(f"{doc}:{number}: `{span}` does not exist")
                    elif FILE_NAME.fullmatch(span):
                        checked += 1
                        if span not in names:
                            missing.append(f"{doc}:{number}: no file is named `{span}`")
    for line in missing:
        print(line)
    if checked == 0:
        print("no path found in " + ", ".join(docs))
        return 1
    print(f"{checked} paths checked, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
