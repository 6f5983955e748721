#!/usr/bin/env bash
# Builds the Debian packages tersa and tersa-prison into <build dir>/packages/ (default build-deb/,
# the programs alone, no tests); prints the paths of the two .deb files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-deb}
bash "$root/scripts/deps.sh"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  bash "$root/scripts/build.sh" "$dir" -DTERSA_BUILD_TESTS=OFF -DTERSA_BUILD_BENCH=OFF
else
  bash "$root/scripts/build.sh" "$dir"
fi
rm -f "$dir"/packages/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/packages/*.deb
