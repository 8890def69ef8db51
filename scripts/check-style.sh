#!/usr/bin/env bash
# Shows where changed C++ lines differ from .clang-format, as a warning: it
# never fails and never rewrites a file. Only changed lines are compared,
# since much of the code is laid out by hand in ways no setting reproduces.
#   scripts/check-style.sh [<commit>]
# The changes are those of the working tree since <commit>; by default since
# the branch left main (origin/main, else main), and on main itself those of
# uncommitted work (new files once added to git) or, in a clean checkout such
# as CI's, of the last commit (a merge's whole branch).
# `git clang-format <commit>` applies what it shows.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
extensions=h,hpp,cpp,cc,c,inl,ipp

if ! command -v git-clang-format >/dev/null || ! command -v clang-format >/dev/null; then
    echo "style: git clang-format is not installed (package clang-format): not checked"
    exit 0
fi
head=$(git rev-parse -q --verify HEAD) || { echo "style: no commit to compare with: not checked"; exit 0; }

base=${1:-}
if [ -z "$base" ]; then
    for main in origin/main main; do
        fork=$(git merge-base HEAD "$main" 2>/dev/null) || continue
        [ "$fork" != "$head" ] && base=$fork
        break
    done
fi
if [ -z "$base" ]; then
    if ! git diff --quiet HEAD --; then
        base=HEAD
    else
        base=$(git rev-parse -q --verify HEAD^) || {
            echo "style: HEAD's parent is not in this clone: not checked"
            exit 0
        }
    fi
fi

differences=$(GIT_PAGER=cat git clang-format --diff --extensions "$extensions" "$base" -- 2>&1)
case "$differences" in
    "" | "no modified files to format" | "clang-format did not modify any files")
        echo "style: changed lines since $(git rev-parse --short "$base") follow .clang-format" ;;
    *)
        echo "style: warning: changed lines since $(git rev-parse --short "$base") differ from .clang-format" \
             "(\`git clang-format $(git rev-parse --short "$base")\` applies this):"
        echo "$differences" ;;
esac
exit 0
