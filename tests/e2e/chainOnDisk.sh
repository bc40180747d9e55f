#!/usr/bin/env bash
# The chain on disk while the user works, end to end on the Release program under a window
# manager, on a fresh data folder (a first session: no chain file yet):
#   1. a Tarn amp added (its cabinet comes with it): a few seconds later the chain file
#      holds it, with no box;
#   2. the Tarn's lead GAIN knob dragged up and down for 5 s: the file is written a few
#      times at most (never twice within a few seconds), the last time with the knob where
#      the drag left it;
#   3. the program killed (SIGKILL) a few seconds after the drag: the next start opens that
#      chain, and its File -> Exit writes it again byte for byte: what was on disk at the
#      kill is what the exit writes;
#   4. an edit confirmed inside the Tweak window (the Tarn's input stage: its VPP slider
#      moved, Done) is on disk within seconds while the Tweak window stays open; the program
#      killed with the window still open, the next start has the edit.
#
#   chainOnDisk.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: chainOnDisk.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
qel_start_recorder "$out/viewer"

QEL_DATA=$(mktemp -d)
home=$(mktemp -d)
export HOME=$home
sampler=
trap '[[ -n $sampler ]] && kill "$sampler" 2>/dev/null; qel_cleanup; rm -rf "$QEL_DATA" "$home"' EXIT
chain=$QEL_DATA/live_preset.dat
slot=$QEL_RACK_FIRST_SLOT_Y
# The Tarn's lead GAIN knob, from the window's top-left corner and the slot's top.
knob_x=60
knob_y=60

# ---- helpers of this test ----------------------------------------------------------------

sum_of() { md5sum "$1" 2>/dev/null | cut -d' ' -f1; }
# The file holds the cabinet the Tarn brought (a record's type name is plain text).
holds_cabinet() { grep -aq convolver "$chain" 2>/dev/null; }
changed_from() { [[ -s $chain && "$(sum_of "$chain")" != "$1" ]]; }
# Every write replaces the file whole (a new file renamed over it): each write is a new
# inode. The sampler notes the inode five times a second into FILE.
start_sampler() {
  (while :; do stat -c %i "$chain" 2>/dev/null; sleep 0.2; done) >"$1" &
  sampler=$!
}
stop_sampler() {
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  sampler=
}
# A drag of SECONDS, a move every 0.1 s: the knob up to its end, then down a little, so it
# ends well above where it began.
drag() {
  local moves=$(($1 * 5)) i args=(mousedown 1)
  for ((i = 0; i < moves; i++)); do args+=(mousemove_relative -- 0 -4 sleep 0.1); done
  for ((i = 0; i < moves; i++)); do args+=(mousemove_relative -- 0 1 sleep 0.1); done
  args+=(mouseup 1)
  qel_geometry "$main"
  xdotool mousemove $((WX + knob_x)) $((WY + slot + knob_y)) sleep 0.5
  xdotool "${args[@]}"
  xdotool mousemove 2 2
}

qel_first_start first
pid=$QEL_PROGRAM_PID

# ---- 1. A module added -------------------------------------------------------------------
STEP=1
[[ -e $chain ]] && fail 1 "a first session has a chain file before any change"
qel_insert_module "$main" "$slot" amps tarn || fail 1 "the chooser did not open"
if qel_wait 20 holds_cabinet; then
  qel_shot 1-tarn-added
  no_box 1 && pass "1 a few seconds after the Tarn was added, the chain file holds it ($(stat -c %s "$chain") bytes)"
else
  qel_shot 1-tarn-added
  fail 1 "20 s after the Tarn was added the chain file does not hold it"
fi

# ---- 2. A knob dragged -------------------------------------------------------------------
STEP=2
# Whatever the addition still had to write has been written.
qel_wait 10 bash -c "[[ \$(stat -c %i '$chain' 2>/dev/null) == \$(sleep 4; stat -c %i '$chain' 2>/dev/null) ]]"
before=$(sum_of "$chain")
start_sampler "$out/2-inodes"
drag 5
if qel_wait 15 changed_from "$before"; then
  # Settled: no write for twice the gap between writes.
  qel_wait 20 bash -c "i=\$(stat -c %i '$chain'); sleep 6; [[ \$(stat -c %i '$chain') == \$i ]]"
  stop_sampler
  writes=$(($(uniq "$out/2-inodes" | wc -l) - 1))
  qel_shot 2-after-drag
  if ((writes < 1 || writes > 4)); then
    fail 2 "a 5 s drag wrote the chain file $writes times, not 1 to 4 (see 2-inodes)"
  else
    no_box 2 && pass "2 a 5 s drag wrote the chain file $writes times"
  fi
else
  stop_sampler
  qel_shot 2-after-drag
  fail 2 "15 s after the drag the chain file is as it was"
