#!/usr/bin/env bash
# Every key of the chain header and every menu entry of the Release program, walked with
# the pointer under a window manager: programs and banks (save, new, delete, rename,
# export, import) checked in the bank files on disk, CLEAR, the normalise keys, ABOUT,
# OPTIONS (checked in options.ini), the File and Help menus, a panel's context menu and
# face keys (checked in the session log and the module parameter files), and the plug-in
# host's plug-in manager; Escape in the windows it opens (the chooser, the file selectors,
# the about box, the options, the menus' dialogs, the Tweak dialog, the plug-in manager
# and the bank DELETE question), each of which must leave and change nothing; a knob's
# double click back to a fresh module's value. Return in a question before a file is
# replaced or deleted answers No, the keeping answer; Yes is Alt+Y. Each step takes a screenshot and fails on a
# box nobody asked for.
#
#   windowWalk.sh OUTDIR
#
# Screenshots (named after the steps) and the program's logs stay in OUTDIR; the exit
# status is the number of failed steps.
set -uo pipefail
out=${1:?usage: windowWalk.sh OUTDIR}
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

qel_first_start walk

# ---- helpers of this walk ----------------------------------------------------------------

# rename ROW TEXT: double click on the program or bank list opens its editor; the text replaces the name.
rename() {
  local y=$QEL_HEADER_PROGRAM_Y
  [[ $1 == bank ]] && y=$QEL_HEADER_BANK_Y
  qel_geometry "$main" || return 1
  xdotool mousemove $((WX + QEL_HEADER_LIST_X)) $((WY + y)) sleep 0.1 click --repeat 2 --delay 80 1
  sleep 0.5
  xdotool key ctrl+a
  type_text "$2"
}
programs() { qel_bank_programs "$1" 2>/dev/null; }
# only_module STEP PAGE ENTRY TYPE FAILURE: CLEAR, then the chooser's ENTRY of PAGE in the
# first slot; false (the step failed with FAILURE) unless the log names the new TYPE.
only_module() {
  key top clear
  sleep 1
  if ! qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" "$2" "$3" ||
    ! qel_wait 20 qel_log_has "$data" "createNewModule: .*Name = $4"; then
    qel_shot "$1"
    fail "$1" "$5"
    return 1
  fi
  sleep 1
}
# verdict $? STEP PASS-TEXT FAIL-TEXT: the step passes when the check before it held ($?
# comes first: the texts' own command substitutions would change it).
# The bank file of a step, kept beside its screenshot.
keep() { [[ -f "$2" ]] && cp "$2" "$out/$1-$(basename "$2")"; }
# save_grows STEP DATA NAME WHAT: a plate reverb after the EQ, then program SAVE: the data
# folder's only bank, banks/0.bank, still holds just program 0 NAME, now larger.
save_grows() {
  local bank=$2/banks/0.bank folder=$2 name=$3 before after stored
  before=$(qel_bank_record_size "$bank" 0)
  qel_insert_module "$main" "$QEL_RACK_AFTER_EQ_SLOT_Y" effects plate-reverb || fail "$1" "the chooser did not open"
  qel_wait 30 qel_log_has "$2" 'createNewModule: .*Name = reverb_2' || qel_say "no plate reverb logged"
  key program save
  sleep 1
  qel_wait_for 10 '[[ "$(ls "$folder/banks")" == 0.bank && "$(programs "$bank")" == "0:$name" && "$(qel_bank_record_size "$bank" 0)" -gt "${before:-0}" ]]'
  stored=$?
  keep "$1" "$bank"
  qel_shot "$1-program-save"
  after=$(qel_bank_record_size "$bank" 0)
  verdict $stored "$1" "$4 stores into program 0 '$3' ($before -> $after bytes)" "$4: banks holds '$(ls "$2/banks" | tr '\n' ' ')', bank 0 '$(programs "$bank")', program 0 of $before bytes became '$after'"
  no_box "$1"
}

# menu MENU N: the Nth entry of the menu bar's File or Help menu, by keyboard.
menu() {
  local before x=$QEL_MENU_FILE_X
  [[ $1 == help ]] && x=$QEL_MENU_HELP_X
  before=$(qel_windows .)
  qel_click "$main" "$x" "$QEL_MENU_Y"
  qel_wait_new_window "$before" 10 >/dev/null || return 1
  local i
  for ((i = 0; i < $2; i++)); do xdotool key Down; sleep 0.1; done
  xdotool key Return
}

# ---- Escape: a window the walk opens leaves on Escape, as by its close box or Cancel ----
# escape_leaves STEP WINDOW WHAT: Escape, with the keyboard where the window put it.
escape_leaves() {
  xdotool windowactivate --sync "$2" 2>/dev/null
  sleep 0.3
  xdotool key Escape
  if qel_wait 5 qel_window_gone "$2"; then
    pass "$1 Escape closes $3"
  else
    qel_shot "$1-stays"
    fail "$1" "Escape leaves $3 open"
    qel_close_window "$2" || true
  fi
}
# escape_titled STEP TITLE-REGEX WHAT: the window of that title, then Escape in it.
escape_titled() {
  local w
  if w=$(qel_wait_window "$2" 15); then
    qel_shot "$1"
    escape_leaves "$1" "$w" "$3"
  else
    qel_shot "$1"
    fail "$1" "no $3 opened"
  fi
}
# escape_new STEP BEFORE WHAT: the window opened since BEFORE, then Escape in it.
escape_new() {
  local w
  if w=$(qel_wait_new_window "$2" 15); then
    qel_shot "$1"
    escape_leaves "$1" "$w" "$3"
  else
    qel_shot "$1"
    fail "$1" "no $3 opened"
  fi
}
# ---- end of the Escape helpers -----------------------------------------------------------

# ---- 1. Programs and banks: the bank files on disk ---------------------------------------

# A module in the chain, so that programs hold something.
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 1.0 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 1.0 "no graphic EQ in the chain"
no_box 1.0

# NEW bank: bank 0 is written, named "Empty bank", without programs; its name editor opens.
# The confirmed name renames the bank and stores the chain as its first program, whose
# editor opens in turn.
key bank new
if qel_wait 10 test -f "$bank0" && [[ "$(qel_bank_version "$bank0")" == 2 && "$(qel_bank_name "$bank0")" == "Empty bank" ]]; then
  pass "1.1 bank NEW writes banks/0.bank 'Empty bank' ($(programs "$bank0"))"
else
  fail 1.1 "bank NEW: banks/0.bank is '$(ls "$data/banks" 2>/dev/null)' named '$(qel_bank_name "$bank0" 2>/dev/null)'"
fi
qel_shot 1.1-bank-new
type_text "Walk bank"
qel_shot 1.1-bank-named
type_text "Clean"
qel_wait_for 10 '[[ "$(qel_bank_name "$bank0")" == "Walk bank" && "$(programs "$bank0")" == "0:Clean" ]]'
verdict $? 1.1 "the new bank is named, its first program stored and named" "bank '$(qel_bank_name "$bank0")' with programs '$(programs "$bank0")', not 'Walk bank' with 0:Clean"
keep 1.1 "$bank0"
no_box 1.1

# NEW program: the lowest free index, named by its editor.
key program new
qel_shot 1.2-program-new
type_text "Lead"
qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Clean 1:Lead" ]]'
verdict $? 1.2 "program NEW stores program 1 'Lead'" "program NEW: programs '$(programs "$bank0")', not '0:Clean 1:Lead'"
keep 1.2 "$bank0"
no_box 1.2

# SAVE program: a longer chain replaces the stored one.
size_before=$(qel_bank_record_size "$bank0" 1)
qel_insert_module "$main" "$QEL_RACK_AFTER_EQ_SLOT_Y" effects plate-reverb || fail 1.3 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = reverb_2' || qel_say "no plate reverb logged"
no_box 1.3-insert
key program save
sleep 1
qel_wait_for 10 '[[ "$(qel_bank_record_size "$bank0" 1)" -gt "${size_before:-0}" && "$(programs "$bank0")" == "0:Clean 1:Lead" ]]'
stored=$?
keep 1.3 "$bank0"
size_after=$(qel_bank_record_size "$bank0" 1)
qel_shot 1.3-program-save
verdict $stored 1.3 "program SAVE stores the longer chain ($size_before -> $size_after bytes)" "program SAVE: program 1 of $size_before bytes became '$size_after' ($(programs "$bank0"))"
no_box 1.3

# Rename a program in its list.
rename program "Rhythm"
qel_shot 1.4-program-rename
qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Clean 1:Rhythm" && "$(qel_bank_record_size "$bank0" 1)" == "$size_after" ]]'
verdict $? 1.4 "program rename: 1 is 'Rhythm'" "program rename: programs '$(programs "$bank0")', not '0:Clean 1:Rhythm'"
keep 1.4 "$bank0"
no_box 1.4

# EXPORT program: the stored program as a program file in the home folder.
key program export
if choose_file '^Exporting program ID 1\.\.\.$' lead 1.5; then
  qel_shot 1.5-program-export
  if qel_wait 10 qel_program_file_matches "$home/lead.Keloprogram" "$bank0" 1; then
    pass "1.5 program EXPORT writes lead.Keloprogram ($(stat -c %s "$home/lead.Keloprogram") bytes, program 1 byte for byte)"
  else
    fail 1.5 "program EXPORT: home holds '$(ls "$home")'; the file does not match program 1"
  fi
fi
no_box 1.5

