#!/usr/bin/env bash
# The files the Release program reads at its start, damaged or gone, end to end under a
# window manager with a JACK dummy server:
#   1. a plug-in opening note that names no library (damaged bytes): no box, one log
#      line, the note gone, the plug-in list untouched;
#   2. an empty (0-byte) live_preset.dat: one box says that the file held nothing, so no
#      chain was restored; the exit writes the chain there again;
#   3. a damaged preferences.dat: the device dialog comes again and says why; the damaged
#      file is kept beside it byte for byte;
#   4. preferences that chose JACK, started with no JACK server of that name: the device
#      dialog offers what the machine has (a driver technology and its devices are
#      chosen) and names the choice that is not there;
#   5. a data folder with a long path that cannot be written: the device dialog's note
#      keeps the path whole on its own line and the dialog grows to it, within the screen;
#   6. a named pipe (a folder, a device) in the place of each file the start reads
#      (options.ini, preferences.dat, vst_opening.txt, a bank, live_preset.dat): the start
#      comes to its main window, says what it met where it holds the user's work (one box;
#      the device dialog for the preferences; the exit's box for the chain it could not
#      save), and the thing is left in place; the same in the place of the session log
#      (Session.htm, with logging on): one box, and nothing is written there. A link to a
#      file there is written through: the link stays, and the file it names holds the log
#      to its footer;
#   7. the temporary files a run killed while it saved leaves (a whole bank's copy in
#      banks/, the chain's and the module settings' beside them): the next start removes
#      them without a word and leaves every other file, names near theirs too; one made
#      immutable (which root cannot remove either) is named in one box and stays;
#   8. a Session.htm made read-only (mode 0444), with logging on: one box says the start
#      writes no log, and the file keeps its bytes and its mode.
#
#   startFiles.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: startFiles.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
qel_start_recorder "$out/viewer"

data=$(mktemp -d)
home=$(mktemp -d)
export HOME=$home
long_parent=$(mktemp -d)
long_mounted=0
elsewhere=$(mktemp -d)
trap 'qel_cleanup; ((long_mounted)) && umount -l "$long_dir"; chmod -R u+w "$long_parent" 2>/dev/null; rm -rf "$data" "$home" "$long_parent" "$elsewhere"' EXIT

qel_start_xvfb
qel_start_wm
qel_start_jack 48000

# ---- helpers of this test ----------------------------------------------------------------

# start NAME [DIALOG]: starts the program on $QEL_DATA. With DIALOG, a device dialog is
# awaited (boxes before it are answered and counted in $boxes_before), shot as
# $STEP-device-dialog and its geometry kept in DW, DH, then closed with Done. Waits for the
# main window ($main); false without one.
start() {
  qel_start_program "$QEL_DATA" "$1"
  boxes_before=0
  dialog=
  if [[ -n ${2:-} ]]; then
    local tries b
    for ((tries = 0; tries < 90; tries++)); do
      dialog=$(qel_windows '^Audio devices$' | head -n 1)
      if [[ -n $dialog ]]; then
        sleep 1
        qel_wait_settled "$dialog"
        qel_shot "$STEP-device-dialog"
        qel_shot_window "$dialog" "$QEL_OUT/$STEP-device-dialog-alone.png"
        qel_geometry "$dialog"
        DW=$WW DH=$WH
        qel_click_done "$dialog"
        qel_wait 10 qel_window_gone "$dialog" || fail "$STEP" "Done does not close the device dialog"
        break
      fi
      for b in $(qel_boxes); do
        ((boxes_before == 0)) && qel_shot "$STEP-box-before-dialog"
        sleep 2
        qel_answer_box "$b"
        boxes_before=$((boxes_before + 1))
      done
      sleep 1
    done
    [[ -n $dialog ]] || { fail "$STEP" "no device dialog came (see $1.log)"; return 1; }
  fi
  main=$(qel_wait_window "$QEL_MAIN_TITLE" 60) || { fail "$STEP" "no main window (see $1.log)"; return 1; }
  return 0
}
# The text the device dialog was last opened with, as the log keeps it, its lines joined
# by blanks; the session log is kept as $1-Session.htm.
dialog_note() {
  cp "$QEL_DATA/Session.htm" "$QEL_OUT/$1-Session.htm" 2>/dev/null
  qel_session_log "$QEL_DATA" | grep -A6 'The audio devices dialog says:' | tr -s ' \n' '  '
}

