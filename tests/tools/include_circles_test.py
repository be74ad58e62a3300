#!/usr/bin/env python3
"""The include-circle check against small trees: a circle across folders fails, one inside a folder
or inside an excepted layer passes, and a header with its source counts as one unit."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import include_circles  # noqa: E402
from small_tree import run_on_tree  # noqa: E402


def check(files: dict, *arguments):
    """The exit code and the printed circles of a check of a tree holding only these files."""
    tree = {"layers.txt": "foundation\ndsp\n", **files}
    return run_on_tree(tree, lambda root: include_circles.main(["--check", *arguments, str(root)]))


class IncludeCircles(unittest.TestCase):
    def test_rows(self):
        rows = [
            # (files, extra arguments, expected exit code)
            ({"dsp/a/X.h": '#include "dsp/b/Y.h"\n', "dsp/b/Y.h": '#include "dsp/a/X.h"\n'}, [], 1),
            ({"dsp/a/X.h": '#include "dsp/a/Y.h"\n', "dsp/a/Y.h": '#include "dsp/a/X.h"\n'}, [], 0),
            # The sources close the circle: X's source needs Y, Y's source needs X.
            ({"dsp/a/X.h": "", "dsp/a/X.cpp": '#include "dsp/b/Y.h"\n',
              "dsp/b/Y.h": "", "dsp/b/Y.cpp": '#include "dsp/a/X.h"\n'}, [], 1),
            ({"dsp/a/X.h": "", "dsp/a/X.cpp": '#include "dsp/b/Y.h"\n', "dsp/b/Y.h": ""}, [], 0),
            ({"foundation/a/X.h": '#include "foundation/b/Y.h"\n',
              "foundation/b/Y.h": '#include "foundation/a/X.h"\n'}, ["--except", "foundation"], 0),
            ({"dsp/a/X.h": '#include "dsp/b/Y.h"\n', "dsp/b/Y.h": '#include "dsp/a/X.h"\n'},
             ["--except", "foundation"], 1),
        ]
        for files, arguments, code in rows:
            with self.subTest(files=files, arguments=arguments):
                result, printed = check(files, *arguments)
                self.assertEqual(result, code, printed)
                if code:
                    self.assertIn("dsp/a/X", printed)


if __name__ == "__main__":
    unittest.main()
