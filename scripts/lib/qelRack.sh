# The program's own window layout, for scripts that drive it with the pointer: where the
# rack's slots, the header's keys, the module chooser's pages and the menus are, and the
# session log's lines that tell what the program did. Source after qelSession.sh.
#
# Points are in pixels from the top-left corner of the window they name. The rack's
# column is the skin's fixed layout (750 pixels wide, rows of 64 pixels); the chooser's
# rows follow the lengths of its descriptions, so a new module or description moves them.

# The main window: the menu bar is 25 pixels high, the chain header ends at 153.
QEL_MENU_FILE_X=18
QEL_MENU_Y=12
QEL_RACK_FIRST_SLOT_Y=153
QEL_HEADER_KEYS_Y=40
QEL_HEADER_HELP_X=578
QEL_HEADER_OPTIONS_X=683
QEL_HEADER_PROGRAM_Y=80
QEL_HEADER_BANK_Y=124
# The keys of the header's rows, by their captions: the top row (CLEAR, HELP, ABOUT,
# OPTIONS), the program and bank rows (SAVE, NEW, DELETE, IMPORT, EXPORT), the normalise
# keys under the level knobs; the lists of programs and banks.
declare -A QEL_HEADER_KEY_X=([clear]=526 [help]=578 [about]=630 [options]=683
  [save]=474 [new]=526 [delete]=578 [import]=630 [export]=682)
QEL_HEADER_LIST_X=347
QEL_HEADER_NORM_Y=134
QEL_HEADER_NORM_IN_X=68
QEL_HEADER_NORM_OUT_X=146
# An empty slot's "+" key, from the slot's top; a panel's title strip, from the panel's top.
QEL_SLOT_PLUS_X=374
QEL_SLOT_PLUS_DY=31
QEL_PANEL_TITLE_X=300
QEL_PANEL_TITLE_DY=17
# The graphic EQ's panel: three rows, its first TWEAK key.
QEL_EQ_HEIGHT=192
QEL_EQ_TWEAK_X=84
QEL_EQ_TWEAK_Y=133
QEL_RACK_AFTER_EQ_SLOT_Y=$((QEL_RACK_FIRST_SLOT_Y + QEL_EQ_HEIGHT))
# The panel context menu's "Tweak..." and "Add a module at the end..." entries, from the menu's bottom edge.
QEL_MENU_TWEAK_FROM_BOTTOM=-68
QEL_MENU_ADD_AT_END_FROM_BOTTOM=-40
# Every entry of the panel context menu, from the menu's top: rows of 26 pixels, with
# separators of 2 after "Delete module", "Reset module" and "Tweak...".
declare -A QEL_PANEL_MENU_Y=([before]=13 [after]=39 [replace]=65 [delete]=91 [load]=119 [save]=145
  [reset]=171 [mono]=199 [stereo]=225 [tweak]=251 [last]=279 [delete-all]=305)
# File menu: "Exit" is its last entry.
QEL_MENU_EXIT_FROM_BOTTOM=-14

# The chooser ("Modules"): its page keys, then each module's "Select" key.
declare -A QEL_CHOOSER_PAGE_X=([stomps]=220 [amps]=284 [preamps]=348 [poweramps]=412 [speakers]=476 [effects]=540 [tools]=604)
QEL_CHOOSER_PAGE_Y=36
declare -A QEL_CHOOSER_SELECT=(
  [amps/tarn]="182 114" [amps/fenmore]="582 114" [amps/lorimer]="182 202" [amps/kesh]="582 202"
  [amps/oberlin]="182 290" [amps/duskan]="582 290"
  [effects/plugin-host]="182 114" [effects/graphic-eq]="582 219" [effects/plate-reverb]="182 395" [effects/convolution-reverb]="582 395"
  [stomps/mid-drive]="182 114" [stomps/crunch-box]="582 202" [stomps/tape-echo]="182 466"
  [speakers/cabinet]="182 114"
)

qel_main_title() { qel_window_name "$(qel_windows "$QEL_MAIN_TITLE" | head -n 1)"; }
qel_title_shows_load() { qel_main_title | grep -q ' - CPU'; }

