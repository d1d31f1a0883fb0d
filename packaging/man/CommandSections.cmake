# Writes a help2man include file for quorvane-cli: its synopsis, and a COMMANDS section with
# each command's own --help, so the manual page documents every option the program takes.
# Usage: cmake -DCLI=path/to/quorvane-cli -DOUT=file.h2m -P CommandSections.cmake
function(roff_verbatim text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  # A line starting with a dot or an apostrophe would be a request.
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${CLI} --help failed")
endif()
string(REGEX MATCHALL "\n  [a-z][a-z-]*  " command_lines "${usage}")
set(page "[SYNOPSIS]\n.B quorvane\\-cli\n.I COMMAND\n.RI [ OPTIONS ]\n\n[COMMANDS]\n")
foreach(line IN LISTS command_lines)
  string(STRIP "${line}" command)
  execute_process(COMMAND "${CLI}" "${command}" --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CLI} ${command} --help failed")
  endif()
  roff_verbatim("${help}" help)
  roff_verbatim("${command}" heading)
  string(APPEND page ".SS ${heading}\n.nf\n${help}.fi\n")
endforeach()
# Backups hold MQTT passwords and keys: who may read them belongs in the page.
string(APPEND page "[FILES]
.TP
.IR DIR /*.json
What backup writes in its folder: one settings file per board, named by its
ID, and index.json.
They are created readable and writable by their owner alone (mode 0600,
whatever the umask), as they hold MQTT passwords and keys.
A link at a file's name is replaced by the new file, never written through.
")
# What reaches a pipe on Windows differs from what a console shows.
string(APPEND page "[ENCODING]
Output to a pipe or a file is UTF\\-8, on Linux and on Windows.
In a Windows console (cmd, PowerShell, Windows Terminal) the text is written as
characters, right whatever the console's code page, which the program leaves
as it was.
Windows PowerShell 5.1 reads a program's piped output in the console's code
page: set
.B [Console]::OutputEncoding = [Text.Encoding]::UTF8
first, or read the output from a file, to keep Chinese IDs.
.B findstr
reads its pattern in the console's code page, so a Chinese pattern does not
match UTF\\-8 output: use PowerShell's
.B Select\\-String
after setting the output encoding as above.
")
file(WRITE "${OUT}" "${page}")
