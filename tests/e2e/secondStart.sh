#!/usr/bin/env bash
# One program per data folder, end to end on the Release program under a window manager:
#   1. a first start on a fresh data folder passes its device dialog and plays;
#   2. a second start on the same folder shows one box that names the folder and ends once
#      it is answered, and no window of its own besides; the first runs on, and no file of
#      the folder changed (names, bytes, times);
#   3. a start on another folder meanwhile runs beside the first, and its exit writes its
#      own chain there;
#   4. the first, given a graphic EQ and left with File -> Exit, writes its chain, its
#      options and its preferences as ever: the chain holds the EQ.
#
#   secondStart.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: secondStart.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
qel_start_recorder "$out/viewer"

data=$(mktemp -d)
other=$(mktemp -d)
trap 'qel_cleanup; rm -rf "$data" "$other"' EXIT

qel_start_xvfb
qel_start_wm
qel_start_jack 48000

# ---- helpers of this test ----------------------------------------------------------------

# windows_of PID REGEX: the visible windows of that process whose name matches.
windows_of() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --name '.' 2>/dev/null); do
    qel_window_name "$w" | grep -Eq -- "$2" && echo "$w"
  done
  return 0
}
has_window_of() { [[ -n "$(windows_of "$1" "$2")" ]]; }
running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
# start_on FOLDER NAME: a start on a fresh folder: its device dialog passed with Done, its
# main window up. Sets $pid and $main; false when either does not come.
start_on() {
  qel_start_program "$1" "$2"
  pid=$QEL_PROGRAM_PID
  main=
  qel_wait 90 has_window_of "$pid" '^Audio devices$' || return 1
  local dialog
  dialog=$(windows_of "$pid" '^Audio devices$' | head -n 1)
  sleep 1
  qel_click_done "$dialog"
  qel_wait 60 has_window_of "$pid" "$QEL_MAIN_TITLE" || return 1
  main=$(windows_of "$pid" "$QEL_MAIN_TITLE" | head -n 1)
  # The stream runs once the title shows the load.
  qel_wait 30 bash -c "xdotool getwindowname $main | grep -q ' - CPU'"
}
# The folder as the disk holds it: every name, size, time of the last change and the bytes.
snapshot() {
  (cd "$1" && find . -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort)
}
# exit_program PID MAIN: File -> Exit; false when the program stays.
exit_program() {
  qel_file_exit "$2" || return 1
  qel_wait 30 ended "$1" || return 1
  wait "$1" 2>/dev/null
  return 0
}

# ---- 1. The first start ------------------------------------------------------------------
if start_on "$data" first; then
  first=$pid
  first_main=$main
  pass "1 the first start on a fresh folder plays"
else
  qel_shot 1-first
  qel_die "the first start did not come up (see $out/first.log)"
fi
no_box 1
# The first program is left alone from here: nothing it does may change the folder.
sleep 3
before=$(snapshot "$data")

# ---- 2. A second start on the same folder ------------------------------------------------
STEP=2
qel_start_program "$data" second
second=$QEL_PROGRAM_PID
if ! qel_wait 60 has_window_of "$second" "$QEL_BOX_TITLE"; then
  qel_shot 2-no-box
  fail 2 "the second start showed no box (see second.log)"
else
  box=$(windows_of "$second" "$QEL_BOX_TITLE" | head -n 1)
  sleep 1
  qel_wait_settled "$box"
  qel_shot 2-second-start-box
  qel_shot_window "$box" "$out/2-box.png"
  others=$(windows_of "$second" . | grep -vx "$box" | tr '\n' ' ')
  boxes=$(windows_of "$second" "$QEL_BOX_TITLE" | wc -l)
  qel_answer_box "$box" || fail 2 "the box cannot be answered"
  if ! qel_wait 20 ended "$second"; then
    fail 2 "the second start still runs after its box was answered"
    kill "$second" 2>/dev/null
  elif ((boxes != 1)) || [[ -n $others ]]; then
    fail 2 "the second start showed $boxes box(es) and these other windows: $others"
  elif ! running "$first"; then
    fail 2 "the first program ended"
  else
    after=$(snapshot "$data")
    if [[ "$after" != "$before" ]]; then
      diff <(echo "$before") <(echo "$after") >"$out/2-folder.diff"
      fail 2 "the data folder changed (see 2-folder.diff)"
    else
      pass "2 the second start said so in one box and ended; the first runs on and the folder is untouched"
    fi
  fi
  wait "$second" 2>/dev/null
fi

# ---- 3. A start on another folder meanwhile ----------------------------------------------
STEP=3
if start_on "$other" other; then
  third=$pid
  qel_shot 3-two-programs
  if ! running "$first"; then
    fail 3 "the first program ended"
  elif ! exit_program "$third" "$main"; then
    fail 3 "File -> Exit does not end the program on the other folder"
    kill "$third" 2>/dev/null
  elif [[ ! -s $other/live_preset.dat ]]; then
    fail 3 "the program on the other folder wrote no chain there"
  else
    pass "3 a start on another folder runs beside the first and keeps its own chain"
  fi
else
  qel_shot 3-other
  fail 3 "a start on another folder did not come up beside the first (see other.log)"
  kill "$pid" 2>/dev/null
fi
[[ "$(snapshot "$data")" == "$before" ]] || fail 3 "the first program's folder changed"

# ---- 4. The first program keeps its session ----------------------------------------------
STEP=4
marker=$out/.before-exit
touch "$marker"
sleep 1
main=$first_main
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 4 "the chooser did not open"
sleep 2
no_box 4
if ! exit_program "$first" "$first_main"; then
  fail 4 "File -> Exit does not end the first program"
  kill "$first" 2>/dev/null
else
  written=$(cd "$data" && find live_preset.dat options.ini preferences.dat -newer "$marker" 2>/dev/null | sort | tr '\n' ' ')
  empty_chain=$(stat -c %s "$other/live_preset.dat" 2>/dev/null || echo 0)
  chain=$(stat -c %s "$data/live_preset.dat" 2>/dev/null || echo 0)
  if [[ $written != "live_preset.dat options.ini "* ]]; then
    fail 4 "the first program's exit wrote only: $written"
  elif ((chain <= empty_chain)); then
    fail 4 "the kept chain ($chain bytes) holds no more than an empty one ($empty_chain bytes)"
  else
    pass "4 the first program's exit wrote its files ($written): its chain holds the EQ"
  fi
fi

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
