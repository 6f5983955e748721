#!/usr/bin/env bash
# Runs a one-shot bench program (one that measures what only happens once in a process, such as
# a first opening) N times on a private Xvfb and gives min/median/max of every figure it prints
# as "name value" pairs on one line.
#   bash bench/once.sh build/bench/bench_first_open [N=15] [program arguments...]
set -euo pipefail
prog=$1; n=${2:-15}; shift $(( $# >= 2 ? 2 : 1 ))
tmp=$(mktemp); trap 'rm -f "$tmp"' EXIT
for _ in $(seq "$n"); do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$prog" "$@" 2>/dev/null | tail -n 1 >>"$tmp"
done
awk '{ for (i = 1; i < NF; i += 2) { v[$i] = v[$i] " " $(i + 1); if (!($i in seen)) { seen[$i] = 1; order[++k] = $i } } }
     END { for (j = 1; j <= k; j++) print order[j], v[order[j]] }' "$tmp" |
while read -r name values; do
  printf '%-14s %s ms\n' "$name" "$(tr ' ' '\n' <<<"$values" | sort -n |
    awk '{a[NR] = $1} END {printf "min %.1f median %.1f max %.1f (n=%d)", a[1], a[int((NR + 1) / 2)], a[NR], NR}')"
done