# ---- the file selector when saving: the overwrite question, refused names, folders ----
# press_close_button WINDOW: the close button of the window's frame (the window manager
# is asked to close it, as that button does).
press_close_button() { "${QEL_CLOSE_WINDOW:?the close-button helper qelCloseWindow}" "$1"; }
# press_in_box BOX KEY: the key pressed in a box once it has the keyboard; pressed again
# when the box is still there after a while (a key sent while the box takes the keyboard
# from the selector can be lost; the selector takes no keys while the box is up).
press_in_box() {
  local try
  for try in 1 2 3; do
    xdotool windowactivate --sync "$1" 2>/dev/null
    sleep 0.3
    xdotool key "$2"
    qel_wait 3 qel_window_gone "$1" && return 0
  done
  return 1
}
# answer_question BOX ANSWER: Escape, close-button, No or Yes (by their mnemonics) or Return in a question box.
answer_question() {
  case $2 in
    close-button) press_close_button "$1" ;;
    No) press_in_box "$1" alt+n ;;
    Yes) press_in_box "$1" alt+y ;;
    *) press_in_box "$1" "$2" ;;
  esac
}
# A file of the user's own under the name the next export is given. Escape, the box's close
# button, No and Return (No is the default key) each leave it as it is and keep the
# selector open for another name; an empty name is refused without writing anything; only
# Yes replaces the file.
printf 'mine\n' >"$home/keep.Keloprogram"
key program export
if selector=$(qel_wait_window '^Exporting program ID 1\.\.\.$' 10); then
  xdotool windowactivate --sync "$selector" 2>/dev/null
  xdotool key ctrl+a BackSpace Return
  sleep 1
  hidden=$(find "$home" -maxdepth 1 -name '.*Keloprogram*' -printf '%f ')
  if [[ -z "$hidden" ]] && ! qel_window_gone "$selector"; then
    pass "1.5b an empty name writes nothing and the selector stays"
  else
    fail 1.5b "an empty name: home holds '$hidden'; the selector $(qel_window_gone "$selector" && echo closed || echo stays)"
  fi
  for answer in Escape close-button No Return; do
    xdotool windowactivate --sync "$selector" 2>/dev/null
    xdotool key ctrl+a
    type_text keep.Keloprogram
    if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
      qel_shot "1.5b-overwrite-$answer"
      answer_question "$question" "$answer"
      if qel_wait 10 qel_window_gone "$question" && sleep 0.5 && ! qel_window_gone "$selector" &&
        [[ "$(cat "$home/keep.Keloprogram")" == mine ]]; then
        pass "1.5b 'Overwrite file?' answered $answer: keep.Keloprogram unchanged, the selector stays"
      else
        qel_shot "1.5b-overwrite-$answer-after"
        fail 1.5b "'Overwrite file?' answered $answer: the question $(qel_window_gone "$question" && echo closed || echo stays), the selector $(qel_window_gone "$selector" && echo closed || echo stays), keep.Keloprogram $([[ "$(cat "$home/keep.Keloprogram")" == mine ]] && echo unchanged || echo replaced)"
        qel_window_gone "$question" || press_close_button "$question"
      fi
    else
      qel_shot "1.5b-overwrite-$answer"
      fail 1.5b "no question before keep.Keloprogram is overwritten"
    fi
  done
  xdotool windowactivate --sync "$selector" 2>/dev/null
  xdotool key ctrl+a
  type_text keep.Keloprogram
  if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    answer_question "$question" Yes
  fi
  if qel_wait 10 qel_window_gone "$selector" && qel_wait 5 qel_program_file_matches "$home/keep.Keloprogram" "$bank0" 1; then
    pass "1.5b 'Overwrite file?' answered Yes: keep.Keloprogram is program 1, the selector closes"
  else
    qel_shot 1.5b-overwrite-yes
    fail 1.5b "'Overwrite file?' answered Yes: keep.Keloprogram $([[ "$(cat "$home/keep.Keloprogram")" == mine ]] && echo unchanged || echo 'not program 1')"
    qel_window_gone "$selector" || qel_close_window "$selector"
  fi
else
  qel_shot 1.5b-selector
  fail 1.5b "no file selector for the export"
fi
no_box 1.5b
# A double click into a folder of the user's own, then a name typed: the file lands there.
mkdir -p "$home/sets"
key program export
if selector=$(qel_wait_window '^Exporting program ID 1\.\.\.$' 10); then
  # The first row of the list (folders come first), in the selector's client window.
  SELECTOR_ROW_X=40 SELECTOR_ROW_Y=116
  qel_geometry "$selector"
  xdotool mousemove $((WX + SELECTOR_ROW_X)) $((WY + SELECTOR_ROW_Y)) sleep 0.1 click --repeat 2 --delay 80 1
  sleep 0.5
  qel_shot 1.5c-folder-opened
  type_text inset
  if qel_wait 10 qel_window_gone "$selector" && qel_wait 5 qel_program_file_matches "$home/sets/inset.Keloprogram" "$bank0" 1; then
    pass "1.5c after a double click into sets/ the typed name writes sets/inset.Keloprogram"
  else
    qel_shot 1.5c-folder-export
    fail 1.5c "folder, then name: home holds '$(cd "$home" && find . -name '*.Keloprogram' | tr '\n' ' ')'"
    qel_window_gone "$selector" || qel_close_window "$selector"
  fi
else
  fail 1.5c "no file selector for the export"
fi
no_box 1.5c

# DELETE program: it asks first (4.19 answers every way); Yes, and its record leaves the bank.
key program delete
if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
  qel_shot 1.6-program-delete-question
  answer_question "$question" Yes || fail 1.6 "the question of program DELETE stays after Alt+Y"
else
  fail 1.6 "program DELETE asks nothing"
fi
sleep 1
qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Clean" ]]'
verdict $? 1.6 "program DELETE removes program 1" "program DELETE: programs '$(programs "$bank0")', not '0:Clean'"
keep 1.6 "$bank0"
qel_shot 1.6-program-delete
no_box 1.6

# IMPORT program: no program is current after the delete, so it goes to the lowest free index.
key program import
if choose_file '^Importing program as a new program of bank 0\.\.\.$' lead.Keloprogram 1.7; then
  sleep 1
  qel_wait_for 10 '[[ "$(programs "$bank0")" == "0:Clean 1:Rhythm" ]] && qel_program_file_matches "$home/lead.Keloprogram" "$bank0" 1'
  imported=$?
  keep 1.7 "$bank0"
  qel_shot 1.7-program-import
  if ((imported == 0)); then
    pass "1.7 program IMPORT stores lead.Keloprogram as program 1 'Rhythm'"
  else
    fail 1.7 "program IMPORT: programs '$(programs "$bank0")', not '0:Clean 1:Rhythm' as exported"
  fi
fi
no_box 1.7

# CLEAR empties the chain, keeping the stored program; SAVE bank then stores the empty chain.
size_before=$(qel_bank_record_size "$bank0" 1)
key top clear
sleep 1
qel_shot 1.8-clear
key bank save
sleep 1
qel_wait_for 10 '[[ -n "$(qel_bank_record_size "$bank0" 1)" && "$(qel_bank_record_size "$bank0" 1)" -lt "${size_before:-0}" && "$(programs "$bank0")" == "0:Clean 1:Rhythm" ]]'
stored=$?
keep 1.8 "$bank0"
size_after=$(qel_bank_record_size "$bank0" 1)
verdict $stored 1.8 "CLEAR empties the chain and bank SAVE stores it ($size_before -> $size_after bytes)" "CLEAR and bank SAVE: program 1 of $size_before bytes became '$size_after' ($(programs "$bank0"))"
no_box 1.8

# Rename the bank in its list.
rename bank "Stage bank"
qel_shot 1.9-bank-rename
qel_wait_for 10 '[[ "$(qel_bank_name "$bank0")" == "Stage bank" && "$(programs "$bank0")" == "0:Clean 1:Rhythm" ]]'
verdict $? 1.9 "bank rename: 'Stage bank'" "bank rename: '$(qel_bank_name "$bank0")' with '$(programs "$bank0")'"
keep 1.9 "$bank0"
no_box 1.9

# EXPORT bank: a byte copy of the bank file.
key bank export
if choose_file '^Exporting bank ID 0\.\.\.$' stage 1.10; then
  qel_shot 1.10-bank-export
  if qel_wait 10 cmp -s "$home/stage.bank" "$bank0"; then
    pass "1.10 bank EXPORT writes stage.bank, a copy of banks/0.bank"
  else
    fail 1.10 "bank EXPORT: home holds '$(ls "$home")', no copy of banks/0.bank"
  fi
fi
no_box 1.10

# EXPORT bank once more under the same name: the selector asks before it overwrites.
key bank export
if choose_file '^Exporting bank ID 0\.\.\.$' stage.bank 1.10b keep-open; then
  if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    qel_shot 1.10b-overwrite-question
    answer_question "$question" Yes
    if qel_wait 10 qel_window_gone "$selector" && qel_wait 10 cmp -s "$home/stage.bank" "$bank0"; then
      pass "1.10b bank EXPORT asks 'Overwrite file?' before it overwrites stage.bank"
    else
      qel_shot 1.10b-bank-export
      fail 1.10b "the selector stays after the overwrite question was answered Yes"
      qel_close_window "$selector"
    fi
  else
    qel_shot 1.10b-overwrite-question
    fail 1.10b "no question before stage.bank is overwritten"
    qel_wait 5 qel_window_gone "$selector" || qel_close_window "$selector"
  fi
fi
no_box 1.10b

# IMPORT bank: the file becomes bank 1, the same bank under its new id.
key bank import
if choose_file '^Importing bank$' stage.bank 1.11; then
  sleep 1
  qel_shot 1.11-bank-import
  keep 1.11 "$bank1"
  if qel_wait 10 qel_bank_copy_of "$bank1" "$home/stage.bank" 1; then
    pass "1.11 bank IMPORT writes banks/1.bank '$(qel_bank_name "$bank1")' ($(programs "$bank1"))"
  else
    fail 1.11 "bank IMPORT: banks holds '$(ls "$data/banks")'; no copy of stage.bank as bank 1"
  fi
fi
no_box 1.11

# ---- 1.12 After a program IMPORT the lists show the imported program, and SAVE stores into
# it: with no program shown (the bank imported in 1.11 is current), and beside the shown
# program (the question answered No). Ends with CLEAR: section 4 starts with an empty chain.
# answer_no BOX: the No key, by its mnemonic.
answer_no() { press_in_box "$1" alt+n; }
# A program file selector left open (one of another title) is cancelled, so the walk goes on.
cancel_import() {
  local w
  for w in $(qel_windows '^Importing program'); do
    xdotool windowactivate --sync "$w" 2>/dev/null
    xdotool key Escape
    qel_wait 5 qel_window_gone "$w" || qel_close_window "$w"
  done
}
key program import
if choose_file '^Importing program as a new program of bank 1\.\.\.$' lead.Keloprogram 1.12a; then
  sleep 1
  qel_shot 1.12a-program-import
  key program save
  sleep 1
  qel_wait_for 10 '[[ "$(programs "$bank1")" == "0:Clean 1:Rhythm 2:Rhythm" ]]'
  stored=$?
  keep 1.12a "$bank1"
  qel_shot 1.12a-program-save
  verdict $stored 1.12a "program IMPORT with none shown stores program 2, and SAVE stores into it" "program IMPORT, then SAVE: bank 1 holds '$(programs "$bank1")', not '0:Clean 1:Rhythm 2:Rhythm'"
else
  cancel_import
fi
no_box 1.12a
# Program 2 is shown: CLEAR and SAVE make it the empty chain, told apart from the imported one.
size_imported=$(qel_bank_record_size "$bank1" 2)
key top clear
sleep 1
key program save
sleep 1
qel_wait_for 10 '[[ "$(qel_bank_record_size "$bank1" 2)" != "$size_imported" ]]'
size_empty=$(qel_bank_record_size "$bank1" 2)
key program import
if qel_wait 10 qel_box_up && box=$(qel_boxes | head -n 1); then
  qel_shot 1.12b-replace-question
  answer_no "$box" || fail 1.12b "the question stays after No"
  if choose_file '^Importing program as a new program of bank 1\.\.\.$' lead.Keloprogram 1.12b; then
    sleep 1
    qel_shot 1.12b-program-import
    key program save
    sleep 1
    qel_wait_for 10 '[[ "$(programs "$bank1")" == "0:Clean 1:Rhythm 2:Rhythm 3:Rhythm" && -n "$size_empty" && "$(qel_bank_record_size "$bank1" 2)" == "$size_empty" && "$(qel_bank_record_size "$bank1" 3)" -gt "$size_empty" ]]'
    stored=$?
    keep 1.12b "$bank1"
    qel_shot 1.12b-program-save
    size3=$(qel_bank_record_size "$bank1" 3)
    verdict $stored 1.12b "program IMPORT answered No stores program 3, and SAVE stores into it, not into program 2" "program IMPORT (No), then SAVE: bank 1 holds '$(programs "$bank1")', program 2 of $size_empty bytes became '$(qel_bank_record_size "$bank1" 2)', program 3 '$size3' (imported: $size_imported)"
  else
    cancel_import
  fi
