#!/usr/bin/env bash
# The Release program when its data folder fails it, end to end under a window manager:
#   1. the session log on a data folder that fills up during the run: one box, the log
#      stops, the program goes on (a module inserted after the box raises no other);
#   2. the same folder full before the start: the program starts and runs;
#   3. a chain with a plug-in, restarted where the plug-in's opening note cannot be
#      written (its name taken by a folder): the plug-in is not opened, one box says so,
#      and the saved chain keeps its record byte for byte;
#   4. the plug-in's file removed: the chain opens without it and one box names it;
#   5. the plug-in back and marked for a crash while it opened: chosen again in the
#      plug-in manager, it opens with the settings the chain kept;
#   6. a plug-in whose editor is built on GTK 2 (Debian's amsynth, where it is installed):
#      EDITOR opens the simple editor and the program goes on;
#   7. a first start whose session log cannot be written: its box comes first and is
#      answered as a user would, then the device dialog; the program plays.
#   8. a data folder that cannot be written (a read-only mount as root, a folder without
#      write permission otherwise): one box at the start, even with logging asked for, then
#      the device dialog, which says its choice will not be kept; the program plays and the
#      folder is left as it was;
#   9. a plain file where the data folder goes: one box at the start; the program plays.
# Steps 1 and 2 mount a small tmpfs (64 KiB of room after the program's own files) and
# need root; without it they are skipped with the reason.
#
#   dataFolderTrouble.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: dataFolderTrouble.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
qel_start_recorder "$out/viewer"

small=$(mktemp -d)
data=$(mktemp -d)
plugins=$(mktemp -d)
home=$(mktemp -d)
export HOME=$home
readonly_dir=$(mktemp -d)
mounted=0
readonly_mounted=0
trap 'qel_cleanup; ((mounted)) && umount -l "$small"; ((readonly_mounted)) && umount -l "$readonly_dir"; chmod 755 "$readonly_dir"; rm -rf "$small" "$data" "$plugins" "$home" "$readonly_dir"' EXIT

qel_start_xvfb
qel_start_wm
qel_start_jack 48000

# ---- helpers of this test ----------------------------------------------------------------

# start NAME: starts the program on $QEL_DATA, passes a first start's device dialog (a
# screenshot of it first when $DIALOG_SHOT names one), and waits for the main window (its
# id in $main). A box that a first start shows before the
# device dialog is read for a few seconds and answered first, as a user would: no device
# dialog may open over it meanwhile (it would leave the box unanswerable). Their count is
# in $first_boxes.
start() {
  qel_start_program "$QEL_DATA" "$1"
  first_boxes=0
  if [[ ! -f $QEL_DATA/preferences.dat ]]; then
    local tries b
    for ((tries = 0; tries < 90; tries++)); do
      dialog=$(qel_windows '^Audio devices$' | head -n 1)
      if [[ -n $dialog ]]; then
        if [[ -n ${DIALOG_SHOT:-} ]]; then
          sleep 1
          qel_shot "$DIALOG_SHOT"
        fi
        qel_click_done "$dialog"
        break
      fi
      for b in $(qel_boxes); do
        ((first_boxes == 0)) && qel_shot "$STEP-first-start-box"
        sleep 4
        qel_has_window '^Audio devices$' && fail "$STEP" "the device dialog opened over a box of the first start"
        qel_answer_box "$b" || fail "$STEP" "a box of the first start cannot be answered"
        first_boxes=$((first_boxes + 1))
      done
      sleep 1
    done
  fi
  main=$(qel_wait_window "$QEL_MAIN_TITLE" 60) || return 1
  qel_wait_splash_gone
  return 0
}
box_count() { qel_box_count "$@"; }
# one_box_start NAME: a first start on $QEL_DATA that shows one box before the device
# dialog and none after it, then plays (a screenshot $STEP-running). True when so, else
# false with the reason in $why (empty when start said it already); $main is set when a
# main window came.
one_box_start() {
  local failed_before=$QEL_FAILURES later loads
  why=
  main=
  start "$1" || { ((QEL_FAILURES > failed_before)) || why="no main window (see $1.log)"; return 1; }
  qel_wait 30 qel_title_shows_load
  loads=$?
  later=$(box_count 3)
  qel_shot "$STEP-running"
  ((QEL_FAILURES > failed_before)) && return 1
  if ((first_boxes != 1 || later != 0)); then
    why="$first_boxes box(es) before the device dialog, $later after it (one, then none)"
    return 1
  fi
  ((loads == 0)) || { why="no running stream after the box and the device dialog (see $1.log)"; return 1; }
}
# quit: File -> Exit. A device dialog that a start opened because the list of devices
# changed since the last run (another program's server came or went) is answered Done
# first, as a user would: the menu takes no click while it is open.
quit() {
  local dialog
  dialog=$(qel_windows '^Audio devices$' | head -n 1)
  if [[ -n $dialog ]]; then
    qel_say "a device dialog is open (the list of devices changed): Done"
    qel_click_done "$dialog"
    qel_wait 10 qel_window_gone "$dialog"
  fi
  qel_quit
}
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
# fill: every free block of the small disk into one file.
fill() { dd if=/dev/zero of="$small/data/.filler" bs=4k >/dev/null 2>&1; dd if=/dev/zero of="$small/data/.filler" bs=1 oflag=append conv=notrunc >/dev/null 2>&1; true; }

