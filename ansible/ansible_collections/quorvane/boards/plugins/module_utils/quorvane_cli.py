# Runs quorvane-cli with --json and reads what it says; shared by the collection's modules.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# Exit statuses of quorvane-cli.
DONE, BOARD_FAILED, BAD_INPUT, NO_INTERFACE, PORT_BUSY = 0, 1, 2, 3, 4
EXIT_MEANINGS = {
    BAD_INPUT: "bad input (nothing was sent)",
    NO_INTERFACE: "no usable network interface",
    PORT_BUSY: "UDP port 8114 still busy after waiting",
}

# Every module takes these, used or not, so that one module_defaults group (or one set of site
# variables) fits them all.
COMMON_OPTIONS = dict(
    cli=dict(type="path"),
    interface=dict(type="str"),
    networks=dict(type="list", elements="str"),
    networks_only=dict(type="bool", default=False),
    rate=dict(type="int"),
    port_wait=dict(type="int", default=300),
    timeout=dict(type="float", default=1),
)


def cli_path(module):
    """quorvane-cli: the cli option, else the one on PATH."""
    if module.params.get("cli"):
        return module.params["cli"]
    return module.get_bin_path("quorvane-cli", required=True)


def search_args(params):
    """The options that say where a search goes: the interface, and the networks behind a router
    with their pace (and, with networks_only, nothing else)."""
    args = []
    if params.get("interface"):
        args += ["--interface", params["interface"]]
    for network in params.get("networks") or []:
        args += ["--network", network]
    if params.get("networks") and params.get("rate"):
        args += ["--rate", str(params["rate"])]
    if params.get("networks") and params.get("networks_only"):
        args.append("--networks-only")
    return args


def unique(addresses):
    """The addresses in their order, each once (where it first stands): a board named twice is
    sent its command once."""
    seen = set()
    return [a for a in addresses if not (a in seen or seen.add(a))]


def cli_command(module, args):
    """The command line that runs quorvane-cli with args."""
    return [cli_path(module)] + args + ["--port-wait", str(module.params["port_wait"])]


def run_cli(module, args, done=None):
    """Runs quorvane-cli with args; returns (rc, stdout, stderr). Fails the task on 2, 3 or 4,
    with done (what the task already did to boards: changed, boards) in its result."""
    command = cli_command(module, args)
    rc, out, err = module.run_command(command)
    if rc in EXIT_MEANINGS:
        module.fail_json(msg="quorvane-cli: %s: %s" % (EXIT_MEANINGS[rc], err.strip()),
                         rc=rc, cmd=command, stderr=err, **(done or {}))
    return rc, out, err


def report_of(module, rc, out, err, done=None):
    """The JSON document of a run (boards and summary); fails the task when there is none (a
    search that found no board, a file that could not be written), with done in its result."""
    try:
        return json.loads(out)
    except ValueError:
        module.fail_json(msg="quorvane-cli: %s" % (err.strip() or "no JSON document"), rc=rc,
                         stdout=out, stderr=err, **(done or {}))


def finish(module, rc, err, report, changed_when, failed_when, **result):
    """Ends the task with the run's boards and summary: changed when a board changed or its
    status is in changed_when, failed when one is in failed_when or the run did not end with 0.
    A skipped board (one no run could do) is a warning."""
    boards = report["boards"]
    for warning in board_errors(boards, ("skipped",)):
        module.warn(warning)
    result.update(changed=any(b["changed"] or b["status"] in changed_when for b in boards),
                  boards=boards,
                  summary=report["summary"])
    errors = board_errors(boards, failed_when)
    if errors or rc != DONE:
        module.fail_json(msg="; ".join(errors) or err.strip(), **result)
    module.exit_json(**result)


def board_errors(boards, bad):
    """'ADDRESS: STATUS: ERROR' for each board whose status is in bad."""
    return ["%s: %s: %s" % (b["address"], b["status"], b.get("error", ""))
            for b in boards if b["status"] in bad]
