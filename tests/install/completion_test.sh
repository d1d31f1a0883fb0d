#!/usr/bin/env bash
# The bash completion of quorvane-cli offers the program's commands and each command's options.
# Usage: completion_test.sh COMPLETION_FILE QUORVANE_CLI
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=/dev/null
source "$1"
cli=$2

complete_line() {  # the words typed; the last one is being completed
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _quorvane_cli
  ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

check() {
  local got
  got=$(complete_line "${@:2}")
  [[ $got == "$1" ]] || fail "completing '${*:2}': got '$got', want '$1'"
}

check "apply backup config-mode discover lock read restart restore unlock wifi " ""
check "read restart restore " re
check "--broadcast-only --help --interface --json --network --networks-only --port-wait --rate --wait " discover --
check "--dry-run " apply f.json --d
check "--help --json --port-wait --timeout " read 10.0.0.5 --
check "" nosuchcommand --
echo "commands and options complete"