# ---- 1 and 2: the session log on a disk that fills --------------------------------------
if mount -t tmpfs -o size=1m tmpfs "$small" 2>"$out/mount.log"; then
  mounted=1
  mkdir -p "$small/data"
  QEL_DATA=$small/data
  printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
  STEP=1
  if start log-fills; then
    sleep 3
    # A program left alone writes nothing to its log: HELP logs (the guide opens through
    # the recorder, no window), and its rows meet the full disk.
    fill
    qel_click "$main" "$QEL_HEADER_HELP_X" "$QEL_HEADER_KEYS_Y"
    boxes=$(box_count 10)
    logsize=$(size_of "$QEL_DATA/Session.htm")
    # An inserted module logs plenty.
    qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq
    later=$(box_count 5)
    sleep 2
    qel_shot 1-after
    if ! qel_program_running; then
      fail 1 "the program ended after the disk filled (see log-fills.log)"
    elif [[ $boxes != 1 || $later != 0 ]]; then
      fail 1 "$boxes box(es) when the log met the full disk, $later after a module was inserted (one, then none)"
    elif [[ $(size_of "$QEL_DATA/Session.htm") != "$logsize" ]]; then
      fail 1 "the session log still grows after it stopped"
    elif grep -q 'The log file was closed properly' "$QEL_DATA/Session.htm"; then
      fail 1 "the stopped log got its footer"
    else
      pass "1 the log that met a full disk stopped with one box; the program goes on"
    fi
    quit || fail 1 "File -> Exit does not end the program on a full disk"
  else
    fail 1 "no main window on the small disk"
  fi

  STEP=2
  rm -f "$QEL_DATA/Session.htm"
  fill
  if start log-full-at-start; then
    boxes=$(($(box_count 8) + first_boxes))
    sleep 3
    qel_shot 2-running
    if qel_program_running && ((boxes >= 1)); then
      pass "2 on a disk full before the start the program starts, says so ($boxes box(es)) and runs"
    else
      fail 2 "running: $(qel_program_running && echo yes || echo no), boxes: $boxes (see log-full-at-start.log)"
    fi
    quit || fail 2 "File -> Exit does not end the program on a full disk"
  else
    fail 2 "no main window on a disk full before the start (see log-full-at-start.log)"
  fi
else
  qel_say "SKIP 1, 2: cannot mount a small tmpfs ($(cat "$out/mount.log")); they need root"
fi