# The device dialog's "Done" key sits in its bottom-right corner.
qel_click_done() { qel_click "$1" -65 -28; }

# Answers a message box with its affirmative key: OK, alone at the bottom centre, or Yes,
# right of the centre beside No (every box keeps the desktop's order, No on the left).
qel_answer_box() {
  local x
  # Return presses the box's default key wherever its keys sit (the plain boxes keep them
  # on the right, the skinned box in the middle).
  xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.3
  xdotool key Return
  qel_wait 3 qel_window_gone "$1" && return 0
  xdotool windowraise "$1" 2>/dev/null
  qel_geometry "$1" || return 0
  for x in $((WW / 2)) $((WW / 2 + 48)) $((WW - 60)); do
    qel_geometry "$1" || return 0
    qel_click "$1" "$x" -17
    qel_wait 5 qel_window_gone "$1" && return 0
  done
  return 1
}

# qel_wait_new_window BEFORE [SECONDS]: the id of a visible named window that is not in the
# list BEFORE (ids, one a line) and is not a message box.
qel_new_window() {
  local w
  for w in $(qel_windows .); do
    grep -qx "$w" <<<"$1" && continue
    qel_window_name "$w" | grep -Eq -- "$QEL_BOX_TITLE" && continue
    echo "$w"
    return 0
  done
  return 1
}
qel_wait_new_window() {
  qel_wait "${2:-30}" qel_new_window "$1" >/dev/null || return 1
  qel_new_window "$1"
}

# Closes one of the program's dialogs with its "Done" key, centred at the bottom (or, in
# the measurement dialogs, at the top: centred, or right of a centred "Refresh"); false
# when it stays.
qel_window_gone() { ! qel_window_info "$1" | grep -q 'Map State: IsViewable'; }
qel_close_window() {
  local at
  for at in "0 -28" "0 27" "48 27"; do
    qel_geometry "$1" || return 0
    qel_click "$1" $((WW / 2 + ${at% *})) "${at#* }"
    qel_wait 5 qel_window_gone "$1" && return 0
  done
  return 1
}

# qel_open_context_menu MAIN PANEL-TOP: right-clicks a panel's title strip; prints the menu's id.
qel_open_context_menu() {
  local before
  before=$(qel_windows .)
  qel_click "$1" "$QEL_PANEL_TITLE_X" $(($2 + QEL_PANEL_TITLE_DY)) 3
  qel_wait_new_window "$before" 20
}

# qel_choose_module PAGE NAME: in the open chooser, the page, then the module's "Select" key.
qel_choose_module() {
  local chooser
  chooser=$(qel_wait_window '^Modules$' 30) || return 1
  qel_wait_settled "$chooser"
  qel_click "$chooser" "${QEL_CHOOSER_PAGE_X[$1]}" "$QEL_CHOOSER_PAGE_Y"
  sleep 0.5
  qel_wait_settled "$chooser"
  # shellcheck disable=SC2086  # "x y"
  qel_click "$chooser" ${QEL_CHOOSER_SELECT[$1/$2]}
  qel_wait 30 bash -c "! xdotool search --onlyvisible --name '^Modules$' >/dev/null 2>&1"
}

# qel_insert_module MAIN SLOT-TOP PAGE NAME: an empty slot's "+" key, then the chooser.
qel_insert_module() {
  qel_click "$1" "$QEL_SLOT_PLUS_X" $(($2 + QEL_SLOT_PLUS_DY))
  qel_choose_module "$3" "$4"
}

# qel_append_module MAIN PAGE NAME: "Add a module at the end..." from the first panel's menu.
qel_append_module() {
  local menu
  menu=$(qel_open_context_menu "$1" "$QEL_RACK_FIRST_SLOT_Y") || return 1
  qel_click "$menu" 40 "$QEL_MENU_ADD_AT_END_FROM_BOTTOM"
  qel_choose_module "$2" "$3"
}

qel_file_exit() {
  local before menu
  # The pointer leaves the rack first: a knob's value tip that opens or closes meanwhile
  # would count as the new menu.
  xdotool mousemove 2 2
  sleep 0.5
  before=$(qel_windows .)
  qel_click "$1" "$QEL_MENU_FILE_X" "$QEL_MENU_Y"
  menu=$(qel_wait_new_window "$before" 20) || return 1
  qel_click "$menu" 40 "$QEL_MENU_EXIT_FROM_BOTTOM"
}

