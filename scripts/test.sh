#!/usr/bin/env bash
# Installs what is missing, builds both editions and runs the whole test suite.
# With TERSA_SANITIZERS=1 (CI sets it) the suite runs again under AddressSanitizer with
# UndefinedBehaviorSanitizer, and the thread-window tests under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build"
source "$root/scripts/services.sh"
start_test_services
trap stop_test_services EXIT

ctest --test-dir "$root/build" --output-on-failure -j2 --timeout 600

if [ "${TERSA_SANITIZERS:-0}" = 1 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  bash "$root/scripts/build.sh" "$root/build-asan" -DTERSA_SANITIZE=ON -DTERSA_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$root/build-asan" --output-on-failure -j2 --timeout 900
  if ls "$root"/tests | grep -q '^waitwin'; then
    echo "== ThreadSanitizer (thread window)"
    bash "$root/scripts/build.sh" "$root/build-tsan" -DTERSA_TSAN=ON -DTERSA_BUILD_BENCH=OFF
    ctest --test-dir "$root/build-tsan" --output-on-failure -j2 --timeout 900 -R '^(WaitWin|ThreadWindow)'
  fi
fi