else
  qel_shot 1.12b-replace-question
  fail 1.12b "program IMPORT with program 2 shown asks nothing"
fi
no_box 1.12b
key top clear
sleep 1

# ---- 1.13 A damaged program file is refused (self-contained) ---------------------------
# lead.Keloprogram's head followed by random bytes: refused with a box naming the file,
# every bank file byte for byte as it was, though Yes said to replace the current program.
# Before that, Escape on "Replace current preset?" cancels the import: no selector opens.
# Program NEW first makes a program current, so that the question comes.
key program new
type_text "Guard"
no_box 1.13-new
damaged=$home/damaged.Keloprogram
declared=$(od -An -t d4 -j 516 -N 4 "$home/lead.Keloprogram" 2>/dev/null | tr -d ' ')
head -c 520 "$home/lead.Keloprogram" >"$damaged"
head -c "${declared:-4000}" /dev/urandom >>"$damaged"
banks_before=$out/1.13-banks-before
rm -rf "$banks_before"
cp -r "$data/banks" "$banks_before"
banks_unchanged() {
  local f
  for f in "$banks_before"/*.bank; do cmp -s "$f" "$data/banks/$(basename "$f")" || return 1; done
  [[ $(ls "$data/banks" | wc -l) == $(ls "$banks_before" | wc -l) ]]
}
import_title='^Importing program (into a new bank|to replace program [0-9]+|as a new program of bank [0-9]+)\.\.\.$'
# replace_question: the box that asks before the import, when one comes (its id printed).
replace_question() {
  local waited=0 b
  while ((waited++ < 10)); do
    qel_has_window "$import_title" && return 1
    b=$(qel_boxes | head -n 1)
    [[ -n "$b" ]] && echo "$b" && return 0
    sleep 0.5
  done
  return 1
}
key program import
if question=$(replace_question); then
  qel_shot 1.13-replace-question
  xdotool windowactivate --sync "$question" 2>/dev/null
  xdotool key Escape
  sleep 2
  if qel_has_window "$import_title"; then
    fail 1.13a "Escape on 'Replace current preset?' opened the file selector"
    qel_close_window "$(qel_windows "$import_title" | head -n 1)"
  elif ! qel_wait 5 qel_window_gone "$question"; then
    fail 1.13a "Escape leaves 'Replace current preset?' open"
    qel_answer_box "$question"
  else
    banks_unchanged
    verdict $? 1.13a "Escape on 'Replace current preset?' cancels the import" "Escape on 'Replace current preset?' changed a bank file"
  fi
  no_box 1.13a
  # The question's close button cancels the import as Escape does.
  key program import
  if question=$(replace_question); then
    qel_shot 1.13c-replace-question
    press_close_button "$question"
    sleep 2
    if qel_has_window "$import_title"; then
      fail 1.13c "the close button on 'Replace current preset?' opened the file selector"
      qel_close_window "$(qel_windows "$import_title" | head -n 1)"
    elif ! qel_wait 5 qel_window_gone "$question"; then
      fail 1.13c "the close button leaves 'Replace current preset?' open"
      xdotool windowactivate --sync "$question" 2>/dev/null
      xdotool key Escape
    else
      banks_unchanged
      verdict $? 1.13c "the close button on 'Replace current preset?' cancels the import" "the close button on 'Replace current preset?' changed a bank file"
    fi
  else
    fail 1.13c "program IMPORT asks nothing the second time"
  fi
  no_box 1.13c
  key program import
  if question=$(replace_question); then
    answer_question "$question" Yes  # the current program would be replaced
  fi
fi
if choose_file "$import_title" damaged.Keloprogram 1.13; then
  if qel_wait 10 qel_box_up; then
    qel_shot 1.13-damaged-import
    for b in $(qel_boxes); do qel_answer_box "$b"; done
    sleep 1
    if ! qel_log_has "$data" 'The program could not be imported:' ||
      ! qel_log_has "$data" 'damaged\.Keloprogram was not imported: File is corrupt\.'; then
      fail 1.13 "the box does not say that damaged.Keloprogram is corrupt (see 1.13-damaged-import.png)"
    else
      banks_unchanged
      verdict $? 1.13 "a damaged program file is refused with its reason; every bank file is byte for byte as it was" "the damaged import changed a bank file: $(ls "$data/banks")"
    fi
  else
    qel_shot 1.13-damaged-import
    fail 1.13 "no box after importing damaged.Keloprogram"
  fi
fi
no_box 1.13

# ---- 2. The header's other keys ----------------------------------------------------------

# The normalise keys stay in while they measure and come out by themselves after about 5 s;
# both are pressed together, so the walk waits once.
norm_crop() { echo "48x18+$((WX + $1 - 24))+$((WY + QEL_HEADER_NORM_Y - 9))"; }
norm_look() { import -window root -crop "$(norm_crop "$1")" +repage ppm:- | md5sum; }
qel_geometry "$main"
declare -A idle pressed later
for x in "$QEL_HEADER_NORM_IN_X" "$QEL_HEADER_NORM_OUT_X"; do
  idle[$x]=$(norm_look "$x")
  qel_click "$main" "$x" "$QEL_HEADER_NORM_Y"
  xdotool mousemove 2 2
done
sleep 0.5
qel_shot 2.1-norm-pressed
for x in "$QEL_HEADER_NORM_IN_X" "$QEL_HEADER_NORM_OUT_X"; do pressed[$x]=$(norm_look "$x"); done
sleep 6
qel_shot 2.1-norm-released
for x in "$QEL_HEADER_NORM_IN_X" "$QEL_HEADER_NORM_OUT_X"; do
  step=2.1-norm-input
  [[ $x == "$QEL_HEADER_NORM_OUT_X" ]] && step=2.2-norm-output
  later=$(norm_look "$x")
  if [[ "${pressed[$x]}" != "${idle[$x]}" && "$later" == "${idle[$x]}" ]]; then
    pass "$step the key stays in, then comes out by itself"
  else
    fail "$step" "the key: pressed $([[ ${pressed[$x]} != "${idle[$x]}" ]] && echo shows || echo 'does not show'), after 6 s $([[ $later == "${idle[$x]}" ]] && echo out || echo 'still in')"
  fi
done
no_box 2.1-norm

# ABOUT: the about box, which a click closes.
about_box() {
  local step=$1 before=$2 about
  if about=$(qel_wait_new_window "$before" 10); then
    qel_shot "$step"
    pass "$step the about box '$(qel_window_name "$about")' opens"
    qel_click "$about" 40 40
    qel_wait 5 qel_window_gone "$about" || { qel_close_window "$about" || fail "$step" "the about box stays"; }
  else
    qel_shot "$step"
    fail "$step" "no about box"
  fi
  no_box "$step"
}
before=$(qel_windows .)
key top about
about_box 2.3-about "$before"

# OPTIONS: "Load default cabinet" off, Done; options.ini holds it.
before=$(qel_windows .)
key top options
if options=$(qel_wait_new_window "$before" 10); then
  qel_shot 2.4-options
  qel_click "$options" "$QEL_OPTIONS_CABINET_X" "$QEL_OPTIONS_CABINET_Y"
  sleep 0.3
  qel_shot 2.4-options-changed
  qel_close_window "$options" || fail 2.4 "the options dialog stays"
  if tr -d '\r' <"$data/options.ini" | grep -Eq '^auto select cabs *= *(false|0)$'; then
    pass "2.4 OPTIONS: options.ini holds 'auto select cabs' off"
  else
    fail 2.4 "OPTIONS: options.ini is '$(tr '\n' '|' <"$data/options.ini")'"
  fi
else
  qel_shot 2.4-options
  fail 2.4 "OPTIONS opened nothing"
fi
no_box 2.4

# HELP is walked by the first-session test.

# ---- 3. The menus ------------------------------------------------------------------------

# dialog_done WINDOW WHERE: the "Done" key, in the bottom-right corner (WHERE corner) or
# centred at the bottom.
dialog_done() {
  if [[ $2 == corner ]]; then
    qel_click_done "$1"
    qel_wait 5 qel_window_gone "$1"
  else
    qel_close_window "$1"
  fi
}
# menu_dialog STEP MENU N TITLE WHERE: the entry opens a dialog of that title, which "Done"
# (WHERE: corner or centre) closes.
menu_dialog() {
  local dialog
  if ! menu "$2" "$3"; then
    qel_shot "$1"
    fail "$1" "the $2 menu did not open"
    return
  fi
  if dialog=$(qel_wait_window "$4" 15); then
    qel_shot "$1"
    local name
    name=$(qel_window_name "$dialog")
    if dialog_done "$dialog" "$5"; then
      pass "$1 opens and closes '$name'"
    else
      fail "$1" "the dialog stays open"
    fi
  else
    qel_shot "$1"
    fail "$1" "no window titled '$4'"
  fi
  no_box "$1"
}
menu_dialog 3.1-audio-devices file 1 '^Audio devices$' corner
qel_wait 30 qel_title_shows_load || fail 3.1 "no running stream after the device dialog"
menu_dialog 3.2-midi-devices file 2 '^MIDI devices$' centre
menu_dialog 3.3-midi-mapping file 3 "$QEL_MIDI_MAP_TITLE" corner

before=$(qel_windows .)
menu help 1 || fail 3.4 "the Help menu did not open"
about_box 3.4-help-about "$before"

opened=$(qel_opened_count)
menu help 2 || fail 3.5 "the Help menu did not open"
if qel_wait 10 qel_userguide_opened $((opened + 1)); then
  pass "3.5 Help -> Userguide opens $(qel_opened | tail -n 1)"
else
  fail 3.5 "Help -> Userguide opened '$(qel_opened | tail -n +$((opened + 1)))'"
fi
qel_shot 3.5-userguide
no_box 3.5

# The Help menu ends at Userguide: the program has no web site to go to (the menu's
# entries are counted by the host program's own test, HostProgram.*).

# ---- 4. A panel's context menu and face keys ---------------------------------------------

modules() { qel_log_modules "$data" | wc -l; }
# The last module the engine created.
last_module() { qel_log_modules "$data" | tail -n 1; }

top=$QEL_RACK_FIRST_SLOT_Y
qel_insert_module "$main" "$top" effects graphic-eq || fail 4.0 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 4.0 "no graphic EQ in the chain"
no_box 4.0

# engine_calls OPERATION: how often the session log shows the engine's chain OPERATION.
engine_calls() { qel_log_lines "$data" "Entering scope \"qelcGenericNative[^\"]*::$1\"" | wc -l; }
# engine_called OPERATION COUNT: the log shows the operation more than COUNT times.
engine_called() { (($(engine_calls "$1") > $2)); }
# menu_insert STEP ENTRY PAGE NAME TYPE OPERATION: the entry, the chooser, a new module of
# that TYPE through the engine's OPERATION.
menu_insert() {
  local count calls
  count=$(modules)
  calls=$(engine_calls "$6")
  if panel_menu "$top" "$2" && qel_choose_module "$3" "$4"; then
    if qel_wait 20 qel_log_more "$data" 'createNewModule: Index = ' "$count"; then
      qel_shot "$1"
      if [[ "$(last_module)" == "$5" && "$(engine_calls "$6")" -gt "$calls" ]]; then
        pass "$1 makes $5 through $6"
      else
        fail "$1" "made $(last_module) ($6 called $(engine_calls "$6") times), not $5 through $6"
      fi
    else
      qel_shot "$1"
      fail "$1" "no module made"
    fi
  else
    qel_shot "$1"
    fail "$1" "no context menu or chooser"
    qel_dismiss_menu
  fi
  no_box "$1"
}
menu_insert 4.1-insert-before before stomps mid-drive ped_screamer insertModuleBefore
menu_insert 4.2-insert-after after stomps crunch-box ped_guvnor insertModuleAfter
menu_insert 4.3-replace replace effects plate-reverb reverb_2 replaceModule

# Delete: the session log records the deletion.
deletes=$(engine_calls deleteModule)
if panel_menu "$top" delete && sleep 1 && qel_wait 10 engine_called deleteModule "$deletes"; then
  pass "4.4-delete deletes the module"
else
  fail 4.4-delete "no deletion in the session log"
fi
qel_shot 4.4-delete
no_box 4.4-delete

# The first panel now is the graphic EQ (inserted after the deleted one, or the first).
before=$(qel_windows .)
if panel_menu "$top" tweak && tweak=$(qel_wait_new_window "$before" 15); then
  qel_shot 4.5-tweak
  pass "4.5-tweak opens '$(qel_window_name "$tweak")'"
  qel_close_window "$tweak" || fail 4.5-tweak "the Tweak dialog stays"
else
  qel_shot 4.5-tweak
  fail 4.5-tweak "no Tweak dialog"
  qel_dismiss_menu
fi
no_box 4.5-tweak

# Escape in the Tweak dialog (a block of the Escape steps).
before=$(qel_windows .)
if panel_menu "$top" tweak; then
  escape_new 4.5e-tweak-escape "$before" "the Tweak dialog"
else
  fail 4.5e-tweak-escape "no context menu"
  qel_dismiss_menu
fi
no_box 4.5e-tweak-escape

face_key() { # the face key at column, row of the panel at TOP: a fingerprint of its picture
  qel_geometry "$main"
  import -window root -crop "16x16+$((WX + QEL_FACE_X + $1 * 18))+$((WY + top + QEL_FACE_Y + $2 * 18))" +repage ppm:- | md5sum
}
# Save and load the module's parameter file. The data folder is a new user's: the first
# save makes its moduleparams folder.
if panel_menu "$top" save && choose_file '^Save module parameters$' walk 4.6-save-settings; then
  qel_wait_for 10 '[[ "$(ls "$data/moduleparams" 2>/dev/null)" == walk.* ]]'
  saved=$(ls "$data/moduleparams" 2>/dev/null)
  if [[ "$saved" == walk.* && -s "$data/moduleparams/$saved" ]]; then
    pass "4.6-save-settings writes moduleparams/$saved ($(stat -c %s "$data/moduleparams/$saved") bytes)"
  else
    fail 4.6-save-settings "moduleparams holds '$saved'"
  fi
fi
qel_shot 4.6-save-settings
no_box 4.6-save-settings
# Bypassed, then the file saved while it was on: the module is on again.
lamp=$(face_key 0 0)
qel_click "$main" $((QEL_FACE_X + 8)) $((top + QEL_FACE_Y + 8)); xdotool mousemove 2 2; sleep 0.5
# The list shows the files without their type, and a name typed without it is given it:
# "walk" is the file saved above, so the selector asks before it is replaced; Escape keeps
# it, and another name saves the bypassed module beside it.
cp "$data/moduleparams/$saved" "$out/4.6b-$saved" 2>/dev/null
if panel_menu "$top" save && choose_file '^Save module parameters$' walk 4.6b-save-again keep-open; then
  if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    qel_shot 4.6b-overwrite-question
    press_in_box "$question" Escape
    if qel_wait 10 qel_window_gone "$question" && sleep 0.5 && ! qel_window_gone "$selector" &&
      cmp -s "$data/moduleparams/$saved" "$out/4.6b-$saved"; then
      pass "4.6b 'walk' names $saved: asked before it is replaced; Escape keeps it"
    else
      fail 4.6b "after Escape on the question: $saved $(cmp -s "$data/moduleparams/$saved" "$out/4.6b-$saved" && echo unchanged || echo replaced)"
    fi
  else
    qel_shot 4.6b-overwrite-question
    fail 4.6b "no question before $saved is replaced by 'walk'"
  fi
  if ! qel_window_gone "$selector"; then
    xdotool windowactivate --sync "$selector" 2>/dev/null
    xdotool key ctrl+a
    type_text bypassed
    qel_wait 10 qel_window_gone "$selector" || { fail 4.6b "the selector stays after 'bypassed'"; qel_close_window "$selector"; }
  fi
  if qel_wait 5 test -s "$data/moduleparams/bypassed.${saved#walk.}" && ! cmp -s "$data/moduleparams/bypassed.${saved#walk.}" "$data/moduleparams/$saved"; then
    pass "4.6b the bypassed module is saved as bypassed.${saved#walk.} beside $saved"
  else
    fail 4.6b "moduleparams holds '$(ls "$data/moduleparams" | tr '\n' ' ')'"
  fi
fi
no_box 4.6b
# Loaded by the name shown, without the type.
if panel_menu "$top" load && choose_file '^Load module parameters$' walk 4.7-load-settings; then
  sleep 0.5
  if qel_wait_for 10 '[[ "$(face_key 0 0)" == "$lamp" ]]'; then
    pass "4.7-load-settings loads moduleparams/$saved: the bypassed module is on again"
  else
    fail 4.7-load-settings "the module stays bypassed after loading moduleparams/$saved"
  fi
fi
qel_shot 4.7-load-settings
no_box 4.7-load-settings

# Mono and stereo from the menu; the face key shows the choice.
panel_menu "$top" stereo; sleep 0.5
stereo=$(face_key 0 2)
panel_menu "$top" mono; sleep 0.5
mono=$(face_key 0 2)
qel_shot 4.8-mono
panel_menu "$top" stereo; sleep 0.5
again=$(face_key 0 2)
qel_shot 4.8-stereo
[[ "$mono" != "$stereo" && "$again" == "$stereo" ]]
verdict $? 4.8-mono-stereo "the menu switches mono and stereo" "the mono/stereo face key does not follow the menu"
no_box 4.8-mono-stereo

# The face keys: bypass lamp and mono/stereo, each twice.
for k in "bypass 0 0" "mono-stereo 0 2"; do
  read -r name col row <<<"$k"
  was=$(face_key "$col" "$row")
  qel_click "$main" $((QEL_FACE_X + col * 18 + 9)) $((top + QEL_FACE_Y + row * 18 + 9)); xdotool mousemove 2 2; sleep 0.5
  now=$(face_key "$col" "$row")
  qel_shot "4.9-face-$name"
  qel_click "$main" $((QEL_FACE_X + col * 18 + 9)) $((top + QEL_FACE_Y + row * 18 + 9)); xdotool mousemove 2 2; sleep 0.5
  back=$(face_key "$col" "$row")
  if [[ "$now" != "$was" && "$back" == "$was" ]]; then
    pass "4.9-face-$name the key switches and switches back"
  else
    fail "4.9-face-$name" "the key does not switch"
  fi
  no_box "4.9-face-$name"
done

# The face's load and save keys (the arrows into and out of a tray, beside the mono/stereo
# key) open the same file selectors as the menu.
qel_click "$main" $((QEL_FACE_X + 18 + 8)) $((top + QEL_FACE_Y + 2 * 18 + 8)); xdotool mousemove 2 2
if choose_file '^Save module parameters$' face 4.10-face-save; then
  if qel_wait 10 test -s "$data/moduleparams/face.${saved#walk.}"; then
    pass "4.10-face-save writes moduleparams/face.${saved#walk.}"
  else
    fail 4.10-face-save "moduleparams holds '$(ls "$data/moduleparams" | tr '\n' ' ')'"
  fi
fi
no_box 4.10-face-save
qel_click "$main" $((QEL_FACE_X + 18 + 8)) $((top + QEL_FACE_Y + 18 + 8)); xdotool mousemove 2 2
choose_file '^Load module parameters$' "face.${saved#walk.}" 4.10-face-load && pass "4.10-face-load loads moduleparams/face.${saved#walk.}"
no_box 4.10-face-load

# A panel dragged by its left edge onto the panel below moves its module there.
moves=$(engine_calls moveModule)
qel_geometry "$main"
xdotool mousemove $((WX + 16)) $((WY + top + 60)) sleep 0.2 mousedown 1 sleep 0.2 \
  mousemove $((WX + 16)) $((WY + top + 90)) sleep 0.2 \
  mousemove $((WX + 300)) $((WY + top + QEL_STOMP_HEIGHT + 100)) sleep 0.3 \
  mousemove $((WX + 310)) $((WY + top + QEL_STOMP_HEIGHT + 110)) sleep 0.3 mouseup 1
xdotool mousemove 2 2
sleep 1
qel_shot 4.11-move
if qel_wait 10 engine_called moveModule "$moves"; then
  pass "4.11-move a dragged panel moves its module"
else
  fail 4.11-move "no move of the chain after dragging the first panel onto the second"
fi
no_box 4.11-move

# The plug-in host's LOAD key opens the plug-in manager, which finds the plug-ins of the
# search folder on its first opening and writes them into its list.
printf '[Paths]\r\n0 = %s\r\n' "$QEL_VST_FOLDER" >"$data/vst_paths.ini"
if panel_menu "$top" last && qel_choose_module effects plugin-host; then
  host_top=$((top + QEL_EQ_HEIGHT + QEL_STOMP_HEIGHT))  # below the graphic EQ and the crunch box
  qel_wait 20 qel_log_has "$data" 'createNewModule: .*Name = vsthost' || fail 4.12-plugins "no plug-in host in the chain"
  qel_shot 4.12-plugin-host
  before=$(qel_windows .)
  qel_click "$main" "$QEL_VST_LOAD_X" $((host_top + QEL_VST_LOAD_Y))
  if manager=$(qel_wait_new_window "$before" 15); then
    qel_wait_for 60 'grep -q "$QEL_VST_FOLDER/.*\.so" "$data/vst_plugins.ini" 2>/dev/null'
    sleep 1
    qel_shot 4.12-plugin-manager
    found=$(grep -c "$QEL_VST_FOLDER/.*\.so" "$data/vst_plugins.ini" 2>/dev/null)
    if ((found > 0)); then
      pass "4.12-plugins '$(qel_window_name "$manager")' lists $found entries of $QEL_VST_FOLDER"
    else
      fail 4.12-plugins "'$(qel_window_name "$manager")' wrote no plug-in of $QEL_VST_FOLDER"
    fi
    # A double click on the first plug-in of the list loads it and closes the manager.
    name_strip() { qel_geometry "$main"; import -window root -crop "300x14+$((WX + QEL_VST_NAME_X))+$((WY + host_top + QEL_VST_NAME_Y))" +repage ppm:- | md5sum; }
    unloaded=$(name_strip)
    qel_geometry "$manager"
    xdotool mousemove $((WX + QEL_VST_FIRST_X)) $((WY + QEL_VST_FIRST_Y)) sleep 0.1 click --repeat 2 --delay 80 1
    if qel_wait 20 qel_window_gone "$manager"; then
      sleep 1
      # The plug-in is loaded once the manager has closed.
      qel_wait_for 20 '[[ "$(name_strip)" != "$unloaded" ]]'
      shown=$?
      qel_shot 4.12-plugin-loaded
      if ((shown == 0)); then
        pass "4.12-plugins the double-clicked plug-in is loaded: its name is on the panel"
      else
        fail 4.12-plugins "the manager closed; the panel shows no plug-in's name"
      fi
    else
      qel_shot 4.12-plugin-manager-stays
      fail 4.12-plugins "a double click on the first plug-in leaves the manager open"
      # Escape, the dialog's own way out.
      xdotool windowactivate --sync "$manager" 2>/dev/null
      xdotool key Escape
      qel_wait 5 qel_window_gone "$manager" || fail 4.12-plugins "Escape leaves the plug-in manager open"
    fi
  else
    qel_shot 4.12-plugin-manager
    fail 4.12-plugins "the LOAD key opened no plug-in manager"
  fi
else
  qel_shot 4.12-plugin-host
  fail 4.12-plugins "no plug-in host from the chooser"
fi
no_box 4.12-plugins

# Escape in the plug-in manager, whose search field has the keyboard when it opens (a
# block of the Escape steps): the plug-in loaded before stays.
if [[ -n "${host_top:-}" ]]; then
  before=$(qel_windows .)
  qel_click "$main" "$QEL_VST_LOAD_X" $((host_top + QEL_VST_LOAD_Y))
  escape_new 4.12e-plugins-escape "$before" "the plug-in manager"
  no_box 4.12e-plugins-escape
fi

# EDITOR opens the loaded plug-in's editor beside the host panel, never over EDITOR, and
# the key's second press closes it again (self-contained but for the plug-in 4.12 loaded).
if [[ -n "${host_top:-}" ]]; then
  before=$(qel_windows .)
  qel_click "$main" "$QEL_VST_EDITOR_X" $((host_top + QEL_VST_EDITOR_Y))
  if editor=$(qel_wait_new_window "$before" 15); then
    sleep 2
    qel_shot 4.12f-plugin-editor
    editor_name=$(qel_window_name "$editor")
    qel_geometry "$main"
    key_x=$((WX + QEL_VST_EDITOR_X)) key_y=$((WY + host_top + QEL_VST_EDITOR_Y))
    qel_geometry "$editor"
    if ((key_x >= WX - 8 && key_x < WX + WW + 8 && key_y >= WY - 40 && key_y < WY + WH + 8)); then
      fail 4.12f-plugin-editor "'$editor_name' lies over the EDITOR key"
    fi
    qel_click "$main" "$QEL_VST_EDITOR_X" $((host_top + QEL_VST_EDITOR_Y))
    if qel_wait 10 qel_window_gone "$editor"; then
      pass "4.12f-plugin-editor EDITOR opens '$editor_name' clear of the key and closes it again"
    else
      qel_shot 4.12f-plugin-editor-stays
      fail 4.12f-plugin-editor "a second press of EDITOR leaves the plug-in's editor open"
      xdotool windowclose "$editor" 2>/dev/null
    fi
  else
    qel_shot 4.12f-plugin-editor
    fail 4.12f-plugin-editor "EDITOR opened no window for the loaded plug-in"
  fi
  no_box 4.12f-plugin-editor
fi

qel_shot 4-end

# ---- 4e. Escape in the other windows the walk opens; nothing changes ------------------
# (self-contained: the Escape steps of the chooser, the file selectors, the about box,
# the options, the menus' dialogs and the bank DELETE question)
files_before=$(ls -R "$home" "$data/banks" "$data/moduleparams" | md5sum)
options_before=$(md5sum <"$data/options.ini")
count=$(modules)
if panel_menu "$top" before; then
  escape_titled 4e.1-chooser '^Modules$' "the module chooser"
  sleep 1
  (($(modules) == count)) || fail 4e.1-chooser "a module was made after Escape"
else
  fail 4e.1-chooser "no context menu"
  qel_dismiss_menu
fi
no_box 4e.1-chooser
key bank export
escape_titled 4e.2-export-escape '^Exporting bank ID' "the export file selector"
no_box 4e.2-export-escape
key bank import
escape_titled 4e.3-import-escape '^Importing bank$' "the import file selector"
no_box 4e.3-import-escape
if panel_menu "$top" save; then
  escape_titled 4e.4-settings-escape '^Save module parameters$' "the module settings file selector"
else
  fail 4e.4-settings-escape "no context menu"
  qel_dismiss_menu
fi
no_box 4e.4-settings-escape
[[ "$(ls -R "$home" "$data/banks" "$data/moduleparams" | md5sum)" == "$files_before" ]]
verdict $? 4e.5-files "no file written or removed after Escape in the selectors" "the files changed: $(ls "$home" "$data/banks" "$data/moduleparams" | tr '\n' ' ')"
before=$(qel_windows .)
key top about
escape_new 4e.6-about-escape "$before" "the about box"
no_box 4e.6-about-escape
before=$(qel_windows .)
key top options
escape_new 4e.7-options-escape "$before" "the options"
[[ "$(md5sum <"$data/options.ini")" == "$options_before" ]] || fail 4e.7-options-escape "options.ini changed after Escape"
no_box 4e.7-options-escape
menu file 2 && escape_titled 4e.8-midi-devices-escape '^MIDI devices$' "the MIDI devices"
no_box 4e.8-midi-devices-escape
menu file 3 && escape_titled 4e.9-midi-mapping-escape "$QEL_MIDI_MAP_TITLE" "the MIDI mapping"
no_box 4e.9-midi-mapping-escape
menu file 1 && escape_titled 4e.10-audio-devices-escape '^Audio devices$' "the audio devices"
qel_wait 30 qel_title_shows_load || fail 4e.10-audio-devices-escape "no running stream after Escape in the device dialog"
no_box 4e.10-audio-devices-escape
key bank delete
if qel_wait 10 qel_box_up && box=$(qel_boxes | head -n 1); then
  qel_shot 4e.11-bank-delete-escape
  escape_leaves 4e.11-bank-delete-escape "$box" "the bank DELETE question"
  sleep 1
  [[ -f "$bank1" ]] || fail 4e.11-bank-delete-escape "Escape deleted the bank"
else
  fail 4e.11-bank-delete-escape "bank DELETE asks nothing"
fi
no_box 4e.11-bank-delete-escape
# The question's close button keeps the bank as No does.
key bank delete
if qel_wait 10 qel_box_up && box=$(qel_boxes | head -n 1); then
  qel_shot 4e.12-bank-delete-close
  press_close_button "$box"
  if qel_wait 5 qel_window_gone "$box"; then
    sleep 1
    [[ -f "$bank1" ]]
    verdict $? 4e.12-bank-delete-close "the close button on the bank DELETE question keeps the bank" "the close button on the bank DELETE question deleted the bank"
  else
    fail 4e.12-bank-delete-close "the close button leaves the bank DELETE question open"
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Escape
  fi
else
  fail 4e.12-bank-delete-close "bank DELETE asks nothing"
fi
no_box 4e.12-bank-delete-close
# ---- end of the Escape steps -------------------------------------------------------------

# ---- 4.13 What the lists and boxes say: a refused impulse, MIDI without an input ---------
# Self-contained: CLEAR first, so the convolution reverb's panel sits in the first slot.
# A FIFO chosen with LOAD is refused with one box that says what it is, and the impulse
# list goes on showing the impulse that plays; MIDI learn with no MIDI input open says so
# (and where to open one) instead of waiting, and the MIDI devices list says "(no device)".
truth_step() {
  local slot=$QEL_RACK_FIRST_SLOT_Y list_x=60 list_y=44 load_x=394 load_y=55 wet_x=484 wet_y=58
  local fifo="$data/impulse-fifo.wav" playing boxes_before dialog before menu learn b
  impulse_list() {
    xdotool mousemove 2 2
    sleep 0.5
    qel_geometry "$main"
    import -window root -crop "300x22+$((WX + list_x))+$((WY + slot + list_y))" +repage ppm:- | md5sum
  }
  mkfifo "$fifo"
  only_module 4.13-truth effects convolution-reverb 'reverb_3' "no convolution reverb from the chooser" || return
  playing=$(impulse_list)
  boxes_before=$(qel_log_boxes "$data" | wc -l)
  before=$(qel_windows .)
  qel_click "$main" "$load_x" $((slot + load_y))
  if dialog=$(qel_wait_new_window "$before" 15); then
    qel_shot 4.13-truth-load
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    type_text "$fifo"
    qel_wait 10 qel_box_up
    qel_shot 4.13-truth-refused
    while qel_wait 3 qel_box_up; do for b in $(qel_boxes); do qel_answer_box "$b"; done; done
    local shown=$(($(qel_log_boxes "$data" | wc -l) - boxes_before))
    if ((shown == 1)) && qel_log_has "$data" 'It is not a regular file \(a named pipe, a device or a socket\)'; then
      pass "4.13-truth a FIFO loaded into the reverb is refused with one box that says what it is"
    else
      fail 4.13-truth "the refused FIFO gave $shown box(es): $(qel_log_boxes "$data" | tail -n "$shown" | tr '\n' '|')"
    fi
    if [[ "$(impulse_list)" == "$playing" ]]; then
      pass "4.13-truth the impulse list still shows the impulse that plays"
    else
      qel_shot 4.13-truth-list
      fail 4.13-truth "after the refused LOAD the impulse list shows another name (see 4.13-truth-list.png)"
    fi
  else
    qel_shot 4.13-truth-load
    fail 4.13-truth "LOAD opened no file dialog"
  fi
  no_box 4.13-truth
  # MIDI learn on the WET knob, with no MIDI input open (the session has no MIDI device).
  before=$(qel_windows .)
  qel_click "$main" "$wet_x" $((slot + wet_y)) 3
  if menu=$(qel_wait_new_window "$before" 10) && qel_click "$menu" 40 13 &&
    learn=$(qel_wait_window "$QEL_MIDI_MAP_TITLE" 10); then
    sleep 0.5
    qel_shot 4.13-truth-midi-learn
    if qel_wait 5 qel_log_has "$data" 'MIDI learn: no MIDI input is open'; then
      pass "4.13-truth MIDI learn says that no MIDI input is open"
    else
      fail 4.13-truth "MIDI learn without a MIDI input says nothing of it"
    fi
    # Its Done key is the dialog's Cancel: Escape answers it wherever the key sits.
    xdotool windowactivate --sync "$learn" 2>/dev/null
    xdotool key Escape
    qel_wait 5 qel_window_gone "$learn" || fail 4.13-truth "Escape leaves the MIDI learn dialog open"
  else
    qel_shot 4.13-truth-midi-learn
    fail 4.13-truth "no MIDI learn dialog from the knob's menu"
    qel_dismiss_menu
  fi
  no_box 4.13-truth-midi
  if menu file 2 && dialog=$(qel_wait_window '^MIDI devices$' 15); then
    qel_shot 4.13-truth-midi-devices
    if qel_wait 5 qel_log_has "$data" 'No MIDI input device to choose'; then
      pass "4.13-truth the MIDI devices list shows (no device)"
    else
      fail 4.13-truth "the MIDI devices dialog has inputs here, or says nothing of none"
    fi
    dialog_done "$dialog" centre || fail 4.13-truth "the MIDI devices dialog stays"
  else
    fail 4.13-truth "no MIDI devices dialog"
  fi
  no_box 4.13-truth-midi-devices
}
truth_step

# ---- 4.14 A double click sends a knob back to where a fresh module starts ---------------
# Self-contained: CLEAR, then a fresh tape echo in the first slot; its DELAY knob (300 ms
# in a fresh echo) is turned up by a drag and double-clicked: it must show the picture it
# showed fresh.
knob_default_step() {
  local slot=$QEL_RACK_FIRST_SLOT_Y knob_x=60 knob_y=34 fresh turned back cx cy
  knob_picture() { # the DELAY knob, the pointer away from it (no value tip over it)
    xdotool mousemove 2 2
    sleep 1
    qel_geometry "$main"
    import -window root -crop "48x48+$((WX + knob_x))+$((WY + slot + knob_y))" +repage "$out/$1.png"
  }
  differs() { [[ "$(compare -metric AE -fuzz 2% "$out/$1.png" "$out/$2.png" null: 2>&1)" != 0 ]]; }
  only_module 4.14-knob-default stomps tape-echo 'delay2' "no tape echo from the chooser" || return
  knob_picture 4.14-knob-fresh
  qel_geometry "$main"
  cx=$((WX + knob_x + 24))
  cy=$((WY + slot + knob_y + 24))
  xdotool mousemove "$cx" "$cy" sleep 0.3 mousedown 1 sleep 0.2 \
    mousemove_relative -- 0 -15 sleep 0.1 mousemove_relative -- 0 -15 sleep 0.1 \
    mousemove_relative -- 0 -15 sleep 0.1 mousemove_relative -- 0 -15 sleep 0.3 mouseup 1
  knob_picture 4.14-knob-turned
  xdotool mousemove "$cx" "$cy" sleep 0.3 click --repeat 2 --delay 80 1
  knob_picture 4.14-knob-double-clicked
  qel_shot 4.14-knob-default
  if ! differs 4.14-knob-fresh 4.14-knob-turned; then
    fail 4.14-knob-default "the drag did not turn the tape echo's DELAY knob"
  elif differs 4.14-knob-fresh 4.14-knob-double-clicked; then
    fail 4.14-knob-default "the double-clicked DELAY knob is not where a fresh tape echo starts"
  else
    pass "4.14-knob-default a double click turns the DELAY knob back to a fresh tape echo's"
  fi
  no_box 4.14-knob-default
}
knob_default_step

# ---- 4.15 File -> MIDI mapping lists the chain's parameters -----------------------------
# Self-contained: CLEAR, then a Duskan amp from the chooser. File -> MIDI mapping lists its
# knobs and keys (the session log counts the rows the window shows), and a click on the
# first row picks the amp's first parameter, as a user picks one to teach.
midimap_step() {
  local dialog opened listed
  lists() { qel_log_lines "$data" 'MIDI map lists [0-9]+ parameters'; }
  listed_again() { (($(lists | wc -l) > opened)); }
  only_module 4.15-midimap amps duskan 'amp_brennixDuskan' "no Duskan amp from the chooser" || return
  opened=$(lists | wc -l)
  if ! menu file 3 || ! dialog=$(qel_wait_window "$QEL_MIDI_MAP_TITLE" 15); then
    qel_shot 4.15-midimap
    fail 4.15-midimap "File -> MIDI mapping opened no window"
    return
  fi
  qel_wait 5 listed_again
  listed=$(lists | tail -n 1 | sed -e 's/.*lists \([0-9]*\) parameters.*/\1/')
  qel_click "$dialog" 120 45
  sleep 0.5
  qel_shot 4.15-midimap
  if ((${listed:-0} > 0)) && qel_wait 5 qel_log_has "$data" 'MIDI map: row 0 chosen \(0 amp_brennixDuskan: [^)]+\)'; then
    pass "4.15-midimap File -> MIDI mapping lists $listed parameters; the first row, $(qel_log_lines "$data" 'MIDI map: row 0 chosen' | tail -n 1 | sed -e 's/.*chosen //'), can be chosen"
  else
    fail 4.15-midimap "File -> MIDI mapping with a Duskan amp in the chain lists ${listed:-no} rows, and its first row cannot be chosen"
  fi
  escape_leaves 4.15-midimap "$dialog" "the MIDI mapping window"
  no_box 4.15-midimap
}
midimap_step

