#!/usr/bin/python
# Lists the boards that answer the search on this host's networks.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: boards_info
short_description: Find the WiFi relay boards on this host's networks
description:
  - Runs C(quorvane-cli discover --json) on the managed host. It sends the search from UDP port
    8114 to the limited broadcast and to the broadcast address of every up IPv4 interface (only
    I(interface)'s with that option) and lists each board that answered once, by address.
  - A broadcast never crosses a router, so run it on one host per site.
  - While another program holds port 8114 it waits for it, up to I(port_wait) seconds.
version_added: "2.41.0"
author: The Quorvane developers
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  interface:
    description: Search on this network interface only.
    type: str
  wait:
    description: How long to collect answers, in seconds.
    type: float
    default: 2
notes:
  - Finding no board is no failure; I(boards) is then empty.
"""

EXAMPLES = r"""
- name: Find the boards of this site
  quorvane.boards.boards_info:
    interface: eth1
  register: found

- name: Say how many answered
  ansible.builtin.debug:
    msg: "{{ found.boards | length }} boards"
"""

RETURN = r"""
boards:
  description: The boards that answered, each once.
  returned: always
  type: list
  elements: dict
  contains:
    address:
      description: The board's IPv4 address.
      type: str
    id:
      description: Its ID, or an object with gbkHex when its bytes are not GBK.
      type: raw
    version:
      description: Its firmware version.
      type: str
    prohibited:
      description: Its prohibit flag.
      type: bool
    interface:
      description: The interface its answer came in on.
      type: str
"""

import json

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, run_cli)


def main():
    module = AnsibleModule(
        argument_spec=dict(COMMON_OPTIONS, wait=dict(type="float", default=2)),
        supports_check_mode=True)
    args = ["discover", "--json", "--wait", str(module.params["wait"])]
    if module.params["interface"]:
        args += ["--interface", module.params["interface"]]
    rc, out, err = run_cli(module, args)
    boards = [json.loads(line) for line in out.splitlines() if line.strip()]
    module.exit_json(changed=False, boards=boards)


if __name__ == "__main__":
    main()
