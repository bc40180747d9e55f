#!/usr/bin/env bash
# Windows that do what they show, walked with the pointer under a window manager:
#  1. OPTIONS: "Auto stretch height" off, the module height dragged to the slider's low
#     end, another box clicked ("Enable automation"), Done: options.ini holds the dragged
#     height (the other box once put the slider back to the height the dialog opened with).
#     A second drag to the middle, then a quality button and Done: a whole number of rows,
#     as the slider and its tip show (the screenshot shows them).
#  2. File -> MIDI mapping: a row chosen, Cancel pressed (it greys itself); Escape then
#     closes the window.
#  3. Shift + bank EXPORT: the selector's title says that it writes one program file per
#     program, it lists program files, and the program files of a first export are there.
#
#   windowDetails.sh OUTDIR
#
# Screenshots (named after the steps) and the program's logs stay in OUTDIR; the exit
# status is the number of failed steps.
set -uo pipefail
out=${1:?usage: windowDetails.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
source "$QEL_ROOT/scripts/lib/qelBankFiles.sh"

qel_logged_data_folder
bank0=$data/banks/0.bank

qel_first_start windows2

# The options dialog: "Auto stretch height", the module height slider's row (the middle
# of its whole thumb, under its label and read-out; at 8 rows the thumb's centre is at
# x 107, at 2 rows at 18), "Enable automation", "Mix down"; Done is centred at its foot.
QEL_OPTIONS_STRETCH_X=22
QEL_OPTIONS_STRETCH_Y=64
QEL_OPTIONS_HEIGHT_Y=105
QEL_OPTIONS_HEIGHT_THUMB_X=107
QEL_OPTIONS_HEIGHT_LOW_X=18
QEL_OPTIONS_HEIGHT_MID_X=75
QEL_OPTIONS_AUTOMATION_X=255
QEL_OPTIONS_AUTOMATION_Y=85
QEL_OPTIONS_MIXDOWN_X=55
QEL_OPTIONS_MIXDOWN_Y=253
# The MIDI mapping window's Cancel key, from its bottom-right corner.
QEL_MIDI_MAP_CANCEL_X=-164
QEL_MIDI_MAP_CANCEL_Y=-28
options_done() { qel_geometry "$1" && qel_click "$1" $((WW / 2)) -28; }
stored_height() { tr -d '\r' <"$data/options.ini" | sed -n 's/^unit_height *= *//p'; }
# drag WINDOW X0 Y X1: presses at (X0, Y) of the window, moves to (X1, Y) in steps, lets go.
drag() {
  qel_geometry "$1" || return 1
  local x step=$(((${4} - ${2}) / 8))
  xdotool mousemove $((WX + $2)) $((WY + $3)) sleep 0.2 mousedown 1
  for ((x = 1; x <= 8; x++)); do xdotool mousemove $((WX + $2 + x * step)) $((WY + $3)) sleep 0.05; done
  xdotool mousemove $((WX + $4)) $((WY + $3)) sleep 0.2
}
release() { xdotool mouseup 1; sleep 0.3; }
open_options() {
  local before
  before=$(qel_windows .)
  key top options
  qel_wait_new_window "$before" 10
}

# ---- 1. OPTIONS: the dragged module height is what Done stores --------------------------
options_step() {
  local options height
  if ! options=$(open_options); then
    qel_shot 1-options
    fail 1-options "OPTIONS opened nothing"
    return
  fi
  # A fresh data folder stretches the window: the box is ticked and the slider greyed.
  qel_click "$options" "$QEL_OPTIONS_STRETCH_X" "$QEL_OPTIONS_STRETCH_Y"
  sleep 0.5
  qel_shot 1.1-options-stretch-off
  # From the thumb at 8 rows far past the track's left end: the slider's least height.
  drag "$options" "$QEL_OPTIONS_HEIGHT_THUMB_X" "$QEL_OPTIONS_HEIGHT_Y" 0
  qel_shot 1.1-options-dragged
  release
  qel_click "$options" "$QEL_OPTIONS_AUTOMATION_X" "$QEL_OPTIONS_AUTOMATION_Y"
  sleep 0.5
  qel_shot 1.1-options-other-box
  options_done "$options"
  qel_wait 10 qel_window_gone "$options" || fail 1.1-options "Done leaves the options open"
  height=$(stored_height)
  [[ "$height" == 2 ]]
  verdict $? 1.1-options "the height dragged to the slider's end, then another box, Done: options.ini holds unit_height 2" "options.ini holds unit_height '$height', not the dragged 2 ($(tr '\r\n' '  ' <"$data/options.ini"))"
  no_box 1.1-options

  # Dragged into the middle, with the tip up: a quality button, Done; the stored height is
  # the whole number the slider and the tip show.
  options=$(open_options) || { fail 1.2-options "OPTIONS opened nothing the second time"; return; }
  drag "$options" "$QEL_OPTIONS_HEIGHT_LOW_X" "$QEL_OPTIONS_HEIGHT_Y" "$QEL_OPTIONS_HEIGHT_MID_X"
  qel_shot 1.2-options-dragged-tip
  release
  qel_shot 1.2-options-dragged
  qel_click "$options" "$QEL_OPTIONS_MIXDOWN_X" "$QEL_OPTIONS_MIXDOWN_Y"
  sleep 0.5
  qel_shot 1.2-options-other-button
  options_done "$options"
  qel_wait 10 qel_window_gone "$options" || fail 1.2-options "Done leaves the options open"
  height=$(stored_height)
  [[ "$height" =~ ^[0-9]+$ ]] && ((height > 2 && height < 16 && height != 8))
  verdict $? 1.2-options "dragged into the middle, then a quality button, Done: options.ini holds the dragged $height rows" "options.ini holds unit_height '$height' after a drag into the middle"
  qel_wait 10 qel_log_has "$data" 'Selecting mix down mode' || fail 1.2-options "the mix down button was not pressed"
  no_box 1.2-options
}
options_step

# ---- 2. File -> MIDI mapping: Escape after Cancel ---------------------------------------
# Cancel greys itself once pressed, with the keyboard on it: Escape must still close the window.
midimap_step() {
  local dialog before
  # A module in the chain, so that the window has rows.
  qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 2-midimap "the chooser did not open"
  qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 2-midimap "no graphic EQ in the chain"
  no_box 2-midimap-insert
  before=$(qel_windows .)
  qel_click "$main" "$QEL_MENU_FILE_X" "$QEL_MENU_Y"
  if ! qel_wait_new_window "$before" 10 >/dev/null; then
    fail 2-midimap "the File menu did not open"
    return
  fi
  xdotool key Down Down Down Return
  if ! dialog=$(qel_wait_window "$QEL_MIDI_MAP_TITLE" 15); then
    qel_shot 2-midimap
    fail 2-midimap "File -> MIDI mapping opened no window"
    return
  fi
  qel_click "$dialog" 120 45
  sleep 0.5
  qel_wait 5 qel_log_has "$data" 'MIDI map: row 0 chosen' || fail 2-midimap "the first row cannot be chosen"
  qel_shot 2.1-midimap-row-chosen
  qel_click "$dialog" "$QEL_MIDI_MAP_CANCEL_X" "$QEL_MIDI_MAP_CANCEL_Y"
  sleep 0.5
  qel_shot 2.2-midimap-cancelled
  xdotool key Escape
  if qel_wait 5 qel_window_gone "$dialog"; then
    pass "2-midimap a row chosen, Cancel, Escape: the MIDI mapping window closes"
  else
    qel_shot 2.3-midimap-stays
    fail 2-midimap "after Cancel, Escape leaves the MIDI mapping window open"
    qel_close_window "$dialog" || true
  fi
  no_box 2-midimap
}
midimap_step

# ---- 3. Shift + bank EXPORT: a selector of program files --------------------------------
shift_export() {
  xdotool keydown shift
  key bank export
  sleep 0.3
  xdotool keyup shift
}
cut_files() { find "$home" -maxdepth 1 -name 'cut_*.Keloprogram' -printf '%f\n' | sort; }
export_step() {
  local selector title first
  key bank new
  qel_wait 10 test -f "$bank0" || { fail 3-export "bank NEW wrote no bank"; return; }
  type_text "Walk bank"
  type_text "Clean"
  qel_wait_for 10 '[[ "$(qel_bank_programs "$bank0" 2>/dev/null)" == "0:Clean" ]]' || fail 3-export "bank 0 holds '$(qel_bank_programs "$bank0")'"
  title='^Exporting bank ID 0 as one program file per program\.\.\.$'
  shift_export
  if ! selector=$(qel_wait_window "$title" 10); then
    qel_shot 3.1-shift-export
    fail 3.1-shift-export "no selector titled '$title' (windows: $(for w in $(qel_windows .); do qel_window_name "$w"; done | tr '\n' '|'))"
    return
  fi
  qel_shot 3.1-shift-export
  pass "3.1-shift-export the selector says what Shift+EXPORT writes: '$(qel_window_name "$selector")'"
  xdotool windowactivate --sync "$selector" 2>/dev/null
  xdotool key ctrl+a
  type_text cut
  qel_wait 10 qel_window_gone "$selector" || fail 3.1-shift-export "the selector stays after 'cut'"
  qel_wait_for 5 '[[ -n "$(cut_files)" ]]'
  first=$(cut_files)
  [[ "$first" == cut_00_Clean.Keloprogram ]]
  verdict $? 3.1-shift-export "'cut' writes $first" "'cut' wrote '$first'; home holds '$(ls "$home" | tr '\n' ' ')'"
  no_box 3.1-shift-export

  # Again: the selector lists the program file that the export would ask about.
  shift_export
  if selector=$(qel_wait_window "$title" 10); then
    sleep 1
    qel_shot_window "$selector" "$out/3.2-shift-export-lists.png"
    qel_shot 3.2-shift-export-again
    pass "3.2-shift-export the selector opens again over the program files (see 3.2-shift-export-lists.png)"
    xdotool windowactivate --sync "$selector" 2>/dev/null
    xdotool key Escape
    qel_wait 5 qel_window_gone "$selector" || { fail 3.2-shift-export "Escape leaves the selector"; qel_close_window "$selector"; }
    [[ "$(cut_files)" == "$first" ]] || fail 3.2-shift-export "Escape changed the program files"
  else
    qel_shot 3.2-shift-export-again
    fail 3.2-shift-export "no selector the second time"
  fi
  no_box 3.2-shift-export
}
export_step

qel_shot end
qel_file_exit "$main"
qel_wait_program_exit 60 || fail exit "File -> Exit does not end the program"
qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