# ---- 0. A first start on JACK, as a user makes one ---------------------------------------
QEL_DATA=$data
printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
STEP=0-first-start
if start first-start dialog; then
  qel_wait 30 qel_title_shows_load || fail "$STEP" "no running stream after the first start"
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  if [[ -s $QEL_DATA/preferences.dat && -s $QEL_DATA/live_preset.dat ]] &&
    qel_log_has "$QEL_DATA" 'Offering JACK'; then
    pass "$STEP the first start offered JACK and kept the choice and the chain"
  else
    fail "$STEP" "no preferences or chain written, or JACK not offered (see first-start.log)"
  fi
fi
good_prefs=$out/preferences-good.dat
cp "$QEL_DATA/preferences.dat" "$good_prefs" 2>/dev/null

# ---- 1. A plug-in opening note that names no library -------------------------------------
STEP=1-damaged-opening-note
printf '\x7fELF\x02\x01\x01\x00\xff\xfe\x80' >"$QEL_DATA/vst_opening.txt"
list_before=$(cat "$QEL_DATA/vst_plugins.ini" 2>/dev/null)
if start damaged-note; then
  boxes=$(qel_box_count 8)
  qel_shot "$STEP-running"
  logged=$(qel_log_lines "$QEL_DATA" 'names no listed plug-in \(11 bytes that are no file name\); it is set aside' | wc -l)
  marked=$(qel_log_lines "$QEL_DATA" 'The last run ended while it opened' | wc -l)
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  if ((boxes == 0 && logged == 1 && marked == 0)) && [[ ! -e $QEL_DATA/vst_opening.txt ]] &&
    [[ $(cat "$QEL_DATA/vst_plugins.ini" 2>/dev/null) == "$list_before" ]]; then
    pass "$STEP no box, one log line, the note gone, the plug-in list untouched"
  else
    fail "$STEP" "boxes $boxes (see $STEP-box.png), log lines $logged, marked $marked; note left: $([[ -e $QEL_DATA/vst_opening.txt ]] && echo yes || echo no)"
  fi
fi

# ---- 2. An empty live_preset.dat ---------------------------------------------------------
STEP=2-empty-chain
: >"$QEL_DATA/live_preset.dat"
if start empty-chain; then
  boxes=$(qel_box_count 8)
  told=$(qel_log_boxes "$QEL_DATA" | grep -c 'No chain was restored: the file that keeps the last chain for the next start holds nothing (0 bytes)')
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  if ((boxes == 1 && told == 1)) && [[ -s $QEL_DATA/live_preset.dat && ! -e $QEL_DATA/live_preset.dat.unreadable ]]; then
    pass "$STEP one box says that the file held nothing, so no chain was restored; the exit wrote the chain again"
  else
    fail "$STEP" "boxes $boxes, told $told (see $STEP-box.png); chain written at exit: $([[ -s $QEL_DATA/live_preset.dat ]] && echo yes || echo no)"
  fi
fi

