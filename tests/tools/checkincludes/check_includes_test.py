#!/usr/bin/env python3
"""The include check over tiny trees made in a temporary folder: each rule's
breaks are found with their lines, allowed includes are not reported, and
the baseline accepts today's findings but fails on a new one and on a line
of its own that no longer occurs.

    check_includes_test.py <scripts/check-includes.py> [unittest arguments]
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.abspath(sys.argv.pop(1))
_spec = importlib.util.spec_from_file_location("check_includes", SCRIPT)
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)

# Files that the include lines of the cases reach.
COMMON_FILES = {
    "platform/os/include/os/Files.h": "",
    "platform/hostutils/include/hostutils/Log.h": "",
    "platform/hostsdk/Own.proto": "",
    "src/common/vuz/include/vuz/Log.h": "",
    "src/common/vuz/include/hostutils/Log.h": "",
    "src/common/proto/Plugin.proto": "",
    "src/qt/vel4/logic/src/common/Utils.h": "",
    "src/qt/vel4/velQtAppLib/CMakeLists.txt": "",
    "src/qt/vel4/velQtAppLib/src/common/UIContext.h": "",
    "src/qt/vel4/velQtAppLib/src/filter/Filter.h": "",
    "src/qt/vel4/app/src/IAV.h": "",
    "src/qt/vel4/hdr/CMakeLists.txt": "",
    "src/qt/vel4/hdr/HdrConfig.h": "",
    "src/qt/vel4/quell/QuellConfig.h": "",
    "src/installer/utils/include/setup/Installer.h": "",
    "tools/samplegen/include/samplegen/Render.h": "",
    "tests/support/include/testsupport/TestRoot.h": "",
    "benchmarks/support/BenchTimer.h": "",
}


def lines(*texts):
    return "".join(text + "\n" for text in texts)


# (case, files of the case, the breaks it must report: (file:line, a part of the reason))
BREAKS = [
    ("platform includes src", {
        "platform/os/src/Files.cpp": lines('#include "os/Files.h"', "", "#include <vector>", '#include "vuz/Log.h"'),
    }, [("platform/os/src/Files.cpp:4", "platform/ includes src/")]),
    ("platform includes tools", {
        "platform/orvengine/src/Sample.cpp": lines("#include <string>", "#include <samplegen/Render.h>"),
    }, [("platform/orvengine/src/Sample.cpp:2", "platform/ includes tools/")]),
    ("platform includes headers made from a protocol of src", {
        "platform/hostutils/src/Server.cpp": lines('#include "Plugin.grpc.pb.h"', '#include "Plugin.pb.h"'),
        # Made headers in a build tree or in git's folder are not the tree's files.
        "build/test/src/common/proto/Plugin.pb.h": "",
        "build-own/hostutils/Plugin.grpc.pb.h": "",
        ".git/hostutils/Plugin.pb.h": "",
    }, [("platform/hostutils/src/Server.cpp:1", "src/common/proto/Plugin.proto"),
        ("platform/hostutils/src/Server.cpp:2", "src/common/proto/Plugin.proto")]),
    ("src includes tools, tests and benchmarks", {
        "src/common/vuz/src/Log.cpp": lines('#include "vuz/Log.h"', '#include "samplegen/Render.h"',
                                            '#include "testsupport/TestRoot.h"', '#include "BenchTimer.h"'),
    }, [("src/common/vuz/src/Log.cpp:2", "src/ includes tools/"),
        ("src/common/vuz/src/Log.cpp:3", "src/ includes tests/"),
        ("src/common/vuz/src/Log.cpp:4", "src/ includes benchmarks/")]),
    ("tools include tests", {
        "tools/samplegen/src/Render.cpp": lines('#include "samplegen/Render.h"', '#include "testsupport/TestRoot.h"'),
    }, [("tools/samplegen/src/Render.cpp:2", "tools/ includes tests/")]),
    ("a library includes an application", {
        "src/qt/vel4/velQtAppLib/src/ui/UiController.h": lines(
            "#pragma once", '#include "IAV.h"', '#include "filter/Filter.h"', '#include "QuellConfig.h"'),
        "src/qt/vel4/app/src/IAV.cpp": lines('#include "IAV.h"', '#include "HdrConfig.h"'),
    }, [("src/qt/vel4/velQtAppLib/src/ui/UiController.h:4", "includes the application src/qt/vel4/quell/"),
        ("src/qt/vel4/app/src/IAV.cpp:2", "includes the application src/qt/vel4/hdr/")]),
    ("an application includes another", {
        "src/qt/vel4/hdr/HdrUi.cpp": lines('#include "HdrConfig.h"', '#include "QuellConfig.h"'),
        "src/photoshop/FilterBase/src/Run.cpp": lines("#include <setup/Installer.h>"),
        # No CMakeLists.txt between color/ and the root: the relative include stays in its target's folder.
        "src/qt/vel4/color/Color.cpp": lines('#include "../quell/QuellConfig.h"'),
    }, [("src/qt/vel4/hdr/HdrUi.cpp:2", "the application src/qt/vel4/hdr/ includes the application src/qt/vel4/quell/"),
        ("src/photoshop/FilterBase/src/Run.cpp:1", "includes the application src/installer/"),
        ("src/qt/vel4/color/Color.cpp:1", "src/qt/vel4/color/ includes the application src/qt/vel4/quell/")]),
    ("relative includes that leave their target's folder", {
        "src/qt/vel4/hdr/HdrImageSelection.cpp": lines('#include "HdrConfig.h"',
                                                       '#include "../logic/src/common/Utils.h"'),
        "src/qt/vel4/velQtAppLib/src/filter/Info.h": lines(
            "#pragma once", "", '#include "../../../logic/src/common/Utils.h"', '#include "../../../gone/Missing.h"'),
    }, [("src/qt/vel4/hdr/HdrImageSelection.cpp:2", "leaves src/qt/vel4/hdr/"),
        ("src/qt/vel4/velQtAppLib/src/filter/Info.h:3", "leaves src/qt/vel4/velQtAppLib/"),
        ("src/qt/vel4/velQtAppLib/src/filter/Info.h:4", "leaves src/qt/vel4/velQtAppLib/")]),
]

# (case, files of the case) that break no rule.
ALLOWED = [
    ("src includes platform", {
        "src/common/vuz/src/Files.cpp": lines('#include "os/Files.h"', "#include <os/Files.h>"),
    }),
    ("an application includes its own files and the libraries", {
        "src/qt/vel4/quell/QuellUi.cpp": lines('#include "QuellConfig.h"', '#include "common/UIContext.h"',
                                               '#include "IAV.h"', '#include "common/Utils.h"'),
    }),
    ("one library includes another", {
        "src/qt/vel4/velQtAppLib/src/ui/UiController.h": lines('#include "IAV.h"', '#include "common/UIContext.h"'),
    }),
    ("a name that a file of the includer's own layer has too", {
        "platform/hostutils/src/Refusal.cpp": lines('#include "hostutils/Log.h"', '#include "Log.h"'),
    }),
    ("a header made from a protocol of platform", {
        "platform/hostsdk/src/Host.cpp": lines('#include "Own.grpc.pb.h"'),
    }),
    ("names of no file in the tree", {
        "platform/os/src/Files.cpp": lines("#include <vector>", "#include <QString>", '#include "generated/Missing.h"'),
    }),
    ("a relative include inside its target's folder", {
        "src/qt/vel4/velQtAppLib/src/filter/dynamic/Dynamic.cpp": lines('#include "../Filter.h"',
                                                                        '#include "../../common/UIContext.h"'),
    }),
    ("tests and benchmarks include anything", {
        "tests/qt/hdr/HdrTest.cpp": lines('#include "QuellConfig.h"', '#include "../../../src/qt/vel4/hdr/HdrConfig.h"',
                                          '#include "samplegen/Render.h"'),
        "benchmarks/hdr/HdrBench.cpp": lines('#include "HdrConfig.h"', '#include "testsupport/TestRoot.h"'),
    }),
]

REPORTED = re.compile(r"^([^:\s]+:\d+): ")


class Tree:
    """A temporary tree with every folder of the check's table of src/."""

    def __init__(self, files, leave_out=()):
        self.root = tempfile.mkdtemp(prefix="checkincludes-")
        for folder, _ in check_includes.SRC_FOLDERS:
            if folder not in leave_out:
                os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        self.baseline = os.path.join(self.root, "baseline.txt")
        self.write({**COMMON_FILES, **files})

    def write(self, files):
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as file:
                file.write(text)

    def remove(self, path):
        os.remove(os.path.join(self.root, path))

    def check(self, *arguments):
        run = subprocess.run([sys.executable, SCRIPT, "--root", self.root, "--baseline", self.baseline, *arguments],
                             capture_output=True, text=True, timeout=120)
        return run.returncode, run.stdout.splitlines()

    def close(self):
        shutil.rmtree(self.root)


