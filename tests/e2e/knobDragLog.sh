#!/usr/bin/env bash
# What the session log keeps of a session, end to end in the Release program under a
# window manager, with logging on:
#   1. a fresh start, a second start in the same home, and a start whose chain holds an
#      amp and its cabinet: the size each run's log has when the program ends;
#   2. a Tarn amp added (its cabinet comes with it): what the addition writes;
#   3. the Tarn's lead GAIN knob dragged up and down for 5 s: a few rows, each with its
#      text, none that calls the gesture a fault, and no more than a short drag leaves;
#   4. quick drags, press after press, and a double click: still no row that calls a
#      user's gesture a bug, and the same few rows for each drag.
# Every row of every run has its text; what the program writes of its own at a start stays
# below 175 KB (250 KB with the amp and its cabinet). The sound system's libraries' own
# messages, which the program routes into the log while the audio library probes the
# devices, are counted apart: how many they are depends on what the machine has at that
# moment (cards, sound servers, other tests' JACK servers), dozens to hundreds of rows,
# not on the program.
#
#   knobDragLog.sh OUTDIR
#
# Screenshots, the program's logs and each run's Session.htm stay in OUTDIR; the exit
# status is the number of failed steps.
set -uo pipefail
out=${1:?usage: knobDragLog.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
qel_start_recorder "$out/viewer"

QEL_DATA=$(mktemp -d)
home=$(mktemp -d)
export HOME=$home
trap 'qel_cleanup; rm -rf "$QEL_DATA" "$home"' EXIT

qel_start_xvfb
qel_start_wm
qel_start_jack 48000

# Logging is the user's choice (Options); the rest of the folder is the program's own.
printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
log=$QEL_DATA/Session.htm
limit=$((175 * 1024))
# The rows of the sound system's messages: the program writes them all, and nothing else,
# from this file of its own, which every row's tooltip names.
captured_from=qelAudioLibraryMessages.cpp
slot=$QEL_RACK_FIRST_SLOT_Y
# The Tarn's lead GAIN knob, from the window's top-left corner and the slot's top.
knob_x=60
knob_y=60

# ---- helpers of this test ----------------------------------------------------------------

size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
kb() { awk -v b="$1" 'BEGIN { printf "%.1f KB", b / 1024 }'; }

# rows FILE [FROM [TO]]: the rows the log holds from byte FROM to byte TO (the whole file
# unless told), one a line: the level's label, a tab, the message as a browser shows it, a
# tab and the source file its tooltip names.
rows() {
  perl -e '
    my ($file, $from, $to) = @ARGV;
    open(my $f, "<", $file) or exit 0;
    local $/;
    my $text = <$f>;
    $to = length($text) if !defined($to) || $to eq "" || $to > length($text);
    $text = substr($text, $from // 0, $to - ($from // 0));
    while ($text =~ m{<td width="70"[^>]*>([^<]*)</td>.*?<a title="([^" ]*)[^"]*">(.*?)</a></td>}sg) {
      my ($label, $source, $message) = ($1, $2, $3);
      $message =~ s/<[^>]*>//g;
      $message =~ s/&lt;/</g; $message =~ s/&gt;/>/g; $message =~ s/&quot;/"/g; $message =~ s/&#39;/\x27/g;
      $message =~ s/&amp;/&/g; $message =~ s/\s+/ /g; $message =~ s/^ | $//g;
      print "$label\t$message\t$source\n";
    }' "$@"
}
# captured_bytes FILE [FROM [TO]]: the bytes and the number of the rows from byte FROM to
# byte TO that hold the sound system's messages, each row counted whole (its table and the
# blank line after it).
captured_bytes() {
  perl -e '
    my ($source, $file, $from, $to) = @ARGV;
    open(my $f, "<", $file) or do { print "0 0\n"; exit 0 };
    local $/;
    my $text = <$f>;
    $to = length($text) if !defined($to) || $to eq "" || $to > length($text);
    $text = substr($text, $from // 0, $to - ($from // 0));
    my ($bytes, $count) = (0, 0);
    while ($text =~ m{(<table\b.*?</table>\n*)}sg) {
      my $row = $1;
      next unless $row =~ m{<a title="\Q$source\E };
      $bytes += length($row);
      $count++;
    }
    print "$bytes $count\n";' "$captured_from" "$@"
}
# The rows without text, and the rows that call something a bug.
empty_rows() { rows "$@" | awk -F '\t' '$2 == ""' | wc -l; }
bug_rows() { rows "$@" | grep -c -E '^BUG'$'\t''|Probably double click' ; }

# start NAME: starts the program, passes a first start's device dialog and waits for a
# running stream; $main is the main window.
start() {
  qel_start_program "$QEL_DATA" "$1"
  if [[ ! -f $QEL_DATA/preferences.dat ]]; then
    local dialog
    dialog=$(qel_wait_window '^Audio devices$' 60) || { fail "$1" "no device dialog at the first start"; return 1; }
    qel_wait_settled "$dialog"
    qel_click_done "$dialog"
  fi
  main=$(qel_wait_window "$QEL_MAIN_TITLE" 60) || { fail "$1" "no main window (see $1.log)"; return 1; }
  qel_wait 60 qel_title_shows_load || { fail "$1" "no running stream (see $1.log)"; return 1; }
  # The start has written what it writes once the splash has gone.
  qel_wait 30 bash -c "[[ \$(xdotool search --onlyvisible --name '^Splash$' 2>/dev/null | wc -l) -eq 0 ]]"
  sleep 2
}
# quit NAME: File -> Exit; keeps the run's log as NAME.htm once the program has ended.
quit() {
  qel_file_exit "$main"
  qel_wait_program_exit 30 || { fail "$1" "File -> Exit does not end the program"; kill "$QEL_PROGRAM_PID"; }
  cp "$log" "$out/$1.htm" 2>/dev/null
}
# run_log_ok NAME [LIMIT]: every row of the run's log has its text, and what the program
# wrote of its own, the log without the sound system's messages, stays below LIMIT bytes
# (175 KB unless told); sets $own to those bytes.
run_log_ok() {
  local size empty system system_rows limit=${2:-$limit}
  size=$(size_of "$out/$1.htm")
  empty=$(empty_rows "$out/$1.htm")
  read -r system system_rows <<<"$(captured_bytes "$out/$1.htm")"
  own=$((size - system))
  qel_say "$1: the session log holds $(kb "$size") in $(rows "$out/$1.htm" | wc -l) rows:" \
    "the program's own $(kb "$own"), the sound system's messages $(kb "$system") in $system_rows rows"
  ((empty == 0)) || fail "$1" "$empty row(s) of the log have no text"
  ((own < limit)) || fail "$1" "the program's own rows hold $(kb "$own") (of $(kb "$size") with the sound system's), not below $(kb "$limit")"
  ((empty == 0 && own < limit))
}

# A wheel turn over the Tarn panel's title strip writes one row of its own: it closes the
# rows of the gesture before it (a run of like rows is counted when the next one comes).
markers=0
marker() {
  qel_click "$main" "$QEL_PANEL_TITLE_X" $((slot + QEL_PANEL_TITLE_DY)) 4
  markers=$((markers + 1))
  qel_wait 10 bash -c "(( \$(grep -c 'Scroll wheel event in qelModulePanel' '$log') >= $markers ))" ||
    qel_say "the marker's row did not come"
  sleep 0.5
  mark=$(size_of "$log")
}
# gesture NAME XDOTOOL-ARGS...: the pointer on the knob, the gesture, a marker after it;
# sets $from and $to, the bytes of the log the gesture wrote.
gesture() {
  local name=$1
  shift
  marker
  from=$mark
  qel_geometry "$main"
  xdotool mousemove $((WX + knob_x)) $((WY + slot + knob_y)) sleep 0.5
  xdotool "$@"
  sleep 1
  xdotool mousemove 2 2
  sleep 0.5
  marker
  to=$mark
  rows "$log" "$from" "$to" >"$out/$name.rows"
  qel_say "$name: $(kb $((to - from))), $(wc -l <"$out/$name.rows") rows (in $name.rows)"
}
# The gesture's rows other than the marker's (the wheel logs as a click on the panel too)
# and the sound system's.
gesture_rows() {
  grep -v -E 'Scroll wheel event in|Mouse click on client position ' "$out/$1.rows" |
    grep -v -c -F "$(printf '\t%s' "$captured_from")"
}

# A drag of SECONDS: the knob up and down by 50 pixels, a move every 0.1 s.
drag_args() {
  local moves=$(($1 * 5)) i args=(mousedown 1)
  for ((i = 0; i < moves; i++)); do args+=(mousemove_relative -- 0 -10 sleep 0.1); done
  for ((i = 0; i < moves; i++)); do args+=(mousemove_relative -- 0 10 sleep 0.1); done
  args+=(mouseup 1)
  printf '%s\n' "${args[@]}"
}

# ---- 1. the runs' logs -------------------------------------------------------------------
STEP=1
if start fresh; then
  qel_shot 1-fresh
  quit fresh
  run_log_ok fresh && pass "1 a fresh start's log: $(kb "$own") of the program's own"
fi
if start used-home; then
  quit used-home
  run_log_ok used-home && pass "1 a second start in the same home: $(kb "$own") of the program's own"
fi

# ---- 2 to 4: an amp added, its knob dragged ------------------------------------------------
if start amp; then
  STEP=2
  before=$(size_of "$log")
  qel_insert_module "$main" "$slot" amps tarn
  qel_wait 30 qel_log_has "$QEL_DATA" 'createNewModule: .*Name = convolver' || fail 2 "no Tarn amp with its cabinet"
  sleep 3
  qel_shot 2-tarn-added
  marker
  read -r added_system _ <<<"$(captured_bytes "$log" "$before" "$mark")"
  added=$((mark - before - added_system))
  qel_say "2: adding the Tarn and its cabinet wrote $(kb "$added") of the program's own"
  # 154 KB while every scope wrote its exit row too.
  ((added < 125 * 1024)) && pass "2 adding a Tarn amp and its cabinet writes $(kb "$added")" ||
    fail 2 "adding a Tarn amp and its cabinet wrote $(kb "$added"), not below 125 KB"

  STEP=3
  mapfile -t short < <(drag_args 1)
  mapfile -t long < <(drag_args 5)
  gesture 3-short-drag "${short[@]}"
  short_rows=$(gesture_rows 3-short-drag)
  gesture 3-drag "${long[@]}"
  qel_shot 3-after-drag
  drag_rows=$(gesture_rows 3-drag)
  sent=$(grep -c 'Sending automation. Parameter 9, name Gain type 1' "$out/3-drag.rows")
  counted=$(grep -c 'more like the record above; the last: Sending automation. Parameter 9' "$out/3-drag.rows")
  if ((sent == 0)); then
    fail 3 "the drag sent no value of the lead GAIN (see 3-drag.rows, 3-after-drag.png)"
  elif ((counted != 1)); then
    fail 3 "the drag's values are not one counted run ($counted counting rows, see 3-drag.rows)"
  elif (($(empty_rows "$log" "$from" "$to") != 0 || $(bug_rows "$log" "$from" "$to") != 0)); then
    fail 3 "the drag wrote rows without text or rows that call it a bug (see 3-drag.rows)"
  elif ((drag_rows > 10 || drag_rows > short_rows + 1)); then
    fail 3 "a 5 s drag wrote $drag_rows rows, a 1 s drag $short_rows (at most 10, and no more than a short one)"
  else
    pass "3 a 5 s drag of the lead GAIN writes $drag_rows rows ($(kb $((to - from)))), a 1 s drag $short_rows"
  fi

  STEP=4
  quick=()
  for i in 1 2 3 4 5; do quick+=(mousedown 1 mousemove_relative -- 0 -12 mouseup 1 mousemove_relative -- 0 12 sleep 0.05); done
  gesture 4-quick-drags "${quick[@]}"
  quick_rows=$(gesture_rows 4-quick-drags)
  quick_bugs=$(bug_rows "$log" "$from" "$to")
  gesture 4-double-click click --repeat 2 --delay 80 1
  double_bugs=$(bug_rows "$log" "$from" "$to")
  qel_shot 4-after-double-click
  if ((quick_bugs + double_bugs != 0)); then
    fail 4 "$quick_bugs row(s) after quick drags, $double_bugs after a double click call the gesture a bug"
  elif (($(empty_rows "$log" "$from" "$to") != 0)); then
    fail 4 "the double click wrote rows without text (see 4-double-click.rows)"
  elif ((quick_rows > 5 * short_rows)); then
    fail 4 "5 quick drags wrote $quick_rows rows, more than 5 short drags ($short_rows each)"
  else
    pass "4 quick drags and a double click: no row calls them a bug; 5 quick drags write $quick_rows rows"
  fi
  quit amp
  STEP=1
  run_log_ok amp $((360 * 1024)) || true
fi
if start amp-and-cabinet; then
  quit amp-and-cabinet
  # 305 KB in all while every scope wrote its exit row too.
  run_log_ok amp-and-cabinet $((250 * 1024)) && pass "1 a start with an amp and its cabinet: $(kb "$own") of the program's own"
fi

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
