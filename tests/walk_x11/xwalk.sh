# What the keyboard walks share: a private X server, the program under test started on it with
# a fresh HOME and TMPDIR, and the person at the keyboard (XTest key and pointer events through
# xdotool). Sourced by the walk scripts; every wait polls, none is a bare sleep.
#
#   TERSA_SHOT_DIR   when set, a screenshot of every step is saved there (<edition>-NN-name.png)

set -u

WALK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tersa-walk.XXXXXX")
WALK_SHOTS=0
XVFB_PID=
PROGRAM_PID=

walk_cleanup()
{
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null
        wait "$PROGRAM_PID" 2>/dev/null
    fi
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WALK_DIR"
}
trap walk_cleanup EXIT

fail()
{
    echo "FAIL: $*" >&2
    shot "failure"
    if [ -n "${TERSA_SHOT_DIR:-}" ]; then
        echo "screenshots in $TERSA_SHOT_DIR" >&2
    else
        # Without a folder for them, the last screen goes to the log as the windows' names.
        xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | sed 's/^/  window: /' >&2
    fi
    [ -f "$WALK_DIR/stderr.log" ] && sed 's/^/  program: /' "$WALK_DIR/stderr.log" | tail -40 >&2
    exit 1
}

step() { echo "-- $*"; }

# Starts Xvfb on a free display (-displayfd) and points DISPLAY at it.
start_x()
{
    local fifo="$WALK_DIR/display"
    : > "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 200); do
        grep -q '^[0-9]' "$fifo" 2>/dev/null && break
        sleep 0.05
    done
    grep -q '^[0-9]' "$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$fifo" | tr -d '\n')"
    unset WAYLAND_DISPLAY XAUTHORITY
}

# The desktop's opener of files, as the program finds it on PATH: WALK_OPENER=standin puts a
# stand-in xdg-open first, which only writes down what it was asked to open (WALK_OPENED);
# WALK_OPENER=none gives the program a PATH with no opener at all. Either way the walk does not
# depend on whether this machine has xdg-utils or a PDF viewer.
WALK_OPENER=${WALK_OPENER:-standin}
WALK_OPENED="$WALK_DIR/opened.log"

walk_path()
{
    local bin="$WALK_DIR/bin" tool
    mkdir -p "$bin"
    # A sanitizer report names its functions through llvm-symbolizer, the only outside program
    # the program may start besides the opener.
    tool=$(command -v llvm-symbolizer 2>/dev/null) && ln -sf "$tool" "$bin/llvm-symbolizer"
    if [ "$WALK_OPENER" = standin ]; then
        printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$WALK_OPENED" >"$bin/xdg-open"
        chmod +x "$bin/xdg-open"
        echo "$bin:$PATH"
    else
        echo "$bin"
    fi
}

# What the stand-in opener was asked to open, as local paths, one a line.
opened_files()
{
    [ -f "$WALK_OPENED" ] || return 0
    python3 -c 'import sys, urllib.parse
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    print(urllib.parse.unquote(line[7:]) if line.startswith("file://") else line)' "$WALK_OPENED"
}

# Waits until the stand-in opener has been asked to open the file $1.
wait_opened()
{
    local i
    for i in $(seq 200); do
        opened_files | grep -qxF -- "$1" && return 0
        sleep 0.1
    done
    fail "the program did not offer $1 to the opener (asked: $(opened_files | tr '\n' ' '))"
}

# Starts the program with a home and temporary folder of its own; its stderr is kept. The home
# has a documents folder, as a desktop makes one. WALK_USER (a user id): the program runs as that
# user (the caller sees to it), so the walk's folder is made that user's.
start_program()
{
    mkdir -p "$WALK_DIR/home/Documents" "$WALK_DIR/tmp" "$WALK_DIR/out" "$WALK_DIR/run"
    chmod 700 "$WALK_DIR/run"
    if [ -n "${WALK_USER:-}" ]; then
        chown -R "$WALK_USER:$WALK_USER" "$WALK_DIR"
        chmod 755 "$WALK_DIR"
    fi
    local path
    path=$(walk_path)
    PATH="$path" HOME="$WALK_DIR/home" TMPDIR="$WALK_DIR/tmp" XDG_RUNTIME_DIR="$WALK_DIR/run" \
        QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
        "$@" >"$WALK_DIR/stdout.log" 2>"$WALK_DIR/stderr.log" &
    PROGRAM_PID=$!
}

program_alive() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

# The program must end by itself with status 0 and without a sanitizer report.
expect_program_end()
{
    local i
    for i in $(seq 300); do
        program_alive || break
        sleep 0.1
    done
    program_alive && fail "the program did not end"
    wait "$PROGRAM_PID"
    local rc=$?
    PROGRAM_PID=
    [ "$rc" -eq 0 ] || fail "the program ended with status $rc"
    if grep -Eq 'ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: (Address|Undefined)' \
        "$WALK_DIR/stderr.log"; then
        fail "sanitizer report on stderr"
    fi
    # Qt's word that a timer or notifier was used on a thread Qt does not run: the wait
    # notice's own thread must never touch a Qt object.
    if grep -Eq 'QBasicTimer|QObject::(start|kill)Timer|Timers (can only|cannot)|QSocketNotifier' \
        "$WALK_DIR/stderr.log"; then
        fail "Qt warns of a timer on a thread of its own"
    fi
}

shot()
{
    [ -n "${TERSA_SHOT_DIR:-}" ] || return 0
    mkdir -p "$TERSA_SHOT_DIR"
    WALK_SHOTS=$((WALK_SHOTS + 1))
    import -window root "$TERSA_SHOT_DIR/$(printf '%s-%02d-%s' "$WALK_EDITION" "$WALK_SHOTS" "$1").png" 2>/dev/null
}

# The id of the visible window whose name is exactly $1; waits up to $2 seconds (default 60).
wait_window()
{
    local name=$1 limit=${2:-60} id i
    for i in $(seq $((limit * 10))); do
        program_alive || fail "the program ended while waiting for \"$name\""
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | tail -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    fail "no window \"$name\" after ${limit}s"
}

# Waits for the first of several windows; prints its name.
wait_any()
{
    local i name
    for i in $(seq 600); do
        program_alive || fail "the program ended while waiting for one of: $*"
        for name in "$@"; do
            if window_shown "$name"; then
                echo "$name"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "none of these windows after 60s: $*"
}

window_shown() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }

wait_gone()
{
    local name=$1 limit=${2:-60} i
    for i in $(seq $((limit * 10))); do
        window_shown "$name" || return 0
        sleep 0.1
    done
    fail "window \"$name\" still shown after ${limit}s"
}

# No window manager runs: the keyboard goes to a new window once it is given the input focus,
# as a window manager would give it.
focus_window()
{
    local id
    # fail() in a command substitution ends only that subshell: the walk must end too.
    id=$(wait_window "$@") || exit 1
    timeout 20 xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" ||
        fail "cannot give the focus to \"$1\""
    settle
}

# Waits until the screen stops changing (the program has handled what it was sent).
settle()
{
    local last="" now i
    for i in $(seq 100); do
        now=$(import -window root -depth 8 rgb:- 2>/dev/null | md5sum)
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.25
    done
}

key() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 80 -- "$1"; }

# A message of the program's own must not be on the screen (an error on the way).
no_message()
{
    local t
    for t in "Помилка" "Попередження" "Увага!" "Інформація"; do
        window_shown "$t" && fail "unexpected message \"$t\" on the screen"
    done
    return 0
}
