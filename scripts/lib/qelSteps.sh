# The steps of an end-to-end test (tests/e2e/*.sh): passes, failures, the boxes nobody
# asked for and a recorder in place of the desktop's document viewer and browser.
# Source after qelSession.sh and qelRack.sh; a test sets QEL_DATA to its data folder.
# Every step is tried even when an earlier one failed, so one run shows all that is wrong;
# QEL_FAILURES counts the failed steps (a test exits with it).

QEL_FAILURES=0
pass() { qel_say "PASS $1"; }
fail() {
  qel_say "FAIL $1: $2"
  QEL_FAILURES=$((QEL_FAILURES + 1))
}

# A box on screen fails the step that raised it; it is answered, with any that follow it
# within a few seconds, so the next steps run.
no_box() {
  local b shown=0 tries=0
  while ((tries++ < 10)) && qel_wait 3 qel_box_up; do
    ((shown)) || qel_shot "$1-box"
    shown=1
    for b in $(qel_boxes); do qel_answer_box "$b"; done
  done
  ((shown)) && fail "$1" "a message box was up (see $1-box.png)"
  return $shown
}

# The session log shows every box that reached the screen: a held start-up box when it is
# shown, any box when it is answered.
box_logged() { qel_log_has "$QEL_DATA" '\(User clicks|Showing held box'; }

# qel_start_recorder DIR: the desktop's opener (xdg-open, which the toolkit calls for
# documents and web pages) becomes a recorder of what it was asked to open, one line each
# in DIR/opened; PDF files are known to the desktop's type registry.
qel_start_recorder() {
  QEL_RECORDER=$1
  mkdir -p "$QEL_RECORDER/bin" "$QEL_RECORDER/share/mime"
  cat >"$QEL_RECORDER/bin/xdg-open" <<RECORDER
#!/bin/sh
printf '%s\n' "\$1" >>"$QEL_RECORDER/opened"
RECORDER
  chmod +x "$QEL_RECORDER/bin/xdg-open"
  echo 'application/pdf:*.pdf' >"$QEL_RECORDER/share/mime/globs"
  export PATH="$QEL_RECORDER/bin:$PATH" XDG_DATA_HOME="$QEL_RECORDER/share"
}
# What the recorder was asked to open, one line each.
qel_opened() { cat "$QEL_RECORDER/opened" 2>/dev/null; }
qel_opened_count() { qel_opened | wc -l; }
# qel_userguide_opened N: the Nth thing opened is the user guide, an existing PDF file.
qel_userguide_opened() {
  local line
  line=$(qel_opened | sed -n "${1}p")
  [[ "$line" == */userguide.pdf && -s "$line" ]]
}

# qel_box_count SECONDS: waits that long for boxes and answers each one (a screenshot of
# the first as $STEP-box); prints how many came.
qel_box_count() {
  local n=0 b
  while qel_wait "$1" qel_box_up; do
    for b in $(qel_boxes); do
      ((n == 0)) && qel_shot "$STEP-box"
      qel_answer_box "$b"
      n=$((n + 1))
    done
  done
  echo "$n"
}
# qel_quit: File -> Exit in $main, answering any box on the way; false (and the program
# killed) when it stays.
qel_quit() {
  qel_file_exit "$main"
  local i
  for i in 1 2 3 4 5; do
    qel_wait_program_exit 10 && return 0
    qel_box_count 1 >/dev/null
  done
  kill "$QEL_PROGRAM_PID" 2>/dev/null
  return 1
}
# qel_make_unwritable DIR: makes DIR a data folder this user cannot write, holding an
# options.ini that asks for the log: a read-only mount as root, a folder without write
# permission otherwise. QEL_UNWRITABLE_HOW says how (empty: it could not be made);
# QEL_UNWRITABLE_MOUNTED is 1 when DIR is a mount the caller unmounts at its end.
qel_make_unwritable() {
  QEL_UNWRITABLE_HOW=
  QEL_UNWRITABLE_MOUNTED=0
  printf '[options]\nlog=true\n' >"$1/options.ini"
  if mount -t tmpfs -o size=1m tmpfs "$1" 2>/dev/null; then
    QEL_UNWRITABLE_MOUNTED=1
    printf '[options]\nlog=true\n' >"$1/options.ini"
    mount -o remount,ro "$1" 2>/dev/null && QEL_UNWRITABLE_HOW="a read-only mount"
  elif ((EUID != 0)); then
    chmod 555 "$1" && QEL_UNWRITABLE_HOW="a folder without write permission"
  fi
}

