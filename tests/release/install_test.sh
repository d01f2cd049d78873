#!/usr/bin/env bash
# The Windows release under Wine, in a fresh prefix of its own:
#   - the zip and the installer hold exactly the expected files, and the
#     programs' version resources carry the build's version;
#   - an older installer installs silently (files, Start-menu shortcut,
#     "Apps and features" entry with its version);
#   - settings and clone lists written beside the installed program survive an
#     upgrade by the current installer, which replaces the older version;
#   - the installed program starts, shows its page with the version and
#     answers a request (page_check.mjs);
#   - a silent uninstall removes the program files, the shortcut and the entry,
#     and keeps the settings files and the folder holding them.
# Prints the package sizes and the install and uninstall times.
#
#   install_test.sh BUILD_DIR        (needs an X display; starts one without)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "${1:?usage: install_test.sh BUILD_DIR}")
work="$build/release-test"
version=$(cat "$build/version.txt")
older=0.9.0   # the "older" installer: the same programs under a lower package version

fail() { echo "FAIL: $*" >&2; exit 1; }
check() { local what=$1; shift; "$@" || fail "$what"; }
millis() { date +%s%3N; }

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
# No Mono or Gecko installers, and no Linux menu entries for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb=
cleanup() {
  wineserver -k 2>/dev/null || true   # this prefix's server: only what this test started
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 139); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    xvfb=$!
    for _ in {1..50}; do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
fi

# --- the packages --------------------------------------------------------------
"$root/scripts/package" --build "$build" --out "$work/current" >/dev/null
"$root/scripts/package" --build "$build" --out "$work/older" --version "$older" >/dev/null
msi="$work/current/Tarnwick-$version-x64.msi"
zip="$work/current/Tarnwick-$version-x64.zip"
older_msi="$work/older/Tarnwick-$older-x64.msi"
echo "sizes: $(basename "$msi") $(stat -c %s "$msi") bytes, $(basename "$zip") $(stat -c %s "$zip") bytes"

# What both packages hold, relative to the program folder.
expected_files="README.txt
licenses/gcc-runtime.txt
licenses/mingw-w64.txt
licenses/nlohmann-json.txt
licenses/zlib.txt
tarnwick-cli.exe
tarnwick.exe"
zip_files=$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^Tarnwick/||' | LC_ALL=C sort)
check "the zip holds exactly the release files under Tarnwick/: got
$(unzip -Z1 "$zip")" [ "$zip_files" = "$expected_files" ]
check "every zip entry is under Tarnwick/" [ -z "$(unzip -Z1 "$zip" | grep -v '^Tarnwick/')" ]
msi_files=$(msiinfo export "$msi" File | tr -d '\r' | tail -n +4 | cut -f3 | LC_ALL=C sort)
check "the installer holds the release files: got $msi_files" \
  [ "$msi_files" = "$(echo "$expected_files" | sed 's|.*/||' | LC_ALL=C sort)" ]

# The version resources carry the build's version (UTF-16 strings).
unzip -q "$zip" -d "$work/unpacked"
for exe in tarnwick.exe tarnwick-cli.exe; do
  check "$exe has ProductVersion $version in its version resource" python3 - "$work/unpacked/Tarnwick/$exe" "$version" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
u = lambda s: s.encode('utf-16-le')
sys.exit(0 if re.search(re.escape(u('ProductVersion')) + b'(\0\0)+' + re.escape(u(sys.argv[2])) + b'\0\0', data) else 1)
PY
done
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }
current_code=$(product_code "$msi")
older_code=$(product_code "$older_msi")
check "each version is its own product" [ "$current_code" != "$older_code" ]