# ---- 4.16 Save as IR never replaces an impulse unasked ---------------------------------
# Self-contained: CLEAR, then a Tarn amp in the first slot. Tweak... -> Save as IR... ->
# Save! opens the selector in the data folder's impulses, where the cabinet finds the
# user's impulses (the program makes the folder); "x" saves x.wav there. Saved again as
# "x", without the ending, the question comes before x.wav is replaced: Escape, No, the
# box's close button and Return (No is the default key) each keep the file (its bytes and
# its time) and the selector; Yes replaces it with a fresh WAVE file.
saveir_step() {
  local slot=$QEL_RACK_FIRST_SLOT_Y ir_x=250 ir_y=45 impulse="$data/impulses/x.wav"
  local tweak ir selector question before kept answer
  stamp() { stat -c '%s %.9Y' "$impulse" 2>/dev/null && md5sum <"$impulse"; }
  is_wave() { [[ "$(head -c 4 "$impulse")" == RIFF && "$(tail -c +9 "$impulse" | head -c 4)" == WAVE ]]; }
  # save_dialog STEP: the Tweak dialog's Save as IR... page, then Save!; the selector's id in $selector.
  save_dialog() {
    qel_click "$tweak" "$ir_x" "$ir_y"
    if ! ir=$(qel_wait_window '^Save as IR\.\.\.$' 20); then
      qel_shot "$1-no-ir"
      fail "$1" "the Tweak dialog's Save as IR... key opened nothing"
      return 1
    fi
    xdotool windowactivate --sync "$ir" 2>/dev/null
    sleep 0.5
    qel_shot "$1-plot"
    xdotool key Return
    if ! selector=$(qel_wait_window '^Save Impulse Response$' 15); then
      qel_shot "$1-no-selector"
      fail "$1" "Save! opened no file selector"
      qel_close_window "$ir"
      return 1
    fi
    qel_shot "$1-selector"
  }
  only_module 4.16-saveir amps tarn 'amp_brennixTarn' "no Tarn amp from the chooser" || return
  before=$(qel_windows .)
  if ! panel_menu "$slot" tweak || ! tweak=$(qel_wait_new_window "$before" 15); then
    qel_shot 4.16-saveir
    fail 4.16-saveir "no Tweak dialog of an amp"
    qel_dismiss_menu
    return
  fi
  sleep 1
  if save_dialog 4.16-saveir; then
    xdotool windowactivate --sync "$selector" 2>/dev/null
    xdotool key ctrl+a
    type_text x
    if qel_wait 20 qel_window_gone "$ir" && qel_wait_for 5 '[[ -s "$impulse" ]] && is_wave'; then
      pass "4.16-saveir 'x' saves impulses/x.wav in the data folder ($(stat -c %s "$impulse") bytes, a WAVE file)"
    else
      qel_shot 4.16-saveir-saved
      fail 4.16-saveir "'x' saved: impulses holds '$(ls "$data/impulses" 2>/dev/null | tr '\n' ' ')'"
      qel_window_gone "$selector" || qel_close_window "$selector"
      qel_window_gone "$ir" || press_close_button "$ir"
    fi
  fi
  no_box 4.16-saveir
  kept=$(stamp)
  if [[ -n "$kept" ]] && save_dialog 4.16-saveir-again; then
    for answer in Escape close-button No Return; do
      xdotool windowactivate --sync "$selector" 2>/dev/null
      xdotool key ctrl+a
      type_text x
      if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
        qel_shot "4.16-saveir-overwrite-$answer"
        answer_question "$question" "$answer"
        if qel_wait 10 qel_window_gone "$question" && sleep 0.5 && ! qel_window_gone "$selector" &&
          [[ "$(stamp)" == "$kept" ]]; then
          pass "4.16-saveir 'x' asks before x.wav is replaced; $answer keeps it and the selector"
        else
          qel_shot "4.16-saveir-overwrite-$answer-after"
          fail 4.16-saveir "'Overwrite file?' answered $answer: the selector $(qel_window_gone "$selector" && echo closed || echo stays), x.wav $([[ "$(stamp)" == "$kept" ]] && echo unchanged || echo replaced)"
          qel_window_gone "$question" || press_close_button "$question"
        fi
      else
        qel_shot "4.16-saveir-overwrite-$answer"
        fail 4.16-saveir "'x' replaces x.wav without a question ($answer)"
        break
      fi
    done
    if ! qel_window_gone "$selector"; then
      xdotool windowactivate --sync "$selector" 2>/dev/null
      xdotool key ctrl+a
      type_text x
      question=$(qel_wait_window "$QEL_BOX_TITLE" 10) && answer_question "$question" Yes
      if qel_wait 20 qel_window_gone "$ir" && qel_wait_for 5 '[[ "$(stamp)" != "$kept" ]] && is_wave'; then
        pass "4.16-saveir 'Overwrite file?' answered Yes: x.wav is written afresh, a WAVE file"
      else
        qel_shot 4.16-saveir-yes
        fail 4.16-saveir "'Overwrite file?' answered Yes: x.wav $([[ "$(stamp)" == "$kept" ]] && echo unchanged || echo 'no WAVE file')"
        qel_window_gone "$selector" || qel_close_window "$selector"
        qel_window_gone "$ir" || press_close_button "$ir"
      fi
    fi
  fi
  no_box 4.16-saveir-again
  press_close_button "$tweak"
  qel_wait 10 qel_window_gone "$tweak" || fail 4.16-saveir "the Tweak dialog stays"
  no_box 4.16-saveir-close
}
saveir_step