# qel_strip_shot FILE TOP [HEIGHT]: a strip of $main across its width from TOP, HEIGHT
# pixels high (to the window's bottom when not given), the pointer parked and the window
# settled first.
qel_strip_shot() {
  qel_park_pointer
  qel_wait_settled "$main"
  qel_geometry "$main" || return 1
  import -window root -crop "${WW}x${3:-$((WH - $2))}+${WX}+$((WY + $2))" +repage "$1"
}
# qel_same_picture A B: true when the two pictures are the same to the pixel.
qel_same_picture() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1)" == 0 ]]; }
# qel_logged_data_folder [CLEANUP]: a fresh data folder ($data, also $QEL_DATA) with
# logging on and a fresh home folder ($home, also $HOME), where the file selectors start;
# at exit CLEANUP (a command, when given) runs first, then both folders go.
qel_logged_data_folder() {
  data=$(mktemp -d)
  QEL_DATA=$data
  home=$(mktemp -d)
  export HOME=$home
  # shellcheck disable=SC2064 # CLEANUP is the caller's own command, fixed here
  trap "${1:+$1; }qel_cleanup; rm -rf \"\$data\" \"\$home\"" EXIT
  printf '[options]\nlog=true\n' >"$data/options.ini"
}
# qel_first_start NAME: a first start of the program on $QEL_DATA as a desktop runs it
# (an X server, the window manager, a JACK dummy server at 48 kHz): Done in the device
# dialog, the title showing the load, no box; $main is the main window, the splash gone.
qel_first_start() {
  qel_start_xvfb
  qel_start_wm
  qel_start_jack 48000
  qel_start_program "$QEL_DATA" "$1"
  if dialog=$(qel_wait_window '^Audio devices$' 90); then
    qel_click_done "$dialog"
    qel_wait 30 qel_title_shows_load || fail start "no CPU load in the title: '$(qel_main_title)'"
  else
    fail start "no device dialog on the first start"
  fi
  no_box start
  main=$(qel_wait_window "$QEL_MAIN_TITLE" 30) || qel_die "no main window"
  qel_wait_splash_gone
}
# The splash leaves on its own: the main window is then the one window shown.
qel_wait_splash_gone() {
  qel_wait 20 bash -c "[[ \$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l) -le 1 ]]"
}
# key ROW NAME: a key of the chain header in $main (ROW: top, program, bank).
key() {
  local y=$QEL_HEADER_KEYS_Y
  [[ $1 == program ]] && y=$QEL_HEADER_PROGRAM_Y
  [[ $1 == bank ]] && y=$QEL_HEADER_BANK_Y
  qel_click "$main" "${QEL_HEADER_KEY_X[$2]}" "$y"
}
# type_text TEXT: into the window that has the keyboard, then Return (QEL_TYPE_DELAY ms a
# letter, 30 unless set).
type_text() {
  sleep 0.3
  xdotool type --delay "${QEL_TYPE_DELAY:-30}" -- "$1"
  xdotool key Return
  sleep 0.5
}
# verdict STATUS STEP PASS-TEXT FAIL-TEXT: the step passes when STATUS is 0.
verdict() {
  if (($1 == 0)); then pass "$2 $3"; else fail "$2" "$4"; fi
}

# choose_file TITLE-REGEX NAME STEP [keep-open]: in the file selector of that title, NAME
# and Ok (Return); the selector closes (with keep-open it may stay, for a question: its id
# is in $selector).
choose_file() {
  if ! selector=$(qel_wait_window "$1" 10); then
    qel_shot "$3-selector"
    fail "$3" "no file selector titled '$1'"
    return 1
  fi
  qel_shot "$3-selector"
  xdotool windowactivate --sync "$selector" 2>/dev/null
  xdotool key ctrl+a
  type_text "$2"
  [[ ${4:-} == keep-open ]] && return 0
  if ! qel_wait 10 qel_window_gone "$selector"; then
    qel_shot "$3-selector-stays"
    fail "$3" "the file selector stays open after '$2' and Ok"
    qel_close_window "$selector"
    return 1
  fi
}
# panel_menu TOP ENTRY: an entry of the context menu of the panel at TOP of the main window ($main).
panel_menu() {
  local menu
  menu=$(qel_open_context_menu "$main" "$1") || return 1
  qel_click "$menu" 60 "${QEL_PANEL_MENU_Y[$2]}"
}
