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
  - A file that already holds its board's settings is left as it is, so a second backup of
    boards that did not change changes nothing.
  - A settings file that the backup wrote is what M(quorvane.boards.board_settings) takes as
    I(src) to put it back.
version_added: "2.41.0"
author: The Quorvane developers (!UNKNOWN)
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  dest:
    description:
      - The folder on the managed host; made when missing, a board's file replaced only when its
        settings differ.
    type: path
    required: true
  wait:
    description: How long to collect the search's answers, in seconds.
    type: float
    default: 2
attributes:
  check_mode:
    description: Can run in check mode and say whether any file would change.
    support: full
    details:
      - Every board is read and compared with its file in I(dest) (C(quorvane-cli backup
        --dry-run)); nothing is written and no folder is made.
  diff_mode:
    description: Shows what changed when run with C(--diff).
    support: none
    details: I(boards) says whose file was written; C(--diff) shows nothing more.
notes:
  - The task fails when a board found did not answer; the files of the others are written.
"""

EXAMPLES = r"""
- name: Back up this site's boards
  quorvane.boards.board_backup:
    dest: /var/backups/relays/{{ inventory_hostname }}
    interface: "{{ board_interface }}"
"""

RETURN = r"""
boards:
  description: Every board found and what became of it, also when the task fails.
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
      description: Its ID from the search; a dict with C(gbkHex) when its bytes are not GBK.
      returned: always
      type: raw
      sample: Relay1
    status:
      description:
        - C(saved) (its file was written), C(unchanged) (its file already held these settings),
          C(would_change) (check mode; its file would be written), C(old_firmware) (below 2.0, whose
          settings cannot be read), C(no_answer), C(failed) (its file could not be written), or
          C(not_restorable) (saved, but the write checks would refuse to send it back as it is; see
          I(error)).
      returned: always
      type: str
      sample: saved
    changed:
      description: Whether its file was written.
      returned: always
      type: bool
      sample: true
    diff:
      description: Empty for a backup, which writes nothing to the board.
      returned: always
      type: dict
      sample: {}
    error:
      description: Why, in words.
      returned: when the board could not be saved, or cannot be restored as it is
      type: str
      sample: firmware below 2.0; its settings cannot be read
    file:
      description: The name of its settings file in I(dest).
      returned: when the board was read
      type: str
      sample: Relay1.json
  sample:
    - address: 10.0.1.20
      id: Relay1
      status: saved
      changed: true
      diff: {}
      file: Relay1.json
summary:
  description: The number of boards in all (C(total)) and of each status that occurred.
  returned: always
  type: dict
  contains:
    total:
      description: How many boards the search found.
      returned: always
      type: int
      sample: 3
  sample:
    total: 3
    saved: 1
    unchanged: 1
    old_firmware: 1
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, finish, report_of, run_cli, search_args)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            COMMON_OPTIONS,
            dest=dict(type="path", required=True),
            wait=dict(type="float", default=2)),
        supports_check_mode=True)
    args = ["backup", "--out", module.params["dest"], "--json",
            "--wait", str(module.params["wait"]), "--timeout", str(module.params["timeout"])]
    args += search_args(module.params)
    # Check mode reads the boards and compares them with their files; nothing is written.
    if module.check_mode:
        args.append("--dry-run")
    rc, out, err = run_cli(module, args)
    finish(module, rc, err, report_of(module, rc, out, err),
           changed_when=("would_change",), failed_when=("no_answer", "failed"))


if __name__ == "__main__":
    main()
