#!/usr/bin/env python3
"""The façade check against small trees: a caller naming a base field fails, façade calls,
methods, comments and other records' fields of the same name pass; a host file other than a
creating entry that includes a base class header fails; a data member the base declares where it
is public fails."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_facade  # noqa: E402

BASE = {
    "plugin/base/YAudioPluginCore.h": ("class YAudioPluginCore {\n public:\n  virtual YString GetName() const;\n\n"
                                       " protected:\n  YString moduleName;\n};\n"),
    "plugin/base/YAudioPluginBase.h": ("class YAudioPluginBase {\n public:\n"
                                       "  struct Entry {\n    std::int32_t time = 0;\n  };\n"
                                       "  static constexpr std::int32_t kLimit = 4;\n"
                                       "  std::int32_t GetRowCount() const { return rows; }\n\n private:\n"
                                       "  std::int32_t channelStride = 2;\n"
                                       "  std::int32_t furtherBlock[6] = {0, 0, 0, 0, 0, 0};\n};\n"),
    "plugin/base/YAudioPlugin.h": ("class YAudioPlugin {\n  std::atomic<bool> recheckDue{false};\n\n public:\n"
                                   "  double GetSampleRate() const { return sampleRate; }\n\n private:\n"
                                   "  double sampleRate = 0.0;\n};\n"),
}


def check(caller: str, text: str, headers=None):
    with tempfile.TemporaryDirectory() as root:
        for name, content in {**BASE, **(headers or {}), caller: text}.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(content)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            code = check_facade.main(pathlib.Path(root))
        return code, printed.getvalue()


class CheckFacade(unittest.TestCase):
    def test_members_are_the_class_level_variables(self):
        with tempfile.TemporaryDirectory() as root:
            for name, content in BASE.items():
                path = pathlib.Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(content)
            self.assertEqual(check_facade.members(pathlib.Path(root)),
                             {"moduleName", "channelStride", "furtherBlock", "recheckDue", "sampleRate"})

    def test_rows(self):
        rows = [
            # (caller file, its text, expected exit code)
            ("host/vst2/A.cpp", "int s = plugin->channelStride;\n", 1),
            ("host/vst3/B.cpp", "x = GetPlugin()->furtherBlock[2];\n", 1),
            ("plugin/modular/C.cpp", "if (module.recheckDue) Run();\n", 1),
            ("host/vst2/D.cpp", "int s = plugin_calls::GetBusLayout(*plugin).stride;\n", 0),
            ("host/vst2/E.cpp", "n = plugin->GetRowCount();\n", 0),
            ("host/vst2/F.cpp", "// plugin->channelStride is read by the façade\n", 0),
            ("host/vst2/G.cpp", 'Log("plugin->sampleRate");\n', 0),
            ("host/vst3/H.cpp", "const double rate = setup->sampleRate;\n", 0),
            ("product/I.cpp", "int s = plugin->channelStride;\n", 0),
            ("host/vst3/J.cpp", '#include "plugin/base/YAudioPlugin.h"\n', 1),
            ("host/vst2/YVST2Dispatch.cpp", '#include "plugin/base/YAudioPlugin.h"\n', 0),
            ("plugin/modular/K.cpp", '#include "plugin/base/YAudioPlugin.h"\n', 0),
            ("host/vst3/L.cpp", '#include "plugin/base/PluginBaseCalls.h"\n', 0),
        ]
        for name, text, code in rows:
            with self.subTest(file=name, text=text):
                result, printed = check(name, text)
                self.assertEqual(result, code, printed)
                if code:
                    self.assertIn(f"{name}:1:", printed)

    def test_public_data_members_of_the_base(self):
        header = "plugin/base/YAudioPlugin.h"
        rows = [
            # (the header's text, the line of the fault or 0 when it passes)
            ("class YAudioPlugin {\n public:\n  double GetRate() const;\n  double rate = 0.0;\n};\n", 4),
            ("class YAudioPlugin {\n public:\n  std::atomic<std::int32_t> publishedTail{-1};\n};\n", 3),
            ("class YAudioPlugin {\n private:\n  double rate = 0.0;\n\n public:\n  YBoolParameter bypass{on};\n};\n", 6),
            ("struct YAudioPlugin {\n  double rate = 0.0;\n};\n", 2),
            ("class YAudioPlugin {\n  double rate = 0.0;\n};\n", 0),
            ("class YAudioPlugin {\n protected:\n  double rate = 0.0;\n};\n", 0),
            ("class YAudioPlugin {\n public:\n  struct Settings {\n    double rate = 0.0;\n  };\n"
             "  static constexpr std::int32_t kCount = 13;\n  using Lines = YArray<float, 0>;\n"
             "  double GetRate() const { return rate; }\n\n private:\n  double rate = 0.0;\n};\n", 0),
        ]
        for text, line in rows:
            with self.subTest(text=text):
                result, printed = check("host/vst2/A.cpp", "n = plugin->GetRowCount();\n", {header: text})
                self.assertEqual(result, 1 if line else 0, printed)
                if line:
                    self.assertIn(f"{header}:{line}: ", printed)
                    self.assertIn("public data member", printed)


if __name__ == "__main__":
    unittest.main()