# ---- 3. A damaged preferences.dat --------------------------------------------------------
STEP=3-damaged-preferences
printf 'these bytes are no preferences file' >"$QEL_DATA/preferences.dat"
damaged=$out/preferences-damaged.dat
cp "$QEL_DATA/preferences.dat" "$damaged"
if start damaged-preferences dialog; then
  qel_box_count 5 >/dev/null
  note=$(dialog_note damaged-preferences)
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  if grep -q 'The audio choices stored before could not be read: the file that holds them is damaged. It is kept as' <<<"$note" &&
    grep -qF "It is kept as $QEL_DATA/preferences.dat.unreadable" <<<"$note" &&
    cmp -s "$damaged" "$QEL_DATA/preferences.dat.unreadable" && ! cmp -s "$damaged" "$QEL_DATA/preferences.dat"; then
    pass "$STEP the device dialog says why it asks again; the damaged file is kept byte for byte"
  else
    fail "$STEP" "dialog note '${note:-none}'; kept: $(cmp -s "$damaged" "$QEL_DATA/preferences.dat.unreadable" && echo yes || echo no)"
  fi
fi

# ---- 4. JACK chosen before, no JACK server of that name now ------------------------------
STEP=4-jack-gone
cp "$good_prefs" "$QEL_DATA/preferences.dat"
server=$JACK_DEFAULT_SERVER
export JACK_DEFAULT_SERVER=qel-nobody-$$
if start jack-gone dialog; then
  qel_box_count 5 >/dev/null
  note=$(dialog_note jack-gone)
  offered=$(qel_log_lines "$QEL_DATA" 'Offering [A-Z]+, devices' | tail -n 1 | grep -Eo 'Offering .* Hz')
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  if grep -qF "The driver technology chosen before, JACK, is not there now (no JACK server named \"$JACK_DEFAULT_SERVER\" answers): the dialog offers what this machine has." <<<"$note" &&
    grep -Eq 'Offering ALSA, devices' <<<"$offered"; then
    pass "$STEP the dialog names the JACK choice that is not there and offers what the machine has ($offered)"
  else
    fail "$STEP" "dialog note '${note:-none}', offer '${offered:-none}'"
  fi
fi
export JACK_DEFAULT_SERVER=$server

# ---- 5. A long data folder path that cannot be written -----------------------------------
STEP=5-long-unwritable-folder
long_dir=$long_parent
for part in a-guitarists-recordings-and-settings the-live-rig-of-the-summer-tour-in-the-north \
  kept-on-the-second-disk tessaron-jyx-data-folder; do
  long_dir=$long_dir/$part
done
mkdir -p "$long_dir"
qel_make_unwritable "$long_dir"
long_mounted=$QEL_UNWRITABLE_MOUNTED
how=$QEL_UNWRITABLE_HOW
if [[ -z $how ]]; then
  fail "$STEP" "no data folder that this user cannot write could be made"