# ---- 4.17 A program file with damaged MIDI assignments says what it leaves out -----------
# Self-contained: CLEAR, a Duskan amp (its many parameters fill the assignments), program
# NEW "Assignments" and EXPORT. Bytes 600 to 699 of the exported file, inside its
# assignments, are flipped: seven assignments name no parameter any more. IMPORT over the
# current program (Yes to replace it) says so before anything is stored: No keeps the
# program byte for byte, Yes loads its modules and stores the program as it loaded,
# without those seven: neither the damaged file nor the file before the damage.
assignments_step() {
  local file=$home/assignments.Keloprogram damaged=$home/assignments-damaged.Keloprogram
  local said='7 MIDI assignments of this file were damaged and were left out\.' found bankfile index answer
  local question kept modules_before stored
  # flip FILE FROM COUNT: every bit of COUNT bytes from FROM.
  flip() {
    local i b
    for ((i = $2; i < $2 + $3; i++)); do
      b=$(od -An -t u1 -j "$i" -N 1 "$1" | tr -d ' ')
      printf "$(printf '\\%03o' $((b ^ 255)))" | dd of="$1" bs=1 seek="$i" conv=notrunc status=none
    done
  }
  # The bank file and number of the program named $1.
  find_program() {
    local f
    for f in "$data"/banks/*.bank; do
      qel_bank_records "$f" | awk -v n="$1" -v f="$f" '{ i = $2; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == n) { print f, i; exit } }'
    done | head -n 1
  }
  modules() { qel_log_lines "$data" 'createNewModule: .*Name = amp_brennixDuskan' | wc -l; }
  only_module 4.17-assignments amps duskan 'amp_brennixDuskan' "no Duskan amp from the chooser" || return
  key program new
  type_text "Assignments"
  no_box 4.17-assignments-new
  qel_wait_for 10 '[[ -n "$(find_program Assignments)" ]]'
  found=$(find_program Assignments)
  read -r bankfile index <<<"$found"
  if [[ -z "$found" ]]; then
    fail 4.17-assignments "program NEW 'Assignments' is in no bank file"
    return
  fi
  key program export
  choose_file '^Exporting program ID [0-9]+\.\.\.$' assignments 4.17-assignments-export || return
  if ! qel_wait 10 qel_program_file_matches "$file" "$bankfile" "$index"; then
    fail 4.17-assignments "program EXPORT wrote no assignments.Keloprogram matching program $index"
    return
  fi
  cp "$file" "$damaged"
  flip "$damaged" 600 100
  for answer in No Yes; do
    kept=$out/4.17-before-$answer.bank
    cp "$bankfile" "$kept"
    modules_before=$(modules)
    key program import
    if ! question=$(replace_question); then
      fail 4.17-assignments "program IMPORT with 'Assignments' shown asks nothing"
      return
    fi
    press_in_box "$question" alt+y || fail 4.17-assignments "'Replace current preset?' stays after Yes"
    choose_file '^Importing program to replace program [0-9]+\.\.\.$' "$(basename "$damaged")" 4.17-assignments-$answer || return
    if ! question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
      qel_shot "4.17-assignments-$answer"
      fail 4.17-assignments "the damaged file imports without a word ($answer)"
      return
    fi
    sleep 0.5
    qel_shot "4.17-assignments-question-$answer"
    if ! qel_wait 5 qel_log_box_has "$data" "$said"; then
      fail 4.17-assignments "the box does not say '$said' (see 4.17-assignments-question-$answer.png)"
    fi
    if [[ $answer == No ]]; then
      press_in_box "$question" alt+n || fail 4.17-assignments "the question stays after No"
      sleep 1
      cmp -s "$kept" "$bankfile"
      verdict $? 4.17-assignments "the damaged file says what it leaves out; No keeps program $index byte for byte" "No: the bank file $(basename "$bankfile") changed"
    else
      press_in_box "$question" alt+y || fail 4.17-assignments "the question stays after Yes"
      sleep 2
      qel_wait_for 10 '! qel_program_file_matches "$damaged" "$bankfile" "$index" && ! qel_program_file_matches "$file" "$bankfile" "$index" && (($(modules) > modules_before))'
      stored=$?
      qel_shot 4.17-assignments-after-Yes
      keep 4.17 "$bankfile"
      verdict $stored 4.17-assignments "Yes loads the file's Duskan amp and stores program $index as it loaded, without the seven assignments" "Yes: program $index $(qel_program_file_matches "$damaged" "$bankfile" "$index" && echo 'holds the damaged file' || { qel_program_file_matches "$file" "$bankfile" "$index" && echo 'holds the file before the damage' || echo 'holds neither file'; }), $(($(modules) - modules_before)) amps loaded"
    fi
    no_box "4.17-assignments-$answer"
  done
}
assignments_step

# ---- 4.20 Shift+EXPORT asks in the selector, which keeps the typed name ------------------
# Shift + bank EXPORT writes each program of the current bank as a program file of its own,
# named after the typed name ("cut" gives cut_00_Clean.Keloprogram ...). Exported again
# under the same name, the question before those files are replaced comes over the same
# selector: No keeps the files, the selector and the typed name (Ok asks again at once);
# Yes then writes the files afresh and the selector closes.
shift_export_step() {
  local selector question first kept
  shift_export() {
    xdotool keydown shift
    key bank export
    sleep 0.3
    xdotool keyup shift
  }
  cut_files() { find "$home" -maxdepth 1 -name 'cut_*.Keloprogram' -printf '%f\n' | sort | tr '\n' ' '; }
  stamps() { stat -c '%n %s %.9Y' "$home"/cut_*.Keloprogram 2>/dev/null; }
  shift_export
  choose_file '^Exporting bank ID [0-9]+ as one program file per program\.\.\.$' cut 4.20-shift-export || return
  # The files are written one after the other once the selector has closed: the set is
  # read when it has stopped growing.
  qel_wait_for 5 '[[ -n "$(cut_files)" ]]'
  qel_wait_for 5 'first=$(cut_files) && sleep 0.5 && [[ "$(cut_files)" == "$first" ]]'
  first=$(cut_files)
  [[ "$first" == *cut_00_*.Keloprogram* ]]
  verdict $? 4.20-shift-export "Shift+EXPORT 'cut' writes the bank's programs: $first" "Shift+EXPORT 'cut': home holds '$(ls "$home" | tr '\n' ' ')'"
  no_box 4.20-shift-export
  kept=$(stamps)
  [[ -n "$kept" ]] || return
  sleep 1  # a file written afresh gets a later time
  shift_export
  choose_file '^Exporting bank ID [0-9]+ as one program file per program\.\.\.$' cut 4.20-shift-export-again keep-open || return
  if ! question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    qel_shot 4.20-shift-export-no-question
    fail 4.20-shift-export "the second Shift+EXPORT to 'cut' replaces the files unasked"
    qel_window_gone "$selector" || qel_close_window "$selector"
    return
  fi
  qel_shot 4.20-shift-export-question
  answer_question "$question" No
  sleep 0.5
  qel_shot 4.20-shift-export-after-no
  if qel_window_gone "$question" && ! qel_window_gone "$selector" && [[ "$(stamps)" == "$kept" ]]; then
    pass "4.20-shift-export No keeps the program files and the same selector"
  else
    fail 4.20-shift-export "after No the selector $(qel_window_gone "$selector" && echo closed || echo stays), the files $([[ "$(stamps)" == "$kept" ]] && echo unchanged || echo replaced)"
  fi
  # Ok alone, nothing typed again: the name is still in its field, so the question comes back.
  xdotool windowactivate --sync "$selector" 2>/dev/null
  xdotool key Return
  if question=$(qel_wait_window "$QEL_BOX_TITLE" 10); then
    pass "4.20-shift-export the typed name stays: Ok asks about the same files again"
    qel_shot 4.20-shift-export-asked-again
    answer_question "$question" Yes
    if qel_wait 10 qel_window_gone "$selector" && qel_wait_for 5 '[[ "$(stamps)" != "$kept" && "$(cut_files)" == "$first" ]]'; then
      pass "4.20-shift-export Yes writes the program files afresh and the selector closes"
    else
      qel_shot 4.20-shift-export-yes
      fail 4.20-shift-export "after Yes the selector $(qel_window_gone "$selector" && echo closed || echo stays), the files $([[ "$(stamps)" == "$kept" ]] && echo unchanged || echo 'written'): $(cut_files)"
    fi
  else
    qel_shot 4.20-shift-export-name-lost
    fail 4.20-shift-export "after No, Ok asks nothing: the typed name is gone"
  fi
  qel_window_gone "$selector" || qel_close_window "$selector"
  no_box 4.20-shift-export-again
}
shift_export_step

# ---- 4.21 a saved impulse shows in the cabinet's list at once ------------------------------
# Self-contained: CLEAR, then a cabinet from the chooser's Speakers page. Its Tweak... ->
# Save as IR... -> Save! saves "walk-ir" as impulses/walk-ir.wav in the data folder, after
# the cabinet's panel was built. Picked in the cabinet's list (a click on the list opens
# its file selector), it plays, and the list names it at once (the session log says what
# the list shows).
saved_impulse_step() {
  local slot=$QEL_RACK_FIRST_SLOT_Y ir_x=250 ir_y=45 all_x=336 all_y=47 impulse="$data/impulses/walk-ir.wav"
  local before tweak ir selector picker loads
  only_module 4.21-saved-ir speakers cabinet 'convolver' "no cabinet from the chooser" || return
  before=$(qel_windows .)
  if ! panel_menu "$slot" tweak || ! tweak=$(qel_wait_new_window "$before" 15); then
    qel_shot 4.21-saved-ir
    fail 4.21-saved-ir "no Tweak dialog of the cabinet"
    qel_dismiss_menu
    return
  fi
  sleep 1
  qel_click "$tweak" "$ir_x" "$ir_y"
  if ! ir=$(qel_wait_window '^Save as IR\.\.\.$' 20); then
    qel_shot 4.21-saved-ir-no-ir
    fail 4.21-saved-ir "the cabinet's Tweak dialog opened no Save as IR..."
    press_close_button "$tweak"
    return
  fi
  xdotool windowactivate --sync "$ir" 2>/dev/null
  sleep 0.5
  xdotool key Return
  if ! choose_file '^Save Impulse Response$' walk-ir 4.21-saved-ir keep-open ||
    ! qel_wait 20 qel_window_gone "$ir" || ! qel_wait 5 test -s "$impulse"; then
    qel_shot 4.21-saved-ir-not-saved
    fail 4.21-saved-ir "'walk-ir' saved no impulses/walk-ir.wav: impulses holds '$(ls "$data/impulses" 2>/dev/null | tr '\n' ' ')'"
    qel_window_gone "$selector" || qel_close_window "$selector"
    qel_window_gone "$ir" || press_close_button "$ir"
    press_close_button "$tweak"
    return
  fi
  press_close_button "$tweak"
  qel_wait 10 qel_window_gone "$tweak" || fail 4.21-saved-ir "the Tweak dialog stays"
  no_box 4.21-saved-ir
  loads=$(qel_log_count "$data" 'Loading impulse file with [1-9][0-9]* impulses')
  qel_click "$main" "$all_x" $((slot + all_y))
  if ! choose_file '^Please pick Impulse Response$' walk-ir.wav 4.21-saved-ir-pick; then
    return
  fi
  sleep 1
  qel_geometry "$main"
  import -window root -crop "300x22+$((WX + 60))+$((WY + slot + 36))" +repage "$out/4.21-saved-ir-list.png"
  qel_shot 4.21-saved-ir-picked
  if qel_wait 10 qel_log_has "$data" 'The impulse list shows walk-ir\.wav' &&
    qel_wait 10 qel_log_more "$data" 'Loading impulse file with [1-9][0-9]* impulses' "$loads"; then
    pass "4.21-saved-ir the impulse saved by Save as IR plays and the cabinet's list names it: walk-ir.wav"
  else
    fail 4.21-saved-ir "picked, the saved impulse: the list shows '$(qel_log_lines "$data" 'The impulse list shows' | tail -n 1 | sed -e 's/.*list shows //')'"
  fi
  no_box 4.21-saved-ir-pick
}
saved_impulse_step

# ---- 4.18 bank NEW and Return: the offered name "Empty bank" confirmed as it stands stores
# the chain in the new bank, banks/2.bank, as a typed name does: program 0 "New program",
# whose own field then opens (Return keeps that name too); the bank, which now holds a
# program, is named "Bank 2".
bank2=$data/banks/2.bank
key bank new
if qel_wait 10 test -f "$bank2"; then
  sleep 0.5
  qel_shot 4.18-bank-new
  xdotool key Return
  sleep 1
  qel_shot 4.18-bank-new-return
  xdotool key Return
  sleep 1
  qel_wait_for 10 '[[ "$(qel_bank_name "$bank2")" == "Bank 2" && "$(programs "$bank2")" == "0:New program" && $(stat -c %s "$bank2") -gt 1032 ]]'
  stored=$?
  keep 4.18 "$bank2"
  qel_shot 4.18-program-name-return
  verdict $stored 4.18 "bank NEW and Return store the chain in banks/2.bank 'Bank 2' as 0 'New program'" "bank NEW and Return: banks/2.bank '$(qel_bank_name "$bank2")' holds '$(programs "$bank2")' ($(stat -c %s "$bank2") bytes)"
else
  qel_shot 4.18-bank-new
  fail 4.18 "bank NEW wrote no banks/2.bank: banks holds '$(ls "$data/banks" | tr '\n' ' ')'"
fi
no_box 4.18

# ---- 4.19 program DELETE asks before the shown program goes, in the skinned box that names
# it: No, Escape, the close button and Return (No is the default key) keep banks/2.bank
# byte for byte; Yes removes program 0, and the bank file is its header alone.
delete_program_by() {
  local answer=$1 box before
  before=$(md5sum <"$bank2")
  key program delete
  if ! { qel_wait 10 qel_box_up && box=$(qel_boxes | head -n 1); }; then
    qel_shot "4.19-program-delete-$answer"
    fail 4.19 "program DELETE asks nothing ($answer)"
    return
  fi
  qel_shot "4.19-program-delete-$answer"
  case $answer in
    Escape) escape_leaves 4.19 "$box" "the program DELETE question" ;;
    *) answer_question "$box" "$answer" || fail 4.19 "$answer leaves the program DELETE question open" ;;
  esac
  qel_wait 5 qel_window_gone "$box" || qel_close_window "$box"
  sleep 1
  keep "4.19-$answer" "$bank2"
  if [[ $answer == Yes ]]; then
    qel_wait_for 10 '[[ -z "$(programs "$bank2")" && $(stat -c %s "$bank2") == 1032 ]]'
    verdict $? 4.19 "program DELETE answered Yes removes program 0: banks/2.bank is 1032 bytes" "program DELETE answered Yes: banks/2.bank holds '$(programs "$bank2")' ($(stat -c %s "$bank2") bytes)"
  else
    [[ "$(md5sum <"$bank2")" == "$before" && "$(programs "$bank2")" == "0:New program" ]]
    verdict $? 4.19 "program DELETE answered $answer keeps banks/2.bank byte for byte" "program DELETE answered $answer changed banks/2.bank: '$(programs "$bank2")'"
  fi
  no_box "4.19-$answer"
}
if [[ "$(programs "$bank2" 2>/dev/null)" == "0:New program" ]]; then
  for answer in No Escape close-button Return Yes; do delete_program_by "$answer"; done
  qel_log_has "$data" 'Delete program 0 .New program. from bank 2\?'
  verdict $? 4.19 "the question names program 0 'New program' of bank 2" "the session log shows no question naming program 0 of bank 2"
else
  fail 4.19 "no program 0 in banks/2.bank to delete"
fi

# ---- 5. DELETE bank, last: it asks first (a box that once came up as an invisible 1x1
# window and froze the program), naming the bank, and answers the keyboard: Return (No is
# the default key), Alt+N and Space (the keyboard starts on No) keep the bank; Tab, then
# Space, presses Yes and removes the current bank, the one 4.18 made.
# bank_delete_keys STEP KEYS...: bank DELETE, then the keys in its box; false when no box
# came or it stays (its id in $box).
bank_delete_keys() {
  local step=$1 k
  shift
  key bank delete
  if ! { qel_wait 10 qel_box_up && box=$(qel_boxes | head -n 1); }; then
    qel_shot "$step-question"
    fail "$step" "bank DELETE asks nothing"
    return 1
  fi
  qel_geometry "$box"
  qel_shot "$step-question"
  if ((WW < 100 || WH < 50)); then
    fail "$step" "the question of bank DELETE is a ${WW}x${WH} window"
  fi
  xdotool windowactivate --sync "$box" 2>/dev/null
  sleep 0.3
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.3
  done
  if ! qel_wait 5 qel_window_gone "$box"; then
    qel_shot "$step-stays"
    fail "$step" "the bank DELETE question stays after '$*'"
    qel_answer_box "$box"
    return 1
  fi
  sleep 1
}
for answer in Return alt+n space; do
  if bank_delete_keys "5-$answer" "$answer"; then
    [[ -f "$bank2" && -f "$bank1" && -f "$bank0" ]]
    verdict $? "5-$answer" "bank DELETE answered $answer keeps banks/2.bank" "bank DELETE answered $answer: banks holds '$(ls "$data/banks" | tr '\n' ' ')'"
  fi
  no_box "5-$answer"
done
if bank_delete_keys 5 Tab space; then
  if qel_wait_for 10 '[[ ! -f "$bank2" && -f "$bank1" && -f "$bank0" ]]'; then
    pass "5 bank DELETE answered Tab, Space (Yes) removes banks/2.bank"
  else
    fail 5 "bank DELETE answered Yes: banks holds '$(ls "$data/banks" | tr '\n' ' ')'"
  fi
fi
qel_log_has "$data" 'Delete bank 2 .Bank 2. from disk\?'
verdict $? 5 "the question names bank 2 'Bank 2'" "the session log shows no question naming bank 2"
qel_shot 5-bank-delete
no_box 5

qel_file_exit "$main"
if qel_wait_program_exit 60; then
  pass "6 File -> Exit ends the program"
else
  qel_shot 6-exit
  fail 6 "the program still runs after File -> Exit"
  kill "$QEL_PROGRAM_PID" 2>/dev/null
fi
cp "$data/Session.htm" "$out/Session.htm" 2>/dev/null

# ---- 7. Another first start, on a fresh data folder with no bank: program SAVE makes bank 0
# and stores the chain as its program 0, whose name editor opens; both lists show them, so
# the next SAVE stores into that program and makes no other.
fresh=$(mktemp -d)
trap 'qel_cleanup; rm -rf "$data" "$home" "$fresh"' EXIT
printf '[options]\nlog=true\n' >"$fresh/options.ini"
QEL_DATA=$fresh
fresh0=$fresh/banks/0.bank
qel_start_program "$fresh" walk-first-start
if dialog=$(qel_wait_window '^Audio devices$' 90); then
  qel_click_done "$dialog"
  qel_wait 30 qel_title_shows_load || fail 7 "no CPU load in the title: '$(qel_main_title)'"
else
  fail 7 "no device dialog on the fresh data folder"
fi
no_box 7-start
if main=$(qel_wait_window "$QEL_MAIN_TITLE" 30); then
  qel_wait_splash_gone
  qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 7 "the chooser did not open"
  qel_wait 30 qel_log_has "$fresh" 'createNewModule: .*Name = fx_gr8' || fail 7 "no graphic EQ in the chain"
  qel_shot 7.1-no-bank
  key program save
  qel_wait 10 test -f "$fresh0"
  sleep 0.5
  qel_shot 7.1-program-save-no-bank
  type_text "First"
  qel_shot 7.1-program-named
  qel_wait_for 10 '[[ "$(ls "$fresh/banks" 2>/dev/null)" == 0.bank && "$(programs "$fresh0")" == "0:First" ]]'
  stored=$?
  keep 7.1 "$fresh0"
  verdict $stored 7.1 "program SAVE with no bank makes banks/0.bank and stores program 0 'First'" "program SAVE with no bank: banks holds '$(ls "$fresh/banks" 2>/dev/null | tr '\n' ' ')', bank 0 '$(programs "$fresh0")', not '0:First'"
  no_box 7.1
  save_grows 7.2 "$fresh" First "the next SAVE"
  qel_file_exit "$main"
  qel_wait_program_exit 60 || { fail 7 "the program still runs after File -> Exit"; kill "$QEL_PROGRAM_PID" 2>/dev/null; }
else
  fail 7 "no main window on the fresh data folder"
fi
cp "$fresh/Session.htm" "$out/Session-first-start.htm" 2>/dev/null

# ---- 8. A restart shows the program that played: a chain saved as a program and left as
# saved comes back at the next start with that program and its bank in the lists (the
# rename field opens over the program list), so SAVE stores into it and makes nothing else.
kept=$(mktemp -d)
trap 'qel_cleanup; rm -rf "$data" "$home" "$fresh" "$kept"' EXIT
printf '[options]\nlog=true\n' >"$kept/options.ini"
QEL_DATA=$kept
kept0=$kept/banks/0.bank
qel_start_program "$kept" walk-restart
if dialog=$(qel_wait_window '^Audio devices$' 90); then qel_click_done "$dialog"; else fail 8 "no device dialog on a fresh data folder"; fi
if main=$(qel_wait_window "$QEL_MAIN_TITLE" 30); then
  qel_wait_splash_gone
  qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 8.1 "the chooser did not open"
  qel_wait 30 qel_log_has "$kept" 'createNewModule: .*Name = fx_gr8' || fail 8.1 "no graphic EQ in the chain"
  key program save
  qel_wait 10 test -f "$kept0"
  type_text "Kept"
  qel_wait_for 10 '[[ "$(programs "$kept0")" == "0:Kept" ]]'
  verdict $? 8.1 "program SAVE stores program 0 'Kept'" "program SAVE: bank 0 holds '$(programs "$kept0")'"
  no_box 8.1
  qel_file_exit "$main"
  qel_wait_program_exit 60 || { fail 8.1 "the program still runs after File -> Exit"; kill "$QEL_PROGRAM_PID" 2>/dev/null; }
  cp "$kept/Session.htm" "$out/Session-restart-first.htm" 2>/dev/null
  rm -f "$kept/Session.htm"
  qel_start_program "$kept" walk-restart-second
fi
if main=$(qel_wait_window "$QEL_MAIN_TITLE" 90) && qel_wait 30 qel_title_shows_load; then
  qel_shot 8.2-restart
  qel_wait 10 qel_log_has "$kept" 'Showing program 0 of bank 0 again'
  verdict $? 8.2 "the second start shows program 0 'Kept' of bank 0 again" "the second start shows no program (see 8.2-restart.png)"
  no_box 8.2
  # A double click on the program list opens the rename field over the list; Escape keeps the name.
  qel_geometry "$main"
  list_x=$((WX + QEL_HEADER_LIST_X)) list_y=$((WY + QEL_HEADER_PROGRAM_Y))
  xdotool mousemove "$list_x" "$list_y" sleep 0.1 click --repeat 2 --delay 80 1
  sleep 1
  editor=$(xdotool getactivewindow 2>/dev/null)
  qel_shot 8.3-rename-field
  if [[ -n "$editor" && "$editor" != "$main" ]] && qel_geometry "$editor"; then
    ((WX <= list_x && list_x < WX + WW && WY <= list_y && list_y < WY + WH + 12))
    verdict $? 8.3 "the rename field opens over the program list (at $WX,$WY)" "the rename field opens at $WX,$WY (${WW}x${WH}), not over the list at $list_x,$list_y"
    xdotool key Escape
    qel_wait 5 qel_window_gone "$editor" || fail 8.3 "Escape leaves the rename field open"
  else
    fail 8.3 "no rename field opened"
  fi
  save_grows 8.4 "$kept" Kept "SAVE after the restart"
  qel_file_exit "$main"
  qel_wait_program_exit 60 || { fail 8 "the program still runs after File -> Exit"; kill "$QEL_PROGRAM_PID" 2>/dev/null; }
else
  qel_shot 8.2-restart
  fail 8.2 "no running main window at the second start"
fi
cp "$kept/Session.htm" "$out/Session-restart.htm" 2>/dev/null

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
