#!/usr/bin/env python3
"""Fails on an #include that runs up a layer or across applications.

Reads the include lines of platform/, src/ and tools/ as text (no compiler,
no build) and reports each that breaks a rule of the tables below, as
file:line and the reason. Findings listed in the baseline file are accepted
for now; a baseline line that no longer occurs fails too, so the list only
shrinks: remove its line when you remove the include.

    scripts/check-includes.py [--root DIR] [--baseline FILE] [--write-baseline]

--write-baseline replaces the baseline with today's findings. An include
means every file of the tree whose path ends with its text; it breaks a rule
only when each such file lies where the rule forbids.
"""
import argparse
import os
import re
import sys

# The layers, lowest first. A file may include the files of its own layer and
# of the layers below it, never those of a layer above. tests/ and benchmarks/
# sit on top and may include anything, so their own include lines are not read.
LAYERS = [
    ("platform/", "the system layer, the engine and the host stand-in, their libraries"),
    ("src/", "the suite's libraries and applications"),
    ("tools/", "the developers' tools: sample pictures, host launcher, database seed, ..."),
    ("tests/", "tests"),
    ("benchmarks/", "benchmarks"),
]
UNCHECKED_LAYERS = ("tests/", "benchmarks/")

# Every folder of src/ holds libraries or one application: a library
# includes no application's file, and no application includes another's
# files (what two of them share belongs lower down). A folder of src/ that this table does
# not name, or a row whose folder is gone, fails the check.
LIBRARY, APPLICATION = "library", "application"
KINDS = [LIBRARY, APPLICATION]
SRC_FOLDERS = [
    ("src/common/", LIBRARY),
    ("src/qt/common/", LIBRARY),
    ("src/qt/vel4/logic/", LIBRARY),
    ("src/qt/vel4/velQtAppLib/", LIBRARY),
    ("src/qt/vel4/iav/", LIBRARY),
    ("src/qt/vel4/app/", LIBRARY),  # the in-app message window's launcher
    ("src/qt/vel4/analoglumo/", APPLICATION),
    ("src/qt/vel4/color/", APPLICATION),
    ("src/qt/vel4/hdr/", APPLICATION),
    ("src/qt/vel4/inappview/", APPLICATION),
    ("src/qt/vel4/out_sharp/", APPLICATION),
    ("src/qt/vel4/quell/", APPLICATION),
    ("src/qt/vel4/silverlumo/", APPLICATION),
    ("src/qt/vel4/tamberapp/", APPLICATION),
    ("src/qt/vel4/veradoreza/", APPLICATION),
    ("src/qt/kestrel2/", APPLICATION),  # the palette
    ("src/photoshop/", APPLICATION),  # the host plug-ins
    ("src/installer/", APPLICATION),
    ("src/paramsextractor/", APPLICATION),
]

