#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (build-fuzz/) and runs each
# one from its seed corpus for a fixed time. A crash, a sanitizer report or a broken rule
# fails the run; the input that did it is kept and printed in hex, so it survives in a CI log.
#
#   bash scripts/fuzz.sh                      every target, FUZZ_SECONDS (default 30) each
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh regcard address
#   bash scripts/fuzz.sh --repro regcard build-fuzz/crashes/regcard/crash-...
#   bash scripts/fuzz.sh --build record       build only
#
# Only the targets named are built (every one when none is named). What a run finds is kept in
# build-fuzz/corpus/<target>/ and used again by the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${TERSA_FUZZ_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
all=(tabletext wildmatch barcodes steprules address record regcard)

repro=() build_only=0
if [ "${1:-}" = --repro ]; then
  repro=("$2" "$3")
  set -- "$2"
elif [ "${1:-}" = --build ]; then
  build_only=1
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The debug information names the build folder; left out of the cache's key, a copy of the tree
# elsewhere (scripts/planted-faults.sh builds one) finds what this build compiled.
export CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${gen[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERSA_FUZZ=ON -DTERSA_BUILD_TESTS=OFF -DTERSA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
# Leaks are reported (the targets carry tests/lsan.supp), and any undefined behaviour stops the
# target with its input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fuzzdir=$root/tests/fuzz

if [ ${#repro[@]} -gt 0 ]; then
  exec "$dir/tests/fuzz/fuzz_${repro[0]}" "${repro[1]}"
fi
[ "$build_only" = 0 ] || exit 0

failed=()
for t in "${targets[@]}"; do
  work=$dir/corpus/$t crashes=$dir/crashes/$t
  mkdir -p "$work" "$crashes"
  touch "$dir/fuzz_$t.started"
  echo "== fuzz_$t for ${seconds} s"
  start=${EPOCHREALTIME//[.,]/}
  # The grown corpus comes first: libFuzzer adds what it finds there, never to the seeds.
  if "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
      -dict="$fuzzdir/tersa.dict" -artifact_prefix="$crashes/" -print_final_stats=1 \
      "$work" "$fuzzdir/corpus/$t" >"$dir/fuzz_$t.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$dir/fuzz_$t.log" | tr '\n' ' '
    echo
  else
    ms=$(( (${EPOCHREALTIME//[.,]/} - start) / 1000 ))
    printf '== fuzz_%s found a fault after %d.%01d s\n' "$t" $((ms / 1000)) $((ms % 1000 / 100))
    failed+=("$t")
    tail -n 60 "$dir/fuzz_$t.log"
    find "$crashes" -type f -newer "$dir/fuzz_$t.started" | while read -r f; do
      echo "-- reproducer $f ($(stat -c %s "$f") bytes), replay: bash scripts/fuzz.sh --repro $t $f"
      od -An -tx1 -v "$f"
    done
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
