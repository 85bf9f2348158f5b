"""Failures that say what was expected and what was seen, and bounded polling."""

import os
import time


def patience(timeout):
    """A wait's bound stretched by how loaded the machine is: with more
    runnable processes than cores the editor, the X server and the
    accessibility bus all answer late, while what is awaited stays the same.
    ORVENDAL_E2E_PATIENCE multiplies every bound as well."""
    try:
        load = os.getloadavg()[0] / (os.cpu_count() or 1)
    except OSError:
        load = 0.0
    factor = min(4.0, max(1.0, load))
    try:
        factor *= max(1.0, float(os.environ.get("ORVENDAL_E2E_PATIENCE", "1")))
    except ValueError:
        pass
    return timeout * factor


class ScenarioFailure(Exception):
    def __init__(self, expected, seen):
        super().__init__("expected %s\n    seen %s" % (expected, seen))
        self.expected, self.seen = expected, seen


def wait_for(probe, what, timeout=10.0, interval=0.05):
    """Polls probe() until it returns a true value and returns that value.
    After the deadline it fails, naming what was awaited and the last value seen."""
    timeout = patience(timeout)
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() >= deadline:
            raise ScenarioFailure("%s within %.0f s" % (what, timeout), "last probe gave %r" % (last,))
        time.sleep(interval)


def wait_until_equal(probe, expected, what, timeout=10.0, interval=0.05):
    """Polls probe() until it returns expected; fails showing both values."""
    deadline = time.monotonic() + patience(timeout)
    while True:
        seen = probe()
        if seen == expected:
            return seen
        if time.monotonic() >= deadline:
            raise ScenarioFailure("%s to be %r" % (what, expected), repr(seen))
        time.sleep(interval)


def check_equal(seen, expected, what):
    if seen != expected:
        raise ScenarioFailure("%s to be %r" % (what, expected), repr(seen))
