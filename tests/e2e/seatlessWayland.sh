#!/usr/bin/env bash
# The Release program on a Wayland display that has no pointer and no keyboard (weston's
# headless back end offers no seat at all), end to end:
#   1. a first start: the device dialog that opens at once is answered Cancel unseen and
#      logged (the toolkit would end the program while opening it), and the program runs on;
#   2. it plays: a tone into its JACK input comes out of its output;
#   3. a second start, on the preferences the first one wrote, runs as well.
# Skipped (exit status 77) where weston is not installed.
#
#   QEL_TONE_PROBE=TONE-PROBE seatlessWayland.sh OUTDIR
#
# The program's logs stay in OUTDIR; the exit status is the number of failed steps.
set -uo pipefail
out=${1:?usage: QEL_TONE_PROBE=TONE-PROBE seatlessWayland.sh OUTDIR}
probe=${QEL_TONE_PROBE:?usage: QEL_TONE_PROBE=TONE-PROBE seatlessWayland.sh OUTDIR}
rm -rf "$out"
command -v weston >/dev/null || { echo "weston is not installed (scripts/setup installs it): skipped"; exit 77; }
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"

data=$(mktemp -d)
home=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
QEL_DATA=$data
export HOME=$home
trap 'qel_cleanup; rm -rf "$data" "$home" "$runtime"' EXIT
printf '[options]\nlog=true\n' >"$data/options.ini"

qel_start_jack 48000

# A compositor of its own: no X server, and the toolkit is told to use Wayland.
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=qel-seatless GDK_BACKEND=wayland
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$out/weston.log" 2>&1 &
QEL_PIDS+=($!)
qel_wait 20 test -S "$runtime/$WAYLAND_DISPLAY" || qel_die "weston did not start (see $out/weston.log)"
qel_say "weston (headless) on $WAYLAND_DISPLAY"

unseen() { qel_log_has "$data" "no pointer: the dialog \"$1\" is answered Cancel unseen"; }
ours() { jack_lsp 2>/dev/null | grep -v -e '^system:' -e '^qelToneProbe:' | head -n 1 | cut -d: -f1; }

# 1. The first start's device dialog.
qel_start_program "$data" first
if qel_wait 60 unseen 'Audio devices' && sleep 3 && qel_program_running; then
  pass "1 the first start's device dialog is answered unseen and the program runs on"
else
  fail 1 "running: $(qel_program_running && echo yes || echo no); dialogs answered unseen: $(qel_log_lines "$data" 'answered Cancel unseen' | sed -e 's/.*the dialog //' | tr '\n' ' ')"
fi

# 2. Sound through the chain.
if qel_wait 30 bash -c '[[ -n "$(jack_lsp 2>/dev/null | grep -v -e "^system:" -e "^qelToneProbe:")" ]]'; then
  if ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$probe" "$(ours):" 2 >"$out/2-tone.txt" 2>&1; then
    pass "2 tone through the program: $(tail -n 1 "$out/2-tone.txt")"
  else
    fail 2 "$(tr '\n' ' ' <"$out/2-tone.txt")"
  fi
else
  fail 2 "the program has no JACK ports"
fi
kill "$QEL_PROGRAM_PID" 2>/dev/null
qel_wait_program_exit 30
cp "$data/Session.htm" "$out/Session-first.htm" 2>/dev/null

# 3. A second start, with no dialog of a first start to open.
rm -f "$data/Session.htm"
qel_start_program "$data" second
if qel_wait 60 qel_log_has "$data" 'Started timer' && sleep 5 && qel_program_running && qel_wait 30 bash -c '[[ -n "$(jack_lsp 2>/dev/null | grep -v -e "^system:" -e "^qelToneProbe:")" ]]'; then
  pass "3 the second start runs and has its JACK ports"
else
  fail 3 "running: $(qel_program_running && echo yes || echo no); see $out/second.log"
fi
kill "$QEL_PROGRAM_PID" 2>/dev/null
qel_wait_program_exit 30
cp "$data/Session.htm" "$out/Session-second.htm" 2>/dev/null

qel_say "$QEL_FAILURES step(s) failed; logs in $out"
exit "$QEL_FAILURES"
