# The options every module of the collection takes: where quorvane-cli is, and how long to wait
# for the boards' port.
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
"""
