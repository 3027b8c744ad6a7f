#!/usr/bin/env python3
"""Runs every content generator into a temporary folder and compares what it writes with content/,
so a hand edit of a generated file or a generator that no longer matches its output is caught.
Run by ctest ("generated_content"); python3 tools/check_generated.py [--content DIR] [NAME...]."""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(TOOLS, "..", "content"))

# Each generator takes --out DIR. The folders it owns hold nothing but its output, so a committed
# file there that it no longer writes is stale too.
GENERATORS = {
    "gen_menu_content.py": [],
    "make_cutscenes.py": ["templates/cutscenes", "templates/effects"],
    "make_render_test.py": [],
    "gen_driving_controls.py": ["templates/controls", "templates/hud"],
    "make_models.py": ["models", "templates/vehicles/models"],
    "make_city.py": ["templates/city", "city", "scenes/city"],
    "make_test_track.py": [],
    "make_missions.py": ["templates/missions"],
}


def files_under(root):
    for folder, _, names in os.walk(root):
        for n in names:
            yield os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/")


def check(script, owned, content, tmp, owner, problems):
    out = os.path.join(tmp, script)
    run = subprocess.run([sys.executable, os.path.join(TOOLS, script), "--out", out],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        problems.append(f"{script} failed ({run.returncode}): {run.stderr.strip()}")
        return
    made = set(files_under(out))
    for rel in sorted(made):
        if rel in owner and owner[rel] != script:
            problems.append(f"{rel}: written by both {owner[rel]} and {script}")
        owner[rel] = script
        mine = os.path.join(content, rel)
        if not os.path.exists(mine):
            problems.append(f"{rel}: {script} writes it but the content folder has none")
        elif not filecmp.cmp(os.path.join(out, rel), mine, shallow=False):
            problems.append(f"{rel}: differs from what tools/{script} writes (edit the generator, then run it)")
    for folder in owned:
        for rel in files_under(os.path.join(content, folder)):
            rel = f"{folder}/{rel}"
            if rel not in made:
                problems.append(f"{rel}: committed in a folder of tools/{script}, which no longer writes it")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--content", default=CONTENT)
    p.add_argument("names", nargs="*", help="generators to check (default: all)")
    args = p.parse_args()
    unknown = [n for n in args.names if n not in GENERATORS]
    if unknown:
        p.error("no such generator: " + ", ".join(unknown) + " (known: " + ", ".join(GENERATORS) + ")")
    problems, owner = [], {}
    with tempfile.TemporaryDirectory(prefix="citypatrol-gen-") as tmp:
        for script in args.names or GENERATORS:
            check(script, GENERATORS[script], args.content, tmp, owner, problems)
    for line in problems:
        print(line)
    print(f"{len(owner)} generated files checked, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