# The session log (Session.htm of a data folder): lines matching an extended regex.
qel_log_lines() { qel_session_log "$1" | grep -E -- "$2"; }
qel_log_has() { qel_log_lines "$1" "$2" >/dev/null; }
# How many lines match; qel_log_more DATA REGEX COUNT: more than COUNT do (for a wait).
qel_log_count() { qel_log_lines "$1" "$2" | wc -l; }
qel_log_more() { (($(qel_log_count "$1" "$2") > $3)); }
# The modules the engine created, in order, by their internal names.
qel_log_modules() { qel_log_lines "$1" 'createNewModule: Index = ' | sed -e 's/.*Name = \([^ ]*\).*/\1/'; }
# The texts of the message boxes shown, as the log keeps them; qel_log_box_has DATA REGEX:
# one of them matches.
qel_log_boxes() { qel_log_lines "$1" 'Status +0 +"' | sed -e 's/.*Status *0 *//'; }
qel_log_box_has() { qel_log_boxes "$1" | grep -E -- "$2" >/dev/null; }

# The Help menu's title in the menu bar, right of "File".
QEL_MENU_HELP_X=62
# The MIDI mapping dialog of File -> MIDI mapping.
QEL_MIDI_MAP_TITLE='^MIDI map$'
# The options dialog's "Load default cabinet" check box.
QEL_OPTIONS_CABINET_X=255
QEL_OPTIONS_CABINET_Y=158
# A module panel's face keys, from the panel's top-left corner: a grid of 18 pixels,
# column 0 the bypass lamp (row 0) and the mono/stereo key (row 2), column 1 the keys
# that move the module up (row 1) and down (row 2).
QEL_FACE_X=675
QEL_FACE_Y=6
# A stomp box's panel (one row), and the plug-in host's LOAD key, which opens the plug-in
# manager; the plug-in packages the tests use put their plug-ins here.
QEL_STOMP_HEIGHT=128
QEL_VST_LOAD_X=394
QEL_VST_LOAD_Y=71
# Its EDITOR key, above LOAD, which opens and closes the plug-in's editor.
QEL_VST_EDITOR_X=394
QEL_VST_EDITOR_Y=45
QEL_VST_FOLDER=/usr/lib/vst
# The plug-in manager's list: its first entry.
QEL_VST_FIRST_X=60
QEL_VST_FIRST_Y=240
# The plug-in host panel's strip with the loaded plug-in's name.
QEL_VST_NAME_X=60
QEL_VST_NAME_Y=36

# qel_answer_yes BOX: the Yes key, by its mnemonic.
qel_answer_yes() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.3
  xdotool key alt+y
  qel_wait 5 qel_window_gone "$1"
}
# qel_choose_first_plugin: LOAD on the plug-in host in the first slot, then a double click on
# the first plug-in of the manager's list (Yes, when it asks about a disabled one).
qel_choose_first_plugin() {
  local before manager box
  before=$(qel_windows .)
  qel_click "$main" "$QEL_VST_LOAD_X" $((QEL_RACK_FIRST_SLOT_Y + QEL_VST_LOAD_Y))
  manager=$(qel_wait_new_window "$before" 15) || { fail "$STEP" "the LOAD key opened no plug-in manager"; return 1; }
  qel_wait 60 test -s "$QEL_DATA/vst_plugins.ini"
  sleep 1
  qel_geometry "$manager"
  xdotool mousemove $((WX + QEL_VST_FIRST_X)) $((WY + QEL_VST_FIRST_Y)) sleep 0.1 click --repeat 2 --delay 80 1
  if qel_wait 5 qel_box_up && box=$(qel_boxes | head -n 1); then
    qel_shot "$STEP-manager-asks"
    qel_answer_yes "$box"
  fi
  qel_wait 20 qel_window_gone "$manager" || { fail "$STEP" "the manager stays after a double click on the plug-in"; return 1; }
  sleep 1
}
