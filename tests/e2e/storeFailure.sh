#!/usr/bin/env bash
# A bank that reads whole but cannot be written, end to end on the Release program under a
# window manager:
#   1. a first session stores two programs in the bank it makes (0 "Clean": a graphic EQ,
#      1 "Lead": the EQ, then a Tarn amp with its cabinet);
#   2. the script makes banks/0.bank immutable (chattr +i), or where the file system takes
#      no such mark, read-only (mode 0444), and says which;
#   3. the amp's lead GAIN turned and program SAVE pressed: one box names the
#      program, the bank and the system's reason; the file is byte for byte as it was and
#      the program list shows the same;
#   4. program DELETE answered Yes: the same, and program 1 stays;
#   5. bank DELETE answered Yes (the last bank, which is emptied): the same, and the bank
#      keeps its programs;
#   6. the bank renamed "Stage" and the question before the rack is stored answered Yes:
#      the same, and the box says that the bank was not renamed "Stage" and keeps its name.
#
#   storeFailure.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: storeFailure.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
source "$QEL_ROOT/scripts/lib/qelBankFiles.sh"

# The mark comes off first, or the folder cannot be removed.
qel_logged_data_folder 'chattr -i "$bank0" 2>/dev/null; chmod 0644 "$bank0" 2>/dev/null'
bank0=$data/banks/0.bank

# ---- helpers of this test ----------------------------------------------------------------

# The boxes' texts the log keeps, quotes as the user reads them, each line numbered by its
# box: "N: line".
boxes_told() {
  qel_session_log "$data" | sed -e 's/&quot;/"/g' | awk '
    /Status +0 +"/ { on = 1; n++; sub(/.*Status +0 +"/, "") }
    on { line = $0; sub(/ +$/, "", line); last = line ~ /"$/; sub(/"$/, "", line); print n ": " line; if (last) on = 0 }'
}
# How many boxes the log keeps.
box_count() { boxes_told | tail -n 1 | cut -d: -f1 | grep -E '^[0-9]+$' || echo 0; }
# yes_to_question STEP: the question the key asked, answered Yes.
yes_to_question() {
  local question try
  if ! question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    fail "$1" "no question was asked"
    return 1
  fi
  qel_shot "$1-question"
  for try in 1 2 3; do
    xdotool windowactivate --sync "$question" 2>/dev/null
    sleep 0.3
    xdotool key alt+y
    qel_wait 3 qel_window_gone "$question" && return 0
  done
  fail "$1" "the question stays after Alt+Y"
  return 1
}
# refused STEP TEXT...: after a key that cannot be done, exactly one box, whose words hold
# each TEXT; the bank file byte for byte as it was; the header as it was.
refused() {
  local step=$1 told_before=$2 n words
  shift 2
  n=$(STEP=$step qel_box_count 10)
  [[ "$n" == 1 ]]
  verdict $? "$step" "one box (see $step-box.png)" "$n boxes came"
  words=$(boxes_told | awk -F': ' -v k="$told_before" '$1 + 0 > k { sub(/^[0-9]+: /, ""); print }')
  printf '%s\n' "$words" >"$out/$step-words.txt"
  local text ok=0
  for text in "$@"; do grep -qF -- "$text" <<<"$words" || ok=1; done
  verdict $ok "$step" "the box names the program or bank and the reason" "the box's words lack one of: $* (see $step-words.txt)"
  cmp "$bank0" "$out/held.bank"
  verdict $? "$step" "banks/0.bank is byte for byte as it was" "banks/0.bank changed"
  [[ "$(qel_bank_programs "$bank0")" == "0:Clean 1:Lead" ]]
  verdict $? "$step" "the bank holds 0:Clean 1:Lead" "the bank holds '$(qel_bank_programs "$bank0")'"
  qel_strip_shot "$out/$step-header.png" 0 "$QEL_RACK_FIRST_SLOT_Y"
  qel_same_picture "$out/2-header.png" "$out/$step-header.png"
  verdict $? "$step" "the lists show what they showed" "the header changed (see 2-header.png, $step-header.png)"
}
# ---- 1. Two programs stored by the program itself, in the bank it makes ------------------
qel_first_start first
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 1 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 1 "no graphic EQ in the chain"
key program save
qel_wait 10 test -f "$bank0"
type_text Clean
qel_append_module "$main" amps tarn || fail 1 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = convolver' || fail 1 "no Tarn amp with its cabinet"
sleep 2
key program new
type_text Lead
qel_shot 1-two-programs
qel_wait_for 10 '[[ "$(qel_bank_programs "$bank0")" == "0:Clean 1:Lead" ]]'
verdict $? 1 "bank 0 holds 0:Clean 1:Lead" "bank 0 holds '$(qel_bank_programs "$bank0")'"
no_box 1
bank=$(qel_bank_name "$bank0")

