#!/usr/bin/env bash
# A bank file damaged by hand, end to end on the Release program under a window manager:
#   1. a first session stores three programs in bank 0 with the header's keys (0 "Clean":
#      a graphic EQ, 1 "Lead" and 2 "Solo": the EQ and a plate reverb),
#      exports the bank, steps back to program 0 with the list's arrow and ends;
#   2. the script writes banks/0.bank from the exported bytes, cut inside program 2's data;
#   3. the next start lists all three; choosing program 2 leaves the chain that plays
#      (Lead's) and one box says the program cannot be read and why;
#   4. program 0 chosen again and SAVE pressed: one box names the bank, what was passed
#      over and where the file is kept; the kept file is the damaged one byte for byte,
#      and the rewritten bank holds programs 0 and 1 whole;
#   5. choosing program 1 loads it with no box, and the exit keeps that chain.
#
#   damagedBank.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: damagedBank.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
source "$QEL_ROOT/scripts/lib/qelBankFiles.sh"

qel_logged_data_folder
bank0=$data/banks/0.bank

qel_start_xvfb
qel_start_wm
qel_start_jack 48000

# ---- helpers of this test ----------------------------------------------------------------

# press NAME: a key of the header's program row (save, new); bank_press NAME: of its bank row.
press() { qel_click "$main" "${QEL_HEADER_KEY_X[$1]}" "$QEL_HEADER_PROGRAM_Y"; }
bank_press() { qel_click "$main" "${QEL_HEADER_KEY_X[$1]}" "$QEL_HEADER_BANK_Y"; }
# step_program next|previous: the program list's arrow, at the right end of the list (its
# lower half steps to the next program, its upper half to the previous one).
step_program() {
  local dy=-6
  [[ $1 == next ]] && dy=6
  qel_click "$main" $((QEL_HEADER_LIST_X + 87)) $((QEL_HEADER_PROGRAM_Y + dy))
  sleep 1.5
}
# name_it TEXT: into the rename field that has the keyboard, then Return.
name_it() {
  sleep 0.5
  xdotool type --delay 30 -- "$1"
  xdotool key Return
  sleep 1
}
# loads_since COUNT: the log's program loads after the first COUNT, their ids one a line.
load_count() { qel_log_lines "$data" 'Setting program through id = ' | wc -l; }
loads_since() { qel_log_lines "$data" 'Setting program through id = ' | tail -n +$(($1 + 1)) | sed -e 's/.*id = \([-0-9]*\).*/\1/'; }
module_count() { qel_log_lines "$data" 'createNewModule: ' | wc -l; }
# box_step STEP: the one box the step raised, pictured and answered; false when none came.
box_step() {
  local box
  if ! box=$(qel_wait_window "$QEL_BOX_TITLE" 15); then
    qel_shot "$1-no-box"
    return 1
  fi
  sleep 0.5
  qel_shot_window "$box" "$out/$1-box.png"
  qel_shot "$1-screen"
  qel_answer_box "$box"
}
start() {
  qel_start_program "$data" "$1"
  if dialog=$(qel_wait_window '^Audio devices$' 20); then qel_click_done "$dialog"; fi
  main=$(qel_wait_window "$QEL_MAIN_TITLE" 90) || qel_die "no main window"
  qel_wait 30 qel_title_shows_load || fail "$1" "no CPU load in the title: '$(qel_main_title)'"
  qel_wait_splash_gone
}
finish() {
  qel_file_exit "$main"
  qel_wait_program_exit 60 || { fail "$1" "the program still runs after File -> Exit"; kill "$QEL_PROGRAM_PID" 2>/dev/null; }
}

# ---- 1. Three programs stored by the program itself, and the bank exported ---------------
start first
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 1 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 1 "no graphic EQ in the chain"
press save
qel_wait 10 test -f "$bank0"
name_it Clean
qel_insert_module "$main" "$QEL_RACK_AFTER_EQ_SLOT_Y" effects plate-reverb || fail 1 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = reverb_2' || fail 1 "no plate reverb in the chain"
press new
name_it Lead
press new
name_it Solo
qel_shot 1-three-programs
qel_wait_for 10 '[[ "$(qel_bank_programs "$bank0")" == "0:Clean 1:Lead 2:Solo" ]]'
verdict $? 1 "bank 0 holds 0:Clean 1:Lead 2:Solo" "bank 0 holds '$(qel_bank_programs "$bank0")'"
no_box 1
bank_press export
if selector=$(qel_wait_window '^Exporting bank ID 0\.\.\.$' 10); then
  xdotool windowactivate --sync "$selector" 2>/dev/null
  xdotool key ctrl+a
  name_it made
  qel_wait 10 test -f "$home/made.bank"
  cmp -s "$home/made.bank" "$bank0"
  verdict $? 1 "bank EXPORT writes made.bank, the bank's bytes" "no copy of banks/0.bank in '$(ls "$home")'"
else
  fail 1 "no bank export selector"