else
  QEL_DATA=$long_dir
  if start long-folder dialog; then
    qel_box_count 3 >/dev/null
    # The path's width in the dialog's font, as the toolkit's default font draws it: at
    # least 6 pixels a character.
    path_px=$((${#long_dir} * 6))
    screen_w=$(xwininfo -root | awk '/^ *Width:/ { print $2 }')
    qel_quit || fail "$STEP" "File -> Exit does not end the program"
    if ((boxes_before == 1 && DW >= path_px && DW <= screen_w)); then
      pass "$STEP on $how: the dialog is $DW px wide for a path of ${#long_dir} characters, within the screen's $screen_w"
    else
      fail "$STEP" "boxes before the dialog $boxes_before, dialog $DW px wide for ${#long_dir} characters (at least $path_px), screen $screen_w"
    fi
  fi
fi

# ---- 6. Something that is no file in the place of a file the start reads -----------------
QEL_DATA=$data
# no_file PLACE KIND BOXES WORDS [dialog] [EXIT-WORDS]: PLACE, under the data folder, made a
# named pipe (KIND fifo), a folder (dir), a device (dev: a link to /dev/zero) or a link to
# a file outside the data folder (link). The start must come to its main window with
# BOXES boxes (and the device dialog when asked, "dialog"; "-" for none), its log holding
# WORDS (a pattern; empty: not asked, as where the options that turn the log on or the log
# itself are what is no file), the exit's log EXIT-WORDS when given, and the pipe, folder
# or link must stay in place after the exit, which answers whatever box it shows.
no_file() {
  local place=$1 kind=$2 want=$3 words=$4 ask=${5:-} exit_words=${6:-}
  [[ $ask == - ]] && ask=
  local at=$QEL_DATA/$place test=-p what="a named pipe"
  STEP=6-$kind-${place//\//-}
  [[ $kind == dir ]] && test=-d what="a folder"
  [[ $kind == dev ]] && test=-c what="a device"
  [[ $kind == link ]] && test=-L what="a link to a file"
  cp "$good_prefs" "$QEL_DATA/preferences.dat"
  printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
  rm -rf "$at" "$QEL_DATA/Session.htm"
  mkdir -p "$(dirname "$at")"
  case $kind in
    fifo) mkfifo "$at" ;;
    dir) mkdir "$at" ;;
    dev) ln -s /dev/zero "$at" ;;
    link)
      printf 'the old log\n' >"$elsewhere/$(basename "$place")"
      ln -s "$elsewhere/$(basename "$place")" "$at"
      ;;
  esac
  if start "$STEP" $ask; then
    boxes=$((boxes_before + $(qel_box_count 8)))
    qel_shot "$STEP-running"
    # Only a file: cp would wait on a pipe in the log's place.
    [[ -f $QEL_DATA/Session.htm ]] && cp "$QEL_DATA/Session.htm" "$QEL_OUT/$STEP-Session.htm"
    told=1
    [[ -z $words ]] || qel_log_has "$QEL_DATA" "$words" || told=0
    qel_quit || fail "$STEP" "File -> Exit does not end the program"
    [[ -z $exit_words ]] || qel_log_has "$QEL_DATA" "$exit_words" || told=0
    if ((boxes == want && told == 1)) && test $test "$at"; then
      pass "$STEP $what as $place: the main window came with $boxes box(es)${words:+, the log says so}${exit_words:+, the exit says the chain is not saved}; it is left in place"
    else
      fail "$STEP" "boxes $boxes (want $want, see $STEP-box.png), told $told ('$words' '$exit_words'); left in place: $(test $test "$at" && echo yes || echo no)"
    fi
  fi
  rm -rf "$at"
}
no_file options.ini fifo 0 ''
no_file preferences.dat fifo 0 'The audio choices stored before could not be read: .{1,6}[^ ]*/preferences\.dat.{1,6} is not a regular file \(a named pipe, a device or a socket\)\.' dialog
no_file vst_opening.txt fifo 0 'vst_opening\.txt.{1,6} is not a regular file \(a named pipe, a device or a socket\)\. It is passed over\.'
no_file banks/0.bank fifo 1 'A bank was not read: its file is no file\.'
no_file banks/0.bank dir 1 'A bank was not read: its file is no file\.'
no_file banks/0.bank dev 1 'A bank was not read: its file is no file\.'
no_file live_preset.dat fifo 1 'The last chain could not be restored:' - 'The chain could not be saved for the next start:'
no_file live_preset.dat dir 1 'The last chain could not be restored:' - 'The chain could not be saved for the next start:'
no_file Session.htm fifo 1 ''
no_file Session.htm dir 1 ''
no_file Session.htm dev 1 ''
no_file Session.htm link 0 'Program built' - 'The log file was closed properly because this very line was written'
if [[ -f $elsewhere/Session.htm ]] && ! grep -q 'the old log' "$elsewhere/Session.htm"; then
  pass "6-link-Session.htm the file the link names holds this start's log, not the old one"
else
  fail "6-link-Session.htm" "the file the link names is gone or still holds the old log"
fi

