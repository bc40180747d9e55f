# Shared by the end-to-end tests (tests/e2e/firstSession.sh, tests/e2e/windowWalk.sh) and the
# guide's picture script (scripts/guide-pictures): runs the Release program as ./run builds it
# under a private Xvfb server with a small window manager (openbox, as on any desktop) and a
# private JACK dummy server, finds its windows and drives it with xdotool.
# Source it from bash; every helper fails loudly and nothing outlives the sourcing script.
#
# QEL_TIMEOUT_SCALE multiplies every wait (default 1), for a slow or loaded machine.

QEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
QEL_PROGRAM=${QEL_PROGRAM:-$QEL_ROOT/build/release/tessaron-jyx}
QEL_MAIN_TITLE='^Brennix Electronics Tessaron Jyx'
# The caption of the program's message boxes (and of the toolkit's own, should one slip through).
QEL_BOX_TITLE='^(Tessaron Jyx|Message|Error|Warning|Information)$'
QEL_PIDS=()

qel_say() { printf '%s %s\n' "$(date +%H:%M:%S)" "$*"; }
qel_die() { qel_say "FATAL: $*" >&2; exit 1; }

qel_cleanup() {
  local i
  for ((i = ${#QEL_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${QEL_PIDS[i]}" 2>/dev/null || true
  done
  for ((i = ${#QEL_PIDS[@]} - 1; i >= 0; i--)); do
    wait "${QEL_PIDS[i]}" 2>/dev/null || true
  done
  QEL_PIDS=()
}

# qel_begin OUTDIR: where logs and screenshots go; everything started later stops on exit.
qel_begin() {
  QEL_OUT=$1
  mkdir -p "$QEL_OUT"
  trap qel_cleanup EXIT
  trap "exit 143" TERM INT
  for tool in Xvfb openbox xprop xwininfo jackd xdotool import; do
    command -v "$tool" >/dev/null || qel_die "$tool is missing (scripts/setup installs it)"
  done
  [[ -x "$QEL_PROGRAM" ]] || qel_die "$QEL_PROGRAM is missing: build it with ./run or the release build of ./test"
  export GTK_OVERLAY_SCROLLING=0 NO_AT_BRIDGE=1 JACK_NO_START_SERVER=1
}

# qel_wait SECONDS COMMAND...: polls COMMAND every 0.2 s until it succeeds; false on timeout.
# Whatever the program writes after a key or a click (a log line, a bank, a file it
# exports) is awaited so, never read once after a fixed sleep: on a busy machine the
# program may not have written it yet. COMMAND's arguments are expanded once, before the
# first try: a value read afresh on every try is read inside COMMAND, or in a qel_wait_for.
qel_wait() {
  local qel_tries qel_try
  qel_tries=$(awk -v s="$1" -v k="${QEL_TIMEOUT_SCALE:-1}" 'BEGIN { printf "%d", s * k * 5 }')
  shift
  for ((qel_try = 0; qel_try < qel_tries; qel_try++)); do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

# qel_wait_for SECONDS TEST: qel_wait for a shell test given as one string in single quotes,
# evaluated afresh on every try: qel_wait_for 10 '[[ "$(qel_bank_programs "$bank")" == "0:Clean" ]]'.
# The test names variables, never positional parameters (those are the helper's own).
qel_wait_for() { qel_wait "$1" eval "$2"; }

# An X server of its own, so no other test's window takes the pointer.
qel_start_xvfb() {
  local displayfile="$QEL_OUT/.display"
  : >"$displayfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >"$QEL_OUT/xvfb.log" 2>&1 &
  QEL_PIDS+=($!)
  qel_wait 20 test -s "$displayfile" || qel_die "Xvfb did not start"
  export DISPLAY=":$(cat "$displayfile")"
  qel_say "Xvfb on $DISPLAY"
}

# The window manager of the session: openbox with a configuration of its own (the user's is
# never read), so that dialogs are framed, placed, focused and stacked as on a desktop.
# Points and pictures stay those of the client windows (qel_geometry), not of the frames.
qel_start_wm() {
  local config="$QEL_OUT/openbox"
  mkdir -p "$config"
  echo '<openbox_menu xmlns="http://openbox.org/3.4/menu"></openbox_menu>' >"$config/menu.xml"
  cat >"$config/rc.xml" <<RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <!-- No mouse bindings: a binding on the client windows grabs the button, and the
       toolkit's dialogs then miss the pointer's clicks. -->
  <mouse></mouse>
  <menu><file>$config/menu.xml</file></menu>
</openbox_config>
RC
  XDG_CONFIG_HOME="$config" XDG_CONFIG_DIRS="$config" openbox --config-file "$config/rc.xml" >"$QEL_OUT/openbox.log" 2>&1 &
  QEL_PIDS+=($!)
  qel_wait 20 qel_wm_running || qel_die "openbox did not start (see $QEL_OUT/openbox.log)"
  qel_say "openbox manages $DISPLAY"
}

# The window manager announces itself on the root window once it manages windows.
qel_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

qel_jack_running() { jack_lsp >/dev/null 2>&1; }

# The server answers, or its process has ended.
qel_jack_settled() { qel_jack_running || ! kill -0 "$QEL_JACK_PID" 2>/dev/null; }

# A JACK dummy server under a name of its own at RATE (48000 by default). JACK allows only
# a few servers on a machine at once: while other sessions hold them all, it waits (up to
# five minutes) for one of them to end.
qel_start_jack() {
  export JACK_DEFAULT_SERVER="qel-$$-$RANDOM"
  local waited=0
  while :; do
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r "${1:-48000}" -p 256 >"$QEL_OUT/jackd.log" 2>&1 &
    QEL_JACK_PID=$!
    QEL_PIDS+=($QEL_JACK_PID)
    qel_wait 30 qel_jack_settled
    # A server that is up may still refuse a client for a moment after the first answer.
    if kill -0 "$QEL_JACK_PID" 2>/dev/null; then
      qel_wait 30 qel_jack_running && break
      qel_die "jackd runs but does not answer (see $QEL_OUT/jackd.log)"
    fi
    grep -q 'Too many servers' "$QEL_OUT/jackd.log" && ((waited < 300)) || qel_die "jackd did not start (see $QEL_OUT/jackd.log)"
    ((waited == 0)) && qel_say "every JACK server slot is taken: waiting for one"
    sleep 5
    waited=$((waited + 5))
  done
  qel_say "JACK server $JACK_DEFAULT_SERVER"
}

# qel_start_program DATADIR LOGNAME: starts the program on that data folder; sets QEL_PROGRAM_PID.
qel_start_program() {
  TESSARON_JYX_DATA_DIR=$1 "$QEL_PROGRAM" >"$QEL_OUT/$2.log" 2>&1 &
  QEL_PROGRAM_PID=$!
  QEL_PIDS+=($QEL_PROGRAM_PID)
  qel_say "program started (pid $QEL_PROGRAM_PID, data $1)"
}

qel_program_running() { kill -0 "$QEL_PROGRAM_PID" 2>/dev/null; }

# Waits for the program to end by itself; false when it is still running after SECONDS.
qel_wait_program_exit() {
  qel_wait "${1:-30}" bash -c "! kill -0 $QEL_PROGRAM_PID 2>/dev/null" || return 1
  wait "$QEL_PROGRAM_PID" 2>/dev/null || true
}

# Visible top-level windows whose name matches REGEX, one id a line.
qel_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null | grep -Eq -- "$1" && echo "$w"
  done
  return 0
}

qel_has_window() { [[ -n "$(qel_windows "$1")" ]]; }

# qel_wait_window REGEX [SECONDS]: prints the id of the first visible window whose name matches.
# The id is the one the wait found, not a second look: a search that meets a window
# closing meanwhile (the splash, a box) finds nothing, and a pipe into head fails under
# pipefail when the search writes a second id after head has gone.
qel_wait_window() {
  QEL_FOUND_WINDOW=
  qel_wait "${2:-60}" qel_first_window "$1" || return 1
  echo "$QEL_FOUND_WINDOW"
}
qel_first_window() {
  QEL_FOUND_WINDOW=$(qel_windows "$1")
  QEL_FOUND_WINDOW=${QEL_FOUND_WINDOW%%$'\n'*}
  [[ -n $QEL_FOUND_WINDOW ]]
}

qel_window_name() { xdotool getwindowname "$1" 2>/dev/null; }

# The ids of the message boxes on screen, one a line; empty when there is none. Every box
# of the program, its own skinned one too, carries the program's box caption; a window of
# the program without a name is a popup (a menu, a list, a knob's value tip), not a box.
qel_boxes() {
  qel_windows "$QEL_BOX_TITLE"
  return 0
}
qel_box_up() { [[ -n "$(qel_boxes)" ]]; }

# qel_window_info WINDOW: what xwininfo says of the window. An empty id fails at once:
# xwininfo without one waits for the user to click a window, which would hang the script.
qel_window_info() {
  [[ -n "$1" ]] || return 1
  timeout 10 xwininfo -id "$1" 2>/dev/null
}

# qel_geometry WINDOW: sets WX, WY, WW, WH (screen position and size of the client window,
# inside the window manager's frame: xwininfo's absolute position, which xdotool gets
# wrong for a window in a frame).
qel_geometry() {
  local info
  info=$(qel_window_info "$1") || return 1
  WX=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  WY=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  WW=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  WH=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  [[ -n "$WW" && -n "$WH" ]]
}

# qel_click WINDOW X Y [BUTTON]: clicks at a point of the window; negative X or Y count
# from its right or bottom edge.
qel_click() {
  qel_geometry "$1" || return 1
  local x=$2 y=$3
  ((x < 0)) && x=$((WW + x))
  ((y < 0)) && y=$((WH + y))
  xdotool mousemove $((WX + x)) $((WY + y)) sleep 0.1 click "${4:-1}"
}

# A click on the bare screen: closes an open popup menu without choosing from it.
qel_dismiss_menu() { xdotool mousemove 2 2 sleep 0.1 click 1; }

# qel_shot NAME: the whole screen as NAME.png; qel_shot_window WINDOW NAME: one window only.
qel_shot() { import -window root "$QEL_OUT/$1.png"; }
qel_shot_window() {
  qel_geometry "$1" || return 1
  import -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$2"
}

# The window under the pointer, as X names it: the root window when the pointer is on the
# bare screen (a window in a frame shows as its frame).
qel_under_pointer() { xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'; }
qel_root_window() { printf '%d' "$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')"; }

# Moves the pointer to a corner of the screen that no window covers, so that no key or box
# is drawn in its hover state; false when every corner is covered.
qel_park_pointer() {
  local root corner
  root=$(qel_root_window)
  [[ "$(qel_under_pointer)" == "$root" ]] && return 0
  qel_geometry "$root" || return 1
  for corner in "$((WW - 1)) $((WH - 1))" "0 $((WH - 1))" "$((WW - 1)) 0" "0 0"; do
    # shellcheck disable=SC2086  # "x y"
    xdotool mousemove $corner
    [[ "$(qel_under_pointer)" == "$root" ]] && return 0
  done
  return 1
}

qel_is_active() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }

# qel_focus_window WINDOW: raises WINDOW and gives it the keyboard through the window
# manager, then waits until the manager names it the active window; false when it does not.
qel_focus_window() {
  xdotool windowactivate "$1" 2>/dev/null
  qel_wait 10 qel_is_active "$1"
}

# qel_settled_shot WINDOW FILE [REPEATS]: a picture of WINDOW once it has stopped changing:
# shots a quarter of a second apart until REPEATS (3 unless told) in a row are the same as
# the one before (a repaint, a fading hover or a page still being drawn shows as a change);
# false when it never settles within 20 s.
qel_settled_shot() {
  local previous="$2.previous.png" same=0 tries=0
  qel_shot_window "$1" "$previous" || return 1
  while ((same < ${3:-3})); do
    ((tries++ < 80)) || { rm -f "$previous"; return 1; }
    sleep 0.25
    qel_shot_window "$1" "$2" || return 1
    if [[ "$(compare -metric AE "$previous" "$2" null: 2>&1)" == 0 ]]; then
      ((same++))
    else
      same=0
      cp "$2" "$previous"
    fi
  done
  rm -f "$previous"
}

# qel_wait_settled WINDOW: waits until a window that has just opened has drawn itself and
# stopped changing; on a loaded machine a click that comes earlier can be lost.
qel_wait_settled() {
  qel_settled_shot "$1" "$QEL_OUT/.settled.png" 1
  local settled=$?
  rm -f "$QEL_OUT/.settled.png"
  return $settled
}

# qel_picture WINDOW FILE: the picture of WINDOW the user guide shows, the same on every run:
# the pointer off every window, WINDOW the active one, its drawing settled.
qel_picture() {
  qel_park_pointer || { qel_say "every corner of the screen is covered: the pointer stays"; return 1; }
  qel_focus_window "$1" || {
    qel_say "window $1 does not take the focus: \"$(qel_window_name "$(xdotool getactivewindow 2>/dev/null)")\" has it"
    return 1
  }
  qel_settled_shot "$1" "$2" || { qel_say "window $1 never stops changing"; return 1; }
}

# The session log of a data folder as a browser shows its text, one entry a line: tags
# stripped, then the entities the rows escape their text with read back. A reader that
# stops early (grep -q, head) makes sed's next write fail, and under pipefail the whole
# pipe with it: the log is searched with qel_log_has, which reads it to the end.
qel_session_log() {
  [[ -f "$1/Session.htm" ]] &&
    sed -e 's/<[^>]*>/ /g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&#39;/'/g" -e 's/&amp;/\&/g' \
      "$1/Session.htm"
}
