#!/usr/bin/env bash
# One desktop run of the real program, as a user would: first start with
# empty settings, choose a database, type values, switch to the Report
# screen, save, quit, start again, open the file, switch units, help,
# About, quit. Screenshots go to OUTPUT-FOLDER. Needs a display:
#   xvfb-run -a -s "-screen 0 1920x1080x24" tests/app/desktop_run.sh build/dev/bin/kelvane /tmp/shots
set -u
bin=${1:?usage: desktop_run.sh PATH/TO/kelvane OUTPUT-FOLDER}
out=${2:?usage: desktop_run.sh PATH/TO/kelvane OUTPUT-FOLDER}
mkdir -p "$out"; rm -f "$out"/*.png
export XDG_CONFIG_HOME=$(mktemp -d)
work=$(mktemp -d)
shot() { sleep 0.7; import -window root "$out/$1.png"; }
win() { xdotool search --sync --name "$1" | head -1; }

echo "== run 1: first start"
"$bin" & pid=$!
d=$(win "Kelvane Database Choice"); xdotool windowfocus --sync "$d"
shot 01-choice
xdotool key Return; sleep 0.5; shot 02-question
xdotool key Return
w=$(win "Kelvane 2.0e - Untitled"); xdotool windowfocus --sync "$w"; shot 03-main-start
cat "$XDG_CONFIG_HOME/Kelvane/Kelvane 2.0e.ini"
xdotool mousemove --window "$w" 230 48 click 1; sleep 0.5          # toolbar: Enclosures
xdotool mousemove --window "$w" 276 142 click 1; xdotool key ctrl+a; xdotool type --delay 60 "3500"
xdotool mousemove --window "$w" 276 168 click 1; xdotool key ctrl+a; xdotool type --delay 60 "6000"
xdotool mousemove --window "$w" 462 168 click 1; xdotool key ctrl+a; xdotool type --delay 60 "500"
shot 04-typing
xdotool mousemove --window "$w" 276 246 click 1; sleep 0.5; xdotool key Down Down Return   # wall 1 type
shot 05-enclosures
xdotool mousemove --window "$w" 455 48 click 1                     # toolbar: Report
shot 06-report
xdotool key alt+f; sleep 0.4; shot 07-file-menu; xdotool key s    # File, Save
sleep 1; shot 08-save-dialog
xdotool type --delay 30 "$work/office"; xdotool key Return
sleep 1; shot 09-saved
echo "caption: $(xdotool getwindowname "$w")"
# Without a window manager the focus must be handed back after a dialog.
xdotool windowfocus --sync "$w"
xdotool key alt+f; sleep 0.3; xdotool key x                        # File, Exit
sleep 1.5
kill -0 $pid 2>/dev/null && { echo "still running"; shot 10-still-running; kill $pid; }
wait $pid; echo "exit code $?"
ls -l "$work"
cat "$XDG_CONFIG_HOME/Kelvane/Kelvane 2.0e.ini"

echo "== run 2: open the saved file"
"$bin" & pid=$!
w=$(win "Kelvane 2.0e - Untitled"); xdotool windowfocus --sync "$w"
xdotool key alt+f; sleep 0.3; xdotool key o; sleep 1; shot 11-open-dialog
xdotool type --delay 30 "$work/office.rcf"; xdotool key Return
sleep 1; shot 12-opened-report
xdotool windowfocus --sync "$w"
echo "caption: $(xdotool getwindowname "$w")"
xdotool mousemove --window "$w" 230 48 click 1; shot 13-opened-enclosures
xdotool key alt+v; sleep 0.3; shot 14-view-menu; xdotool key a     # View, American Units
shot 15-american
xdotool key F1; sleep 1; shot 16-help
xdotool windowfocus --sync "$w"
xdotool key alt+h; sleep 0.3; xdotool key a; sleep 0.5; shot 17-about
xdotool key Escape
w=$(win "Kelvane 2.0e - "); xdotool windowfocus --sync "$w"
xdotool key alt+f; sleep 0.3; xdotool key x
sleep 1.5
kill -0 $pid 2>/dev/null && { echo "still running"; shot 18-still-running; kill $pid; }
wait $pid; echo "exit code $?"
cat "$XDG_CONFIG_HOME/Kelvane/Kelvane 2.0e.ini"