# ---- 7. The temporary files of a run killed while it saved -------------------------------
QEL_DATA=$data
STEP=7-left-temporaries
cp "$good_prefs" "$QEL_DATA/preferences.dat"
printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
rm -f "$QEL_DATA/Session.htm"
mkdir -p "$QEL_DATA/banks" "$QEL_DATA/moduleparams"
left=(banks/0.bank.tmp-Ab3dE9 live_preset.dat.tmp-q1W2e3 moduleparams/Tarn.tmp-a1b2c3)
near=(banks/0.bank.tmp-Ab3dE notes.tmp-abcdefg banks/1.bank.TMP-Ab3dE9)
head -c 970752 /dev/urandom >"$QEL_DATA/${left[0]}"
for f in "${left[@]:1}"; do printf 'half written' >"$QEL_DATA/$f"; done
for f in "${near[@]}"; do printf 'kept' >"$QEL_DATA/$f"; done
if start "$STEP"; then
  boxes=$(qel_box_count 8)
  qel_shot "$STEP-running"
  removed=$(qel_log_count "$QEL_DATA" 'left by a run that ended before it was renamed')
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  gone=0 kept=0
  for f in "${left[@]}"; do [[ -e $QEL_DATA/$f ]] || gone=$((gone + 1)); done
  for f in "${near[@]}"; do [[ $(cat "$QEL_DATA/$f" 2>/dev/null) == kept ]] && kept=$((kept + 1)); done
  if ((boxes == 0 && removed == 3 && gone == 3 && kept == 3)); then
    pass "$STEP no box; the three temporary files gone (three log lines), the three of names near theirs kept"
  else
    fail "$STEP" "boxes $boxes (see $STEP-box.png), log lines $removed, gone $gone of 3, kept $kept of 3"
  fi
fi
rm -f "${near[@]/#/$QEL_DATA/}"
STEP=7-left-temporary-immutable
stuck=$QEL_DATA/banks/0.bank.tmp-Zz9Yy8
printf 'half written' >"$stuck"
if chattr +i "$stuck" 2>/dev/null && lsattr "$stuck" 2>/dev/null | cut -d' ' -f1 | grep -q i; then
  if start "$STEP"; then
    boxes=$(qel_box_count 8)
    told=$(qel_log_boxes "$QEL_DATA" | grep -c "A temporary file that an earlier run left could not be removed:")
    qel_quit || fail "$STEP" "File -> Exit does not end the program"
    if ((boxes == 1 && told == 1)) && [[ -e $stuck ]]; then
      pass "$STEP one box names the file that cannot be removed (see $STEP-box.png); it stays"
    else
      fail "$STEP" "boxes $boxes (see $STEP-box.png), told $told; there: $([[ -e $stuck ]] && echo yes || echo no)"
    fi
  fi
  chattr -i "$stuck"
else
  qel_say "SKIP $STEP: this file system makes no file immutable"
fi
rm -f "$stuck"

# ---- 8. A read-only session log ----------------------------------------------------------
STEP=8-read-only-Session.htm
cp "$good_prefs" "$QEL_DATA/preferences.dat"
printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
rm -rf "$QEL_DATA/Session.htm"
printf 'the old log\n' >"$QEL_DATA/Session.htm"
chmod 0444 "$QEL_DATA/Session.htm"
if start "$STEP"; then
  boxes=$(qel_box_count 8)
  qel_shot "$STEP-running"
  qel_quit || fail "$STEP" "File -> Exit does not end the program"
  mode=$(stat -c %a "$QEL_DATA/Session.htm")
  if ((boxes == 1)) && [[ $mode == 444 && $(cat "$QEL_DATA/Session.htm") == 'the old log' ]]; then
    pass "$STEP one box says this start writes no log (see $STEP-box.png); the file keeps its bytes and mode 0444"
  else
    fail "$STEP" "boxes $boxes (see $STEP-box.png), mode $mode, bytes $(wc -c <"$QEL_DATA/Session.htm")"
  fi
fi
chmod 0644 "$QEL_DATA/Session.htm"

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