fi
dragged=$(sum_of "$chain")

# ---- 3. Killed, started again ------------------------------------------------------------
STEP=3
kill -KILL "$pid"
wait "$pid" 2>/dev/null
cp "$chain" "$out/3-at-kill.dat"
qel_start_program "$QEL_DATA" second
pid=$QEL_PROGRAM_PID
if ! main=$(qel_wait_window "$QEL_MAIN_TITLE" 90); then
  fail 3 "the start after the kill shows no main window (see second.log)"
else
  qel_wait 30 qel_title_shows_load || fail 3 "no CPU load in the title: '$(qel_main_title)'"
  qel_wait_splash_gone
  no_box 3
  qel_settled_shot "$main" "$out/3-next-start.png"
  if ! qel_file_exit "$main" || ! qel_wait_program_exit 30; then
    fail 3 "File -> Exit does not end the program"
  elif [[ "$(sum_of "$chain")" != "$dragged" ]]; then
    cp "$chain" "$out/3-at-exit.dat"
    fail 3 "the exit after the kill wrote another chain than the one on disk at the kill (see 3-at-*.dat)"
  else
    pass "3 after a SIGKILL the next start opened the chain on disk; its exit writes it byte for byte"
  fi
fi

# ---- 4. An edit inside the Tweak window, killed with the window open -----------------------
STEP=4
# The Tarn's input stage in the Tweak window, the tube editor's VPP slider's thumb and its
# Done key, from each window's top-left corner.
stage_x=130
stage_y=205
vpp_x=219
vpp_y=338
done_x=557
done_y=588
qel_start_program "$QEL_DATA" third
pid=$QEL_PROGRAM_PID
if main=$(qel_wait_window "$QEL_MAIN_TITLE" 90); then
  qel_wait 30 qel_title_shows_load
  qel_wait_splash_gone
  before_edit=$(sum_of "$chain")
  before=$(qel_windows .)
  tweak=
  if menu=$(qel_open_context_menu "$main" "$slot"); then
    qel_click "$menu" 40 "$QEL_MENU_TWEAK_FROM_BOTTOM"
    tweak=$(qel_wait_new_window "$before" 20)
  fi
  editor=
  if [[ -n $tweak ]]; then
    # A click before the window has drawn itself is lost on a loaded machine.
    qel_wait_settled "$tweak"
    before=$(qel_windows .)
    for _ in 1 2 3; do
      qel_click "$tweak" "$stage_x" "$stage_y"
      editor=$(qel_wait_new_window "$before" 10) && break
    done
  fi
  if [[ -z $editor ]]; then
    qel_shot 4-no-editor
    fail 4 "no tube editor from the Tweak window (Tweak: '${tweak:-none}')"
  else
    qel_wait_settled "$editor"
    # The thumb dragged to the left, as a user lowers the supply.
    qel_geometry "$editor"
    xdotool mousemove $((WX + vpp_x)) $((WY + vpp_y)) sleep 0.3 mousedown 1 sleep 0.2 \
      mousemove_relative -- -40 0 sleep 0.2 mousemove_relative -- -40 0 sleep 0.2 mouseup 1
    sleep 0.5
    qel_shot 4-vpp-moved
    qel_click "$editor" "$done_x" "$done_y"
    qel_wait 10 qel_window_gone "$editor" || fail 4 "the tube editor stays after Done"
    if qel_wait 20 changed_from "$before_edit" && qel_has_window '^Module Tweak GUI$'; then
      qel_shot 4-written-tweak-open
      cp "$chain" "$out/4-at-kill.dat"
      kill -KILL "$pid"
      wait "$pid" 2>/dev/null
      qel_start_program "$QEL_DATA" fourth
      pid=$QEL_PROGRAM_PID
      if ! main=$(qel_wait_window "$QEL_MAIN_TITLE" 90); then
        fail 4 "the start after the kill shows no main window (see fourth.log)"
      else
        qel_wait 30 qel_title_shows_load
        qel_wait_splash_gone
        no_box 4
        if ! qel_file_exit "$main" || ! qel_wait_program_exit 30; then
          fail 4 "File -> Exit does not end the program"
        elif [[ "$(sum_of "$chain")" != "$(sum_of "$out/4-at-kill.dat")" ]]; then
          cp "$chain" "$out/4-at-exit.dat"
          fail 4 "the start after the kill lost the edit made inside the Tweak window (see 4-at-*.dat)"
        else
          pass "4 an edit confirmed inside the Tweak window was on disk while it stayed open, and the start after a SIGKILL has it"
        fi
      fi
    else
      qel_shot 4-not-written
      fail 4 "20 s after Done in the tube editor, with the Tweak window open, the chain file is as before the edit"
      kill -KILL "$pid"
    fi
  fi
else
  fail 4 "no main window for the Tweak step (see third.log)"
fi

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
