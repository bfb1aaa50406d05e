"""What the checks run inside scripts/gnome-session.sh share: failures
gathered rather than stopping at the first, and the session's tool
(tests/gnome/gnome-tool.py) driven one command at a time."""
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
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def __call__(self, command):
        """The value after "ok", or a RuntimeError."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline().strip()
        if reply != "ok" and not reply.startswith("ok "):
            raise RuntimeError(f"gnome-tool: {command!r} gave {reply!r}")
        return reply[3:]
