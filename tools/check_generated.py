#!/usr/bin/env python3
"""Regenerates the generated content into a temporary folder and compares it with content/, so a
hand edit of a generated file or a generator that no longer matches its output is caught.
Run by ctest ("generated_content"); python3 tools/check_generated.py [--content DIR]."""
import argparse
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_menu_content  # noqa: E402
import make_render_test  # noqa: E402
from content_writer import CONTENT, Writer  # noqa: E402

GENERATORS = {"tools/gen_menu_content.py": gen_menu_content, "tools/make_render_test.py": make_render_test}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--content", default=CONTENT)
    args = p.parse_args()
    problems, owner = [], {}
    with tempfile.TemporaryDirectory(prefix="citypatrol-gen-") as tmp:
        for script, module in GENERATORS.items():
            w = Writer(os.path.join(tmp, os.path.basename(script)))
            module.generate(w)
            for rel in w.written:
                if rel in owner and owner[rel] != script:
                    problems.append(f"{rel}: written by both {owner[rel]} and {script}")
                owner[rel] = script
                mine = os.path.join(args.content, rel)
                if not os.path.exists(mine):
                    problems.append(f"{rel}: {script} writes it but the content folder has none")
                elif not filecmp.cmp(os.path.join(w.root, rel), mine, shallow=False):
                    problems.append(f"{rel}: differs from what {script} writes (edit the generator, then run it)")
    for line in problems:
        print(line)
    print(f"{len(owner)} generated files checked, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
