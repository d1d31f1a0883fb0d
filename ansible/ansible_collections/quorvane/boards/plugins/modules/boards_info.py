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
  - A broadcast never crosses a router. Run it on one host per site, or name the networks behind
    a router in I(networks).
  - While another program holds port 8114 it waits for it, up to I(port_wait) seconds.
version_added: "2.41.0"
author: The Quorvane developers (!UNKNOWN)
extends_documentation_fragment:
  - quorvane.boards.cli
options:
  wait:
    description: How long to collect answers, in seconds.
    type: float
    default: 2
  timeout:
    description:
      - Not used by this module, whose search collects answers for I(wait); accepted so one set
        of site variables fits all.
attributes:
  check_mode:
    description: Runs in check mode as it does otherwise; it only asks.
    support: full
  diff_mode:
    description: Changes nothing, so has nothing to show with C(--diff).
    support: N/A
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
      returned: always
      type: str
      sample: 10.0.1.20
    id:
      description: Its ID; a dict with C(gbkHex) when its bytes are not GBK.
      returned: always
      type: raw
      sample: Relay1
    status:
      description: C(found).
      returned: always
      type: str
      sample: found
    version:
      description: Its firmware version; a dict with C(gbkHex) when its bytes are not GBK.
      returned: always
      type: raw
      sample: "2.1"
    prohibited:
      description: Its prohibit flag.
      returned: always
      type: bool
      sample: false
    interface:
      description: The interface its answer came in on.
      returned: always
      type: str
      sample: eth1
    network:
      description: The network of I(networks) it was found in.
      returned: for a board of I(networks)
      type: str
      sample: 10.2.0.0/24
  sample:
    - address: 10.0.1.20
      id: Relay1
      status: found
      version: "2.1"
      prohibited: false
      interface: eth1
summary:
  description: The number of boards found, as C(total) and C(found).
  returned: always
  type: dict
  contains:
    total:
      description: How many boards answered.
      returned: always
      type: int
      sample: 1
  sample:
    total: 1
    found: 1
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quorvane.boards.plugins.module_utils.quorvane_cli import (
    COMMON_OPTIONS, report_of, run_cli, search_args)


def main():
    module = AnsibleModule(
        argument_spec=dict(COMMON_OPTIONS, wait=dict(type="float", default=2)),
        supports_check_mode=True)
    args = ["discover", "--json", "--wait", str(module.params["wait"])]
    args += search_args(module.params)
    rc, out, err = run_cli(module, args)
    # No board found is an answer, not a failure: the document then lists none.
    report = report_of(module, rc, out, err)
    module.exit_json(changed=False, boards=report["boards"], summary=report["summary"])


if __name__ == "__main__":
    main()
