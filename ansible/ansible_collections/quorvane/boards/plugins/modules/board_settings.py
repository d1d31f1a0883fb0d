#!/usr/bin/python
# Applies settings to boards, writing only what differs and verifying what was written.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: board_settings
short_description: Apply settings to WiFi relay boards and verify them
description:
  - Runs C(quorvane-cli apply --json) on the managed host. For each board it reads the
    settings, writes the record only when a field differs (after the same checks as the
    window's write), waits for the board to restart and answer, and compares what it holds with
    what was written.
  - Fields not named keep each board's values. A field the resulting settings do not carry
    (another work mode's field, say) is refused rather than dropped.
version_added: "2.41.0"
author: The Quorvane developers
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  address:
    description: The boards' IPv4 addresses, one or a list. Exactly one of I(address) and I(all).
    type: list
    elements: str
  all:
    description: Every board the search on this host finds.
    type: bool
    default: false
  interface:
    description: With I(all), search on this network interface only.
    type: str
  settings:
    description:
      - The fields to set, named as quorvane-cli's settings files name them (C(workMode),
        C(mqttHost), C(powerOnState), ...). Exactly one of I(settings) and I(src).
    type: dict
  src:
    description: A settings file on the managed host, such as one M(quorvane.boards.board_backup) wrote.
    type: path
  wait:
    description: With I(all), how long to collect the search's answers, in seconds.
    type: float
    default: 2
  timeout:
    description: How long to wait for each board's answer, in seconds (asked 3 times).
    type: float
    default: 1
notes:
  - Supports check mode (nothing is written; C(changed) says whether anything would be) and
    C(--diff) (each board's fields before and after).
  - The task fails when any board failed, did not answer or was refused; the others are still
    written.
"""

EXAMPLES = r"""
- name: Every board of the site to MQTT
  quorvane.boards.board_settings:
    all: true
    interface: "{{ board_interface }}"
    settings:
      workMode: Mqtt
      mqttHost: broker.example
      mqttPort: "1883"
      mqttClientId: hall-relay
      mqttSubscribeTopic: hall/in
      mqttPublishTopic: hall/out

- name: Put a backup back
  quorvane.boards.board_settings:
    address: 10.0.1.20
    src: /var/backups/relays/hall/Relay1.json
"""

RETURN = r"""
boards:
  description: One entry per board with its status (changed, unchanged, would_change, failed, no_answer, refused, old_firmware) and diff.
  returned: always
  type: list
  elements: dict
summary:
  description: The number of boards in all and of each status.
  returned: always
  type: dict
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, finish, report_of, run_cli)


def diff_of(boards):
    """What Ansible shows with --diff: per board, the differing fields before and after."""
    shown = []
    for board in boards:
        if not board.get("diff"):
            continue
        before = dict((field, values[0]) for field, values in board["diff"].items())
        after = dict((field, values[1]) for field, values in board["diff"].items())
        shown.append(dict(before=json.dumps(before, indent=2, ensure_ascii=False) + "\n",
                          after=json.dumps(after, indent=2, ensure_ascii=False) + "\n",
                          before_header=board["address"], after_header=board["address"]))
    return shown


def main():
    module = AnsibleModule(
        argument_spec=dict(
            COMMON_OPTIONS,
            address=dict(type="list", elements="str"),
            all=dict(type="bool", default=False),
            settings=dict(type="dict"),
            src=dict(type="path"),
            wait=dict(type="float", default=2),
            timeout=dict(type="float", default=1)),
        required_one_of=[("address", "all"), ("settings", "src")],
        mutually_exclusive=[("address", "all"), ("settings", "src")],
        supports_check_mode=True)
    params = module.params
    path = params["src"]
    made = None
    if params["settings"] is not None:
        # The command line reads a regular file: the dict goes through one, removed afterwards.
        handle, made = tempfile.mkstemp(prefix="quorvane-settings-", suffix=".json")
        with os.fdopen(handle, "w") as out:
            json.dump({"settings": params["settings"]}, out, ensure_ascii=False)
        path = made
    try:
        args = ["apply", path, "--json", "--timeout", str(params["timeout"])]
        if params["all"]:
            args += ["--all", "--wait", str(params["wait"])]
            if params["interface"]:
                args += ["--interface", params["interface"]]
        else:
            for address in params["address"]:
                args += ["--to", address]
        args += ["--dry-run"] if module.check_mode else ["--yes"]
        rc, out, err = run_cli(module, args)
    finally:
        if made:
            os.unlink(made)
    report = report_of(module, rc, out, err)
    extra = dict(diff=diff_of(report["boards"])) if module._diff else {}
    finish(module, rc, err, report,
           changed_when=("would_change",) if module.check_mode else ("changed",),
           failed_when=("failed", "no_answer", "refused", "old_firmware"), **extra)

if __name__ == "__main__":
    main()
