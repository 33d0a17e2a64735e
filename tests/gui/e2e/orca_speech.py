#!/usr/bin/python3
"""Debian's Orca on the current session bus, with what it speaks written to a file.

usage: orca_speech.py DEBUG_FILE PREFS_DIR

Orca writes every utterance to its debug output as a line
    HH:MM:SS.ffffff - SPEECH OUTPUT: 'text' ...
whether or not a speech server runs; none is started here. Orca is started
without its own launcher's check for other Orca processes of the same user:
this one has a session bus and a display of its own, and other tests may run
theirs at the same time. Its settings live in PREFS_DIR; the caller gives it
a HOME and XDG folders of its own.
"""
import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    debug_file, prefs_dir = argv[1], argv[2]
    try:
        from orca import debug
    except ImportError:
        print("orca is not installed (tools/deps installs it)", file=sys.stderr)
        return 3
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_file, "w", buffering=1)

    from orca import orca
    manager = orca.getSettingsManager()
    # No speech server: the debug output is what is heard. No sounds either.
    manager.activate(prefs_dir, {"speechServerFactory": "none", "speechFactoryModules": [], "enableSound": False})
    return orca.main()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
