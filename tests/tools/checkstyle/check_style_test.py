#!/usr/bin/env python3
"""The style check of changed lines in small git repositories made in a
temporary folder: which changes it compares (a branch's since it left main,
uncommitted work, a clean checkout's last commit), that it only warns, and
that it never rewrites a file.

    check_style_test.py <scripts/check-style.sh> <.clang-format> [unittest arguments]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.abspath(sys.argv.pop(1))
STYLE = os.path.abspath(sys.argv.pop(1))

GOOD = "int good(int x)\n{\n    return x;\n}\n"
BAD = "int  bad( int x ){ return x; }\n"
GIT = ["git", "-c", "user.name=Test", "-c", "user.email=test@localhost", "-c", "init.defaultBranch=main"]


class Repository:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="checkstyle-")
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(self.root, "scripts", "check-style.sh"))
        shutil.copy(STYLE, os.path.join(self.root, ".clang-format"))
        self.git("init", "-q")
        self.write("old.cpp", BAD)  # laid out by hand before anything changed
        self.commit("start")

    def git(self, *arguments):
        return subprocess.run(GIT + list(arguments), cwd=self.root, check=True, capture_output=True, text=True).stdout

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", encoding="utf-8") as file:
            file.write(text)

    def read(self, name):
        with open(os.path.join(self.root, name), encoding="utf-8") as file:
            return file.read()

    def commit(self, message):
        self.git("add", "-A")
        self.git("commit", "-q", "-m", message)

    def check(self):
        run = subprocess.run(["bash", os.path.join(self.root, "scripts", "check-style.sh")], cwd=self.root,
                             capture_output=True, text=True, timeout=120)
        return run.returncode, run.stdout

    def close(self):
        shutil.rmtree(self.root)


def on_a_branch(repository):
    repository.write("earlier.cpp", BAD)
    repository.commit("on main, before the branch")
    repository.git("checkout", "-q", "-b", "topic")
    repository.write("branch.cpp", BAD)
    repository.commit("first of the branch")
    repository.write("good.cpp", GOOD)
    repository.commit("second of the branch")


def uncommitted_on_main(repository):
    repository.write("committed.cpp", BAD)
    repository.commit("last commit")
    repository.write("work.cpp", BAD)
    repository.git("add", "work.cpp")  # git clang-format sees a new file once git knows it


def clean_main(repository):
    repository.write("earlier.cpp", BAD)
    repository.commit("an earlier commit")
    repository.write("last.cpp", BAD)
    repository.write("good.cpp", GOOD)
    repository.commit("the last commit")


def good_branch(repository):
    repository.git("checkout", "-q", "-b", "topic")
    repository.write("good.cpp", GOOD)
    repository.commit("well laid out")


# (situation, how it is made, files whose lines it must show, files it must not)
SITUATIONS = [
    ("a branch: its commits since it left main", on_a_branch, ["branch.cpp"], ["earlier.cpp", "old.cpp"]),
    ("main with uncommitted work: that work", uncommitted_on_main, ["work.cpp"], ["committed.cpp", "old.cpp"]),
    ("a clean checkout of main: its last commit", clean_main, ["last.cpp"], ["earlier.cpp", "old.cpp"]),
    ("changes that follow the style", good_branch, [], ["old.cpp", "good.cpp"]),
]


@unittest.skipUnless(shutil.which("git-clang-format") and shutil.which("clang-format"), "no git clang-format")
class CheckStyleTest(unittest.TestCase):
    def test_compares_the_changed_lines_and_only_warns(self):
        for situation, make, shown, not_shown in SITUATIONS:
            with self.subTest(situation):
                repository = Repository()
                self.addCleanup(repository.close)
                make(repository)
                before = {name: repository.read(name) for name in os.listdir(repository.root) if name.endswith(".cpp")}
                status, output = repository.check()
                self.assertEqual(status, 0, output)
                self.assertEqual("warning" in output, bool(shown), output)
                for name in shown:
                    self.assertIn(f"+++ b/{name}", output)
                for name in not_shown:
                    self.assertNotIn(f"b/{name}", output)
                after = {name: repository.read(name) for name in before}
                self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