# ---- 3 to 5: a chain's plug-in where the data folder fails it ----------------------------
QEL_DATA=$data
printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
plugin=$(ls "$QEL_VST_FOLDER"/*.so 2>/dev/null | head -n 1)
[[ -n $plugin ]] || qel_die "no plug-in in $QEL_VST_FOLDER"
cp "$plugin" "$plugins/"
plugin=$plugins/$(basename "$plugin")
# The search folder, as the manager's folder chooser would store it.
printf '[Paths]\r\n0 = %s\r\n' "$plugins" >"$QEL_DATA/vst_paths.ini"
saved=$out/live_preset-with-plugin.dat
STEP=3
if start plugin-chain; then
  qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects plugin-host
  qel_wait 20 qel_log_has "$QEL_DATA" 'createNewModule: .*Name = vsthost' || fail 3 "no plug-in host in the chain"
  qel_choose_first_plugin
  qel_shot 3-plugin-loaded
  quit || fail 3 "File -> Exit does not end the program"
  cp "$QEL_DATA/live_preset.dat" "$saved" 2>/dev/null
fi
cp "$QEL_DATA/Session.htm" "$out/Session-3-first.htm" 2>/dev/null
name=$(basename "$plugin" .so)
name=${name%-vst}
# The plug-in opened in that run (its name is the log's once it has opened).
if [[ -s $saved ]] && sed -e 's/<[^>]*>/ /g' "$out/Session-3-first.htm" | grep "$name accepts midi" >/dev/null; then
  mkdir "$QEL_DATA/vst_opening.txt"
  if start plugin-held-back; then
    boxes=$(box_count 8)
    sleep 2
    qel_shot 3-held-back
    held=$(qel_log_lines "$QEL_DATA" 'is not opened at start: its opening cannot be noted' | wc -l)
    told=$(qel_log_boxes "$QEL_DATA" | grep -c 'were not opened at start')
    opened=$(qel_log_lines "$QEL_DATA" "$name accepts midi" | wc -l)
    quit || fail 3 "File -> Exit does not end the program"
    if ((held >= 1 && told == 1 && boxes == 1 && opened == 0)) && cmp -s "$saved" "$QEL_DATA/live_preset.dat"; then
      pass "3 the plug-in is not opened where its opening cannot be noted; one box; the chain keeps its record"
    else
      fail 3 "held back $held, told $told, boxes $boxes, opened $opened; chain kept: $(cmp -s "$saved" "$QEL_DATA/live_preset.dat" && echo yes || echo no)"
    fi
  else
    fail 3 "no main window with the note's name taken by a folder"
  fi
  rmdir "$QEL_DATA/vst_opening.txt"
else
  fail 3 "no saved chain with a loaded plug-in to start from"
fi

STEP=4
mv "$plugin" "$plugin.away"
if [[ -s $saved ]] && start plugin-missing; then
  boxes=$(box_count 8)
  told=$(qel_log_boxes "$QEL_DATA" | grep -c "Could not open the VST plug-in $name")
  qel_log_has "$QEL_DATA" "$plugin of .* is missing" || told=0
  quit || fail 4 "File -> Exit does not end the program"
  if ((boxes == 1 && told == 1)) && cmp -s "$saved" "$QEL_DATA/live_preset.dat"; then
    pass "4 a chain whose plug-in file is gone names it in one box and keeps its record"
  else
    fail 4 "boxes $boxes, naming the file $told; chain kept: $(cmp -s "$saved" "$QEL_DATA/live_preset.dat" && echo yes || echo no)"
  fi
else
  fail 4 "no main window with the plug-in's file gone"
fi
mv "$plugin.away" "$plugin"

STEP=5
# What the program leaves behind when it ends while a plug-in opens.
printf '%s' "$plugin" >"$QEL_DATA/vst_opening.txt"
if [[ -s $saved ]] && start plugin-retry; then
  boxes=$(box_count 8)
  qel_choose_first_plugin
  # The plug-in opens once the manager has closed.
  qel_wait 20 qel_log_has "$QEL_DATA" 'chosen again: reopened with the settings the chain kept'
  qel_shot 5-chosen-again
  reopened=$(qel_log_lines "$QEL_DATA" 'chosen again: reopened with the settings the chain kept' | wc -l)
  quit || fail 5 "File -> Exit does not end the program"
  if ((boxes == 1 && reopened == 1)) && cmp -s "$saved" "$QEL_DATA/live_preset.dat"; then
    pass "5 chosen again after a crash, the plug-in opens with the kept settings and the chain saves them"
  else
    fail 5 "boxes $boxes, reopened $reopened; saved chain as before: $(cmp -s "$saved" "$QEL_DATA/live_preset.dat" && echo yes || echo no)"
  fi
else
  fail 5 "no main window after the marked crash"
fi
cp "$QEL_DATA/Session.htm" "$out/Session.htm" 2>/dev/null

STEP=6
gtk2=$QEL_VST_FOLDER/amsynth_vst.so
if [[ -f $gtk2 ]]; then
  QEL_DATA=$(mktemp -d)
  rm -rf "$plugins"/*
  cp "$gtk2" "$plugins/"
  printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
  printf '[Paths]\r\n0 = %s\r\n' "$plugins" >"$QEL_DATA/vst_paths.ini"
  if start plugin-gtk2; then
    qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects plugin-host
    qel_wait 20 qel_log_has "$QEL_DATA" 'createNewModule: .*Name = vsthost' || fail 6 "no plug-in host in the chain"
    qel_choose_first_plugin
    before=$(qel_windows .)
    qel_click "$main" "$QEL_VST_EDITOR_X" $((QEL_RACK_FIRST_SLOT_Y + QEL_VST_EDITOR_Y))
    editor=$(qel_wait_new_window "$before" 15)
    sleep 3
    qel_shot 6-gtk2-editor
    if ! qel_program_running; then
      fail 6 "the program ended when the GTK 2 plug-in's editor opened (see plugin-gtk2.log)"
    elif [[ -z $editor ]] || ! qel_log_has "$QEL_DATA" 'an editor built on GTK 2 cannot run beside'; then
      fail 6 "no simple editor for the GTK 2 plug-in (editor window: '${editor:-none}')"
    else
      pass "6 the GTK 2 plug-in gets the simple editor and the program goes on"
    fi
    quit || fail 6 "File -> Exit does not end the program"
  else
    fail 6 "no main window"
  fi
  cp "$QEL_DATA/Session.htm" "$out/Session-6.htm" 2>/dev/null
  rm -rf "$QEL_DATA"
else
  qel_say "SKIP 6: no GTK 2 plug-in ($gtk2) installed"
fi

# ---- 7. A first start whose log cannot be written: its box first, then the dialog -------
STEP=7-first-start-box
QEL_DATA=$(mktemp -d)
printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
# The log's name taken by a folder: the log cannot be written from its first line.
mkdir "$QEL_DATA/Session.htm"
if one_box_start first-start-box; then
  if [[ ! -f $QEL_DATA/preferences.dat ]]; then
    fail 7-first-start-box "the device choice was not stored (see first-start-box.log)"
  else
    pass "7-first-start-box the log's box comes first and is answered; then the device dialog; the program plays"
  fi
elif [[ -n $why ]]; then
  fail 7-first-start-box "$why"
fi
[[ -n $main ]] && { quit || fail 7-first-start-box "File -> Exit does not end the program"; }
rm -rf "$QEL_DATA"

# ---- 8. A data folder that cannot be written: one box at the start ----------------------
STEP=8-readonly-folder
# Logging is asked for: its box would be a second one, and the first box names the log.
qel_make_unwritable "$readonly_dir"
readonly_mounted=$QEL_UNWRITABLE_MOUNTED
how=$QEL_UNWRITABLE_HOW
if [[ -z $how ]]; then
  fail 8-readonly-folder "no data folder that this user cannot write could be made"
else
  QEL_DATA=$readonly_dir
  before=$(ls -A "$QEL_DATA")
  DIALOG_SHOT=8-device-dialog
  if one_box_start readonly-folder; then
    if [[ ! -f $out/8-device-dialog.png ]]; then
      fail 8-readonly-folder "no device dialog came after the box"
    else
      pass "8-readonly-folder on $how: one box at the start, then the device dialog; the program plays"
    fi
  elif [[ -n $why ]]; then
    fail 8-readonly-folder "$why"
  fi
  [[ -n $main ]] && { quit || fail 8-readonly-folder "File -> Exit does not end the program"; }
  [[ $(ls -A "$QEL_DATA") == "$before" ]] || fail 8-readonly-folder "the folder changed: $(ls -A "$QEL_DATA")"
  unset DIALOG_SHOT
fi

# ---- 9. A plain file where the data folder goes ------------------------------------------
STEP=9-file-as-folder
QEL_DATA=$(mktemp -u)
printf 'not a folder\n' >"$QEL_DATA"
DIALOG_SHOT=9-device-dialog
if one_box_start file-as-folder; then
  pass "9-file-as-folder a plain file in the data folder's place: one box at the start; the program plays"
elif [[ -n $why ]]; then
  fail 9-file-as-folder "$why"
fi
[[ -n $main ]] && { quit || fail 9-file-as-folder "File -> Exit does not end the program"; }
[[ $(cat "$QEL_DATA") == "not a folder" ]] || fail 9-file-as-folder "the file in the folder's place was changed"
unset DIALOG_SHOT
rm -f "$QEL_DATA"

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
