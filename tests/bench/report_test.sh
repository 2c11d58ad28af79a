#!/usr/bin/env bash
# report_test.sh -- bench/report finishes and says "missing" where the baseline build measured
# nothing: a build whose scenario language has no `pad` line stops at once in the pad scene, so
# its process used no processor time while it was measured.
#
#   tests/bench/report_test.sh SOURCE_DIR
set -euo pipefail
src=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/karnea-report-test.XXXXXX")
trap 'rm -rf "$out"' EXIT

row() {  # scale scene process_share exited_early
    printf '{"scale": %s, "scene": "%s", "settle_s": 2.5, "main_ms_per_tick": 0.5,' "$1" "$2"
    printf ' "audio_ms_per_tick": 0.1, "other_ms_per_tick": 0.0, "main_share": %s,' "$3"
    printf ' "audio_share": 0.0, "other_share": 0.0, "process_share": %s,' "$3"
    printf ' "server_share": 0.01, "exited_early": %s}' "$4"
}
echo "[$(row 2 title 0.04 false), $(row 2 pad 0.05 false)]" >"$out/window.json"
echo "[$(row 2 title 0.03 false), $(row 2 pad 0.0 true)]" >"$out/window_base.json"
echo "[$(row 2 title 0.02 false)]" >"$out/window_late_title.json"
echo "[$(row 2 title 0.0 false)]" >"$out/window_late_base_title.json"

if ! report=$(FRAMES=0 OUT="$out" "$src/bench/report" 2>&1); then
    echo "bench/report failed on a baseline that measured nothing:"
    echo "$report"
    exit 1
fi
echo "$report"
fail=0
expect() {  # pattern what
    if ! grep -qE "$1" <<<"$report"; then
        echo "FAIL: the report does not say $2"
        fail=1
    fi
}
expect 'whole process, title, scale 2: 4\.0 % of a core, the baseline build 3\.0 % = 1\.33' \
    "the title's ratio against the baseline"
expect 'whole process, pad, scale 2: 5\.0 % of a core, the baseline build: missing' \
    "that the baseline's pad figure is missing"
expect 'after start, title, scale 2: .*the baseline build: missing' \
    "that the baseline's late title figure is missing"
exit $fail
