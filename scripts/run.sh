#!/usr/bin/env bash
# Installs what is missing, builds both editions and starts the ordinary one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/src/tersa" "$@"
