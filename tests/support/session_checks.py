"""What the checks run inside the headless session scripts
(scripts/wayland-session.sh, scripts/gnome-session.sh) share: failures
gathered rather than stopping at the first, and the sessions' helper tools
driven one command a line."""
import os
import subprocess
import sys

WAIT = 10  # seconds any one step may take before a check gives up

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("FAIL:", message, file=sys.stderr)


def environment_has(script, *names):
    """Whether every variable named is set; says which is not."""
    for name in names:
        if not os.environ.get(name):
            print(f"{script}: {name} is not set", file=sys.stderr)
            return False
    return True


class Tool:
    """A helper program that reads one command a line and answers each with
    "ok", "ok VALUE" or what went wrong."""

    def __init__(self, path):
        self.name = os.path.basename(path)
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def __call__(self, command):
        """The value after "ok", or a RuntimeError."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline().strip()
        if reply != "ok" and not reply.startswith("ok "):
            raise RuntimeError(f"{self.name}: {command!r} gave {reply!r}")
        return reply[3:]

    def finish(self):
        """Closes the tool's input; whether it then ended cleanly."""
        self.process.stdin.close()
        return self.process.wait(WAIT) == 0
