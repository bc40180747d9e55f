#!/usr/bin/env bash
# A plug-in in the first bank's first program whose file an update broke, end to end on the
# Release program under a window manager, on a fresh data folder:
#   1. a first session: a plug-in host in the rack, the first plug-in of the package folder
#      chosen in the manager, SAVE into bank 0 as program 0, File -> Exit;
#   2. the plug-in's file replaced as an installer does (a new file renamed over it) by one
#      that ends the process while it opens;
#   3. three starts in a row: the first may end in the plug-in's crash; the second and the
#      third come to the window and play; the second names the plug-in in one box, the
#      third shows none; the plug-in list marks the file, no start after the crash opens
#      it, and each reads a chain that still holds the plug-in's record.
#
#   pluginCrashStart.sh OUTDIR
#
# Screenshots and the program's logs stay in OUTDIR; the exit status is the number of
# failed steps.
set -uo pipefail
out=${1:?usage: pluginCrashStart.sh OUTDIR}
rm -rf "$out"
source "$(dirname "$0")/../../scripts/lib/qelSession.sh"
qel_begin "$out"
source "$QEL_ROOT/scripts/lib/qelRack.sh"
source "$QEL_ROOT/scripts/lib/qelSteps.sh"
source "$QEL_ROOT/scripts/lib/qelBankFiles.sh"
qel_start_recorder "$out/viewer"

QEL_DATA=$(mktemp -d)
plugins=$(mktemp -d)
home=$(mktemp -d)
export HOME=$home
trap 'qel_cleanup; rm -rf "$QEL_DATA" "$plugins" "$home"' EXIT
bank0=$QEL_DATA/banks/0.bank

# ---- helpers of this test ----------------------------------------------------------------

# start NAME: a start on $QEL_DATA; true once its main window is up, its boxes answered
# (their count in $boxes) and the title shows the load ($main is set), false when the
# program ends or no window comes.
start() {
  qel_start_program "$QEL_DATA" "$1"
  main=
  boxes=0
  local i
  for ((i = 0; i < 90; i++)); do
    qel_program_running || return 1
    main=$(qel_windows "$QEL_MAIN_TITLE" | head -n 1)
    [[ -n $main ]] && break
    sleep 1
  done
  [[ -n $main ]] || return 1
  # The start's boxes come once the window is up.
  boxes=$(qel_box_count 6)
  qel_wait_splash_gone
  qel_wait 30 qel_title_shows_load
}
crash_boxes() { qel_log_boxes "$QEL_DATA" | grep -c "crashed or stopped responding while it opened"; }
# The chain the start read still held the plug-in's record: its lookup refused the file.
refused() { qel_log_has "$QEL_DATA" "took the program down while it opened; not loaded until it is chosen again"; }

printf '[options]\nlog=true\n' >"$QEL_DATA/options.ini"
source_plugin=$(ls "$QEL_VST_FOLDER"/*.so 2>/dev/null | head -n 1)
[[ -n $source_plugin ]] || qel_die "no plug-in in $QEL_VST_FOLDER"
cp "$source_plugin" "$plugins/"
plugin=$plugins/$(basename "$source_plugin")
printf '[Paths]\r\n0 = %s\r\n' "$plugins" >"$QEL_DATA/vst_paths.ini"

# ---- 1. A first session saves the plug-in as program 0 of bank 0 --------------------------
STEP=1
qel_first_start first
qel_insert_module "$main" "$QEL_RACK_FIRST_SLOT_Y" effects plugin-host
qel_wait 20 qel_log_has "$QEL_DATA" 'createNewModule: .*Name = vsthost' || fail 1 "no plug-in host in the chain"
qel_choose_first_plugin
qel_shot 1-plugin-loaded
opened=$(qel_log_count "$QEL_DATA" ' accepts midi = ')
qel_click "$main" "${QEL_HEADER_KEY_X[save]}" "$QEL_HEADER_PROGRAM_Y"
qel_wait 10 test -f "$bank0"
sleep 0.5
type_text "Broken later"
qel_wait_for 10 '[[ "$(qel_bank_programs "$bank0")" == "0:Broken later" ]]'
saved=$?
qel_quit || fail 1 "File -> Exit does not end the program"
cp "$QEL_DATA/Session.htm" "$out/Session-1.htm" 2>/dev/null
if ((opened >= 1 && saved == 0)) && [[ -s $QEL_DATA/live_preset.dat ]]; then
  pass "1 the plug-in opened and SAVE stored the chain as program 0 of bank 0"
else
  fail 1 "plug-in opened $opened time(s); bank 0 holds '$(qel_bank_programs "$bank0")'"
fi

# ---- 2. The file replaced by one that ends the process while it opens ---------------------
STEP=2
cat >"$out/crash.cpp" <<'EOF'
#include <csignal>
extern "C" __attribute__((visibility("default"))) void* VSTPluginMain(void*) {
  std::raise(SIGSEGV);
  return nullptr;
}
EOF
if g++ -shared -fPIC -o "$plugins/.new.so" "$out/crash.cpp" && mv -f "$plugins/.new.so" "$plugin"; then
  pass "2 the plug-in's file is replaced by one that crashes while it opens"
else
  fail 2 "the crashing file could not be made"
fi

# ---- 3. Three starts ----------------------------------------------------------------------
STEP=3
lived=()
for run in 1 2 3; do
  if start "start-$run"; then
    told=$(crash_boxes)
    qel_shot "3-start-$run"
    refused || fail 3 "start $run: its chain no longer holds the plug-in's record"
    qel_log_has "$QEL_DATA" ' accepts midi = ' && fail 3 "start $run opened a plug-in"
    qel_quit || fail 3 "start $run: File -> Exit does not end the program"
    cp "$QEL_DATA/Session.htm" "$out/Session-start-$run.htm" 2>/dev/null
    lived+=("$run:$told/$boxes")
  else
    qel_wait_program_exit 30
    cp "$QEL_DATA/Session.htm" "$out/Session-start-$run.htm" 2>/dev/null
    lived+=("$run:ended")
    qel_say "start $run ended before its window (see start-$run.log)"
  fi
done
qel_say "starts: ${lived[*]}"
# The first start may end in the plug-in; the one after it names the plug-in once, the
# next says nothing of it.
case "${lived[*]}" in
  "1:ended 2:1/1 3:0/0")
    if grep -q 'it crashed or stopped responding while it opened' "$QEL_DATA/vst_plugins.ini"; then
      pass "3 three starts: ${lived[*]} (start:boxes naming the crash/all boxes); the list marks the plug-in"
    else
      fail 3 "the plug-in list does not mark the plug-in after the crash"
    fi
    ;;
  *) fail 3 "three starts gave ${lived[*]} (start:boxes naming the crash/all boxes, or ended), not 1:ended 2:1/1 3:0/0" ;;
esac

qel_say "$QEL_FAILURES step(s) failed; screenshots and logs in $out"
exit "$QEL_FAILURES"
