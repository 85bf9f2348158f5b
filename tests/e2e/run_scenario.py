"""Runs one end-to-end scenario of the editor on a private X display.

    run_scenario.py --binary PATH --scenario NAME --workdir DIR

Exit status: 0 passed, 1 failed (expected and seen are printed and the
screenshot at the failure is kept in DIR), 77 skipped (a desktop tool is
missing on this machine).

With E2E_DEBUG_HANG=1 in the environment, a window that never shows leaves
the editor's stacks (gdb) and the window tree in DIR as hang.txt and tree.txt."""

import argparse
import importlib
import os
import shutil
import sys
import traceback

# The harness lives in the source tree; keep it free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.checks import ScenarioFailure  # noqa: E402
from harness.desktop import Desktop  # noqa: E402
import scenarios  # noqa: E402

# Scenarios of each topic live in scenarios_<topic>.py and register themselves
# in scenarios.ALL with the same decorator.
for _name in sorted(os.listdir(os.path.dirname(os.path.abspath(__file__)))):
    if _name.startswith("scenarios_") and _name.endswith(".py"):
        importlib.import_module(_name[:-3])

SKIP = 77
TOOLS = ["Xvfb", "xdotool", "xclip", "openbox", "import", "xprop", "dbus-daemon", "dbus-send"]


def missing_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi-bus-launcher")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi (for %s)" % sys.executable)
    return missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(scenarios.ALL))
    parser.add_argument("--workdir", required=True)
    opts = parser.parse_args()

    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing) + " (scripts/install-deps.sh test installs them)")
        return SKIP

    shutil.rmtree(opts.workdir, ignore_errors=True)
    desktop = Desktop(opts.workdir)
    shot = os.path.join(opts.workdir, "failure.png")
    try:
        return run(desktop, opts, shot)
    finally:
        desktop.stop()


def run(desktop, opts, shot):
    ctx = None
    try:
        desktop.start()
        # The accessibility client of this process must talk to the private desktop.
        os.environ["DISPLAY"] = desktop.display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.bus_address
        scenario = scenarios.ALL[opts.scenario]
        ctx = scenarios.Context(desktop, opts.binary)
        scenario(ctx)
        print("passed: " + opts.scenario)
        return 0
    except ScenarioFailure as failure:
        print("FAILED: %s\n  %s" % (opts.scenario, failure))
        # Where in the scenario it failed is enough; the harness frames add nothing.
        for frame in traceback.extract_tb(failure.__traceback__):
            name = os.path.basename(frame.filename)
            if name.startswith("scenarios"):
                print("  at %s:%d: %s" % (name, frame.lineno, frame.line))
    except Exception:
        print("FAILED: %s with an error of the harness or the editor" % opts.scenario)
        traceback.print_exc()
    if desktop.display:
        desktop.save_screenshot(shot)
        print("  screenshot at the failure: " + shot)
    if ctx is not None:
        log = ctx.log_tail()
        if log:
            print("  editor output:\n" + log)
    return 1


if __name__ == "__main__":
    sys.exit(main())
