#!/usr/bin/python3
"""The third-party notices of the Windows programs (packaging/windows/notices.py)
over a small Qt source tree and build folder made here:

- with the build folder of the Qt in use, a bundled part is listed when a file
  of it is compiled into, or included by a file compiled into, a target that
  the programs link, and not when it is unused or only in another target;
- without it (another Qt), every part that a program may link is listed, but
  not those only for Qt's tests, nor a bundled library the prefix lacks;
- each licence text is given once, the texts cut from a file by their marker
  lines; versions come from the source package's .dsc and from dpkg; an item
  whose source folder (or required folder) is missing is left out.

    python3 test_notices.py NOTICES_PY
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

NOTICES = None


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def attribution(name, licence_file="LICENSE", **fields):
    entry = {"Id": name.lower().replace(" ", "-"), "Name": name, "License": f"{name} Licence",
             "LicenseFile": licence_file, "Copyright": f"Copyright {name} authors"}
    entry.update(fields)
    return json.dumps(entry)


class NoticesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.sources = os.path.join(root, "src")
        qt = os.path.join(self.sources, "qt6-base-6.4.2+dfsg")
        self.qt = qt
        write(os.path.join(self.sources, "qt6-base_6.4.2+dfsg-10.dsc"),
              "Format: 3.0 (quilt)\nSource: qt6-base\nVersion: 6.4.2+dfsg-10\n")
        write(f"{qt}/LICENSES/LGPL-3.0-only.txt", "GNU LESSER GENERAL PUBLIC LICENSE words\n")
        write(f"{qt}/LICENSES/GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE words\n")
        # A bundled library built as a library of its own, one included into
        # a compiled file, one no target uses, one only in Qt's test library,
        # one for Qt's own tests, and a bundled library not built.
        for folder, name in (("linked", "Linked Library"), ("included", "Included Part"),
                             ("unused", "Unused Part"), ("testonly", "Test Only Part"),
                             ("notbuilt", "Not Built Library")):
            write(f"{qt}/src/3rdparty/{folder}/qt_attribution.json", attribution(name))
            write(f"{qt}/src/3rdparty/{folder}/LICENSE", f"The licence of {name}\n")
        write(f"{qt}/src/3rdparty/linked/CMakeLists.txt", "qt_internal_add_3rdparty_library(BundledLinked\n")
        write(f"{qt}/src/3rdparty/notbuilt/CMakeLists.txt",
              "qt_internal_add_3rdparty_library(BundledNotBuilt\n")
        write(f"{qt}/src/3rdparty/linked/l.c", "int l;\n")
        write(f"{qt}/src/3rdparty/included/part.c", "int part;\n")
        write(f"{qt}/src/3rdparty/testonly/t.cpp", "int t;\n")
        write(f"{qt}/src/corelib/a.cpp", '#include "../3rdparty/included/part.c"\n')
        write(f"{qt}/tests/qt_attribution.json", attribution("Qt Test Data"))
        write(f"{qt}/tests/LICENSE", "test data licence\n")

        self.prefix = os.path.join(root, "qt-prefix")
        write(f"{self.prefix}/lib/libQt6BundledLinked.a", "")
        self.build = os.path.join(root, "build-qt")
        write(f"{self.build}/CMakeCache.txt", f"CMAKE_INSTALL_PREFIX:PATH={self.prefix}\n")
        write(f"{self.build}/build.ninja", "\n".join([
            f"build src/corelib/CMakeFiles/Core.dir/a.cpp.obj: CXX_COMPILER__Core_Release {qt}/src/corelib/a.cpp",
            f"build src/3rdparty/linked/CMakeFiles/BundledLinked.dir/l.c.obj: C_COMPILER__BundledLinked_Release"
            f" {qt}/src/3rdparty/linked/l.c",
            f"build src/testlib/CMakeFiles/Test.dir/t.cpp.obj: CXX_COMPILER__Test_Release"
            f" {qt}/src/3rdparty/testonly/t.cpp", ""]))

        write(f"{root}/multi.txt", "head\nSTART here\nkept line\nEND there\nafter\n")
        self.components = os.path.join(root, "components.json")
        write(self.components, json.dumps({"components": [
            {"name": "Qt", "folder": "qt6-base-{qt_version}*", "licence": "LGPL-3.0-only",
             "texts": [f"{{folder}}/LICENSES/LGPL-3.0-only.txt|/nonexistent",
                       "/nonexistent|{folder}/LICENSES/GPL-3.0-only.txt"],
             "qt": True, "qt_targets": "^(Core|Bundled[A-Za-z]+)$",
             "notice": ["Rebuild: kkm-report-{version}-src.tar.gz, qt6-base={source_version}."]},
            {"name": "Same Licence Again", "package": "dpkg", "licence": "LGPL",
             "texts": [f"{qt}/LICENSES/LGPL-3.0-only.txt", f"{root}/multi.txt#START#END"]},
            {"name": "Absent Library", "folder": "absent-*", "licence": "none", "texts": ["/nonexistent"]},
            {"name": "Needs Absent", "package": "dpkg", "requires": "absent-*", "licence": "none",
             "texts": ["/nonexistent"]},
        ]}))
        self.out = os.path.join(root, "NOTICES.txt")

    def tearDown(self):
        self.tmp.cleanup()

    def notices(self, qt_build):
        run = subprocess.run([sys.executable, NOTICES, "--components", self.components, "--out", self.out,
                              "--version", "9.8.7", "--sources", self.sources, "--qt-prefix", self.prefix,
                              "--qt-version", "6.4.2", "--qt-build", qt_build],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(self.out, encoding="utf-8") as f:
            return f.read()

    def test_parts_linked_by_the_build_of_the_qt_in_use(self):
        text = self.notices(self.build)
        for listed in ("1.1. Included Part", "1.2. Linked Library", "The licence of Linked Library",
                       "The licence of Included Part"):
            self.assertIn(listed, text)
        for left_out in ("Unused Part", "Test Only Part", "Not Built Library", "Qt Test Data"):
            self.assertNotIn(left_out, text)

    def test_every_part_a_program_may_link_without_the_build(self):
        # The build folder installed another prefix: it says nothing of this Qt.
        write(f"{self.build}/CMakeCache.txt", "CMAKE_INSTALL_PREFIX:PATH=/elsewhere\n")
        text = self.notices(self.build)
        for listed in ("Included Part", "Linked Library", "Unused Part", "Test Only Part",
                       "this Qt was not built here"):
            self.assertIn(listed, text)
        for left_out in ("Not Built Library", "Qt Test Data"):
            self.assertNotIn(left_out, text)

    def test_versions_texts_and_items(self):
        text = self.notices(self.build)
        self.assertIn("Debian's source package qt6-base 6.4.2+dfsg-10", text)
        dpkg_version = subprocess.run(["dpkg-query", "-W", "-f", "${source:Version}", "dpkg"],
                                      capture_output=True, text=True, check=True).stdout
        self.assertIn(f"(source package dpkg {dpkg_version})", text)
        self.assertIn("Rebuild: kkm-report-9.8.7-src.tar.gz, qt6-base=6.4.2+dfsg-10.", text)
        # Each text once; the second item points to the first's.
        self.assertEqual(text.count("GNU LESSER GENERAL PUBLIC LICENSE words"), 1)
        self.assertEqual(text.count("GNU GENERAL PUBLIC LICENSE words"), 1)
        self.assertEqual(text.count("Licence text: text 1a below."), 2)
        # A text cut from a file: from its START line up to its END line.
        self.assertIn("START here\nkept line\n", text)
        self.assertNotIn("END there", text)
        self.assertNotIn("head\n", text)
        self.assertNotIn("Absent Library", text)
        self.assertNotIn("Needs Absent", text)
        self.assertIn("  2. Same Licence Again", text)


if __name__ == "__main__":
    NOTICES = sys.argv.pop(1)
    unittest.main()
