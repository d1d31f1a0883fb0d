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
author: The Quorvane developers (!UNKNOWN)
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  address:
    description:
      - The boards' IPv4 addresses, one or a list. Exactly one of I(address) and I(all).
      - An address given twice is written once.
    type: list
    elements: str
  all:
    description:
      - C(true) for every board the search on this host finds. C(false) is the same as leaving
        it out, so I(address) is then needed.
    type: bool
  interface:
    description: With I(all), search on this network interface only.
    type: str
  settings:
    description:
      - The fields to set, named as quorvane-cli's settings files name them; fields not given
        are left out. Exactly one of I(settings) and I(src).
      - C(mqttPassword) and C(bemfaKey) are never logged, and I(boards) and C(--diff) show them
        as C(********).
    type: dict
    suboptions:
      powerOnState:
        description: C(Off), C(On) or C(Remember).
        type: raw
      workMode:
        description: C(TcpClient), C(TcpServer), C(HttpGet), C(BemfaTcp) or C(Mqtt).
        type: raw
      ipMode:
        description: C(Dynamic) or C(Static).
        type: raw
      customIdEnabled:
        description: Whether the board uses I(customId).
        type: raw
      customId:
        description: The board's own ID.
        type: raw
      ipAddress:
        description: The static address.
        type: raw
      gateway:
        description: The static gateway.
        type: raw
      netmask:
        description: The static netmask.
        type: raw
      serverAddress:
        description: The server of the TCP and HTTP modes.
        type: raw
      serverPort:
        description: Its port, in decimal digits.
        type: raw
      heartbeatMode:
        description: C(None), C(Heartbeat) or C(IdAsHeartbeat).
        type: raw
      reconnectHourly:
        description: Whether the board reconnects every hour.
        type: raw
      reconnectOnSilence:
        description: Whether the board reconnects when the server is silent.
        type: raw
      bemfaKey:
        description: The Bemfa key; a secret, never logged or shown.
        type: raw
      mqttHost:
        description: The MQTT broker.
        type: raw
      mqttPort:
        description: Its port, in decimal digits.
        type: raw
      mqttAccount:
        description: The MQTT account.
        type: raw
      mqttPassword:
        description: The MQTT password; a secret, never logged or shown.
        type: raw
      mqttClientId:
        description: The MQTT client ID.
        type: raw
      mqttSubscribeTopic:
        description: The topic the board subscribes to.
        type: raw
      mqttPublishTopic:
        description: The topic it publishes to.
        type: raw
  src:
    description:
      - A settings file on the managed host, such as one M(quorvane.boards.board_backup) wrote.
      - Its C(mqttPassword) and C(bemfaKey) are shown as C(********) in I(boards) and C(--diff).
    type: path
  wait:
    description: With I(all), how long to collect the search's answers, in seconds.
    type: float
    default: 2
attributes:
  check_mode:
    description: Can run in check mode and say whether anything would change.
    support: full
    details:
      - Each board is read and compared (C(quorvane-cli apply --dry-run)); nothing is written,
        and I(boards) lists the boards that would change as C(would_change).
  diff_mode:
    description: Shows each board's differing fields before and after with C(--diff).
    support: full
    details: C(mqttPassword) and C(bemfaKey) show as C(********) on both sides.
notes:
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
  description:
    - One entry per board, also when the task fails.
    - A C(skipped) board (firmware below 2.0, whose settings cannot be read) is a warning, not a
      failure.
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
      description:
        - Its ID from the search with I(all), empty with I(address); a dict with C(gbkHex) when
          its bytes are not GBK.
      returned: always
      type: raw
      sample: Relay1
    status:
      description:
        - C(changed) (written and verified), C(unchanged) (it already held these settings),
          C(would_change) (check mode), C(failed) (not written, or holding something else
          afterwards; see I(error)), C(no_answer), C(refused) (nothing was written, since the
          settings do not fit the board or it is not the one a backup was taken from) or C(skipped)
          (firmware below 2.0).
      returned: always
      type: str
      sample: changed
    changed:
      description: Whether something was written to the board and verified.
      returned: always
      type: bool
      sample: true
    diff:
      description:
        - Field name to C([before, after]) for the fields that would change, that changed or
          (C(failed)) that were written against what was read back. A value one side lacks is
          C(null); C(mqttPassword) and C(bemfaKey) show as C(********).
      returned: always
      type: dict
      sample: {"workMode": ["TcpClient", "Mqtt"], "mqttPassword": ["********", "********"]}
    error:
      description: Why, in words.
      returned: when the board failed, did not answer, was refused or was skipped
      type: str
      sample: firmware below 2.0; its settings cannot be read, so nothing was written
  sample:
    - address: 10.0.1.20
      id: Relay1
      status: changed
      changed: true
      diff: {"mqttHost": [null, "broker.example"], "workMode": ["TcpClient", "Mqtt"]}
