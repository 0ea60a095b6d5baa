#!/usr/bin/python3
"""Runs Orca, at its default settings, for one end-to-end test.

usage: orca_for_tests.py LOG

Orca writes everything it does, and each thing it says ("SPEECH OUTPUT:
'...'"), to LOG, a line at a time so that the test can read it as it goes.
Two things of the launcher's are left out: it refuses to start while any
other Orca of the same user runs (tests run side by side, each on a bus of
its own), and it renames its process "orca", which a user's own Orca would
take for a rival and replace.
"""
import importlib.machinery
import importlib.util
import sys

launcher_path = "/usr/bin/orca"
loader = importlib.machinery.SourceFileLoader("orca_launcher", launcher_path)
spec = importlib.util.spec_from_loader("orca_launcher", loader)
launcher = importlib.util.module_from_spec(spec)
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
launcher.setProcessName = lambda name: False

from orca import debug  # noqa: E402  (the launcher sets the module path)

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
sys.argv = ["orca"]
sys.exit(launcher.main())
