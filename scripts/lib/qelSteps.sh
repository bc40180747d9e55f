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
