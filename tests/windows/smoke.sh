#!/usr/bin/env bash
# The Windows programs end to end under Wine, run by scripts/windows-test inside a private
# network namespace and a virtual X server of their own: the programs and the installer carry
# their version, icon and manifest; under Windows 7 the installer refuses; it installs silently
# for the current user into a fresh Wine prefix; while the window runs, the installer and
# uninstaller refuse; the installed window shows its title, a click on 寻找设备 lists the
# simulator's two boards, a click on a row reads that board (the simulator's log holds the exact
# "ss" and "read" bytes); a screenshot is kept; 存模板 saves into %APPDATA%\quorvane and
# nothing is written into the installed folder; the exit button ends it with 0; then
# quorvane-cli.exe discover --json finds the same two boards; in code page 936, backup saves
# them into a Chinese folder, one by its Chinese ID, and restore writes that file back; in a
# console their IDs read right and its code page is left as it was; the uninstaller removes
# the program and keeps the template. Run as administrator, the installer installs for all
# users, into Program Files, and asks the firewall to let both programs take UDP 8114; the
# uninstaller takes those rules away again.
# Usage: smoke.sh SETUP.EXE BOARDSIM WINE-PREFIX-TEMPLATE VERSION SCREENSHOT.PNG NETSH.EXE
set -euo pipefail
# Wine writes the window title as UTF-8, and xdotool matches it through the locale's charset.
export LC_ALL=C.UTF-8
setup=$1 boardsim=$2 template=$3 version=$4 screenshot=$5 netsh=$6
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
simulator="" app=""
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
follower="" watcher=""
cleanup() {
  [[ -z $app ]] || kill "$app" 2>/dev/null || true
  [[ -z $simulator ]] || kill "$simulator" 2>/dev/null || true
  [[ -z $follower ]] || kill "$follower" 2>/dev/null || true
  [[ -z $watcher ]] || kill "$watcher" 2>/dev/null || true
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- simulator log" >&2; cat "$work/simulator.log" >&2 || true
  exit 1
}
# Reads the next lines from descriptor $1 as they come, until one matches $3; gives up after
# $2 seconds in all (kept in microseconds: whole seconds would cut a short wait to nothing).
await_line() {
  local fd=$1 deadline=$((${EPOCHREALTIME/./} + $2 * 1000000)) pattern=$3 line left
  while left=$((deadline - ${EPOCHREALTIME/./})) && ((left > 0)); do
    IFS= read -r -t "$((left / 1000000)).$(printf %06d $((left % 1000000)))" line <&"$fd" ||
      return 1
    [[ $line =~ $pattern ]] && return 0
  done
  return 1
}

# Two boards on a veth pair inside the namespace, so that the command line (which skips
# loopback) finds them too. The default route goes through the pair, not loopback: Wine cannot
# list the interfaces with their prefixes (as Qt asks) beside a default route on loopback.
ip link add q0 type veth peer name q1
ip addr add 10.77.9.1/24 brd + dev q0
ip addr add 10.77.9.11/24 dev q1
ip addr add 10.77.9.12/24 dev q1
ip link set q0 up
ip link set q1 up
ip addr add 10.77.9.2/24 dev q1
ip route replace default via 10.77.9.2 dev q0
"$boardsim" --board 10.77.9.11 --id 继电器 --board 10.77.9.12 --id Pump4 \
  >"$work/simulator.log" 2>&1 & simulator=$!
# The simulator's log, line by line as it is written; each wait below goes on from the line
# the last one matched.
exec {log}< <(exec tail -n +1 -F "$work/simulator.log" 2>/dev/null); follower=$!
logged() { await_line "$log" "$1" "$2"; }
logged 20 '^ready 8113' || fail "the simulator did not start"

# Each program and the installer name their version, and carry their icon and manifest.
for exe in "$setup" "${setup%/*}/quorvane-$version-windows/quorvane.exe" \
    "${setup%/*}/quorvane-$version-windows/quorvane-cli.exe"; do
  resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || fail "$exe has no resources"
  grep -q "VALUE \"ProductVersion\", \"$version" <<<"$resources" ||
    fail "$exe names no version $version"
  grep -q 'RT_MANIFEST' <<<"$resources" || fail "$exe has no manifest"
  grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "$exe has no icon"
done