# ---- 2. banks/0.bank made so that it cannot be written -----------------------------------
cp "$bank0" "$out/held.bank"
if chattr +i "$bank0" 2>/dev/null && lsattr "$bank0" 2>/dev/null | cut -d' ' -f1 | grep -q i; then
  reason="Operation not permitted"
  pass "2 banks/0.bank made immutable (chattr +i)"
else
  chmod 0444 "$bank0"
  reason="Read-only file (mode 0444)"
  pass "2 the file system takes no immutable mark: banks/0.bank made read-only (mode 0444) instead"
fi
qel_strip_shot "$out/2-header.png" 0 "$QEL_RACK_FIRST_SLOT_Y"

# ---- 3. SAVE of a changed rack ---------------------------------------------------------
# The lead GAIN knob of the amp, at the top left of its slot under the EQ, dragged up.
sent=$(qel_log_count "$data" 'Sending automation. Parameter 9')
qel_geometry "$main"
xdotool mousemove $((WX + 60)) $((WY + QEL_RACK_AFTER_EQ_SLOT_Y + 60)) sleep 0.5 mousedown 1 \
  mousemove_relative -- 0 -10 sleep 0.1 mousemove_relative -- 0 -10 sleep 0.1 mousemove_relative -- 0 -10 sleep 0.1 mouseup 1
sleep 1
qel_shot 3-knob-turned
qel_wait 10 qel_log_more "$data" 'Sending automation. Parameter 9' "$sent"
verdict $? 3 "the amp's lead GAIN is turned" "the drag sent no value of the lead GAIN (see 3-knob-turned.png)"
no_box 3-knob
told=$(box_count)
key program save
refused 3 "$told" "Program 1 \"Lead\" was not stored." "Bank 0 \"$bank\" could not be written:" "$reason" \
  "Nothing was stored"

# ---- 4. program DELETE answered Yes ----------------------------------------------------
told=$(box_count)
key program delete
yes_to_question 4 && refused 4 "$((told + 1))" "Program 1 \"Lead\" was not deleted." \
  "Bank 0 \"$bank\" could not be written:" "$reason" "Nothing was deleted"

# ---- 5. bank DELETE answered Yes: the last bank, emptied ----------------------------------
told=$(box_count)
key bank delete
yes_to_question 5 && refused 5 "$((told + 1))" "Bank 0 \"$bank\" was not deleted." "Its file could not be written:" \
  "$reason" "Nothing was deleted: the bank keeps its programs"

# ---- 6. bank rename answered Yes: a rename stores the rack into the shown program ---------
told=$(box_count)
qel_geometry "$main"
xdotool mousemove $((WX + QEL_HEADER_LIST_X)) $((WY + QEL_HEADER_BANK_Y)) sleep 0.1 click 1
sleep 0.8
xdotool key ctrl+a
type_text Stage
yes_to_question 6 && refused 6 "$((told + 1))" \
  "Bank 0 was not renamed \"Stage\": it keeps its name \"$bank\", and program 1 \"Lead\" was not stored." \
  "Bank 0 \"$bank\" could not be written:" "$reason" "Nothing was stored"
[[ "$(qel_bank_name "$bank0")" == "$bank" ]]
verdict $? 6 "bank 0 keeps its name '$bank'" "bank 0 is named '$(qel_bank_name "$bank0")'"

qel_file_exit "$main"
qel_wait_program_exit 60 || { fail 6 "the program still runs after File -> Exit"; kill "$QEL_PROGRAM_PID" 2>/dev/null; }
cp "$data/Session.htm" "$out/Session.htm" 2>/dev/null

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
