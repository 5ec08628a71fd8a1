#!/usr/bin/env bash
# The end-to-end desktop run: the real program on a virtual display with a
# window manager and the accessibility bus, driven through accessibility by
# desktop_atspi.py (first start, database choice, an office entered by
# keyboard, both check boxes changed through their Toggle action, save,
# the saved check boxes, Report against kelvane-calc, units and back, exit,
# restart, open, a job of three rooms built in the Job window and checked
# against kelvane-calc).
#
#   desktop_atspi.sh PROGRAM-FOLDER [SHOTS-FOLDER [WIDTHxHEIGHT]]
#
# The program runs from a copy of PROGRAM-FOLDER (it writes into its
# folder) with a fresh home. With SHOTS-FOLDER, screenshots of each step
# land there and the main window is maximised. Exits 77 (skipped) when the
# display server or the accessibility packages are missing.
set -euo pipefail

program_dir=$(cd "${1:?usage: desktop_atspi.sh PROGRAM-FOLDER [SHOTS-FOLDER [WIDTHxHEIGHT]]}" && pwd)
shots=${2:--}
size=${3:-1920x1080}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in Xvfb dbus-run-session openbox import /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

root=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT

cp -r "$program_dir" "$root/program"
mkdir -p "$root/home" "$root/work" "$root/runtime"
chmod 700 "$root/runtime"
[ "$shots" = - ] || { mkdir -p "$shots"; shots=$(cd "$shots" && pwd); rm -f "$shots"/*.png; }

# A display of our own: Xvfb picks a free number and writes it to fd 3.
exec 3>"$root/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$root/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
[ -s "$root/display" ] || { echo "Xvfb did not start"; cat "$root/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$root/display")"

# Screenshots show the window as a user keeps it: maximised.
cat >"$root/openbox.xml" <<EOF
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application name="kelvane" type="normal"><maximized>$([ "$shots" = - ] && echo no || echo yes)</maximized></application>
  </applications>
</openbox_config>
EOF

export HOME=$root/home XDG_CONFIG_HOME=$root/home/.config XDG_DATA_HOME=$root/home/.local/share
export XDG_CACHE_HOME=$root/home/.cache XDG_RUNTIME_DIR=$root/runtime
export LC_ALL=C.UTF-8 NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM  # the tests' offscreen default would hide the program from the display

# A session bus of our own, with the accessibility bus and a window
# manager on it; all end with the session.
timeout 600 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
  openbox --config-file "$1/openbox.xml" >/dev/null 2>&1 & wm=$!
  /usr/bin/python3 "$2" "$1/program" "$1/work" "$3"; status=$?
  kill $wm $bus 2>/dev/null
  exit $status
' desktop-run "$root" "$here/desktop_atspi.py" "$shots"
