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
author: The Quorvane developers
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  address:
    description: The boards' IPv4 addresses, one or a list.
    type: list
    elements: str
    required: true
  command:
    description: What to do.
    type: str
    required: true
    choices: [restart, lock, unlock, config_mode_on, config_mode_off]
  timeout:
    description: How long to wait for each answer, in seconds (asked 3 times).
    type: float
    default: 1
  interface:
    description: Not used by this module; accepted so one set of site variables fits all.
    type: str
notes:
  - In check mode nothing is sent and nothing is reported changed.
"""

EXAMPLES = r"""
- name: Lock the keys of the hall's boards
  quorvane.boards.board_command:
    address: [10.0.1.20, 10.0.1.21]
    command: lock
"""

RETURN = r"""
boards:
  description: One entry per address, as quorvane-cli --json reports it.
  returned: always
  type: list
  elements: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, board_errors, report_of, run_cli)

ARGUMENTS = {
    "restart": ["restart"],
    "lock": ["lock"],
    "unlock": ["unlock"],
    "config_mode_on": ["config-mode", "{address}", "on"],
    "config_mode_off": ["config-mode", "{address}", "off"],
}


def main():
    module = AnsibleModule(
        argument_spec=dict(
            COMMON_OPTIONS,
            address=dict(type="list", elements="str", required=True),
            command=dict(type="str", required=True, choices=list(ARGUMENTS)),
            timeout=dict(type="float", default=1)),
        supports_check_mode=True)
    if module.check_mode:
        module.exit_json(changed=False, boards=[])
    boards = []
    for address in module.params["address"]:
        words = ARGUMENTS[module.params["command"]]
        args = [w.format(address=address) for w in words]
        if "{address}" not in words:
            args.append(address)
        args += ["--json"]
        if module.params["command"] != "restart":
            args += ["--timeout", str(module.params["timeout"])]
        rc, out, err = run_cli(module, args)
        boards += report_of(module, rc, out, err)["boards"]
    changed = any(b["status"] in ("changed", "sent") for b in boards)
    errors = board_errors(boards, ("failed", "no_answer", "refused"))
    if errors:
        module.fail_json(msg="; ".join(errors), changed=changed, boards=boards)
    module.exit_json(changed=changed, boards=boards)


if __name__ == "__main__":
    main()
