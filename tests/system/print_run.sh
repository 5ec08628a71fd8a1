#!/usr/bin/env bash
# Real printing: File > Print of the program, through the print service
# (CUPS), to its PDF printer (cups-pdf); the PDF it writes must hold the
# report.
#
#   print_run.sh PROGRAM-FOLDER SOURCE-DIR [SCREENSHOT-DIR]
#
# The print service runs as a private instance (its own configuration,
# spool and socket under a temporary folder, reached through CUPS_SERVER),
# so the machine's own service and printers are neither used nor changed;
# it is stopped at the end. KELVANE_KEEP_PDF=1 keeps the printed PDF and
# the service's log beside the screenshots. Needs root (the print service and the PDF
# printer's backend run as root). Exit 77 (skipped) when that, or a tool,
# is missing.
set -euo pipefail
# A command that stops the run says which it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR

program=$(cd "${1:?program folder}" && pwd)
src=$(cd "${2:?source folder}" && pwd)
shots=${3:-$program/../print-run}

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "the print service needs root"
[ -x /usr/sbin/cupsd ] || skip "cups is not installed"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "printer-driver-cups-pdf is not installed"
for tool in lpadmin lpstat xvfb-run xdotool import pdftotext; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d /tmp/kelvane-print.XXXXXX)
# The print filters run as an unprivileged user: they must reach the spool.
chmod 755 "$work"
cupsd_pid=
gui_pid=
pdf_dir=
made_pdf_dir=
cleanup() {
  [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null || true
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  # Only the files this run printed.
  [ -n "$pdf_dir" ] && [ -f "$work/pdfs.before" ] && comm -13 "$work/pdfs.before" <(ls "$pdf_dir" 2>/dev/null | sort) |
    while read -r f; do rm -f "$pdf_dir/$f"; done
  [ -n "$made_pdf_dir" ] && rmdir "$pdf_dir" 2>/dev/null || true
  [ -n "${KELVANE_KEEP_PDF:-}" ] && cp -r "$work/cups/log" "$shots/" || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"

echo "== a print service of our own, with a PDF printer"
cups=$work/cups
mkdir -p "$cups"/{conf,spool/tmp,cache,state,log}
chmod 1777 "$cups/spool/tmp" "$cups/cache"
cat >"$cups/conf/cups-files.conf" <<EOF
ServerRoot $cups/conf
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/spool/tmp
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Printcap $cups/printcap
SystemGroup root
EOF
cat >"$cups/conf/cupsd.conf" <<EOF
Listen $cups/cups.sock
Browsing No
WebInterface No
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
/usr/sbin/cupsd -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$cups/cups.sock
for _ in $(seq 40); do lpstat -r >/dev/null 2>&1 && break; sleep 0.25; done
lpstat -r >/dev/null 2>&1 || fail "the print service did not start"
# Read to the end: a reader that stops early would end lpinfo by SIGPIPE,
# which pipefail takes for a failure.
drivers=$(lpinfo -m 2>/dev/null) || true
model=$(awk '/CUPS-PDF_opt/ && !m { m = $1 } END { print m }' <<<"$drivers")
[ -n "$model" ] || model=$(awk '/cups-pdf/ && !m { m = $1 } END { print m }' <<<"$drivers")
[ -n "$model" ] || fail "no driver for the PDF printer"
lpadmin -p KelvanePDF -v cups-pdf:/ -m "$model" -E 2>/dev/null
# The PDF printer takes PostScript. The default PDF-to-PostScript step
# turns the report's fonts into drawings without text; through Cairo the
# fonts, and so the text of the PDF it writes, stay.
lpadmin -p KelvanePDF -o pdftops-renderer-default=pdftocairo
lpadmin -d KelvanePDF
lpstat -d

# Where the PDF printer writes for this user.
home=$(getent passwd "$(id -un)" | cut -d: -f6)
out=$(awk '$1 == "Out" { print $2 }' /etc/cups/cups-pdf.conf 2>/dev/null)
pdf_dir=${out:-/var/spool/cups-pdf/\$\{USER\}}
pdf_dir=${pdf_dir//\$\{HOME\}/$home}
pdf_dir=${pdf_dir//\$\{USER\}/$(id -un)}
[ -d "$pdf_dir" ] || made_pdf_dir=1
ls "$pdf_dir" 2>/dev/null | sort >"$work/pdfs.before" || true

echo "== the program prints"
# A portable copy of the program folder: printing writes its print table.
mkdir -p "$work/program"
cp -r "$program"/{kelvane,kelvane-calc,kelvane.mdb,kelvanena.mdb,kelvprint.mdb,kelvprint.rpt,help} "$work/program/"
mkdir -p "$work/config/Kelvane" "$work/runtime" "$work/data"
chmod 700 "$work/runtime"
printf '[Startup]\nDatabasefile=kelvane.mdb\nUnits=0\n' >"$work/config/Kelvane/Kelvane 2.0e.ini"
cp "$src/tests/system/office.rcf" "$work/"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data LC_ALL=C.UTF-8
# On the virtual display, whatever platform the other tests are told to use.
export QT_QPA_PLATFORM=xcb
total=$("$work/program/kelvane-calc" --format csv "$work/office.rcf" | tr -d '\r' | awk -F, 'NR == 2 { print $NF }')

cat >"$work/print.sh" <<'EOF'
set -euo pipefail
"$1/program/kelvane" "$1/office.rcf" & pid=$!
w=
for _ in $(seq 240); do
  w=$(xdotool search --name "Kelvane 2.0e - .*office\.rcf" 2>/dev/null | head -1) || true
  [ -n "$w" ] && break
  sleep 0.25
done
[ -n "$w" ] || { echo "no main window"; kill $pid; exit 1; }
xdotool windowfocus --sync "$w"
xdotool key alt+f; sleep 0.5; import -window root "$2/01-file-menu.png"; xdotool key p
sleep 2; import -window root "$2/02-printed.png"
xdotool windowfocus --sync "$w"; xdotool key alt+f; sleep 0.4; xdotool key x
for _ in $(seq 60); do kill -0 $pid 2>/dev/null || exit 0; sleep 0.25; done
echo "the program did not end"; kill $pid; exit 1
EOF
xvfb-run -a -s "-screen 0 1600x1000x24" bash "$work/print.sh" "$work" "$shots" || fail "the desktop run"

pdf=
for _ in $(seq 120); do
  pdf=$(comm -13 "$work/pdfs.before" <(ls "$pdf_dir" 2>/dev/null | sort) | grep '\.pdf$' | head -1 || true)
  [ -n "$pdf" ] && ! lpstat -o 2>/dev/null | grep -q . && break
  sleep 0.5
done
[ -n "$pdf" ] || { tail -20 "$cups/log/error_log"; fail "the PDF printer wrote nothing"; }
text=$(pdftotext -layout "$pdf_dir/$pdf" -)
[ -n "${KELVANE_KEEP_PDF:-}" ] && cp "$pdf_dir/$pdf" "$shots/printed.pdf"
grep -q "Office, first floor" <<<"$text" || fail "the printed PDF does not hold the project"
grep -q "Total.*$total" <<<"$text" || fail "the printed PDF does not hold the total $total"
echo "printed $pdf: total $total"
echo "PASS"