class CheckIncludesTest(unittest.TestCase):
    def tree(self, files, **options):
        tree = Tree(files, **options)
        self.addCleanup(tree.close)
        return tree

    def test_each_rule_reports_its_breaks_with_their_lines(self):
        for case, files, expected in BREAKS:
            with self.subTest(case):
                status, output = self.tree(files).check()
                self.assertEqual(status, 1, output)
                reported = {REPORTED.match(line).group(1): line for line in output if REPORTED.match(line)}
                self.assertEqual(sorted(reported), sorted(place for place, _ in expected), output)
                for place, reason in expected:
                    self.assertIn(reason, reported[place])

    def test_allowed_includes_are_not_reported(self):
        for case, files in ALLOWED:
            with self.subTest(case):
                status, output = self.tree(files).check()
                self.assertEqual((status, output), (0, []))

    def test_baseline_accepts_its_findings_and_nothing_new(self):
        files = {name: text for _, case_files, _ in BREAKS[:2] for name, text in case_files.items()}
        tree = self.tree(files)
        self.assertEqual(tree.check("--write-baseline")[0], 0)
        with open(tree.baseline, encoding="utf-8") as baseline:
            listed = [line.strip() for line in baseline if line.strip() and not line.startswith("#")]
        self.assertEqual(listed, ["platform/orvengine/src/Sample.cpp: samplegen/Render.h",
                                  "platform/os/src/Files.cpp: vuz/Log.h"])
        self.assertEqual(tree.check(), (0, []))

        # Lines added above an accepted include move it, and it stays accepted.
        moved = lines("// moved", "", '#include "os/Files.h"', '#include "vuz/Log.h"')
        tree.write({"platform/os/src/Files.cpp": moved})
        self.assertEqual(tree.check(), (0, []))

        tree.write({"platform/os/src/Queue.cpp": lines('#include "vuz/Log.h"')})
        status, output = tree.check()
        self.assertEqual(status, 1)
        self.assertEqual([line for line in output if REPORTED.match(line)],
                         ["platform/os/src/Queue.cpp:1: #include \"vuz/Log.h\": platform/ includes src/, "
                          "a layer above it (src/common/vuz/include/vuz/Log.h)"])

    def test_baseline_line_that_no_longer_occurs_fails(self):
        tree = self.tree(BREAKS[0][1])
        tree.check("--write-baseline")
        for mend in ({"platform/os/src/Files.cpp": lines('#include "os/Files.h"')}, None):
            with self.subTest("include removed" if mend else "file removed"):
                if mend:
                    tree.write(mend)
                else:
                    tree.remove("platform/os/src/Files.cpp")
                status, output = tree.check()
                self.assertEqual(status, 1)
                self.assertIn("baseline.txt:4: platform/os/src/Files.cpp: vuz/Log.h: no longer found; remove the line",
                              output)

    def test_missing_baseline_accepts_nothing(self):
        tree = self.tree(BREAKS[0][1])
        status, output = tree.check()
        self.assertEqual(status, 1)
        self.assertTrue(any(line.startswith("platform/os/src/Files.cpp:4: ") for line in output), output)

    def test_table_names_every_folder_of_src(self):
        cases = [
            ("a folder in no row", {"files": {"src/qt/vel4/newapp/main.cpp": "int main() {}\n"}},
             "src/qt/vel4/newapp/: in no row of SRC_FOLDERS"),
            ("a row without its folder", {"files": {}, "leave_out": ("src/photoshop/",)},
             "src/photoshop/: named in SRC_FOLDERS"),
        ]
        for case, options, message in cases:
            with self.subTest(case):
                tree = self.tree(options["files"], leave_out=options.get("leave_out", ()))
                for arguments in ((), ("--write-baseline",)):
                    status, output = tree.check(*arguments)
                    self.assertEqual(status, 1, arguments)
                    self.assertTrue(any(line.startswith(message) for line in output), output)
                self.assertFalse(os.path.exists(tree.baseline))


if __name__ == "__main__":
    unittest.main()
