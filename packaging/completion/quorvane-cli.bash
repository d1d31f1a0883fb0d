# bash completion for quorvane-cli. The commands and each command's options are read from the
# program's own --help, so they never fall out of step with what it accepts.
_quorvane_cli() {
  local current=${COMP_WORDS[COMP_CWORD]} program=${COMP_WORDS[0]} words
  if ((COMP_CWORD == 1)); then
    words=$("$program" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p')
  elif [[ $current == -* ]]; then
    # The option table's lines: "  --wait <SECONDS>  ..." or "  -h, --help  ...".
    words=$("$program" "${COMP_WORDS[1]}" --help 2>/dev/null |
      sed -n 's/^  \(-[a-zA-Z], \)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p')
  else
    # Files, for settings files, password files and backup folders.
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -W "$words" -- "$current")
}
complete -o filenames -F _quorvane_cli quorvane-cli