# --- a fresh prefix --------------------------------------------------------------
wineboot -i >/dev/null 2>&1 </dev/null || true
wineserver -w
wineserver -p
windows_path() { winepath -w "$1" 2>/dev/null; }
program_dir="$WINEPREFIX/drive_c/Program Files/Tarnwick"
# The Start-menu shortcut: Windows puts a per-machine one in the Start menu of
# all users, Wine's installer in that of the current user.
shortcuts() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Tarnwick.lnk'; }
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
# The "Apps and features" entry's value, or nothing when there is no entry.
arp_value() {
  wine reg query "$(uninstall_key "$1")" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { print $3 }'
}
installed_files() { (cd "$program_dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# --- install the older version ------------------------------------------------------
start=$(millis)
wine msiexec /i "$(windows_path "$older_msi")" /qn </dev/null || fail "msiexec /i of the older package failed ($?)"
install_ms=$(( $(millis) - start ))
check "the installed files are the release files: got $(installed_files)" [ "$(installed_files)" = "$expected_files" ]
check "the Start-menu shortcut exists: got '$(shortcuts)'" [ "$(shortcuts | wc -l)" = 1 ]
check "Apps and features lists $older" [ "$(arp_value "$older_code" DisplayVersion)" = "$older" ]
check "the entry has an uninstaller" [ -n "$(arp_value "$older_code" UninstallString)" ]

# --- the user's files beside the program -------------------------------------------
printf '%s' '{"func":"Vm_Clone_Settings","tag":1,"data":{"InstallationPath":"\"C:\\VMware\\vmrun.exe\"","MasterPath":"D:\\m\\m.vmx","StoragePath":"D:\\clones\\","CloneType":"linked","CloneNumber":3,"NamePrefix":"web","StartIntervalTime":5}}' \
  | wine "$program_dir/tarnwick-cli.exe" >/dev/null 2>&1 || fail "the installed tarnwick-cli.exe did not run"
check "the installed tarnwick-cli.exe saved VMwarePrefs.json beside itself" [ -s "$program_dir/VMwarePrefs.json" ]
printf '{"code":200,"data":[{"name":"web1","path":"D:\\\\clones\\\\web1\\\\web1.vmx"}]}' >"$program_dir/bootlist.json"
printf '{"Prefs":[{"NamePrefix":"\xe5\x85\x8b\xe9\x9a\x86"}]}' >"$program_dir/VBoxPrefs.json"
printf '{"code":200,"data":[]}' >"$program_dir/vboxBootlist.json"
user_files="VBoxPrefs.json VMwarePrefs.json bootlist.json vboxBootlist.json"
sums() { (cd "$program_dir" && sha256sum $user_files); }
before=$(sums)

# --- upgrade to the current version ---------------------------------------------------
start=$(millis)
wine msiexec /i "$(windows_path "$msi")" /qn </dev/null || fail "msiexec /i of the current package over the older failed ($?)"
upgrade_ms=$(( $(millis) - start ))
check "the upgrade kept the settings and lists unchanged" [ "$(sums 2>&1)" = "$before" ]
check "Apps and features lists $version" [ "$(arp_value "$current_code" DisplayVersion)" = "$version" ]
check "the older version's entry is gone" [ -z "$(arp_value "$older_code" DisplayVersion)" ]
check "after the upgrade the folder holds the release files and the user's: got $(installed_files)" \
  [ "$(installed_files)" = "$(printf '%s\n' $expected_files $user_files | LC_ALL=C sort)" ]

# --- the installed program shows its page and answers ---------------------------------
# As the Start-menu shortcut starts it (no address). A program that takes its
# page from a page server at its default address finds none there; then ui/ is
# served here and the program started again with that address.
ui_server=
run_program() {
  TARNWICK_BROWSER="$root/tools/browser/chromium-under-wine" TARNWICK_DEVTOOLS_PORT=2088 \
    wine "$program_dir/tarnwick.exe" "$@" >>"$work/tarnwick.log" 2>&1 </dev/null &
  program=$!
  page_status=0
  node "$root/tests/release/page_check.mjs" "$version" || page_status=$?
}
# The program is gone (on the page's "close", or ended here) and so is its
# browser, which frees the debugging port for the next program.
program_gone() {
  for _ in $(seq 1 120); do kill -0 "$program" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$program" 2>/dev/null && return 1
  for _ in $(seq 1 120); do (exec 3<>/dev/tcp/127.0.0.1/2088) 2>/dev/null || return 0; sleep 0.25; done
  return 1
}
run_program
if [ "$page_status" = 3 ]; then
  wineserver -k; wineserver -p
  program_gone || fail "the program without a page did not end"
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$root/ui" >"$work/ui-server.log" 2>&1 &
  ui_server=$!
  for _ in $(seq 1 40); do grep -q ' port [0-9]' "$work/ui-server.log" && break; sleep 0.25; done
  ui_port=$(grep -o ' port [0-9]*' "$work/ui-server.log" | head -1 | cut -d' ' -f3)
  run_program "http://127.0.0.1:$ui_port/index.html"
fi
[ -n "$ui_server" ] && kill "$ui_server"
[ "$page_status" = 0 ] || { wineserver -k; fail "the installed program did not show its page and answer"; }
program_gone || fail "the program did not quit on the page's close"
before=$(sums)   # as the program left them (its start-up requests may rewrite a clone list)

# --- uninstall ---------------------------------------------------------------------------
start=$(millis)
wine msiexec /x "$(windows_path "$msi")" /qn </dev/null || fail "msiexec /x failed ($?)"
uninstall_ms=$(( $(millis) - start ))
check "the settings files stay after the uninstall, unchanged" [ "$(sums 2>&1)" = "$before" ]
for f in $expected_files; do check "$f was removed" [ ! -e "$program_dir/$f" ]; done
check "the shortcut was removed: got '$(shortcuts)'" [ -z "$(shortcuts)" ]
check "the Apps and features entry was removed" [ -z "$(arp_value "$current_code" DisplayVersion)" ]

echo "times under Wine: install $install_ms ms, upgrade $upgrade_ms ms, uninstall $uninstall_ms ms"
echo "release test: passed"
