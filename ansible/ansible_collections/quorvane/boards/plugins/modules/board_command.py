#!/usr/bin/python
# Sends one maintenance command to boards and waits for their answers.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: board_command
short_description: Restart a board, lock or unlock its keys, switch its configuration mode
description:
  - Runs the matching C(quorvane-cli) command with C(--json) for each address.
  - C(restart) sends "rest", which boards do not answer. C(lock) and C(unlock) ask the keys'
    state and change it only when needed. C(config_mode_on) and C(config_mode_off) ask the
    power-up configuration mode and set it only when needed.
version_added: "2.41.0"
author: The Quorvane developers (!UNKNOWN)
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  address:
    description:
      - The boards' IPv4 addresses, one or a list. An address given twice is commanded once.
      - Every address is checked by C(quorvane-cli --dry-run) before any board is sent
        anything; one it refuses fails the task with nothing sent.
    type: list
    elements: str
    required: true
  command:
    description: What to do.
    type: str
    required: true
    choices: [restart, lock, unlock, config_mode_on, config_mode_off]
  timeout:
    description:
      - How long to wait for each answer, in seconds (asked 3 times); C(restart) waits for none.
  interface:
    description: Not used by this module; accepted so one set of site variables fits all.
attributes:
  check_mode:
    description: Can run in check mode; nothing is sent.
    support: partial
    details:
      - The addresses are checked and nothing is sent; I(boards) lists each board with status
        C(would_change) and the command that was not sent.
      - The boards are not asked whether the command would change anything, so nothing is
        reported changed.
  diff_mode:
    description: Shows what changed when run with C(--diff).
    support: none
    details: I(boards) says which boards changed; C(--diff) shows nothing more.
notes:
  - A task that fails after commanding some boards still reports them in I(boards), and
    C(changed) when any of them changed.
"""

EXAMPLES = r"""
- name: Lock the keys of the hall's boards
  quorvane.boards.board_command:
    address: [10.0.1.20, 10.0.1.21]
    command: lock
"""

RETURN = r"""
boards:
  description: One entry per address, as quorvane-cli --json reports it, also when the task fails.
  returned: always
  type: list
  elements: dict
  contains:
    address:
      description: The board's IPv4 address.
      returned: always
      type: str
      sample: 10.0.1.20
    id:
      description: Empty, since the board is named by its address.
      returned: always
      type: raw
      sample: ""
    status:
      description:
        - C(changed) or C(unchanged) (C(lock), C(unlock), C(config_mode_on) and C(config_mode_off),
          by whether it had to be set), C(sent) (C(restart), which boards do not answer),
          C(would_change) (check mode), C(failed), C(no_answer) or C(refused).
      returned: always
      type: str
      sample: changed
    changed:
      description: Whether the board was changed.
      returned: always
      type: bool
      sample: true
    diff:
      description: Empty; the command is not a field of the board's settings.
      returned: always
      type: dict
      sample: {}
    error:
      description: Why, in words.
      returned: when the board failed, did not answer or was refused
      type: str
      sample: 'no answer from 10.0.1.21 to "qh" (asked 3 times, 1 s each)'
    command:
      description: The command that was not sent.
      returned: in check mode
      type: str
      sample: lock
  sample:
    - address: 10.0.1.20
      id: ""
      status: changed
      changed: true
      diff: {}
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, DONE, board_errors, cli_command, report_of, run_cli, unique)

ARGUMENTS = {
    "restart": ["restart"],
    "lock": ["lock"],
    "unlock": ["unlock"],
    "config_mode_on": ["config-mode", "{address}", "on"],
    "config_mode_off": ["config-mode", "{address}", "off"],
}
CHANGED = ("changed", "sent")


def arguments(params, address):
    """quorvane-cli's arguments for the command to one address."""
    words = ARGUMENTS[params["command"]]
    args = [w.format(address=address) for w in words]
    if "{address}" not in words:
        args.append(address)
    args += ["--json"]
    if params["command"] != "restart":
        args += ["--timeout", str(params["timeout"])]
    return args


def dry_runs(module, addresses):
    """Every address's dry run, before any board is sent anything: the command line checks each
    address and option as a real run does. Fails the task naming the first one it refuses;
    returns the boards the runs would command."""
    boards = []
    for address in addresses:
        rc, out, err = module.run_command(
            cli_command(module, arguments(module.params, address) + ["--dry-run"]))
        if rc != DONE:
            module.fail_json(msg="%s was refused before any board was sent anything: %s"
                             % (address, err.strip() or "quorvane-cli ended with %d" % rc),
                             rc=rc, changed=False, boards=[])
        boards += report_of(module, rc, out, err)["boards"]
    return boards


def main():
    module = AnsibleModule(
        argument_spec=dict(
            COMMON_OPTIONS,
            address=dict(type="list", elements="str", required=True),
            command=dict(type="str", required=True, choices=list(ARGUMENTS))),
        supports_check_mode=True)
    addresses = unique(module.params["address"])
    if not addresses:
        module.fail_json(msg="no address", changed=False, boards=[])
    planned = dry_runs(module, addresses)
    if module.check_mode:
        module.exit_json(changed=False, boards=planned)
    boards = []
    for address in addresses:
        done = dict(changed=any(b["status"] in CHANGED for b in boards), boards=boards)
        rc, out, err = run_cli(module, arguments(module.params, address), done)
        boards += report_of(module, rc, out, err, done)["boards"]
    changed = any(b["status"] in CHANGED for b in boards)
    errors = board_errors(boards, ("failed", "no_answer", "refused"))
    if errors:
        module.fail_json(msg="; ".join(errors), changed=changed, boards=boards)
    module.exit_json(changed=changed, boards=boards)


if __name__ == "__main__":
    main()
