#!/usr/bin/env bash
# Kelvane as an installed program, used by an ordinary user.
#
#   installed_run.sh BUILD-DIR SOURCE-DIR install|deb [SCREENSHOT-DIR]
#
# install: `cmake --install` into a temporary root; deb: builds the Debian
# package with CPack, checks its declared dependencies and unpacks it into
# a temporary root. Then, as a user who is not root (nobody, when this
# runs as root) with a fresh home:
#   - the desktop entry, the AppStream file and the file type are valid;
#   - kelvane-calc is found on PATH and reports a project;
#   - kelvane FILE opens that file; a second start hands its file to the
#     first one; an editor commit and a print go to the user's copies in
#     the data folder, and the installed files stay byte for byte as they
#     were.
# Exit 77 (skipped) when a tool it needs is missing.
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
src=$(cd "${2:?source folder}" && pwd)
mode=${3:?install or deb}
shots=${4:-$build/install-run}

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
for tool in desktop-file-validate appstreamcli update-mime-database xvfb-run xdotool import sqlite3 setpriv; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d /tmp/kelvane-installed.XXXXXX)
gui_pid=
cleanup() {
  [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
root=$work/root
mkdir -p "$root" "$shots"

echo "== install ($mode)"
case "$mode" in
  install)
    DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
    ;;
  deb)
    command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
    rm -rf "$build/package"
    (cd "$build" && cpack -G DEB >/dev/null) || fail "cpack could not build the package"
    deb=$(ls "$build"/package/kelvane_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for lib in libqt6core6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6sql6-sqlite; do
      grep -q "\b$lib\b" <<<"$depends" || fail "the package does not depend on $lib"
    done
    # The hand-over is a plain local socket: no network library, and none
    # of what it would bring into every start.
    ! grep -q "\blibqt6network6\b" <<<"$depends" || fail "the package still depends on libqt6network6"
    dpkg-deb -x "$deb" "$root"
    # A hardened build (the release default) ships hardened programs.
    if [ "${KELVANE_HARDENED:-0}" = 1 ]; then
      status=0
      "$src/scripts/check-hardening" "$root/usr/bin/kelvane" "$root/usr/bin/kelvane-calc" || status=$?
      [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the packaged programs are not hardened"
    fi
    ;;
  *) fail "unknown mode $mode" ;;
esac
prefix=$root/usr
data=$prefix/share/kelvane
for f in bin/kelvane bin/kelvane-calc share/kelvane/kelvane.mdb share/kelvane/kelvanena.mdb \
         share/kelvane/kelvprint.mdb share/kelvane/kelvprint.rpt share/kelvane/help/contents.html \
         share/icons/hicolor/48x48/apps/org.kelvane.Kelvane.png \
         share/icons/hicolor/256x256/apps/org.kelvane.Kelvane.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
# Installed files belong to root and are read-only for users, as a package
# would leave them.
chmod -R a+rX,go-w "$root"

echo "== desktop files"
desktop-file-validate "$prefix/share/applications/org.kelvane.Kelvane.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.kelvane.Kelvane.metainfo.xml" || fail "metainfo"
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/org.kelvane.Kelvane.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "the file type does not load"
grep -q 'application/x-kelvane-project:\*\.rcf' "$work/mime/globs2" || fail "*.rcf is not a Kelvane project"
grep -q 'application/x-kelvane-job:\*\.rcj' "$work/mime/globs2" || fail "*.rcj is not a Kelvane job"

(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/installed.sum"

echo "== a user with a fresh home"
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
cp "$src/tests/system/office.rcf" "$src/tests/system/archive.rcf" "$home/"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home" "$runtime" "$shots"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  as_user=()
fi
user_env=(env -i "HOME=$home" "XDG_RUNTIME_DIR=$runtime" "PATH=$prefix/bin:/usr/bin:/bin" "LANG=C.UTF-8"
          "LC_ALL=C.UTF-8" "TMPDIR=/tmp")
run() { "${as_user[@]}" "${user_env[@]}" "$@"; }
[ "$(run id -u)" -ne 0 ] || fail "the user run is root"

found=$(run sh -c 'command -v kelvane-calc')
[ "$found" = "$prefix/bin/kelvane-calc" ] || fail "kelvane-calc on PATH is '$found'"
report=$(run kelvane-calc "$home/office.rcf") || fail "kelvane-calc: $report"
grep -q "Office, first floor" <<<"$report" || fail "the report does not name the project"
total=$(run kelvane-calc --format csv "$home/archive.rcf" | tr -d '\r' | awk -F, 'NR == 2 { print $NF }')
[ -n "$total" ] && [ "$total" != "0.0" ] || fail "no total for archive.rcf"
echo "kelvane-calc: archive.rcf total $total W"

echo "== the program"
# The unit system and database of an earlier start, so no first-start
# choice is asked for (that dialog has its own tests).
mkdir -p "$home/.config/Kelvane"
printf '[Startup]\nDatabasefile=kelvane.mdb\nUnits=0\n' >"$home/.config/Kelvane/Kelvane 2.0e.ini"
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$home/.config"

run QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
  bash "$src/tests/system/installed_gui.sh" "$home" "$shots" >"$work/gui.log" 2>&1 || {
  cat "$work/gui.log"; fail "the desktop run"; }
cat "$work/gui.log"

echo "== what the user's run left"
userdata=$home/.local/share/kelvane
(cd "$data" && sha256sum --quiet -c "$work/installed.sum") || fail "an installed file changed"
[ -f "$userdata/kelvane.mdb" ] || fail "no user copy of kelvane.mdb"
cmp -s "$userdata/kelvane.mdb" "$data/kelvane.mdb" && fail "the editor commit did not reach the user's copy"
sqlite3 "$userdata/kelvane.mdb" "SELECT name FROM city WHERE name = 'Aarhus, Denmark (user)'" | grep -q . \
  || fail "the renamed city is not in the user's copy"
sqlite3 "$data/kelvane.mdb" "SELECT name FROM city WHERE name = 'Aarhus, Denmark'" | grep -q . \
  || fail "the installed database lost its city"
[ -f "$userdata/kelvprint.mdb" ] || fail "no print table in the user's folder"
printed=$(sqlite3 "$userdata/kelvprint.mdb" 'SELECT "rload total", "Project Info" FROM totals')
echo "print table: $printed"
[ "$printed" = "$total|Archive room" ] || fail "the print table holds '$printed', expected '$total|Archive room'"
echo "PASS"
