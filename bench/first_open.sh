#!/usr/bin/env bash
# Runs bench_first_open N times (default 15) on a private Xvfb and prints min/median/max of the
# bare dialog and of the first school picker, and their ratio by median.
#   bash bench/first_open.sh build/bench/bench_first_open [N] [--cold]
set -euo pipefail
prog=$1; n=${2:-15}; mode=${3:-}
tmp=$(mktemp); trap 'rm -f "$tmp"' EXIT
for _ in $(seq "$n"); do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$prog" $mode >>"$tmp" 2>/dev/null
done
stats() { sort -n | awk '{a[NR]=$1} END {printf "min %.1f median %.1f max %.1f", a[1], a[int((NR+1)/2)], a[NR]}'; }
echo "bare dialog:   $(awk '{print $2}' "$tmp" | stats) ms"
echo "school picker: $(awk '{print $4}' "$tmp" | stats) ms"
b=$(awk '{print $2}' "$tmp" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
p=$(awk '{print $4}' "$tmp" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
awk -v b="$b" -v p="$p" 'BEGIN {printf "ratio of medians: %.2f\n", p / b}'
