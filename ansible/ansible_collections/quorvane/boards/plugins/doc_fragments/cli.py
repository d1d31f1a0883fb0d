# The options every module of the collection takes (where quorvane-cli is, how long to wait for
# the boards' port and for each answer, which interface and networks), and the attributes they
# share.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  port_wait:
    description:
      - How long to wait for UDP port 8114 while another program holds it, in seconds. Tasks on
        one machine (several forks, say) take turns at the port this way.
    type: int
    default: 300
  cli:
    description: The path of quorvane-cli on the managed host; by default the one on C(PATH).
    type: path
  interface:
    description: Search on this network interface only.
    type: str
  networks:
    description:
      - Networks behind a router to search besides the host's own, in CIDR form (at most a /20
        each), such as C(10.2.0.0/24). Each is searched by its broadcast address and, paced, by
        an C("ss") to each of its addresses; a board there answers only when its gateway is set
        to the router.
    type: list
    elements: str
  rate:
    description:
      - With I(networks), the most datagrams a second their search sends; by default 2000.
    type: int
  networks_only:
    description:
      - With I(networks), search those networks only, not the host's own. Without it, boards on
        the host's own networks are found too, and a task with I(all) writes or backs them up
        as well.
    type: bool
    default: false
  timeout:
    description: How long to wait for each board's answer, in seconds (asked 3 times).
    type: float
    default: 1
attributes:
  action_group:
    description: Use C(group/quorvane.boards.boards) in C(module_defaults) to set its options.
    support: full
    membership:
      - quorvane.boards.boards
  platform:
    description: Runs on the managed host, which must be on the boards' network.
    support: full
    platforms: posix
"""
