#!/usr/bin/env bash
# The packages as a user gets them, on a Debian 12 that has never seen the project: checks
# tersa and tersa-prison with lintian, installs them with apt into a new root
# (scripts/fresh-root.sh), so that what they need and do not declare is missing there; starts
# each installed program there on a private Xvfb of this machine with a fresh HOME, answers
# the printer question when it comes, sees the main window and leaves it through "Вихід";
# walks the keyboard walk (tests/walk_x11) against them, the card exported into the user's
# documents folder; all as an ordinary user of the root; then purges both and checks that
# nothing of them is left. The X server and the tools that drive it (xdotool, import, pdftotext,
# zbarimg) are this machine's: the root holds only what apt installs for the packages.
#
#   package-test.sh [BUILD_DIR]       builds the packages first (scripts/package.sh, default
#                                     build-deb/)
#   package-test.sh A.deb B.deb       tests these two
#   TERSA_SHOT_DIR=<dir>  keeps a screenshot of each main window there.
# Root only: it makes the root and installs into it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: run as root (it makes a root and installs the packages there)" >&2
  exit 1
fi
programs=(tersa tersa-prison)
work=$(mktemp -d /var/tmp/tersa-package.XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package-test: $*" >&2; exit 1; }
started=$SECONDS

# The tools of this machine that the checks below use.
bash "$root/scripts/deps.sh"

if [ $# -gt 0 ] && [[ "$1" == *.deb ]]; then
  debs=()
  for d in "$@"; do debs+=("$(cd "$(dirname "$d")" && pwd)/$(basename "$d")"); done
  build=
else
  build=${1:-$root/build-deb}
  bash "$root/scripts/package.sh" "$build" >"$work/debs" || fail "the packages were not built"
  mapfile -t debs < <(grep '\.deb$' "$work/debs")
  debs=("$(cd "$(dirname "${debs[0]}")" && pwd)"/*.deb)
  build=$(cd "$build" && pwd)
fi
[ ${#debs[@]} -eq 2 ] || fail "expected two .deb files, got: ${debs[*]}"

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "${debs[@]}"

echo "== a new Debian 12 root"
R=$work/root
bash "$root/scripts/fresh-root.sh" make "$R"
# Runs a command in the root (its own processes; see fresh-root.sh).
in_root() { bash "$root/scripts/fresh-root.sh" run "$R" -- "$@"; }

echo "== install"
mkdir -p "$R/root/debs"
cp "${debs[@]}" "$R/root/debs/"
# As a user does: apt-get install of the files, which brings what they depend on and recommend.
in_root bash -c 'export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
  apt-get install -y -qq /root/debs/*.deb' >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install failed"; }
for p in "${programs[@]}"; do
  in_root dpkg-query -L "$p" >"$work/$p.files"
  grep -qx "/usr/bin/$p" "$work/$p.files" || fail "$p does not install /usr/bin/$p"
  # Data, pages and pictures are compiled in; a path into this tree would be read at run time.
  if grep -qF "$root/" "$R/usr/bin/$p" || { [ -n "$build" ] && grep -qF "$build/" "$R/usr/bin/$p"; }; then
    fail "/usr/bin/$p names a path of the source or build tree"
  fi
done

# An ordinary user of the root, as the program's users are: it runs the installed programs.
user_id=1000
echo "applicant:x:$user_id:$user_id:applicant:/home/applicant:/bin/sh" >>"$R/etc/passwd"
echo "applicant:x:$user_id:" >>"$R/etc/group"

# The installed program $1 started in the root, as that user, with the environment of this
# shell's HOME, TMPDIR, XDG_RUNTIME_DIR, DISPLAY, LANG, QT_QPA_PLATFORM, CUPS_SERVER and PATH:
# a script that the walk and the start checks run as the program. It keeps its process id, so X
# windows are found by it; the X server's socket and this test's folder are seen at the same
# paths inside (the user may pass through this test's folders to the ones made its own below).
mkdir -p "$work/bin" "$work/tmp"
chmod 711 "$work" "$work/tmp"
for p in "${programs[@]}"; do
  cat >"$work/bin/$p" <<EOF
#!/bin/bash
export FRESH_ROOT_PATH="\$PATH" PATH=/usr/sbin:/usr/bin:/sbin:/bin
export FRESH_ROOT_ENV="HOME TMPDIR XDG_RUNTIME_DIR DISPLAY LANG QT_QPA_PLATFORM CUPS_SERVER"
exec /bin/bash "$root/scripts/fresh-root.sh" run "$R" --share-pids --bind "$work:$work" \\
  --bind /tmp/.X11-unix:/tmp/.X11-unix -- \\
  /usr/bin/setpriv --reuid=$user_id --regid=$user_id --clear-groups /usr/bin/$p "\$@"
EOF
  chmod +x "$work/bin/$p"
done

echo "== menu entries and AppStream files"
for p in "${programs[@]}"; do
  desktop=$(grep '^/usr/share/applications/.*\.desktop$' "$work/$p.files")
  desktop-file-validate "$R$desktop"
  icon=$(sed -n 's/^Icon=//p' "$R$desktop")
  [ -f "$R/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$desktop: icon $icon not installed"
  [ "$(sed -n 's/^Exec=//p' "$R$desktop")" = "$p" ] || fail "$desktop does not start $p"
  appstreamcli validate --no-net "$R$(grep '^/usr/share/metainfo/' "$work/$p.files")"
done

# Visible windows of process $1 as "id width height" lines.
windows_of() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xdotool getwindowgeometry --shell "$w" 2>/dev/null |
      awk -F= -v id="$w" '$1=="WIDTH"{wd=$2} $1=="HEIGHT"{h=$2} END{print id, wd, h}'
  done
}

# Starts the installed program $1 with a fresh HOME, TMPDIR and runtime folder, answers the
# printer question with "Так" if it is asked, waits for the main window, then leaves it by a
# click on "Вихід" as a user does, and checks that the run left nothing behind. With $2 =
# noprinter the program sees no print server, so the question must come.
run_installed() {
  local p=$1 how=${2:-} run=$work/run-$p${2:+-$2}
  local cups=()
  [ "$how" = noprinter ] && cups=(CUPS_SERVER="$run/no-cups.sock")
  mkdir -p "$run/home" "$run/tmp" "$run/xdg"
  chmod 700 "$run/xdg"
  chown -R "$user_id:$user_id" "$run"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$run/display" 2>"$run/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
  [ -s "$run/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$run/display")"

  env -i PATH=/usr/bin:/bin HOME="$run/home" TMPDIR="$run/tmp" XDG_RUNTIME_DIR="$run/xdg" \
    DISPLAY="$DISPLAY" LANG=C.UTF-8 "${cups[@]}" "$work/bin/$p" >"$run/out.log" 2>&1 &
  app_pid=$!

  # The main window is 833 x 515; the message dialog 436 wide.
  local main= answered=0 last=-100 poll id w h
  for poll in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || { cat "$run/out.log"; fail "$p ended before its main window"; }
    while read -r id w h; do
      [ -n "$id" ] || continue
      if [ "$w" = 833 ] && [ "$h" = 515 ]; then main=$id; fi
      # Keys sent while the dialog is still settling can be lost: answer again after 3 s.
      if [ "$w" = 436 ] && [ $((poll - last)) -ge 15 ]; then
        # "Так" is the second button from the entry line in the focus order; Enter means nothing.
        if [ -n "${TERSA_SHOT_DIR:-}" ] && command -v import >/dev/null; then
          import -window root "$TERSA_SHOT_DIR/installed-$p-question.png"
        fi
        xdotool windowfocus --sync "$id" key Tab Tab space
        answered=1 last=$poll
        echo "$p: printer question answered"
      fi
    done < <(windows_of "$app_pid")
    [ -n "$main" ] && break
    sleep 0.2
  done
  [ -n "$main" ] || { cat "$run/out.log"; fail "$p: no main window within 60 s"; }
  [ "$how" != noprinter ] || [ $answered = 1 ] || fail "$p: no printer question without printers"
  echo "$p${how:+ ($how)}: main window $main"
  if [ -n "${TERSA_SHOT_DIR:-}" ] && command -v import >/dev/null; then
    sleep 1
    import -window root "$TERSA_SHOT_DIR/installed-$p${how:+-$how}.png"
  fi

  # "Вихід" is the first button of the bottom bar: 23..105 x 458..502 inside the window.
  xdotool mousemove --window "$main" 64 480 click 1
  local code=
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      code=0
      wait "$app_pid" || code=$?
      break
    fi
    sleep 0.2
  done
  [ -n "$code" ] || fail "$p: still running 20 s after \"Вихід\""
  app_pid=
  [ "$code" = 0 ] || { cat "$run/out.log"; fail "$p ended with code $code"; }
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  local left
  left=$(find "$run/home" "$run/tmp" "$run/xdg" -mindepth 1)
  [ -z "$left" ] || fail "$p left files behind: $left"
}

echo "== installed programs"
for p in "${programs[@]}"; do
  run_installed "$p"
done
run_installed tersa noprinter

# The keyboard walk to an exported card (tests/walk_x11), against the installed programs.
walk=$root/tests/walk_x11/walk.sh
if [ -f "$walk" ]; then
  echo "== keyboard walk, installed programs"
  # As in the suite: the ordinary edition finds a stand-in opener, the other none.
  for p in "${programs[@]}"; do
    opener=standin
    [ "$p" = tersa-prison ] && opener=none
    WALK_USER=$user_id TMPDIR="$work/tmp" bash "$walk" "$p" "$work/bin/$p" "$opener" ||
      fail "the keyboard walk failed on /usr/bin/$p in the root"
  done
fi

echo "== purge"
in_root bash -c 'export DEBIAN_FRONTEND=noninteractive; apt-get purge -y -qq "$@"' purge "${programs[@]}" \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge failed"; }
for p in "${programs[@]}"; do
  in_root dpkg -s "$p" >/dev/null 2>&1 && fail "$p is still installed"
  # A folder may stay only while another package owns it.
  left=$(in_root bash -c 'while read -r f; do
      if [ -e "$f" ] && { [ ! -d "$f" ] || ! dpkg-query -S "$f" >/dev/null 2>&1; }; then echo "$f"; fi
    done' <"$work/$p.files")
  [ -z "$left" ] || fail "$p left behind: $left"
done
echo "package-test: passed in $((SECONDS - started)) s"
