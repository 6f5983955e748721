#!/usr/bin/env bash
# Plants known faults, one at a time, in a copy of the sources and fuzzes each with the targets
# that cover its code: every one must be found within its time. A fault that survives means
# the fuzz targets would let a fault like it through, and fails the run.
#
#   bash scripts/planted-faults.sh                  every fault of tests/fuzz/planted/
#   bash scripts/planted-faults.sh check-digit      the ones named (file names without .patch)
#
# Each fault is a small patch with a head of its own: what it breaks, "Targets:" the fuzz
# targets to run in turn (the first to find it ends the fault's run) and "Seconds:" the time
# each may take. A patch that no longer applies to the sources fails the run before anything is
# built: a change of the code must bring its planted faults along, not turn them off.
#
# The copy is made in build-planted/tree/ (TERSA_PLANTED_DIR names another folder), with its
# fuzz build in build-fuzz/ beside its sources as in the tree. With CCACHE_BASEDIR at the copy,
# ccache gives every file a fault leaves alone from scripts/fuzz.sh's own build, so a fault costs
# one compile and the links of its targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=${TERSA_PLANTED_DIR:-$root/build-planted}
tree=$scratch/tree
planted=$root/tests/fuzz/planted

faults=("$@")
if [ ${#faults[@]} -eq 0 ]; then
  for p in "$planted"/*.patch; do faults+=("$(basename "$p" .patch)"); done
fi

field() { sed -n "s/^$1: *//p" "$planted/$2.patch" | head -n 1; }

# The copy holds what the clone holds (the files git tracks, and new ones it would), and is a
# repository of its own so that the patches apply to it and nowhere else.
rm -rf "$tree"
mkdir -p "$tree"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -c) | tar -x -C "$tree"
git -C "$tree" init -q

stale=() targets=()
for f in "${faults[@]}"; do
  if [ ! -f "$planted/$f.patch" ]; then
    echo "planted faults: no tests/fuzz/planted/$f.patch" >&2
    exit 2
  fi
  if ! git -C "$tree" apply --check "$planted/$f.patch"; then
    stale+=("$f")
  fi
  [ -n "$(field Targets "$f")" ] && [ -n "$(field Seconds "$f")" ] || {
    echo "planted faults: $f.patch names no Targets or no Seconds" >&2
    exit 2
  }
  for t in $(field Targets "$f"); do
    [[ " ${targets[*]} " == *" $t "* ]] || targets+=("$t")
  done
done
if [ ${#stale[@]} -gt 0 ]; then
  echo "planted faults: these no longer apply to the sources; bring them up to date: ${stale[*]}" >&2
  exit 1
fi

export CCACHE_BASEDIR=$tree TERSA_FUZZ_DIR=$tree/build-fuzz
fuzz=$tree/scripts/fuzz.sh
start=$SECONDS
bash "$fuzz" --build "${targets[@]}" >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log"; exit 1; }
echo "planted faults: the copy's targets (${targets[*]}) built in $((SECONDS - start)) s"

survived=() results=()
for f in "${faults[@]}"; do
  patch=$planted/$f.patch seconds=$(field Seconds "$f")
  echo "== planted fault $f: $(head -n 1 "$patch")"
  git -C "$tree" apply "$patch"
  # Each fault starts from the seeds alone, so that its time says what CI's seeds can do.
  rm -rf "$tree/build-fuzz/corpus" "$tree/build-fuzz/crashes"
  found=
  for t in $(field Targets "$f"); do
    log=$scratch/$f.$t.log
    start=$SECONDS
    if FUZZ_SECONDS=$seconds bash "$fuzz" "$t" >"$log" 2>&1; then
      echo "   fuzz_$t did not find it in $seconds s"
      continue
    fi
    after=$(sed -n "s/^== fuzz_$t found a fault after \(.*\)$/\1/p" "$log")
    if [ -z "$after" ]; then  # no run at all: the copy did not build
      tail -n 40 "$log"
      echo "planted faults: fuzz_$t did not build with $f planted" >&2
      exit 1
    fi
    found="fuzz_$t after $after"
    echo "   found by $found (build and run $((SECONDS - start)) s)"
    grep -m 1 -A 1 -E '^== rule broken|ERROR: (Address|Leak|libFuzzer)|runtime error' "$log" | sed 's/^/   /' || true
    break
  done
  git -C "$tree" apply -R "$patch"
  if [ -n "$found" ]; then
    results+=("$f: found by $found")
  else
    results+=("$f: NOT FOUND")
    survived+=("$f")
  fi
done

echo "== planted faults"
for r in "${results[@]}"; do echo "   $r"; done
if [ ${#survived[@]} -gt 0 ]; then
  echo "planted faults the fuzz targets did not find: ${survived[*]}" >&2
  exit 1
fi
