#!/usr/bin/env python3
"""The layer check against small trees: a higher include fails, and so does one of a layer the folder
is barred from; a lower or same-layer one passes."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402
from small_tree import run_on_tree  # noqa: E402


def check(files: dict):
    """The exit code and the printed faults of a check of a tree holding only these files."""
    return run_on_tree(files, check_layers.main)


class CheckLayers(unittest.TestCase):
    def test_rows(self):
        rows = [
            # (file, its text, expected exit code)
            ("dsp/a/Low.cpp", '#include "foundation/text/YString.h"\n', 0),
            ("dsp/a/Same.h", '#include "dsp/b/Other.h"\n', 0),
            ("dsp/a/System.cpp", "#include <vector>\n", 0),
            ("storage/a/High.cpp", '#include "dsp/kernels/YKernel.h"\n', 1),
            ("dsp/a/High.h", '  #  include "plugin/parameters/YParameter.h"\n', 1),
            ("gui/windows/W.cpp", '#include "gui/controls/YButton.h"\n', 1),
            ("gui/editors/E.cpp", '#include "presets/P.h"\n', 0),
            ("presets/P.cpp", '#include "gui/editors/E.h"\n', 1),
            # The controls stand on values, and reach no parameter of the plug-in.
            ("gui/controls/standard/C.cpp", '#include "values/YValue.h"\n', 0),
            ("gui/controls/standard/C.cpp", '#include "plugin/parameters/YParameter.h"\n', 1),
            ("gui/binding/B.cpp", '#include "plugin/parameters/YParameter.h"\n', 0),
            ("gui/controls/B.h", '#include "gui/binding/YParameterBinding.h"\n', 1),
            ("gui/editors/E.cpp", '#include "host/vst3/A.h"\n', 1),
            ("product/P.cpp", '#include "host/vst3/A.h"\n', 1),
            ("host/vst3/A.cpp", '#include "product/P.h"\n', 0),
        ]
        for name, text, code in rows:
            with self.subTest(file=name, text=text):
                result, printed = check({name: text})
                self.assertEqual(result, code, printed)
                if code:
                    self.assertIn(f"{name}:1:", printed)


if __name__ == "__main__":
    unittest.main()
