#!/usr/bin/env bash
# doc_paths.sh -- the maps of the tree stay true: every backticked path (a token with a slash) in
# docs/architecture.md and in the README's Layout and "Where things are" tables exists in the
# tree (a token with * is a pattern, and must match something), and the Layout table names
# every top-level folder.
#
#   tests/docs/doc_paths.sh SOURCE_DIR [DOC...]   (the docs default to the two above)
set -euo pipefail
src=$(cd "$1" && pwd)
shift
cd "$src"

# The README's two tables: from "## Layout" to the end of the table after "Where things are:".
readme_tables() {
    awk '/^## Layout/ { on = 1 } on { print } on && /^Where things are:/ { last = 1 }
         last && /^$/ && seen { exit } last && /^\|/ { seen = 1 }' README.md
}

# Backticked tokens that look like paths in this tree.
paths_in() {
    grep -o '`[^`]*`' | tr -d '`' | grep '/' | grep -E '^[A-Za-z0-9_.][A-Za-z0-9_./*+-]*$' || true
}

fail=0
check() {  # doc, then its text on stdin
    local doc=$1 p
    while read -r p; do
        if [[ "$p" == *'*'* ]]; then
            compgen -G "$p" >/dev/null || { echo "$doc: \`$p\` matches nothing"; fail=1; }
        elif [[ ! -e "$p" ]]; then
            echo "$doc: \`$p\` does not exist"
            fail=1
        fi
    done < <(paths_in | sort -u)
}

if [[ $# -gt 0 ]]; then
    for doc in "$@"; do check "$doc" <"$doc"; done
    exit $fail
fi

[[ -f docs/architecture.md ]] || { echo "docs/architecture.md is missing"; exit 1; }
check docs/architecture.md <docs/architecture.md
tables=$(readme_tables)
[[ -n "$tables" ]] || { echo "README.md: no Layout section"; exit 1; }
check "README.md (Layout, Where things are)" <<<"$tables"

# Every top-level folder of the tree is in the Layout table.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    folders=$(git ls-files | sed -n 's|^\([^/.][^/]*\)/.*|\1|p' | sort -u)
else
    folders=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' \
        ! -name 'obj-*' ! -name debian -printf '%f\n' | sort)
fi
layout=$(awk '/^## Layout/ { on = 1 } on && /^Where things are:/ { exit } on' README.md)
for f in $folders; do
    grep -qF "\`$f/\`" <<<"$layout" || { echo "README.md: the Layout table leaves out \`$f/\`"; fail=1; }
done
exit $fail