fi
no_box 1-export
# Back to program 0 with the list's arrow: the next start shows it again.
step_program previous
step_program previous
qel_wait 10 qel_log_has "$data" 'Setting program through id = 0'
verdict $? 1 "the list's arrow steps back to program 0" "no load of program 0 (loads: $(loads_since 0 | tr '\n' ' '))"
no_box 1-arrows
finish 1
cp "$data/Session.htm" "$out/Session-first.htm" 2>/dev/null
rm -f "$data/Session.htm"

# ---- 2. banks/0.bank written by hand: the exported bytes, cut inside program 2's data ---
read -r at2 size2 <<<"$(qel_bank_record "$home/made.bank" 2)"
if [[ -n "${at2:-}" && -n "${size2:-}" ]]; then
  head -c $((at2 + QEL_RECORD_HEAD + size2 / 2)) "$home/made.bank" >"$out/damaged.bank"
  cp "$out/damaged.bank" "$bank0"
  pass "2 banks/0.bank cut $((size2 - size2 / 2)) bytes short inside program 2's data"
else
  fail 2 "made.bank has no program 2: '$(qel_bank_programs "$home/made.bank")'"
fi

# ---- 3. Choosing the program that cannot be read leaves the chain that plays --------------
start second
qel_shot 3-start
no_box 3-start
step_program next
qel_strip_shot "$out/3-rack-before.png" "$QEL_RACK_FIRST_SLOT_Y"
loads=$(load_count)
step_program next
if box_step 3; then
  qel_strip_shot "$out/3-rack-after.png" "$QEL_RACK_FIRST_SLOT_Y"
  qel_log_has "$data" 'Program 2 of bank 0 not loaded: Program 2 &quot;Solo&quot; runs past the end of the file|Program 2 of bank 0 not loaded: Program 2 "Solo" runs past the end of the file' &&
    [[ "$(loads_since "$loads")" == 2 ]] && qel_same_picture "$out/3-rack-before.png" "$out/3-rack-after.png"
  verdict $? 3 "program 2 is refused with one box; the rack that plays stays (see 3-box.png, 3-rack-*.png)" "the log does not show the refusal, or the rack changed (loads: $(loads_since "$loads" | tr '\n' ' '); see 3-rack-*.png)"
else
  fail 3 "no box when program 2 was chosen (see 3-no-box.png)"
fi
no_box 3
qel_shot 3-after

# ---- 4. SAVE into program 0 keeps the damaged file aside, byte for byte -------------------
step_program previous
qel_wait_for 10 '[[ "$(qel_log_lines "$data" "Setting program through id = " | tail -n 1)" == *"id = 0"* ]]'
verdict $? 4 "program 0 is chosen again" "the last load is not program 0 (loads: $(loads_since "$loads" | tr '\n' ' '))"
press save
if box_step 4; then
  qel_log_has "$data" "did not read whole" && qel_log_has "$data" "0\.bank\.unreadable"
  verdict $? 4 "SAVE raises one box naming the kept file (see 4-box.png)" "the log does not show the kept file"
else
  fail 4 "no box when SAVE rewrote the damaged bank (see 4-no-box.png)"
fi
no_box 4
cp "$bank0" "$out/4-rewritten.bank" 2>/dev/null
if cmp "$bank0.unreadable" "$out/damaged.bank"; then
  pass "4 banks/0.bank.unreadable is the damaged file byte for byte"
else
  fail 4 "the kept file differs from the damaged one (or is missing: '$(ls "$data/banks" | tr '\n' ' ')')"
fi
records=$(qel_bank_records "$bank0" | wc -l)
[[ "$(qel_bank_programs "$bank0")" == "0:Clean 1:Lead" && "$records" == 2 ]] &&
  cmp -s <(qel_bytes "$bank0" "$(qel_bank_record "$bank0" 1 | cut -d' ' -f1)" $((QEL_RECORD_HEAD + $(qel_bank_record_size "$bank0" 1)))) \
    <(qel_bytes "$out/damaged.bank" "$(qel_bank_record "$out/damaged.bank" 1 | cut -d' ' -f1)" $((QEL_RECORD_HEAD + $(qel_bank_record_size "$out/damaged.bank" 1))))
verdict $? 4 "the rewritten bank reads whole: 0:Clean and 1:Lead byte for byte" "the rewritten bank holds '$(qel_bank_programs "$bank0")'"

# ---- 5. Program 1 loads whole, and the exit keeps its chain ------------------------------
loads=$(load_count)
modules=$(module_count)
step_program next
qel_shot 5-program-1
qel_wait_for 10 '[[ "$(loads_since "$loads")" == 1 ]] && (($(module_count) > modules))' && ! qel_log_has "$data" 'Program 1 of bank 0 not loaded' 
verdict $? 5 "program 1 loads" "program 1 did not load (loads: $(loads_since "$loads" | tr '\n' ' '))"
no_box 5
finish 5
[[ -s "$data/live_preset.dat" && ! -e "$data/live_preset.dat.unreadable" ]]
verdict $? 5 "the exit keeps the chain that plays ($(stat -c %s "$data/live_preset.dat" 2>/dev/null) bytes)" "live_preset.dat is empty or missing"
cp "$data/Session.htm" "$out/Session-second.htm" 2>/dev/null

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
