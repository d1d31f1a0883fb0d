#!/usr/bin/python
# Saves the settings of every board of a site into a folder on the managed host.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: board_backup
short_description: Back up the settings of every board a site's search finds
description:
  - Runs C(quorvane-cli backup --out DEST --json) on the managed host. Every board of firmware
    2.0 or later that answers is read and saved as one settings file, named by its ID, into
    I(dest), with C(index.json) listing every board found and what became of it.
  - A settings file that the backup wrote is what M(quorvane.boards.board_settings) takes as
    I(src) to put it back.
version_added: "2.41.0"
author: The Quorvane developers
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  dest:
    description: The folder on the managed host; made when missing, its files replaced board by board.
    type: path
    required: true
  interface:
    description: Search on this network interface only.
    type: str
  wait:
    description: How long to collect the search's answers, in seconds.
    type: float
    default: 2
  timeout:
    description: How long to wait for each board's answer, in seconds (asked 3 times).
    type: float
    default: 1
notes:
  - The task fails when a board found did not answer; the files of the others are written.
  - In check mode nothing is read or written.
"""

EXAMPLES = r"""
- name: Back up this site's boards
  quorvane.boards.board_backup:
    dest: /var/backups/relays/{{ inventory_hostname }}
    interface: "{{ board_interface }}"
"""

RETURN = r"""
boards:
  description: Every board found, with its status (saved, no_answer, old_firmware, not_restorable) and its file.
  returned: always
  type: list
  elements: dict
summary:
  description: The number of boards in all and of each status.
  returned: always
  type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, finish, report_of, run_cli)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            COMMON_OPTIONS,
            dest=dict(type="path", required=True),
            wait=dict(type="float", default=2),
            timeout=dict(type="float", default=1)),
        supports_check_mode=True)
    args = ["backup", "--out", module.params["dest"], "--json",
            "--wait", str(module.params["wait"]), "--timeout", str(module.params["timeout"])]
    if module.params["interface"]:
        args += ["--interface", module.params["interface"]]
    # Check mode reads the boards and compares them with their files; nothing is written.
    if module.check_mode:
        args.append("--dry-run")
    rc, out, err = run_cli(module, args)
    finish(module, rc, err, report_of(module, rc, out, err),
           changed_when=("would_change",), failed_when=("no_answer", "failed"))


if __name__ == "__main__":
    main()
