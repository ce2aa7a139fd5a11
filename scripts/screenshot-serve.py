#!/usr/bin/env python3
"""Makes docs/serve.png: zolt-panel serve of examples/route.json in headless chromium, the
operator's page at 1024x560 with a route begun at signal 10A and the track's menu open.
Usage: scripts/screenshot-serve.py   (after the default build; needs chromium)"""

import json
import os
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "panel", "serve"))
from browser import Browser, Server  # noqa: E402

program = os.path.join(root, "build", "bin", "zolt-panel")
scene = os.path.join(root, "examples", "route.json")
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
elements = json.loads(subprocess.run([program, "script", scene], check=True,
                                     capture_output=True).stdout)["elements"]
with tempfile.NamedTemporaryFile("w", suffix=".key", delete=False) as key:
    key.write("bildschirmfoto-0123456789\n")
server = Server(program, scene, key.name)
browser = Browser("chromium", 1024, 560)
try:
    page = browser.open(server.url + "#schluessel=" + server.key)
    page.wait("document.body.dataset.role === 'operator'")
    signal = elements[1]
    page.click(*page.panel_point(signal["Left"] + signal["Width"] // 2,
                                 signal["Top"] + signal["Height"] // 2))
    page.wait("document.getElementById('command-line').value !== ''")
    track = elements[0]
    page.click(*page.panel_point(track["Left"] + 300, track["Top"] + track["Height"] // 2),
               "right")
    page.wait("!document.getElementById('menu').hidden")
    with open(os.path.join(root, "docs", "serve.png"), "wb") as out:
        out.write(page.screenshot())
finally:
    browser.close()
    server.stop()
    os.unlink(key.name)
