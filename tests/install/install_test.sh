#!/usr/bin/env bash
# Installs the build into a fresh, writable prefix and checks what a desktop and a user meet: the
# programs, the menu entry, the icons, the AppStream metadata (each validated), the theme and the
# completion. Then the installed window program, as the calling user and (when that is root)
# again as an unprivileged one: it shows its window with the installed theme, saves the MQTT
# template with 存模板 into the user's configuration folder, ends cleanly on SIGTERM, and has
# written nothing under the prefix, though it could have.
# Runs inside scripts/in-netns (the program binds the board port) and scripts/with-xvfb (a
# virtual X server, no screen: its window is the sign that the program is up).
set -euo pipefail
build=$1
id=org.quorvane.Quorvane
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # the unprivileged user runs the program from here
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/quorvane bin/quorvane-cli bin/quorvane-boardsim
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/quorvane/quorvane-theme.qss
  share/bash-completion/completions/quorvane-cli
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do [[ -f "$prefix/$file" ]] || fail "not installed: $file"; done
for program in quorvane quorvane-cli quorvane-boardsim; do
  [[ -x "$prefix/bin/$program" ]] || fail "$program is not executable"
done
for size in "${sizes[@]}"; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}px icon is not a $size x $size PNG"
done

hints=$(desktop-file-validate "$prefix/share/applications/$id.desktop") || fail "desktop entry refused: $hints"
[[ -z "$hints" ]] || fail "desktop entry: $hints"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "AppStream metadata refused"
grep -q '<release version="[0-9.]*"' "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "AppStream metadata carries no release"

help=$("$prefix/bin/quorvane-cli" --help) || fail "quorvane-cli --help failed"
grep -q "usage: quorvane-cli COMMAND" <<<"$help" || fail "quorvane-cli --help: $help"
help=$("$prefix/bin/quorvane-boardsim" --help) || fail "quorvane-boardsim --help failed"
grep -q "usage: quorvane-boardsim" <<<"$help" || fail "quorvane-boardsim --help: $help"

# The window's layout is fixed: these are window coordinates of its controls.
exit_button_top=(699 149 100 8)  # a band of the 退出 button above its caption
mqtt_radio=(830 390)             # MQTT模式, which turns the page to the MQTT tools
save_template=(685 657)          # 存模板 on that page
theme_button=$(sed -n '/^QPushButton {/,/}/p' "$prefix/share/quorvane/quorvane-theme.qss" |
  grep -o 'background-color: #[0-9a-f]*' | head -n1 | grep -o '#[0-9a-f]*' | tr a-f A-F)
[[ -n "$theme_button" ]] || fail "the installed theme names no button colour"

# The most frequent colour in a rectangle of a window, as #RRGGBB.
colour_in() {
  import -window "$1" png:- 2>/dev/null |
    convert png:- -crop "$4x$5+$2+$3" +repage -format %c histogram:info:- |
    sort -rn | head -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1
}

# Runs a check until it holds or SECONDS pass; false then. Each try is a screenshot, which
# waits for the X server, so the loop needs no pause of its own.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
  done
}

snapshot() { (cd "$prefix" && find . -printf '%p %y %s %T@ %m\n' | sort); }

# Starts the installed program as the given user (its own home), checks the theme and the
# template, and ends it.
run_installed_as() {
  local user=$1 home=$work/home-$1 runner=() program window colour config
  mkdir -p "$home/runtime"; chmod 700 "$home/runtime"
  if [[ $user == nobody ]]; then
    chown -R 65534:65534 "$home"
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  "${runner[@]}" env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" \
    "$prefix/bin/quorvane" 2>"$home/stderr" & program=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program" | head -n1) ||
    fail "[$user] the installed program never showed its window: $(cat "$home/stderr")"
  [[ $(xdotool getwindowname "$window") == QuorvaneV* ]] || fail "[$user] unexpected window title"
  grep -q '@Quorvane$' /proc/net/unix || fail "[$user] the program does not hold its single-instance name"

  # The pointer off every control, so no button shows its hover colour; then wait for the
  # first frame drawn with the theme.
  xdotool mousemove --sync 0 0
  themed() { colour=$(colour_in "$window" "${exit_button_top[@]}"); [[ $colour == "$theme_button" ]]; }
  wait_for 20 themed || fail "[$user] the 退出 button is $colour, not the theme's $theme_button"

  # The save is seen as it happens: inotify on the configuration folder, watching before the
  # click (the folder is made first; the program makes it only when missing). A new file
  # appears whole, linked in (create); a replaced one by a rename (moved_to).
  config=$home/.config/quorvane/模板.ini
  mkdir -p "${config%/*}"
  [[ $user == nobody ]] && chown -R 65534:65534 "$home/.config"
  coproc watcher { exec inotifywait -m -e create -e moved_to -e close_write --format %f "${config%/*}" 2>&1; }
  local line=""
  until [[ $line == "Watches established." ]]; do
    read -r -t 20 line <&"${watcher[0]}" || fail "[$user] inotifywait did not start"
  done
  xdotool mousemove --window "$window" "${mqtt_radio[@]}" click 1
  xdotool mousemove --window "$window" "${save_template[@]}" click 1
  until [[ $line == "${config##*/}" ]]; do
    read -r -t 20 line <&"${watcher[0]}" ||
      fail "[$user] 存模板 wrote no $config: $(cat "$home/stderr")"
  done
  # shellcheck disable=SC2154  # set by coproc
  kill "$watcher_PID"; wait "$watcher_PID" 2>/dev/null || true
  [[ -s $config ]] || fail "[$user] $config is empty"
  grep -q '^\[MQTT' "$config" || fail "[$user] the template holds no MQTT section"

  kill -TERM "$program"
  set +e; wait "$program"; local rc=$?; set -e
  [[ $rc -eq 0 ]] || fail "[$user] the installed program ended with $rc on SIGTERM: $(cat "$home/stderr")"
  echo "[$user] themed, template saved in its configuration folder, ended with 0"
}

before=$(snapshot)
run_installed_as caller
if [[ $(id -u) -eq 0 ]] && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  run_installed_as nobody
else
  echo "not root: the program ran as the calling user only"
fi
after=$(snapshot)
[[ "$before" == "$after" ]] ||
  fail "the program wrote under its prefix: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]')"
echo "installed into $prefix: ${#expected[@]} files, validated; nothing written under the prefix"
