#!/usr/bin/env python3
"""Differential test of the URL parser against Node's URL.

Both url-parse-lines and Node (node_parse_lines.mjs) answer the same corpus: the generated
strings of generate_corpus.py and every input of the web-platform-tests data. Where the two
disagree, the input must be listed in node_divergences.json with one or more of the reasons in
REASONS, and those reasons must account for the whole difference; for an input from the WPT
data our answer must also be the WPT's (except for the libidn2 cases, which url.wpt_data lists).
Any unlisted or unexplained divergence fails the test.

  differential.py ... --write-table   rewrites node_divergences.json from the divergences seen,
                                      keeping only those the reasons explain (review the diff).
Exits 77 (skipped) when node is not installed."""
import argparse
import itertools
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate_corpus  # noqa: E402

FIELDS = ["href", "protocol", "host", "hostname", "port", "pathname", "search", "hash", "origin"]

TABLE = os.path.join(HERE, "node_divergences.json")


def _set(result, **changes):
    out = dict(result)
    out.update(changes)
    return out


def caret(ours, node, item):
    """The path percent-encode set now holds "^"; Node 20 leaves it as it is."""
    if ours.get("failure"):
        return ours
    path = ours["pathname"].replace("%5E", "^")
    return _set(ours, pathname=path, href=ours["href"].replace(ours["pathname"], path, 1))


def opaque_space(ours, node, item):
    """A space ending an opaque path before "?" or "#" is now "%20"; Node 20 keeps the space."""
    if ours.get("failure") or not ours["pathname"].endswith("%20"):
        return ours
    path = ours["pathname"][:-3] + " "
    return _set(ours, pathname=path, href=ours["href"].replace(ours["pathname"], path, 1))


def ascii_ace_label(ours, node, item):
    """An ASCII host's "xn--" labels are now taken as they are; Node 20 refuses invalid ones."""
    if ours.get("failure"):
        return ours
    labels = ours["hostname"].split(".")
    return {"failure": True} if any(l.startswith("xn--") for l in labels) else ours


def dot_dot_before_query(ours, node, item):
    """A ".." segment ending a non-special path before "?" or "#" leaves the path "/" (shorten,
    then append an empty segment); Node 20 leaves it empty, which does not reparse the same."""
    if ours.get("failure") or ours["pathname"] != "/":
        return ours
    href = ours["href"]
    cuts = [i for i in (href.find("/?"), href.find("/#")) if i >= 0]
    cut = min(cuts) if cuts else (len(href) - 1 if href.endswith("/") else -1)
    if cut < 0:
        return ours
    return _set(ours, pathname="", href=href[:cut] + href[cut + 1:])


def opaque_base(ours, node, item):
    """A relative reference against a base with an opaque path (about:blank, data:...) fails
    unless it is only a fragment; Node 20 resolves some of them, e.g. "../x?q" on about:blank."""
    has_opaque_base = isinstance(item, list) and re.match(r"[A-Za-z][A-Za-z0-9+.-]*:(?!/)", item[1])
    return node if ours.get("failure") and has_opaque_base else ours


def libidn2(ours, node, item):
    """libidn2 refuses a code point UTS 46 allows; listed with its reason in url.wpt_data."""
    idna = not node.get("failure") and any(
        l.startswith("xn--") for l in node["hostname"].split("."))
    return node if ours.get("failure") and idna else ours


REASONS = {
    "caret": caret,
    "opaque-space": opaque_space,
    "ascii-ace-label": ascii_ace_label,
    "opaque-base": opaque_base,
    "dot-dot-before-query": dot_dot_before_query,
    "libidn2": libidn2,
}


def explains(reasons, ours, node, line):
    result = ours
    item = json.loads(line)
    for reason in reasons:
        result = REASONS[reason](result, node, item)
    return result == node


def classify(ours, node, line):
    names = list(REASONS)
    for count in (1, 2, 3):
        for combo in itertools.combinations(names, count):
            if explains(combo, ours, node, line):
                return list(combo)
    return None


def run(command, lines):
    result = subprocess.run(command, input="".join(line + "\n" for line in lines),
                            capture_output=True, text=True, encoding="utf-8", check=False)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed ({result.returncode}): {result.stderr[-2000:]}")
    out = [json.loads(line) for line in result.stdout.splitlines()]
    if len(out) != len(lines):
        sys.exit(f"{command[0]} answered {len(out)} lines for {len(lines)}")
    return out


def wpt_items(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    items = {}
    for case in data:
        if not isinstance(case, dict):
            continue
        item = case["input"] if case.get("base") is None else [case["input"], case["base"]]
        if case.get("failure"):
            expected = {"failure": True}
        else:
            expected = {k: case[k] for k in FIELDS if k in case}
        items[json.dumps(item)] = expected
    return items


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--parse-lines", required=True)
    parser.add_argument("--node", default="")
    parser.add_argument("--wpt", required=True)
    parser.add_argument("--write-table", action="store_true")
    args = parser.parse_args()
    with open(TABLE, encoding="utf-8") as f:
        table = json.load(f)

    node = args.node if args.node and os.path.exists(args.node) else shutil.which("node")
    if not node:
        print("SKIPPED: node is not installed, so there is nothing to compare with")
        return 77
    version = subprocess.run([node, "--version"], capture_output=True, text=True).stdout.strip()

    wpt = wpt_items(args.wpt)
    lines = list(dict.fromkeys([json.dumps(i) for i in generate_corpus.corpus()] + list(wpt)))
    ours = run([args.parse_lines], lines)
    theirs = run([node, os.path.join(HERE, "node_parse_lines.mjs")], lines)

    failures = []
    agreeing_listed = []
    seen = {}
    for line, a, b in zip(lines, ours, theirs):
        if a == b:
            if line in table:
                agreeing_listed.append(line)
            continue
        show = f"{line}:\n  ours: {json.dumps(a)}\n  node: {json.dumps(b)}"
        reasons = classify(a, b, line) if args.write_table else table.get(line)
        if reasons is None:
            failures.append(f"{'unexplained' if args.write_table else 'unlisted'} divergence {show}")
            continue
        if not explains(reasons, a, b, line):
            failures.append(f"divergence not explained by {reasons}: {show}")
            continue
        seen[line] = reasons
        expected = wpt.get(line)
        if expected is not None and "libidn2" not in reasons:
            mine = a if a.get("failure") else {k: a[k] for k in expected}
            if mine != expected:
                failures.append(f"listed divergence {line} does not give the WPT result:\n"
                                f"  ours: {json.dumps(a)}\n  wpt:  {json.dumps(expected)}")

    if args.write_table:
        with open(TABLE, "w", encoding="utf-8") as f:
            json.dump(seen, f, indent=0, ensure_ascii=True, sort_keys=True)
            f.write("\n")
        print(f"wrote {len(seen)} divergences to {TABLE}")
    print(f"compared {len(lines)} inputs with node {version}; {len(seen)} listed divergences seen")
    for line in agreeing_listed:
        print(f"note: listed divergence no longer diverges with node {version}: {line}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
