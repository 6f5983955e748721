#!/usr/bin/env bash
# Installs what is missing, builds both editions and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build"
source "$root/scripts/services.sh"
start_test_services
trap stop_test_services EXIT

ctest --test-dir "$root/build" --output-on-failure -j2 --timeout 600

# TERSA_ASAN=1: the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer.
if [ "${TERSA_ASAN:-0}" = 1 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
  bash "$root/scripts/build.sh" "$root/build-asan" -DTERSA_SANITIZE=ON -DTERSA_BUILD_BENCH=OFF
  # Leaks count: the programs carry tests/lsan.supp, which lets pass only third-party libraries'
  # allocations for the life of the process.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=print_suppressions=0 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j2 --timeout 900
fi

# TERSA_TSAN=1: the thread-window tests under ThreadSanitizer (only their programs are built).
if [ "${TERSA_TSAN:-0}" = 1 ]; then
  echo "== ThreadSanitizer (thread window)"
  gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$root" -B "$root/build-tsan" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTERSA_TSAN=ON -DTERSA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$root/build-tsan" -j"$(nproc)" --target test_waitwin_core test_waitwin_x11
  ctest --test-dir "$root/build-tsan" --output-on-failure -j2 --timeout 900 -R '^(WaitWin|ThreadWindow)'
fi
