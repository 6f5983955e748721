#!/usr/bin/env bash
# Installs what is missing, builds both editions and runs the whole test suite.
#   TERSA_ASAN=1    the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer
#   TERSA_TSAN=1    the thread-window tests under ThreadSanitizer
#   TERSA_SUITE=0   without the ordinary build and suite (CI runs that in a fresh root)
# With CI set, a test that skips itself fails the run: in CI everything a test needs is
# installed or started by the project's own scripts, so a skip means one of them is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
source "$root/scripts/services.sh"
start_test_services
trap stop_test_services EXIT

# ctest in folder $1 with the given options; in CI, skipped tests are a failure.
run_ctest() {
  local dir=$1 log
  shift
  log=$(mktemp)
  local rc=0
  ctest --test-dir "$dir" --output-on-failure -j2 "$@" 2>&1 | tee "$log" || rc=$?
  if [ -n "${CI:-}" ] && grep -q '(Skipped)' "$log"; then
    echo "== skipped tests (something they need was not installed or started):"
    grep '(Skipped)' "$log"
    rc=1
  fi
  rm -f "$log"
  return $rc
}

if [ "${TERSA_SUITE:-1}" != 0 ]; then
  bash "$root/scripts/build.sh" "$root/build"
  run_ctest "$root/build" --timeout 600
fi

if [ "${TERSA_ASAN:-0}" = 1 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  bash "$root/scripts/build.sh" "$root/build-asan" -DTERSA_SANITIZE=ON -DTERSA_BUILD_BENCH=OFF
  # Leaks count: the programs carry tests/lsan.supp, which lets pass only third-party libraries'
  # allocations for the life of the process.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=print_suppressions=0 \
    run_ctest "$root/build-asan" --timeout 900
fi

if [ "${TERSA_TSAN:-0}" = 1 ]; then
  echo "== ThreadSanitizer (thread window)"
  # Only the thread-window tests' programs are built.
  TERSA_BUILD_TARGETS="test_waitwin_core test_waitwin_x11" \
    bash "$root/scripts/build.sh" "$root/build-tsan" -DTERSA_TSAN=ON -DTERSA_BUILD_BENCH=OFF
  run_ctest "$root/build-tsan" --timeout 900 -R '^(WaitWin|ThreadWindow)'
fi
