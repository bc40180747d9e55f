#!/usr/bin/env bash
# Renaming a program or a bank in the chain header of the Release program, walked with the
# pointer under a window manager and checked in the bank files on disk. A rename stores the
# rack into the shown program, as SAVE does: with a Tarn's GAIN turned since the program was
# saved it asks first, and No, Return (No is the default key), Escape and the question's
# close button keep the bank file byte for byte and the names the lists show; Yes stores the
# new name and the turned rack. A rename of a rack the program holds asks nothing; a name
# field takes the 127 characters a record keeps of a 200-character name, typed or (200 CJK
# letters) pasted, and refuses an empty name in either field, saying so; the question and
# the box about an empty name are drawn whole, each key in the box's key strip and clear of
# its text. The window's close button and Alt+X close the program while a rename field is
# open (after bank NEW and Return, which names the new bank "Bank 1"), and the exit keeps
# the chain as always.
#
#   renameWalk.sh OUTDIR
#
# Screenshots (named after the steps) and the program's logs stay in OUTDIR; the exit
# status is the number of failed steps.
set -uo pipefail
out=${1:?usage: renameWalk.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
source "$QEL_ROOT/scripts/lib/qelBankFiles.sh"
qel_start_recorder "$out/viewer"

qel_logged_data_folder
bank0=$data/banks/0.bank
bank1=$data/banks/1.bank

QEL_TYPE_DELAY=20
qel_first_start rename

# ---- helpers of this walk ----------------------------------------------------------------

programs() { qel_bank_programs "$1" 2>/dev/null; }
# open_field ROW: a click on the name in the program or bank list opens its rename field.
open_field() {
  local y=$QEL_HEADER_PROGRAM_Y
  [[ $1 == bank ]] && y=$QEL_HEADER_BANK_Y
  qel_geometry "$main" || return 1
  xdotool mousemove $((WX + QEL_HEADER_LIST_X)) $((WY + y)) sleep 0.1 click 1
  sleep 0.8
}
# rename ROW TEXT: the field opened, its text replaced by TEXT, then Return.
rename() {
  open_field "$1" || return 1
  xdotool key ctrl+a
  type_text "$2"
}
# lists_picture NAME: the program and bank lists of the header, the pointer away from them.
lists_picture() {
  xdotool mousemove 2 2
  sleep 0.8
  qel_geometry "$main" || return 1
  import -window root -crop "190x66+$((WX + 252))+$((WY + 69))" +repage "$out/$1.png"
}
same_picture() { [[ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1)" == 0 ]]; }
# turn_gain STEP: the Tarn's lead GAIN dragged up (the panel is the rack's first).
turn_gain() {
  local cx cy
  qel_geometry "$main" || return 1
  cx=$((WX + 44 + 28))
  cy=$((WY + QEL_RACK_FIRST_SLOT_Y + 40 + 28))
  xdotool mousemove "$cx" "$cy" sleep 0.3 mousedown 1 sleep 0.2 \
    mousemove_relative -- 0 -15 sleep 0.1 mousemove_relative -- 0 -15 sleep 0.1 \
    mousemove_relative -- 0 -15 sleep 0.3 mouseup 1
  sleep 0.5
  xdotool mousemove 2 2
  sleep 0.5
  qel_shot "$1-gain-turned"
}
# keys_in_strip BOX PICTURE: the skinned box BOX is drawn whole (its picture kept as
# PICTURE): the white label of each key stands in the dark strip along its bottom (40
# pixels high, the keys 22 high and 32 above the bottom, within 90 of the middle), and no
# such white lies over the text above the strip (the icon's corner left out).
keys_in_strip() {
  local keys text
  qel_wait_settled "$1"
  qel_geometry "$1" || return 1
  import -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$2" || return 1
  keys=$(convert "$2" -crop "180x22+$((WW / 2 - 90))+$((WH - 32))" +repage -colorspace Gray \
    -format '%[fx:int(255 * maxima)]' info:)
  text=$(convert "$2" -crop "$((WW - 74))x$((WH - 44))+70+3" +repage -colorspace Gray \
    -format '%[fx:int(255 * maxima)]' info:)
  ((keys >= 200 && text < 245))
}
press_close_button() { "${QEL_CLOSE_WINDOW:?the close-button helper qelCloseWindow}" "$1"; }
# answer BOX WAY: No and Yes by their mnemonics, the box's close button, or a key.
answer() {
  local key=$2 try
  if [[ $2 == close-button ]]; then
    press_close_button "$1"
    qel_wait 5 qel_window_gone "$1"
    return
  fi
  [[ $2 == No ]] && key=alt+n
  [[ $2 == Yes ]] && key=alt+y
  for try in 1 2 3; do
    xdotool windowactivate --sync "$1" 2>/dev/null
    sleep 0.3
    xdotool key "$key"
    qel_wait 3 qel_window_gone "$1" && return 0
  done
  return 1
}

# rename_asks STEP ROW NAME WHAT: with the rack turned, the rename of ROW to NAME asks first;
# every keeping answer leaves the bank file and the lists as they were, then Yes stores.
rename_asks() {
  local step=$1 row=$2 name=$3 way box
  cp "$bank0" "$out/$step-before.bank"
  lists_picture "$step-lists-before"
  for way in No Return Escape close-button; do
    rename "$row" "$name"
    if box=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
      qel_shot "$step-question-$way"
      [[ $way == No ]] && ! keys_in_strip "$box" "$out/$step-question-box.png" &&
        fail "$step" "the question draws its keys outside its strip or over its text (see $step-question-box.png)"
      qel_log_lines "$data" "Rename $row .* to .*$name.*\\?" >/dev/null ||
        fail "$step" "the session log shows no question naming '$name'"
      answer "$box" "$way" || fail "$step" "the question stays after $way"
      sleep 0.5
      lists_picture "$step-lists-$way"
      cmp -s "$bank0" "$out/$step-before.bank" && same_picture "$step-lists-before" "$step-lists-$way"
      verdict $? "$step" "$row rename answered $way: banks/0.bank byte for byte and the lists as before" \
        "$row rename answered $way: the bank file $(cmp -s "$bank0" "$out/$step-before.bank" && echo 'is kept' || echo changed) ($(programs "$bank0"), bank '$(qel_bank_name "$bank0")'); the lists $(same_picture "$step-lists-before" "$step-lists-$way" && echo 'as before' || echo "changed (see $step-lists-$way.png)")"
    else
      qel_shot "$step-no-question-$way"
      fail "$step" "$row rename with the rack turned asks nothing"
    fi
    no_box "$step-$way"
  done
  rename "$row" "$name"
  if box=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    answer "$box" Yes || fail "$step" "the question stays after Yes"
  else
    fail "$step" "$row rename with the rack turned asks nothing before Yes"
  fi
  sleep 1
  # Yes stores the rack and the name: the file kept for the next step is the stored one.
  qel_wait_for 10 '! cmp -s "$bank0" "$out/$step-before.bank"'
  cp "$bank0" "$out/$step-after-yes.bank"
  no_box "$step-Yes"
}
# stored_record BANK INDEX: the data of that program's record.
stored_record() {
  local offset size
  read -r offset size <<<"$(qel_bank_record "$1" "$2")"
  [[ -n "$size" ]] && qel_bytes "$1" $((offset + QEL_RECORD_HEAD)) "$size"
}
record_changed() { ! cmp -s <(stored_record "$1" 0) <(stored_record "$2" 0); }
# asks_nothing STEP ROW NAME: a rename of a rack the program holds stores it unasked.
asks_nothing() {
  rename "$2" "$3"
  if qel_wait 4 qel_box_up; then
    qel_shot "$1-asked"
    fail "$1" "a $2 rename of the rack as stored asks"
    for b in $(qel_boxes); do answer "$b" Yes; done
    return 1
  fi
  sleep 0.5
}

# ---- 1. A program saved by SAVE into bank 0 -------------------------------------------------
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" amps tarn || fail 1 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = amp_brennixTarn' || fail 1 "no Tarn amp in the chain"
sleep 1
no_box 1-insert
qel_click "$main" "${QEL_HEADER_KEY_X[save]}" "$QEL_HEADER_PROGRAM_Y"
qel_wait 10 test -f "$bank0"
sleep 0.5
type_text "Clean"
qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Clean" && "$(qel_bank_name "$bank0")" == "Bank 0" ]]'
verdict $? 1 "SAVE makes bank 0 'Bank 0' with program 0 'Clean'" "SAVE: bank '$(qel_bank_name "$bank0")' holds '$(programs "$bank0")'"
no_box 1

# ---- 2. The rack as stored: a rename asks nothing --------------------------------------------
cp "$bank0" "$out/2-before.bank"
if asks_nothing 2 program "Clean tone"; then
  qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Clean tone" ]]' && ! record_changed "$bank0" "$out/2-before.bank"
  verdict $? 2 "a program rename of the rack as stored asks nothing and renames" "program rename unasked: '$(programs "$bank0")'"
fi
no_box 2

# ---- 3. The GAIN turned: the bank rename asks ------------------------------------------------
turn_gain 3
rename_asks 3 bank "Stage"
qel_wait_for 10 '[[ "$(qel_bank_name "$bank0")" == "Stage" && "$(programs "$bank0")" == "0:Clean tone" ]] && record_changed "$bank0" "$out/3-before.bank"'
verdict $? 3 "bank rename answered Yes: 'Stage', program 0 holds the turned rack" "bank rename answered Yes: bank '$(qel_bank_name "$bank0")' with '$(programs "$bank0")', the record $(record_changed "$bank0" "$out/3-before.bank" && echo changed || echo 'as before')"
# The stored program now is the rack: the next rename asks nothing.
if asks_nothing 3b bank "Stage two"; then
  qel_wait_for 10 '[[ "$(qel_bank_name "$bank0")" == "Stage two" ]]' && ! record_changed "$bank0" "$out/3-after-yes.bank"
  verdict $? 3b "after Yes the program holds the rack: the next bank rename asks nothing" "bank '$(qel_bank_name "$bank0")'"
fi
no_box 3

# ---- 4. The GAIN turned again: the program rename asks -------------------------------------
turn_gain 4
rename_asks 4 program "Crunch"
qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Crunch" && "$(qel_bank_name "$bank0")" == "Stage two" ]] && record_changed "$bank0" "$out/4-before.bank"'
verdict $? 4 "program rename answered Yes: 'Crunch' holds the turned rack" "program rename answered Yes: '$(programs "$bank0")' in '$(qel_bank_name "$bank0")', the record $(record_changed "$bank0" "$out/4-before.bank" && echo changed || echo 'as before')"

# ---- 5. A 200-character name: the field takes the 127 characters a record keeps ----------
long=$(printf '0123456789%.0s' {1..20})
if asks_nothing 5 program "$long"; then
  qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:${long:0:127}" ]]'
  verdict $? 5 "a 200-character name is kept as its first 127 characters" "the name kept is '$(programs "$bank0")'"
fi
qel_shot 5-long-name
no_box 5

# ---- 5b. 200 letters beyond Latin-1 pasted over the name: the first 127 are kept ---------
# The clipboard holds them as a user's other program would (xclip serves them until the
# display ends).
pasted=$(printf '\xe9\x9f\xb3\xe8\x89\xb2%.0s' {1..100})
kept=$(printf '\xe9\x9f\xb3\xe8\x89\xb2%.0s' {1..63})$'\xe9\x9f\xb3'
if ! command -v xclip >/dev/null; then
  fail 5b "xclip is not installed (scripts/setup installs it)"
elif printf '%s' "$pasted" | xclip -selection clipboard && open_field program; then
  xdotool key ctrl+a
  sleep 0.2
  xdotool key ctrl+v
  sleep 0.5
  qel_shot 5b-pasted
  xdotool key Return
  sleep 1
  qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:$kept" ]]'
  verdict $? 5b "200 CJK letters pasted over the name are kept as their first 127" "after the paste the name kept is '$(programs "$bank0")'"
fi
no_box 5b

# ---- 5c. An empty name in either field: refused, said so, the bank file untouched --------
for row in program bank; do
  cp "$bank0" "$out/5c-$row-before.bank"
  open_field "$row" || continue
  xdotool key ctrl+a BackSpace Return
  if box=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    qel_shot "5c-$row-told"
    keys_in_strip "$box" "$out/5c-$row-box.png"
    verdict $? 5c "the box about the empty $row name is drawn whole: its key in its strip, its text clear" \
      "the box about the empty $row name draws its key outside its strip or over its text (see 5c-$row-box.png)"
    qel_log_lines "$data" "A name cannot be empty: $row 0 keeps its name" >/dev/null
    told=$?
    answer "$box" Return || fail 5c "the box about the empty $row name stays after Return"
    sleep 0.5
    ((told == 0)) && cmp -s "$bank0" "$out/5c-$row-before.bank"
    verdict $? 5c "an empty $row name is refused and said so, banks/0.bank byte for byte" "empty $row name: the box $( ((told == 0)) && echo 'names the name kept' || echo 'is not in the log'), the bank file $(cmp -s "$bank0" "$out/5c-$row-before.bank" && echo 'is kept' || echo "changed ('$(programs "$bank0")', bank '$(qel_bank_name "$bank0")')")"
  else
    qel_shot "5c-$row-untold"
    fail 5c "an empty $row name says nothing (bank '$(qel_bank_name "$bank0")', '$(programs "$bank0")')"
  fi
  no_box "5c-$row"
done

# ---- 6. Bank NEW and Return, then the window's close button with the program's field open -
qel_click "$main" "${QEL_HEADER_KEY_X[new]}" "$QEL_HEADER_BANK_Y"
qel_wait 10 test -f "$bank1"
sleep 0.8
xdotool key Return
sleep 1
qel_wait_for 10 '[[ "$(qel_bank_name "$bank1")" == "Bank 1" && "$(programs "$bank1")" == "0:New program" ]]'
verdict $? 6 "bank NEW and Return: banks/1.bank 'Bank 1' holds the chain as 'New program'" "bank NEW and Return: bank 1 '$(qel_bank_name "$bank1")' holds '$(programs "$bank1")'"
field=$(xdotool getactivewindow 2>/dev/null)
qel_shot 6-program-field-open
[[ -n "$field" && "$field" != "$main" ]] || fail 6 "no rename field open after bank NEW and Return"
rm -f "$data/live_preset.dat"
press_close_button "$main"
if qel_wait_program_exit 60; then
  [[ -s "$data/live_preset.dat" && "$(programs "$bank1")" == "0:New program" ]]
  verdict $? 6 "the close button with a rename field open ends the edit and closes the program, keeping the chain" "closed, but live_preset.dat is '$(ls "$data" | tr '\n' ' ')' and bank 1 '$(programs "$bank1")'"
else
  qel_shot 6-still-running
  fail 6 "the program still runs after its close button with a rename field open"
  kill "$QEL_PROGRAM_PID" 2>/dev/null
fi
cp "$data/Session.htm" "$out/Session.htm" 2>/dev/null

# ---- 7. A second start: Alt+X with a rename field open ends the edit and the program -------
rm -f "$data/Session.htm" "$data/live_preset.dat.kept"
qel_start_program "$data" rename-second
if main=$(qel_wait_window "$QEL_MAIN_TITLE" 90) && qel_wait 30 qel_title_shows_load; then
  qel_wait_splash_gone
  no_box 7-start
  cp "$bank1" "$out/7-before.bank"
  open_field program
  qel_shot 7-field-open
  xdotool type --delay 20 -- "Never stored"
  rm -f "$data/live_preset.dat"
  xdotool key --clearmodifiers alt+x
  if qel_wait_program_exit 60; then
    [[ -s "$data/live_preset.dat" ]] && cmp -s "$bank1" "$out/7-before.bank"
    verdict $? 7 "Alt+X with a rename field open closes the program, the typed name unstored" "Alt+X: live_preset.dat '$(ls "$data" | tr '\n' ' ')', bank 1 '$(programs "$bank1")'"
  else
    qel_shot 7-still-running
    fail 7 "the program still runs after Alt+X with a rename field open"
    kill "$QEL_PROGRAM_PID" 2>/dev/null
  fi
else
  qel_shot 7-start
  fail 7 "no running main window at the second start"
fi
cp "$data/Session.htm" "$out/Session-second.htm" 2>/dev/null

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
