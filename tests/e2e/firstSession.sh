#!/usr/bin/env bash
# A guitarist's first session, end to end, on the Release program as ./run builds it:
# a fresh data folder, a JACK dummy server at 48 kHz, the first-start device dialog passed
# with its default choice, a graphic EQ and an amp (with its cabinet) inserted through the
# chooser, a tone through the chain, the device dialog again with nothing changed, Tweak,
# an editor key, HELP, File -> Exit and a second start, left with Alt+X. Driven with the pointer (xdotool) under an X server of its own.
#
#   QEL_TONE_PROBE=TONE-PROBE firstSession.sh OUTDIR
#
# Screenshots of every step and the program's logs stay in OUTDIR. Every step is tried
# even when an earlier one failed, so one run shows all that is wrong; the exit status
# is the number of failed steps.
set -uo pipefail
out=${1:?usage: QEL_TONE_PROBE=TONE-PROBE firstSession.sh OUTDIR}
probe=${QEL_TONE_PROBE:?usage: QEL_TONE_PROBE=TONE-PROBE firstSession.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"

source "$QEL_ROOT/scripts/lib/qelSteps.sh"
qel_start_recorder "$out/viewer"

data=$(mktemp -d)
QEL_DATA=$data
trap 'qel_cleanup; rm -rf "$data"' EXIT
# The session log is how the test sees what the program loaded: the only file the
# data folder holds before the first start is the option that turns it on.
printf '[options]\nlog=true\n' >"$data/options.ini"

qel_start_xvfb
qel_start_wm
qel_start_jack 48000
qel_start_program "$data" first

# 1. The device dialog of a first start, passed with its default choice, gives a running stream.
if dialog=$(qel_wait_window '^Audio devices$' 90); then
  qel_shot 1-device-dialog
  qel_click_done "$dialog"
  if qel_wait 30 qel_title_shows_load; then
    pass "1 default device choice gives a running stream"
  else
    fail 1 "no CPU load in the title: '$(qel_main_title)'"
  fi
else
  fail 1 "no device dialog on the first start"
fi
qel_shot 1-stream
no_box 1

main=$(qel_wait_window "$QEL_MAIN_TITLE" 30) || qel_die "no main window"

# 2. A graphic EQ into the first slot, then an amp after it: the amp brings its cabinet.
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects graphic-eq || fail 2 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 2 "no graphic EQ in the chain"
no_box 2
qel_insert_module "$main" "$QEL_RACK_AFTER_EQ_SLOT_Y" amps duskan || fail 2 "the chooser did not open"
if qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = convolver'; then
  pass "2 the amp brings its cabinet"
else
  fail 2 "no cabinet after the amp (modules: $(qel_log_modules "$data" | tr '\n' ' '))"
fi
# The amp's first prepare loads its impulses; give boxes the time to come up.
qel_wait 10 qel_box_up
qel_shot 2-chain

# 3. No modal box at all.
qel_shot 3-no-box
if no_box 3 && ! box_logged; then
  pass "3 no message box"
else
  fail 3 "boxes were shown: $(qel_log_boxes "$data" | head -5 | tr '\n' '|')"
fi

# 4. The cabinet's impulse and the amp's built-in reverb are loaded, and none is missing.
# (A stored name of an older microphone is looked up under its new name: the log warns of
# the old one, loads the new one and shows nothing.)
qel_wait 20 qel_log_more "$data" 'Loading impulse file with [1-9][0-9]* impulses' 1
loaded=$(qel_log_count "$data" 'Loading impulse file with [1-9][0-9]* impulses')
missing=$(qel_log_lines "$data" 'does not seem to exist|Could not load file' | head -3)
qel_shot 4-impulses
if ((loaded >= 2)) && [[ -z "$missing" ]]; then
  pass "4 cabinet and reverb impulses loaded ($loaded loads)"
else
  fail 4 "$loaded impulse loads; missing: $(echo "$missing" | tr '\n' '|')"
fi

# 5. A tone into the program's JACK input comes out of its JACK output: finite, not silent.
client=$(jack_lsp 2>/dev/null | grep -v -e '^system:' -e '^qelToneProbe:' | head -n 1 | cut -d: -f1)
if [[ -z "$client" ]]; then
  fail 5 "the program has no JACK ports"
else
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$probe" "$client:" 2 >"$out/5-tone.txt" 2>&1 &
  tone=$!
  # The header's meters while the tone plays (the probe measures after half a second).
  sleep 1.5
  qel_shot 5-tone
  if wait "$tone"; then
    pass "5 tone through the chain: $(tail -n 1 "$out/5-tone.txt")"
  else
    fail 5 "$(tr '\n' ' ' <"$out/5-tone.txt")"
  fi
fi

# 5b. File -> Audio devices, then Done with nothing changed, leaves the stream alone: its
# JACK ports keep their names, and a connection the user made to them stays.
ours=$(jack_lsp 2>/dev/null | grep -v -e '^system:' -e '^qelToneProbe:' | grep -m 1 -i ':out' || true)
if [[ -n "$ours" ]] && jack_connect "$ours" system:playback_2; then
  jack_lsp -c >"$out/5b-ports-before.txt" 2>/dev/null
  before=$(qel_windows .)
  qel_click "$main" "$QEL_MENU_FILE_X" "$QEL_MENU_Y"
  if qel_wait_new_window "$before" 10 >/dev/null && xdotool key Down sleep 0.1 key Return && dialog=$(qel_wait_window '^Audio devices$' 20); then
    qel_shot 5b-device-dialog
    qel_click_done "$dialog"
    qel_wait 10 qel_window_gone "$dialog"
    sleep 1
    jack_lsp -c >"$out/5b-ports-after.txt" 2>/dev/null
    if ! qel_title_shows_load; then
      fail 5b "no running stream after Done: '$(qel_main_title)'"
    elif cmp -s "$out/5b-ports-before.txt" "$out/5b-ports-after.txt"; then
      pass "5b Done with nothing changed keeps the JACK ports and the connection $ours -> system:playback_2"
    else
      fail 5b "the JACK ports or connections changed: $(diff "$out/5b-ports-before.txt" "$out/5b-ports-after.txt" | grep '^[<>]' | head -6 | tr '\n' ' ')"
    fi
  else
    qel_shot 5b-device-dialog
    fail 5b "File -> Audio devices opened no dialog"
  fi
else
  fail 5b "no JACK output port of the program to connect"
fi
no_box 5b

# 6. Tweak from the amp panel's context menu opens the Tweak dialog.
before=$(qel_windows .)
if menu=$(qel_open_context_menu "$main" "$QEL_RACK_AFTER_EQ_SLOT_Y"); then
  qel_shot 6-context-menu
  qel_click "$menu" 40 "$QEL_MENU_TWEAK_FROM_BOTTOM"
  if tweak=$(qel_wait_new_window "$before" 20); then
    qel_shot 6-tweak
    pass "6 Tweak dialog '$(qel_window_name "$tweak")'"
    qel_close_window "$tweak"
  else
    qel_shot 6-tweak
    fail 6 "no Tweak dialog from the context menu"
  fi
else
  fail 6 "no context menu"
fi
qel_dismiss_menu
no_box 6

# 7. The graphic EQ's first TWEAK key opens its editor.
before=$(qel_windows .)
qel_click "$main" "$QEL_EQ_TWEAK_X" $((QEL_RACK_FIRST_SLOT_Y + QEL_EQ_TWEAK_Y))
if editor=$(qel_wait_new_window "$before" 20); then
  qel_shot 7-editor
  pass "7 graphic EQ editor '$(qel_window_name "$editor")'"
  qel_close_window "$editor"
else
  qel_shot 7-editor
  fail 7 "the graphic EQ's TWEAK key opened nothing"
fi
no_box 7

# 8. HELP opens userguide.pdf.
qel_click "$main" "$QEL_HEADER_HELP_X" "$QEL_HEADER_KEYS_Y"
if qel_wait 20 qel_userguide_opened 1; then
  pass "8 HELP opens $(qel_opened | head -n 1)"
else
  fail 8 "HELP opened '$(qel_opened)'"
fi
qel_shot 8-help
no_box 8

# 9. File -> Exit writes the chain; the second start brings it back, again without a box.
qel_log_modules "$data" >"$out/modules-first.txt"
cp "$data/Session.htm" "$out/Session-first.htm" 2>/dev/null
qel_file_exit "$main"
if qel_wait_program_exit 60; then
  # The window leaves before the audio is torn down; the chain is written before it leaves,
  # whole, through a temporary file that is renamed over the old one and never left behind.
  leftover=$(find "$data" -maxdepth 1 -name 'live_preset.dat?*' -printf '%f ' 2>/dev/null)
  if [[ -n "$leftover" ]]; then
    fail 9 "File -> Exit left $leftover beside live_preset.dat"
  elif [[ -s "$data/live_preset.dat" ]]; then
    pass "9 File -> Exit wrote live_preset.dat"
  else
    fail 9 "no live_preset.dat after File -> Exit"
  fi
else
  qel_shot 9-exit
  fail 9 "the program still runs after File -> Exit"
  kill "$QEL_PROGRAM_PID" 2>/dev/null
fi
rm -f "$data/Session.htm"
qel_start_program "$data" second
if main=$(qel_wait_window "$QEL_MAIN_TITLE" 90) && qel_wait 30 qel_title_shows_load; then
  qel_wait 10 qel_box_up
  qel_shot 9-second-start
  qel_wait_for 20 '[[ "$(qel_log_modules "$data")" == "$(cat "$out/modules-first.txt")" ]]'
  qel_log_modules "$data" >"$out/modules-second.txt"
  if ! cmp -s "$out/modules-first.txt" "$out/modules-second.txt"; then
    fail 9 "chain not restored: '$(tr '\n' ' ' <"$out/modules-first.txt")' became '$(tr '\n' ' ' <"$out/modules-second.txt")'"
  elif no_box 9 && ! box_logged; then
    pass "9 the chain is restored on the second start, without a box"
  else
    fail 9 "boxes at the second start: $(qel_log_boxes "$data" | head -5 | tr '\n' '|')"
  fi
  # Alt+X takes the same way out as File -> Exit: the restored chain is written again.
  rm -f "$data/live_preset.dat"
  qel_focus_window "$main"
  xdotool key --clearmodifiers alt+x
  if ! qel_wait_program_exit 60; then
    fail 9 "the program still runs after Alt+X"
    kill "$QEL_PROGRAM_PID" 2>/dev/null
  elif [[ -s "$data/live_preset.dat" ]] && ! ls "$data"/live_preset.dat?* >/dev/null 2>&1; then
    pass "9 Alt+X wrote live_preset.dat"
  else
    fail 9 "Alt+X left: $(cd "$data" && ls -d live_preset.dat* 2>/dev/null | tr '\n' ' ')"
  fi
else
  qel_shot 9-second-start
  fail 9 "the second start shows no running stream"
fi
cp "$data/Session.htm" "$out/Session-second.htm" 2>/dev/null

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