summary:
  description: The number of boards in all (C(total)) and of each status that occurred.
  returned: always
  type: dict
  contains:
    total:
      description: How many boards the task named or the search found.
      returned: always
      type: int
      sample: 2
  sample:
    total: 2
    changed: 1
    unchanged: 1
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, finish, report_of, run_cli, unique, search_args)

# The fields of a settings file; the secrets among them are never logged and never shown.
FIELDS = ("powerOnState", "workMode", "ipMode", "customIdEnabled", "customId", "ipAddress",
          "gateway", "netmask", "serverAddress", "serverPort", "heartbeatMode", "reconnectHourly",
          "reconnectOnSilence", "bemfaKey", "mqttHost", "mqttPort", "mqttAccount",
          "mqttPassword", "mqttClientId", "mqttSubscribeTopic", "mqttPublishTopic")
SECRETS = ("mqttPassword", "bemfaKey")
MASK = "********"


def masked(boards):
    """The boards with each secret of their diffs as MASK (a value a side lacks stays null):
    a file given as src holds secrets the module never sees, so they are hidden by name."""
    for board in boards:
        for field, values in (board.get("diff") or {}).items():
            if field in SECRETS:
                board["diff"][field] = [None if v is None else MASK for v in values]
    return boards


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
            all=dict(type="bool"),
            settings=dict(type="dict", options=dict(
                (field, dict(type="raw", no_log=field in SECRETS)) for field in FIELDS)),
            src=dict(type="path"),
            wait=dict(type="float", default=2)),
        required_one_of=[("address", "all"), ("settings", "src")],
        mutually_exclusive=[("address", "all"), ("settings", "src")],
        supports_check_mode=True)
    params = module.params
    # required_one_of counts all: false as given; it names no board, though.
    if not params["all"] and not params["address"]:
        module.fail_json(msg="one of address or all: true is required", changed=False, boards=[])
    path = params["src"]
    made = None
    if params["settings"] is not None:
        # Ansible gives every field, those not set as None: only the set ones are written. The
        # command line reads a regular file: the dict goes through one (mode 0600), removed
        # afterwards.
        wanted = dict((k, v) for k, v in params["settings"].items() if v is not None)
        handle, made = tempfile.mkstemp(prefix="quorvane-settings-", suffix=".json")
        with os.fdopen(handle, "w") as out:
            json.dump({"settings": wanted}, out, ensure_ascii=False)
        path = made
    try:
        args = ["apply", path, "--json", "--timeout", str(params["timeout"])]
        if params["all"]:
            args += ["--all", "--wait", str(params["wait"])]
            args += search_args(params)
        else:
            for address in unique(params["address"]):
                args += ["--to", address]
        args += ["--dry-run"] if module.check_mode else ["--yes"]
        rc, out, err = run_cli(module, args)
    finally:
        if made:
            os.unlink(made)
    report = report_of(module, rc, out, err)
    masked(report["boards"])
    # _diff is how AnsibleModule says --diff was given; it has no public name.
    diffing = module._diff  # pylint: disable=protected-access
    extra = dict(diff=diff_of(report["boards"])) if diffing else {}
    finish(module, rc, err, report,
           changed_when=("would_change",) if module.check_mode else ("changed",),
           failed_when=("failed", "no_answer", "refused"), **extra)


if __name__ == "__main__":
    main()
