#!/usr/bin/env bash
# The desktop part of installed_run.sh, under a display (xvfb-run), as the
# user: open a project from the command line, hand a second one over from
# a second start, rename a city in the city editor, print, exit.
#   installed_gui.sh HOME SCREENSHOT-DIR
set -euo pipefail
home=${1:?home}
shots=${2:?screenshot folder}
fail() { echo "FAIL: $*" >&2; exit 1; }
shot() { sleep 0.7; import -window root "$shots/$1.png"; }
# The window whose name matches, waiting at most SECONDS (default 60).
# Polled: a search can fail outright when a window (a menu) goes away
# while it looks.
win() {
  local deadline=$((SECONDS + ${2:-60})) id
  while ((SECONDS < deadline)); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}
# Waits until the window's name matches.
named() {
  for _ in $(seq 60); do
    [[ "$(xdotool getwindowname "$1" 2>/dev/null)" =~ $2 ]] && return 0
    sleep 0.25
  done
  return 1
}

kelvane "$home/office.rcf" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
w=$(win "Kelvane 2.0e - .*office\.rcf") || fail "no main window with office.rcf"
echo "caption: $(xdotool getwindowname "$w")"
shot 01-started-with-file

# A second start hands its file to the running program and ends.
timeout 20 kelvane "$home/archive.rcf" || fail "the second start did not end by itself"
named "$w" "archive\.rcf$" || fail "the running program did not open archive.rcf: $(xdotool getwindowname "$w")"
[ "$(xdotool search --name "^Kelvane 2\.0e - " | wc -l)" -eq 1 ] || fail "a second main window is open"
echo "caption: $(xdotool getwindowname "$w")"
shot 02-handed-over

# Both files are recent now.
xdotool windowfocus --sync "$w"
xdotool key alt+f; shot 03-file-menu-recent; xdotool key Escape

# The city editor's first record gets a new name; closing commits it.
# On a loaded machine the menu may not be open yet when the letter comes:
# then the keys are pressed again.
e=""
for _ in 1 2 3; do
  xdotool windowfocus --sync "$w"
  xdotool key alt+e; sleep 0.7; xdotool key c
  e=$(win "^City$" 20) && break
  xdotool key Escape
done
[ -n "$e" ] || fail "the city editor did not open"
xdotool windowfocus --sync "$e"
xdotool key ctrl+a; xdotool type --delay 20 "Aarhus, Denmark (user)"
xdotool key Escape; sleep 0.7; shot 04-editor-save-question
xdotool key Return
sleep 1

# Print: with no printer installed the print table is written, then the
# program says so.
xdotool windowfocus --sync "$w"
xdotool key alt+f; sleep 0.4; xdotool key p; sleep 1; shot 05-print
xdotool key Return; sleep 0.5

xdotool windowfocus --sync "$w"
xdotool key alt+f; sleep 0.4; xdotool key x
for _ in $(seq 60); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then shot 06-still-running; fail "the program did not end"; fi
wait $pid || fail "the program ended with status $?"
trap - EXIT
echo "desktop run done"