# Under Windows 7 the installer refuses, and installs nothing.
win7=$work/win7
cp -a "$template" "$win7"
WINEPREFIX=$win7 "$wine" winecfg /v win7 >/dev/null 2>&1 || fail "could not make Wine Windows 7"
set +e; WINEPREFIX=$win7 "$wine" "$setup" /S; status=$?; set -e
WINEPREFIX=$win7 /usr/lib/wine/wineserver64 -k 2>/dev/null || true
((status != 0)) || fail "the installer went on under Windows 7"
! find "$win7/drive_c/users" -path '*/Programs/Quorvane' | grep -q . ||
  fail "the installer installed under Windows 7"

cp -a "$template" "$WINEPREFIX"
# Wine's user is an administrator: /CurrentUser keeps the installation to that user.
"$wine" "$setup" /S /CurrentUser || fail "the installer ended with $?"
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Quorvane' -type d)
[[ -n $installed ]] || fail "nothing installed under AppData\\Local\\Programs\\Quorvane"
for file in bin/quorvane.exe bin/quorvane-cli.exe share/quorvane/quorvane-theme.qss \
    uninstall.exe licenses/Qt-LGPL-3.0.txt licenses/libcurl.txt doc/README.zh-CN.html; do
  [[ -f $installed/$file ]] || fail "the installer left out $file"
done
# The quick guide is a page with every picture it shows beside it.
grep -q '<title>Quorvane 快速入门</title>' "$installed/doc/README.zh-CN.html" ||
  fail "the quick guide is no page: $(head -c 300 "$installed/doc/README.zh-CN.html")"
pictures=$(grep -o '<img src="[^"]*"' "$installed/doc/README.zh-CN.html" | cut -d'"' -f2)
[[ -n $pictures ]] || fail "the quick guide shows no picture"
for picture in $pictures; do
  [[ -s $installed/doc/$picture ]] || fail "the quick guide's $picture is missing"
done
for entry in 'Quorvane.lnk' 'Quorvane 快速入门.lnk'; do
  find "$WINEPREFIX/drive_c/users" -name "$entry" | grep -q . || fail "no Start-menu entry $entry"
done

