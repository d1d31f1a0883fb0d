#!/usr/bin/env bash
# The manual pages render without a warning from man or groff (as lintian runs them too) and
# within 80 columns, and the command line's page, written by hand, names every command and every
# option that the program's --help lists, so that it cannot fall behind the program. Only that
# way round: the page may describe an option a stale build does not have yet.
# Usage: manpages_test.sh QUORVANE_CLI CLI_PAGE [OTHER_PAGE...]
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
(($# >= 2)) || fail "usage: manpages_test.sh QUORVANE_CLI CLI_PAGE [OTHER_PAGE...]"
cli=$1 cli_page=$2
shift
export LC_ALL=C.UTF-8

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
quiet() {  # runs "$@"; fails when it fails or says anything on standard error
  local what=$1
  shift
  "$@" 2>"$errors" >/dev/null || fail "$what failed: $(cat "$errors")"
  [[ ! -s $errors ]] || fail "$what: $(cat "$errors")"
}

for page in "$@"; do
  [[ -s $page ]] || fail "$page is missing or empty"
  name=$(basename "$page")
  quiet "man --warnings -l $name" env MANWIDTH=80 man --warnings -E UTF-8 -l "$page"
  quiet "groff -ww $name" groff -ww -z -man -k -Tutf8 "$page"
  # lintian's own run: wider, and with every warning groff gives.
  quiet "man -Z (as lintian) $name" env MANWIDTH=120 man --warnings -E UTF-8 -l -Tutf8 -Z "$page"
  lexgrog "$page" >/dev/null || fail "$name: no whatis entry lexgrog can read"
  text=$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
  # Terminal columns, not bytes or characters: a Chinese character takes two.
  if (($(wc -L <<<"$text") > 80)); then
    wide=$(while IFS= read -r line; do
      if (($(wc -L <<<"$line") > 80)); then printf '%s\n' "$line"; fi
    done <<<"$text")
    fail "$name has lines wider than 80 columns:"$'\n'"$wide"
  fi
done

# The page's source as words: no comments, fonts or escapes, "\-" as "-".
words=$(grep -v '^\.\\"' "$cli_page" |
  sed 's/\\-/-/g; s/\\f[BIRP]//g; s/\\f([A-Z][A-Z]//g; s/\\f\[[^]]*\]//g; s/\\[&%]//g')
names() {  # true when the page names $1 as a word of its own
  grep -Eq -- "(^|[^[:alnum:]-])$1([^[:alnum:]-]|$)" <<<"$words"
}

missing=()
options_of() {  # every --name a --help text holds, against the page
  local option options
  mapfile -t options < <(grep -o -- '--[a-z][a-z-]*[a-z]' <<<"$2" | sort -u)
  for option in "${options[@]}"; do
    names "$option" || missing+=("$1$option")
  done
}
usage=$("$cli" --help) || fail "$cli --help failed"
options_of "" "$usage"
commands=$(sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p' <<<"$usage")
[[ -n $commands ]] || fail "$cli --help lists no command"
for command in $commands; do
  grep -qx "\.SS $command" <<<"$words" || missing+=("$command (no .SS section)")
  help=$("$cli" "$command" --help) || fail "$cli $command --help failed"
  options_of "$command " "$help"
done
((${#missing[@]} == 0)) || fail "$(basename "$cli_page") lacks what --help lists: ${missing[*]}"
echo "$# manual pages render cleanly within 80 columns; $(basename "$cli_page") names every" \
  "command and option of $(wc -w <<<"$commands") commands"
