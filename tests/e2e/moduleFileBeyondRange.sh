#!/usr/bin/env bash
# A module parameter file from elsewhere, holding values no control of the module can set,
# end to end on the Release program under a window manager:
#   1. a first session puts a graphic EQ in the rack and saves its parameters ("plain");
#   2. the script writes two files from it: "far", whose fourth band stands at 400 Hz with
#      a gain of 1e9 dB and a Q of 1e30, and "ends", the same band at the filter editor's
#      ends (+32 dB, Q 10);
#   3. a tone through the chain with each file loaded in turn: "far" sounds as "ends" (the
#      RMS within 5 %: a stream's glitch on a busy machine moves it a little), finite, and
#      both far louder than "plain" (at the old Q of 1e30 the band vanished);
#   4. "far" loaded and saved again as "kept": the module keeps the bytes it was given;
#   5. the equaliser back at "plain", a tape echo below it, its parameters saved
#      ("echo-plain") and two files from them: "echo-far" with its mix at 1e9 %, where it
#      made a burst up to 1e23 and near-silence after it, and "echo-ends" at the knob's 100 %;
#   6. a tone with each loaded: "echo-far" sounds as "echo-ends", finite and not silent;
#   7. File -> Exit ends the program, and no box came up.
#
#   QEL_TONE_PROBE=TONE-PROBE moduleFileBeyondRange.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: QEL_TONE_PROBE=TONE-PROBE moduleFileBeyondRange.sh OUTDIR}
probe=${QEL_TONE_PROBE:?usage: QEL_TONE_PROBE=TONE-PROBE moduleFileBeyondRange.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"

qel_logged_data_folder
params=$data/moduleparams

# 1. A first start, a graphic EQ, its parameters saved.
qel_first_start program
top=$QEL_RACK_FIRST_SLOT_Y
qel_insert_module "$main" "$top" effects graphic-eq || fail 1 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = fx_gr8' || fail 1 "no graphic EQ in the chain"
if panel_menu "$top" save && choose_file '^Save module parameters$' plain 1-save &&
  qel_wait 10 test -s "$params/plain.fx_gr8"; then
  pass "1 the graphic EQ's parameters saved ($(stat -c %s "$params/plain.fx_gr8") bytes)"
else
  fail 1 "moduleparams holds '$(ls "$params" 2>/dev/null | tr '\n' ' ')'"
fi
no_box 1

# variants SOURCE FOUND NAME=V[,V...]...: files beside the module parameter file SOURCE (in
# $params), each with the floats V written from the one place that holds FOUND (which
# SOURCE holds once); a file takes SOURCE's ending.
variants() {
  python3 - "$params" "$@" <<'PY'
import os, struct, sys
folder, source, found = sys.argv[1], sys.argv[2], float(sys.argv[3])
record = bytearray(open(os.path.join(folder, source), "rb").read())
at = record.find(struct.pack("<f", found))
assert at >= 0 and record.find(struct.pack("<f", found), at + 1) < 0, at
for variant in sys.argv[4:]:
    name, values = variant.split("=")
    floats = [float(v) for v in values.split(",")]
    copy = bytearray(record)
    struct.pack_into("<%df" % len(floats), copy, at, *floats)
    open(os.path.join(folder, name + os.path.splitext(source)[1]), "wb").write(copy)
PY
}

# 2. The two files, from the saved one: its fourth band's filter record is the one at
# 700 Hz (frequency, gain, Q; its level stays).
variants plain.fx_gr8 700 far=400,1e9,1e30 ends=400,32,10 || fail 2 "the saved file holds no band at 700 Hz"

# tone NAME [PANEL-TOP]: the probe's line for the tone through the chain with NAME loaded
# into the panel at PANEL-TOP (the equaliser's unless given).
tone() {
  local client
  if ! panel_menu "${2:-$top}" load || ! choose_file '^Load module parameters$' "$1" "3-load-$1"; then
    echo "not loaded"
    return
  fi
  sleep 1
  client=$(jack_lsp 2>/dev/null | grep -v -e '^system:' -e '^qelToneProbe:' | head -n 1 | cut -d: -f1)
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$probe" "$client:" 2 >"$out/3-tone-$1.txt" 2>&1
  qel_shot "3-tone-$1"
  tail -n 1 "$out/3-tone-$1.txt"
}
# field LINE NAME: a number of the probe's line ("... rms R, peak P").
field() { sed -n "s/.*$2 \([^,]*\).*/\1/p" <<<"$1"; }

# 3. "far" sounds as "ends", and both otherwise than "plain".
plain=$(tone plain)
far=$(tone far)
ends=$(tone ends)
qel_say "plain: $plain"
qel_say "far: $far"
qel_say "ends: $ends"
if awk -v p="$(field "$plain" rms)" -v f="$(field "$far" rms)" -v e="$(field "$ends" rms)" \
  -v nf="$(field "$far" non-finite)" 'BEGIN {
      ok = nf == 0 && e > 0 && f > 0 && (f - e) / e < 0.05 && (e - f) / e < 0.05 && (e - p) / p > 0.3
      exit !ok }'; then
  pass "3 the band stored far beyond its controls sounds as their ends (rms $(field "$far" rms) against $(field "$ends" rms), $(field "$plain" rms) without it)"