winepath_of() { "$wine" winepath -w "$1" 2>/dev/null; }
# The window program prints its version into a pipe and opens no window.
printed=$("$wine" "$installed/bin/quorvane.exe" --version) || fail "quorvane.exe --version ended with $?"
[[ $printed == "quorvane $version" ]] || fail "quorvane.exe --version printed: $printed"
listing() { (cd "$installed" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
# The window's deadline: if the exit button below has not ended it within 120 s of its start,
# timeout ends it with 124. (A shell of the test's own as a timer would be a copy of this one,
# and a copy killed early runs the exit trap.)
timeout 120 "$wine" "$installed/bin/quorvane.exe" & app=$!
title="QuorvaneV$version"
window=$(timeout 60 xdotool search --sync --name "^$title\$" 2>/dev/null | head -n1) || true
[[ -n $window ]] || fail "no window titled $title"
xdotool windowmap --sync "$window" 2>/dev/null || true
read -r x y < <(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
click() { xdotool mousemove --sync "$1" "$2" click 1; }
# Clicks at $3,$4 until the simulator logs a line matching $5, waiting up to $2 seconds after
# each of at most $1 clicks.
click_until_logged() {
  local tries=$1 seconds=$2 cx=$3 cy=$4 pattern=$5
  for _ in $(seq "$tries"); do
    click "$cx" "$cy"
    logged "$seconds" "$pattern" && return 0
  done
  return 1
}

# 寻找设备: group at 8,8, button at 681,49, 120 x 48.
# Clicked until "ss" arrives: the first click may come before the window takes input.
click_until_logged 15 2 $((x + 8 + 681 + 60)) $((y + 8 + 49 + 24)) \
  ' -> 255\.255\.255\.255 7373 ss$' || fail "no \"ss\" after clicks on 寻找设备"
# The first row of the list (at 16,23 in the group, below its header), clicked until the board
# is read: a row is there to click only once the answers are listed.
click_until_logged 30 1 $((x + 8 + 16 + 100)) $((y + 8 + 23 + 34)) \
  ' -> 10\.77\.9\.1[12] 72656164 read$' ||
  fail "no \"read\" to a listed board after clicks on the first row"
# Kept for a person to look at: the captions drawn, the boards listed.
import -window root "$screenshot"

# While the window runs, neither the installer nor the uninstaller goes on: a silent one ends
# with 2 at once (a person would be asked to close the program), and the folder stays as it is.
set +e; "$wine" "$setup" /S; status=$?; set -e
((status == 2)) || fail "the installer ended with $status while the program ran"
set +e; "$wine" "$installed/uninstall.exe" /S "_?=$(winepath_of "$installed")"; status=$?; set -e
((status == 2)) || fail "the uninstaller ended with $status while the program ran"
[[ -f $installed/bin/quorvane.exe ]] || fail "the uninstaller took the running program"

# Installed, the program saves the template in %APPDATA%\quorvane: MQTT模式, then 存模板.
template=${installed%/Local/Programs/Quorvane}/Roaming/quorvane/模板.ini
[[ $template == */AppData/Roaming/quorvane/模板.ini ]] || fail "unexpected profile: $template"
# The save is seen as it happens, by inotify on the folder, watching before the click. The
# folder is made here first: the program makes it only when missing, and a watch set on a new
# folder can miss what is written into it at once.
mkdir -p "${template%/*}"
exec {changes}< <(exec inotifywait -m -e create -e moved_to -e close_write --format %f \
  "${template%/*}" 2>&1); watcher=$!
await_line "$changes" 20 '^Watches established\.$' || fail "inotifywait did not start"
click $((x + 830)) $((y + 390))
click $((x + 685)) $((y + 657))
await_line "$changes" 20 '^模板\.ini$' || fail "存模板 wrote no %APPDATA%\\quorvane\\模板.ini"
[[ -s $template ]] || fail "存模板 left %APPDATA%\\quorvane\\模板.ini empty"
grep -q '^\[MQTT' "$template" || fail "the template holds no MQTT section"

# 退出: group at 8,8, button at 681,137.
click $((x + 8 + 681 + 60)) $((y + 8 + 137 + 24))
set +e; wait "$app"; status=$?; set -e
app=""
[[ $status -eq 0 ]] ||
  fail "the exit button ended the window with $status (124: not within 120 s of its start)"
[[ $(listing) == "$before" ]] || fail "the installed program wrote into its own folder:
$(diff <(echo "$before") <(listing))"

"$wine" "$installed/bin/quorvane-cli.exe" discover --json >"$work/discover.json" ||
  fail "quorvane-cli.exe discover ended with $?"
python3 - "$work/discover.json" <<'CHECK' || fail "discover --json: $(cat "$work/discover.json")"
import json, sys
with open(sys.argv[1], encoding="utf-8") as document:
    boards = json.load(document)["boards"]
assert all(b["status"] == "found" for b in boards), boards
found = sorted((b["address"], b["id"]) for b in boards)
assert found == [("10.77.9.11", "继电器"), ("10.77.9.12", "Pump4")], found
CHECK

# The command line as a Chinese Windows user has it: code page 936 (Wine takes it from the
# locale, made here for this test alone) and a Chinese folder named on the command line.
mkdir -p "$work/locale"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" 2>/dev/null ||
  [[ -d $work/locale/zh_CN.UTF-8 ]] || fail "could not make the zh_CN.UTF-8 locale"
chinese() { LOCPATH=$work/locale LC_ALL=zh_CN.UTF-8 "$@"; }
chinese "$wine" "$installed/bin/quorvane-cli.exe" backup --out 'C:\备份\站点一' \
  >"$work/backup.out" 2>&1 || fail "backup ended with $?: $(cat "$work/backup.out")"
saved=$WINEPREFIX/drive_c/备份/站点一
for file in 继电器.json Pump4.json index.json; do
  [[ -s $saved/$file ]] || fail "backup saved no $file: $(ls "$saved" 2>&1)"
done
grep -q '"id": "继电器"' "$saved/继电器.json" || fail "继电器.json: $(cat "$saved/继电器.json")"
# A backup taken a moment ago matches the board: one setting changed, so that restore writes.
python3 - "$saved/继电器.json" <<'CHANGE' || fail "could not change 继电器.json"
import json, sys
path = sys.argv[1]
with open(path, encoding="utf-8") as file:
    backup = json.load(file)
settings = backup["settings"]
settings["powerOnState"] = "On" if settings.get("powerOnState") != "On" else "Off"
with open(path, "w", encoding="utf-8") as file:
    json.dump(backup, file, ensure_ascii=False, indent=4)
CHANGE
chinese "$wine" "$installed/bin/quorvane-cli.exe" restore 'C:\备份\站点一\继电器.json' --yes \
  >"$work/restore.out" 2>&1 || fail "restore ended with $?: $(cat "$work/restore.out")"
# "parameter|", written to the board the file came from.
logged 20 ' -> 10\.77\.9\.11 706172616d657465727c' || fail "restore wrote nothing to 10.77.9.11"

# In a console (a pseudo-terminal, which Wine makes a console of): the IDs read right on code
# page 936, and the console's code page is the same after the program as before it.
chinese script -qec "$wine cmd /c 'chcp & $(winepath_of "$installed/bin/quorvane-cli.exe") discover & chcp'" \
  /dev/null </dev/null >"$work/console.out" 2>&1 || fail "the console run ended with $?"
tr -d '\r' <"$work/console.out" >"$work/console.txt"
grep -q '继电器' "$work/console.txt" || fail "the console did not show 继电器: $(cat "$work/console.txt")"
# chcp's two lines ("当前代码页: 936", or "Active code page: 936"), the number after the words.
pages=$(grep -oE '([Cc]ode page|代码页)[^0-9]*[0-9]+' "$work/console.txt" | grep -oE '[0-9]+$' |
  tr '\n' ' ')
[[ $pages == "936 936 " ]] ||
  fail "the code page was not 936 before and after (read: $pages): $(cat "$work/console.txt")"
# The uninstaller, run in place (_?= makes it wait), takes the program and the Start-menu entry
# and leaves what the person saved.
"$wine" "$installed/uninstall.exe" /S "_?=$(winepath_of "$installed")" ||
  fail "the uninstaller ended with $?"
[[ ! -e $installed/bin && ! -e $installed/share ]] || fail "the uninstaller left the program"
! find "$WINEPREFIX/drive_c/users" -name 'Quorvane*.lnk' | grep -q . ||
  fail "the uninstaller left a Start-menu entry"
[[ ! -e $installed/doc ]] || fail "the uninstaller left the quick guide"
[[ -s $template ]] || fail "the uninstaller took the saved template"

# As administrator, without a choice, it installs for all users: Program Files, the all-users
# Start menu, and a firewall rule for each program, asked of netsh (here a stand-in that writes
# down what it is asked).
cp "$netsh" "$WINEPREFIX/drive_c/windows/system32/netsh.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;netsh.exe=n"
"$wine" "$setup" /S || fail "the installer for all users ended with $?"
machine="$WINEPREFIX/drive_c/Program Files/Quorvane"
[[ -f $machine/bin/quorvane.exe ]] || fail "nothing installed in Program Files\\Quorvane"
[[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvane.lnk" ]] ||
  fail "no Start-menu entry for all users"
rule() {
  printf 'advfirewall firewall add rule name="%s" dir=in action=allow program="%s" %s' "$1" \
    "C:\\Program Files\\Quorvane\\bin\\$2" "protocol=UDP localport=8114 profile=private,domain"
}
asked() { tr -d '\r' <"$WINEPREFIX/drive_c/netsh.log"; }
for wanted in "$(rule Quorvane quorvane.exe)" "$(rule 'Quorvane 命令行' quorvane-cli.exe)"; do
  asked | grep -qF -- "$wanted" || fail "the installer did not ask for: $wanted
it asked: $(asked)"
done
# What the uninstaller asks for, alone.
: >"$WINEPREFIX/drive_c/netsh.log"
# _?= runs the uninstaller in place and waits for it, but only unquoted: a path with a blank
# is passed through a batch file, as a person's console would.
printf '@"C:\\Program Files\\Quorvane\\uninstall.exe" /S _?=C:\\Program Files\\Quorvane\r\n@exit /b %%ERRORLEVEL%%\r\n' \
  >"$WINEPREFIX/drive_c/uninstall-all.bat"
"$wine" cmd /c 'C:\uninstall-all.bat' || fail "the uninstaller for all users ended with $?"
[[ ! -e $machine/bin ]] || fail "the uninstaller left the program in Program Files"
for name in Quorvane 'Quorvane 命令行'; do
  asked | grep -qxF -- "\"C:\\windows\\system32\\netsh.exe\" advfirewall firewall delete rule name=\"$name\"" ||
    fail "the uninstaller did not remove the rule $name: $(asked)"
done
echo "smoke: passed"
