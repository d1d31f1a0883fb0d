#!/usr/bin/env bash
# The window program's --help, -h and --version print and end with 0 without opening a window,
# also with no display at all (over ssh, say); nothing reaches standard error.
set -euo pipefail
program=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

check() {  # expected first line, then the arguments
  local expected=$1 out err status
  shift
  err=$(mktemp)
  set +e
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" 2>"$err")
  status=$?
  set -e
  [[ $status -eq 0 ]] || fail "quorvane $* ended with $status: $(cat "$err")"
  [[ ! -s $err ]] || fail "quorvane $* wrote to standard error: $(cat "$err")"
  rm -f "$err"
  [[ ${out%%$'\n'*} == "$expected" ]] || fail "quorvane $* printed: $out"
}

check "usage: quorvane [--help | --version]" --help
check "usage: quorvane [--help | --version]" -h
check "quorvane $version" --version
check "quorvane $version" -platform offscreen --version
echo "start help: passed"