# An include that starts with "../" stays inside the folder of the
# CMakeLists.txt nearest to the including file: beyond it, the file belongs
# to another target, whose include folders say how to reach it.

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c", ".mm", ".inl", ".ipp")
# Headers made at build time, found through the file they are made from.
GENERATED = [
    (re.compile(r"^(.*?)(\.grpc)?\.pb\.h$"), r"\1.proto"),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
DEFAULT_BASELINE = "scripts/include-baseline.txt"


def layer_of(path):
    return next((prefix for prefix, _ in LAYERS if path.startswith(prefix)), None)


def src_folder_of(path):
    return next(((folder, kind) for folder, kind in SRC_FOLDERS if path.startswith(folder)), (None, None))


def broken_rule(includer, target):
    """Why `includer` may not include `target`, or None when it may."""
    ranks = [prefix for prefix, _ in LAYERS]
    own, other = layer_of(includer), layer_of(target)
    if own and other and ranks.index(other) > ranks.index(own):
        return f"{own} includes {other}, a layer above it"
    folder, kind = src_folder_of(includer)
    target_folder, target_kind = src_folder_of(target)
    if not folder or not target_folder or folder == target_folder:
        return None
    if KINDS.index(target_kind) > KINDS.index(kind):
        return f"the {kind} {folder} includes the {target_kind} {target_folder}, above it"
    if kind == target_kind == APPLICATION:
        return f"the application {folder} includes the application {target_folder}"
    return None


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = []
        self.cmake_folders = set()
        for folder, subfolders, names in os.walk(root):
            relative = os.path.relpath(folder, root).replace(os.sep, "/")
            relative = "" if relative == "." else relative + "/"
            # Build trees (build/<kind> at the top) and hidden folders hold no source.
            subfolders[:] = sorted(d for d in subfolders
                                   if not d.startswith(".") and not (relative == "" and d.startswith("build")))
            if "CMakeLists.txt" in names:
                self.cmake_folders.add(relative)
            self.files += [relative + name for name in sorted(names)]
        self.file_set = set(self.files)
        self.by_suffix = {}
        for path in self.files:
            parts = path.split("/")
            for i in range(len(parts)):
                self.by_suffix.setdefault("/".join(parts[i:]), []).append(path)

    def candidates(self, name):
        """The files an include line may mean: every file whose path ends with
        the included name, or with the name of the file it is made from."""
        found = self.by_suffix.get(name, [])
        for pattern, source in GENERATED:
            if not found and pattern.match(name):
                found = self.by_suffix.get(pattern.sub(source, name), [])
        return found

    def target_folder(self, path):
        folder = os.path.dirname(path)
        while folder and folder + "/" not in self.cmake_folders:
            folder = os.path.dirname(folder)
        return folder + "/" if folder else ""


class Finding:
    def __init__(self, path, line, name, quoted, reason):
        self.path, self.line, self.name, self.reason = path, line, name, reason
        self.written = f'"{name}"' if quoted else f"<{name}>"

    @property
    def key(self):
        return f"{self.path}: {self.name}"


def findings(tree):
    found = []
    for path in tree.files:
        if not path.endswith(SOURCE_ENDINGS) or layer_of(path) in (None,) + UNCHECKED_LAYERS:
            continue
        with open(os.path.join(tree.root, path), encoding="utf-8", errors="replace") as source:
            for number, text in enumerate(source, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                quoted, name = match.group(1) == '"', match.group(2).strip()
                if name.startswith("../"):
                    # Found beside the includer, as the compiler looks first.
                    reached = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
                    own = tree.target_folder(path)
                    if not reached.startswith(own):
                        reason = f"a relative include that leaves {own or 'the root'}"
                        found.append(Finding(path, number, name, quoted, reason))
                        continue
                    targets = [reached] if reached in tree.file_set else []
                else:
                    targets = tree.candidates(name)
                reasons = [broken_rule(path, target) for target in targets]
                # A name that also means a file the includer may reach is
                # left alone: the text alone cannot tell which one it is.
                if targets and all(reasons):
                    found.append(Finding(path, number, name, quoted, f"{reasons[0]} ({targets[0]})"))
    return found


def table_errors(tree):
    """The folders of src/ the table does not name, and its rows without a folder."""
    errors = []
    named = [folder for folder, _ in SRC_FOLDERS]
    for folder in named:
        if not os.path.isdir(os.path.join(tree.root, folder)):
            errors.append(f"{folder}: named in SRC_FOLDERS of {os.path.basename(__file__)} but not in the tree")
    folders = sorted({path[: path.rfind("/") + 1] for path in tree.files if path.startswith("src/")})
    for folder in folders:
        if not any(folder.startswith(row) or row.startswith(folder) for row in named):
            errors.append(f"{folder}: in no row of SRC_FOLDERS of {os.path.basename(__file__)}")
    return errors


def read_baseline(path):
    entries = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as baseline:
            for number, text in enumerate(baseline, 1):
                text = text.strip()
                if text and not text.startswith("#"):
                    entries.setdefault(text, number)
    return entries


def write_baseline(path, found):
    keys = sorted({finding.key for finding in found})
    with open(path, "w", encoding="utf-8") as baseline:
        baseline.write(
            "# Include lines that break a rule of scripts/check-includes.py and are\n"
            "# accepted until they are mended. Each line is `file: included name`;\n"
            "# remove it with the include. Written by --write-baseline.\n")
        baseline.writelines(key + "\n" for key in keys)
    return len(keys)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--baseline", help=f"default: {DEFAULT_BASELINE} in the root")
    parser.add_argument("--write-baseline", action="store_true")
    options = parser.parse_args(arguments)
    root = os.path.abspath(options.root)
    baseline_path = options.baseline or os.path.join(root, DEFAULT_BASELINE)
    tree = Tree(root)
    failures = table_errors(tree)
    found = findings(tree)
    if options.write_baseline and not failures:
        count = write_baseline(baseline_path, found)
        print(f"{os.path.relpath(baseline_path, root)}: {count} accepted include lines")
        return 0
    accepted = read_baseline(baseline_path)
    seen = set()
    for finding in found:
        seen.add(finding.key)
        if finding.key not in accepted:
            failures.append(f"{finding.path}:{finding.line}: #include {finding.written}: {finding.reason}")
    baseline_name = os.path.relpath(baseline_path, root)
    for key, number in accepted.items():
        if key not in seen:
            failures.append(f"{baseline_name}:{number}: {key}: no longer found; remove the line")
    for failure in failures:
        print(failure)
    if failures:
        count = f"{len(failures)} problem" + ("s" if len(failures) > 1 else "")
        print(f"check-includes: {count} (the rules are at the top of scripts/check-includes.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
