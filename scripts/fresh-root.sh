#!/usr/bin/env bash
# A new Debian 12 root, to show that the project's own scripts install everything it needs:
# a machine that has run the project before can no longer hide a missing install step.
#
#   fresh-root.sh make DIR
#       a new bookworm root in DIR (mmdebstrap, apt variant), from this machine's own
#       package sources
#   fresh-root.sh run DIR [--share-pids] [--bind HOSTDIR:INSIDE]... -- COMMAND [ARG]...
#       COMMAND in DIR as root, with only /proc, /dev, /dev/pts, a new /dev/shm, /sys and a new
#       /tmp of this machine's, plus the folders given with --bind; the environment is a new
#       one: HOME=/root, LANG=C.UTF-8, PATH (FRESH_ROOT_PATH if set) and the variables named
#       in FRESH_ROOT_ENV.
#
# COMMAND runs in a mount namespace of its own, so its mounts go with it, and in a process
# namespace of its own: whatever it leaves running (a print server, an X server) ends with it.
# With --share-pids it keeps this machine's processes and its own process id (a program
# started by a test that follows it by its id). Root only.
set -euo pipefail

die() { echo "fresh-root: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || die "run as root"

sources() {
  # deb822 or one-line sources, whichever this machine uses; mmdebstrap takes either as a file.
  local f
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
    [ -s "$f" ] && grep -qv '^\s*#' "$f" && { echo "$f"; return; }
  done
  die "this machine has no package sources"
}

case "${1:-}" in
make)
  dir=${2:?fresh-root.sh make DIR}
  [ ! -e "$dir" ] || [ -z "$(ls -A "$dir")" ] || die "$dir is not empty"
  command -v mmdebstrap >/dev/null || {
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null ||
      { apt-get update -qq && apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null; }
  }
  mmdebstrap --variant=apt --quiet bookworm "$dir" "$(sources)"
  ;;
run)
  dir=${2:?fresh-root.sh run DIR -- COMMAND}
  shift 2
  [ -x "$dir/usr/bin/apt-get" ] || die "$dir is not a root made by fresh-root.sh make"
  binds=() pids=(--pid --fork --kill-child --mount-proc="$dir/proc")
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case $1 in
    --bind) binds+=("$2"); shift 2 ;;
    --share-pids) pids=(); shift ;;
    *) die "unknown option $1" ;;
    esac
  done
  [ "${1:-}" = -- ] && shift
  [ $# -gt 0 ] || die "no command"
  env=(HOME=/root LANG=C.UTF-8
       "PATH=${FRESH_ROOT_PATH:-/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin}")
  for v in ${FRESH_ROOT_ENV:-}; do
    if [ -n "${!v+x}" ]; then env+=("$v=${!v}"); fi
  done
  # Copied each time: the machine's resolver may have changed since the root was made.
  install -m 644 /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  exec unshare --mount --propagation private "${pids[@]}" \
    bash -c '
      set -e
      r=$1; nbinds=$2; shift 2
      # The root is a mount of its own, as in a container: a command inside may then make a
      # mount namespace of its own with private propagation (unshare --mount), which needs "/"
      # to be a mount point.
      mount --rbind "$r" "$r"
      mountpoint -q "$r/proc" || mount --rbind /proc "$r/proc"
      mount --bind /dev "$r/dev"
      mount --bind /dev/pts "$r/dev/pts"
      mount -t tmpfs -o mode=1777 shm "$r/dev/shm"
      mount --rbind /sys "$r/sys"
      mount -t tmpfs -o mode=1777 tmp "$r/tmp"
      for ((i = 0; i < nbinds; i++)); do
        host=${1%%:*} inside=${1#*:}
        mkdir -p "$r$inside"
        mount --bind "$host" "$r$inside"
        shift
      done
      exec chroot "$r" /usr/bin/env -i "$@"
    ' fresh-root "$dir" "${#binds[@]}" "${binds[@]}" "${env[@]}" "$@"
  ;;
*)
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
  ;;
esac