else
  fail 3 "far: '$far'; ends: '$ends'; plain: '$plain'"
fi
no_box 3

# 4. The module keeps what the file gave it.
tone far >/dev/null
if panel_menu "$top" save && choose_file '^Save module parameters$' kept 4-save &&
  qel_wait 10 test -s "$params/kept.fx_gr8" && cmp -s "$params/kept.fx_gr8" "$params/far.fx_gr8"; then
  pass "4 saved again, the module gives back the file's bytes"
else
  fail 4 "kept.fx_gr8 differs from far.fx_gr8: $(cmp "$params/kept.fx_gr8" "$params/far.fx_gr8" 2>&1)"
fi
no_box 4

# 5. The equaliser as it was, a tape echo below it, its parameters and two files from them.
tone plain >/dev/null
echo=$QEL_RACK_AFTER_EQ_SLOT_Y
qel_insert_module "$main" "$echo" stomps tape-echo || fail 5 "the chooser did not open"
qel_wait 30 qel_log_has "$data" 'createNewModule: .*Name = delay2' || fail 5 "no tape echo in the chain"
if panel_menu "$echo" save && choose_file '^Save module parameters$' echo-plain 5-save &&
  qel_wait 10 test -s "$params/echo-plain.delay2"; then
  pass "5 the tape echo's parameters saved ($(stat -c %s "$params/echo-plain.delay2") bytes)"
else
  fail 5 "moduleparams holds '$(ls "$params" 2>/dev/null | tr '\n' ' ')'"
fi
# A fresh tape echo's mix is 25 %.
variants echo-plain.delay2 25 echo-far=1e9 echo-ends=100 || fail 5 "the saved file holds no mix at 25 %"
no_box 5

# 6. "echo-far" sounds as "echo-ends". The echo's feedback still holds the tail of the tone
# before: each is measured after one of the same sound ("echo-ends" played once first).
tone echo-ends "$echo" >/dev/null
far=$(tone echo-far "$echo")
ends=$(tone echo-ends "$echo")
qel_say "echo-far: $far"
qel_say "echo-ends: $ends"
if awk -v f="$(field "$far" rms)" -v e="$(field "$ends" rms)" -v fp="$(field "$far" peak)" \
  -v ep="$(field "$ends" peak)" -v nf="$(field "$far" non-finite)" 'BEGIN {
      ok = nf == 0 && e > 0 && f > 0 && (f - e) / e < 0.05 && (e - f) / e < 0.05 && fp <= 1.05 * ep
      exit !ok }'; then
  pass "6 the mix stored far beyond its knob sounds as the knob's end (rms $(field "$far" rms) against $(field "$ends" rms))"
else
  fail 6 "echo-far: '$far'; echo-ends: '$ends'"
fi
no_box 6

# 7. File -> Exit.
qel_file_exit "$main"
if qel_wait_program_exit 30; then
  pass "7 File -> Exit ends the program"
else
  fail 7 "the program is still running 30 s after File -> Exit"
fi
box_logged && fail 7 "boxes were shown: $(qel_log_boxes "$data" | head -5 | tr '\n' '|')"

exit "$QEL_FAILURES"
