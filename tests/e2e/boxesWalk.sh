#!/usr/bin/env bash
# What the Release program's boxes and lists say, end to end under a window manager, on a
# machine without a PDF reader (the program's PATH holds none):
#   1. EXPORT of the program and of the bank with nothing shown (a first start): each box
#      says so in the window's words, the program list, the bank list, SAVE;
#   2. HELP: the box names the user guide by its full path, a file that is there;
#   3. a cabinet's LOAD of an impulse in the data folder's impulses/Mine: the list names it
#      as it names the impulses there ("Mine | put.wav"), not by a cut full path;
#   4. LOAD of a 3-channel file: the box names the file first, then says "It has 3
#      channels.", and the impulse chosen before plays on;
#   5. a new cabinet whose impulse is quiet (a "Default 4x12.ewav" of the user's that never
#      rises above the trim threshold): the box says that no impulse plays and what is
#      heard instead; LOAD of the 3-channel file there says the same.
#
#   boxesWalk.sh OUTDIR
#
# Screenshots (named after the steps) and the program's logs stay in OUTDIR; the exit
# status is the number of failed steps.
set -uo pipefail
out=${1:?usage: boxesWalk.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"

data=$(mktemp -d)
QEL_DATA=$data
home=$(mktemp -d)
export HOME=$home
noreader=$(mktemp -d)
trap 'qel_cleanup; rm -rf "$data" "$home" "$noreader"' EXIT
printf '[options]\nlog=true\n' >"$data/options.ini"

# ---- helpers of this test ----------------------------------------------------------------

# Little-endian words for a WAVE file's header.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# wav PATH CHANNELS RATE SAMPLE...: a 16-bit PCM WAVE file of the samples (interleaved).
wav() {
  local path=$1 channels=$2 rate=$3 s
  shift 3
  local bytes=$(($# * 2))
  mkdir -p "$(dirname "$path")"
  {
    printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '; le32 16; le16 1; le16 "$channels"
    le32 "$rate"; le32 $((rate * channels * 2)); le16 $((channels * 2)); le16 16
    printf 'data'; le32 "$bytes"
    for s in "$@"; do le16 $((s & 65535)); done
  } >"$path"
}
# A decaying impulse of 64 samples from the given peak.
decay() {
  local v=$1 i
  for ((i = 0; i < 64; i++)); do
    printf '%d ' "$v"
    v=$((v * 9 / 10))
  done
}
# The session log since it had COUNT lines (a box's text runs over as many lines as it has).
boxes_since() { qel_session_log "$data" | tail -n +$(($1 + 1)); }
box_total() { qel_session_log "$data" | wc -l; }
# The number of the first line since COUNT that holds TEXT (a fixed string); empty when none.
line_of() { boxes_since "$1" | grep -nF -- "$2" | head -n 1 | cut -d: -f1; }
# shown_box STEP: waits for the box a step raised, takes its picture as STEP-box.png and
# answers it; false when none came.
shown_box() {
  local b
  qel_wait 15 qel_box_up || return 1
  sleep 1
  b=$(qel_boxes | head -n 1)
  qel_picture "$b" "$out/$1-box.png" || qel_shot "$1-box"
  qel_answer_box "$b"
}
# The box texts logged since COUNT hold each of the given texts (fixed strings).
logged_since() {
  local count=$1 texts
  shift
  texts=$(boxes_since "$count")
  for t in "$@"; do grep -qF -- "$t" <<<"$texts" || return 1; done
}
# load_impulse PATH: the cabinet's LOAD key in the first slot, then PATH in the dialog.
load_impulse() {
  local before dialog
  before=$(qel_windows .)
  qel_click "$main" 394 $((QEL_RACK_FIRST_SLOT_Y + 47))
  dialog=$(qel_wait_new_window "$before" 15) || return 1
  qel_wait_settled "$dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  sleep 0.3
  xdotool type --delay 30 -- "$1"
  sleep 0.5
  xdotool key Return
  qel_wait 10 qel_window_gone "$dialog"
}
# new_cabinet STEP: CLEAR, then a cabinet from the chooser's Speakers page in the first slot.
new_cabinet() {
  qel_click "$main" "${QEL_HEADER_KEY_X[clear]}" "$QEL_HEADER_KEYS_Y"
  sleep 1
  local cabinets
  cabinets=$(qel_log_count "$data" 'createNewModule: .*Name = convolver')
  qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" speakers cabinet &&
    qel_wait 20 qel_log_more "$data" 'createNewModule: .*Name = convolver' "$cabinets"
}
panel_shot() {
  xdotool mousemove 2 2
  sleep 0.5
  qel_geometry "$main" && import -window root -crop "750x128+$WX+$((WY + QEL_RACK_FIRST_SLOT_Y))" +repage "$out/$1.png"
}

# The user's impulses, and a file of three channels outside the impulse folders.
# shellcheck disable=SC2046  # the samples are words
wav "$data/impulses/Mine/put.wav" 1 48000 $(decay 29000)
three=()
for ((i = 0; i < 60; i++)); do three+=(16000 12000 8000); done
wav "$home/three.wav" 3 48000 "${three[@]}"

qel_start_xvfb
qel_start_wm
qel_start_jack 48000
# No PDF reader anywhere on the program's PATH.
TESSARON_JYX_DATA_DIR=$data PATH=$noreader "$QEL_PROGRAM" >"$out/boxes.log" 2>&1 &
QEL_PROGRAM_PID=$!
QEL_PIDS+=($QEL_PROGRAM_PID)
if dialog=$(qel_wait_window '^Audio devices$' 90); then
  qel_click_done "$dialog"
  qel_wait 30 qel_title_shows_load || fail start "no CPU load in the title: '$(qel_main_title)'"
else
  fail start "no device dialog on the first start"
fi
main=$(qel_wait_window "$QEL_MAIN_TITLE" 30) || qel_die "no main window"
qel_wait_splash_gone
no_box start

# ---- 1. EXPORT with nothing shown ---------------------------------------------------------
count=$(box_total)
qel_click "$main" "${QEL_HEADER_KEY_X[export]}" "$QEL_HEADER_PROGRAM_Y"
if shown_box 1-program-export &&
  logged_since "$count" "EXPORT writes the program shown in the program list," "and none is shown." \
    "To export the chain in the window, store it with SAVE first."; then
  pass "1 program EXPORT with nothing shown says so in the window's words"
else
  fail 1 "program EXPORT with nothing shown: '$(boxes_since "$count" | grep -A3 EXPORT | tr '\n' '|')' (see 1-program-export-box.png)"
fi
count=$(box_total)
qel_click "$main" "${QEL_HEADER_KEY_X[export]}" "$QEL_HEADER_BANK_Y"
if shown_box 1-bank-export && logged_since "$count" "EXPORT writes the bank shown in the bank list,"; then
  pass "1 bank EXPORT with nothing shown says so in the window's words"
else
  fail 1 "bank EXPORT with nothing shown: '$(boxes_since "$count" | tail -n 12 | tr '\n' '|')' (see 1-bank-export-box.png)"
fi
no_box 1

# ---- 2. HELP without a PDF reader ---------------------------------------------------------
count=$(box_total)
qel_click "$main" "$QEL_HEADER_HELP_X" "$QEL_HEADER_KEYS_Y"
if shown_box 2-help && logged_since "$count" "Could not open the user guide:" "No program to read PDF files was found."; then
  guide=$(boxes_since "$count" | grep -oE '/[^ "]*/userguide\.pdf' | head -n 1)
  if [[ -n $guide && -s $guide ]]; then
    pass "2 HELP without a reader names the guide by its full path: $guide"
  else
    fail 2 "HELP's box names no user guide that is there: '$(boxes_since "$count" | tail -n 12 | tr '\n' '|')'"
  fi
else
  fail 2 "HELP without a reader: '$(boxes_since "$count" | tail -n 12 | tr '\n' '|')' (see 2-help-box.png)"
fi
no_box 2

# ---- 3. LOAD from impulses/Mine -----------------------------------------------------------
if new_cabinet; then
  no_box 3-cabinet
  if load_impulse "$data/impulses/Mine/put.wav" &&
    qel_wait 10 qel_log_has "$data" 'The impulse list shows Mine \| put\.wav'; then
    pass "3 LOAD of impulses/Mine/put.wav: the list names it 'Mine | put.wav'"
  else
    fail 3 "LOAD of impulses/Mine/put.wav: the list shows '$(qel_log_lines "$data" 'The impulse list shows' | tail -n 1 | sed -e 's/.*list shows //')'"
  fi
  panel_shot 3-mine
  no_box 3
else
  qel_shot 3-cabinet
  fail 3 "no cabinet from the chooser"
fi

# ---- 4. LOAD of a 3-channel file while an impulse plays -----------------------------------
count=$(box_total)
if load_impulse "$home/three.wav" && shown_box 4-three &&
  logged_since "$count" "The file $home/three.wav" "cannot be used as an impulse." "It has 3 channels."; then
  named=$(line_of "$count" "The file $home/three.wav")
  found=$(line_of "$count" "It has 3 channels.")
  if ((named < found)) && ! logged_since "$count" "No impulse plays"; then
    pass "4 the 3-channel box names the file first, then 'It has 3 channels.'; put.wav plays on"
  else
    fail 4 "the 3-channel box: the file on line $named, 'It has 3 channels.' on line $found: '$(boxes_since "$count" | grep -A6 -F 'three.wav' | tr '\n' '|')'"
  fi
else
  fail 4 "LOAD of three.wav: '$(boxes_since "$count" | tail -n 12 | tr '\n' '|')' (see 4-three-box.png)"
fi
qel_wait 5 qel_log_has "$data" 'The impulse list shows Mine \| put\.wav' ||
  fail 4 "after the refused file the list no longer names put.wav"
no_box 4

# ---- 5. A cabinet with no playable impulse ------------------------------------------------
# shellcheck disable=SC2046
wav "$data/impulses/Default 4x12.ewav" 1 48000 $(for ((i = 0; i < 64; i++)); do printf '600 '; done)
count=$(box_total)
if new_cabinet && shown_box 5-quiet &&
  logged_since "$count" "None of its samples rises above the trim threshold of -32 dB" \
    "No impulse plays: the cabinet passes the sound on unfiltered, at a level no impulse sets"; then
  pass "5 a new cabinet with a quiet impulse says that none plays and what is heard"
else
  fail 5 "a new cabinet with a quiet impulse: '$(boxes_since "$count" | tail -n 12 | tr '\n' '|')' (see 5-quiet-box.png)"
fi
no_box 5-quiet
count=$(box_total)
if load_impulse "$home/three.wav" && shown_box 5-three &&
  logged_since "$count" "It has 3 channels." "No impulse plays: the cabinet passes the sound on unfiltered"; then
  pass "5 the 3-channel file on a cabinet that plays nothing says so too"
else
  fail 5 "LOAD of three.wav with nothing playing: '$(boxes_since "$count" | tail -n 12 | tr '\n' '|')' (see 5-three-box.png)"
fi
no_box 5

qel_program_running || fail end "the program ended (see boxes.log)"
qel_say "$QEL_FAILURES step(s) failed"
exit "$QEL_FAILURES"
