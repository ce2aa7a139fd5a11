"""zolt-panel serve in a real browser (Debian's chromium, headless): the page shows render's
pixels, operates through the panel session as show does, shows one operator's work on every
page, refuses pages without the key and outlives rubbish.

Environment: ZOLT_PANEL (the program), ZOLT_EXAMPLES (the examples folder), ZOLT_CHROMIUM."""

import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server, Timeout, find_picture, read_png  # noqa: E402

PROGRAM = os.environ["ZOLT_PANEL"]
SCENE = os.path.join(os.environ["ZOLT_EXAMPLES"], "route.json")
CHROMIUM = os.environ.get("ZOLT_CHROMIUM", "chromium")
KEY = "zolt-test-key-0123456789"


def run(*args, stdin=None):
    return subprocess.run([PROGRAM, *args], check=True, capture_output=True, input=stdin).stdout


def render(scale):
    return read_png(run("render", SCENE, "-o", "-", "--scale", str(scale)))


def scripted(actions):
    """The state `zolt-panel script` reaches with the actions on the scene."""
    with open(SCENE) as f:
        scene = json.load(f)
    scene["actions"] = actions
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(scene, f)
    try:
        return json.loads(run("script", f.name))
    finally:
        os.unlink(f.name)


def centre(element):
    return element["Left"] + element["Width"] // 2, element["Top"] + element["Height"] // 2


class ServeBrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keyFile = tempfile.NamedTemporaryFile("w", suffix=".key", delete=False)
        cls.keyFile.write(KEY + "\n")
        cls.keyFile.close()
        cls.server = Server(PROGRAM, SCENE, cls.keyFile.name)
        cls.browser = Browser(CHROMIUM)
        cls.elements = scripted([])["elements"]

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.stop()
        os.unlink(cls.keyFile.name)

    def setUp(self):
        self.pages = []

    def tearDown(self):
        for page in self.pages:
            page.close()
        # The seat is free again once the pages have left.
        time.sleep(0.3)

    def open(self, operate=False):
        page = self.browser.open(self.server.url + ("#schluessel=" + KEY if operate else ""))
        self.pages.append(page)
        if operate:
            page.wait("document.body.dataset.role === 'operator'")
        return page

    def command_line(self, page):
        return page.evaluate("document.getElementById('command-line').value")

    def test_the_page_shows_renders_picture_exactly(self):
        page = self.open()
        zoom = page.evaluate("zoltPanel.state.zoom")
        self.assertGreaterEqual(zoom, 1)
        shot = read_png(page.screenshot())
        self.assertIsNotNone(find_picture(shot, render(zoom)),
                             f"render --scale {zoom} is not in the page's screenshot")

    def test_a_right_click_opens_the_menu_and_a_pick_writes_what_show_writes(self):
        page = self.open(operate=True)
        track = self.elements[0]
        x, y = page.panel_point(*centre(track))
        page.click(x, y, "right")
        page.wait("!document.getElementById('menu').hidden")
        captions = page.evaluate("[...document.querySelectorAll('#menu > .item')]"
                                 ".map(e => e.textContent)")
        # The element's own menu as it opens: hidden items left out, separators as lines.
        (menu,) = scripted([{"popup": 0}])["elements"][0]["menus"].values()
        self.assertEqual(captions, [item["caption"] for item in menu
                                    if item["visible"] and item["caption"] != "-"])
        self.assertIn("FHAE", captions)
        at = page.evaluate("(() => { const e = [...document.querySelectorAll('#menu > .item')]"
                           ".find(e => e.textContent === 'FHAE'); const r = "
                           "e.getBoundingClientRect(); return [r.left + r.width / 2, "
                           "r.top + r.height / 2]; })()")
        page.click(*at)
        page.wait("document.getElementById('command-line').value !== ''")
        self.assertEqual(self.command_line(page),
                         scripted([{"menu": [0, "FHAE"]}])["host"]["CommandLine"])
        page.click(*page.panel_point(0, 0))
        page.evaluate("document.getElementById('cancel').click()")

    def test_a_route_entered_in_one_page_appears_in_another(self):
        viewer = self.open()
        operator = self.open(operate=True)
        start, destination = self.elements[1], self.elements[2]
        actions = []
        for index, signal in ((1, start), (2, destination)):
            x, y = centre(signal)
            operator.click(*operator.panel_point(x, y))
            actions += [{"mouseDown": [index, x - signal["Left"], y - signal["Top"]]},
                        {"click": index}]
        expected = scripted(actions)["host"]["CommandLine"]
        self.assertNotEqual(expected, "")
        operator.wait(f"document.getElementById('command-line').value === {json.dumps(expected)}")
        viewer.wait(f"document.getElementById('command-line').value === {json.dumps(expected)}")
        # Both pages show the same pixels, painted once by the server.
        picture = "document.getElementById('panel').toDataURL()"
        deadline = time.time() + 5
        while viewer.evaluate(picture) != operator.evaluate(picture):
            self.assertLess(time.time(), deadline, "the pages show different panels")
            time.sleep(0.1)
        operator.evaluate("document.getElementById('cancel').click()")

    def test_without_the_key_a_page_cannot_operate_and_a_wrong_key_is_refused(self):
        viewer = self.open()
        self.assertEqual(viewer.evaluate("document.body.dataset.role"), "viewer")
        viewer.click(*viewer.panel_point(*centre(self.elements[0])), "right")
        time.sleep(0.5)
        self.assertTrue(viewer.evaluate("document.getElementById('menu').hidden"))
        # A message of its own, past the page's disabled controls, is refused too.
        reply = viewer.evaluate("""new Promise((resolve) => {
            const s = new WebSocket('ws://' + location.host + '/ws');
            s.onmessage = (e) => { if (typeof e.data === 'string') {
                const m = JSON.parse(e.data); if (m.t === 'refused') resolve(m.reason); } };
            s.onopen = () => s.send(JSON.stringify({t: 'type', text: 'FHAE,10G1'}));
            setTimeout(() => resolve(null), 3000); })""")
        self.assertIsNotNone(reply)
        other = self.open()
        time.sleep(0.3)
        self.assertEqual(self.command_line(other), "")
        viewer.evaluate("document.getElementById('key').value = 'falsch-falsch-falsch'")
        viewer.evaluate("document.getElementById('claim').click()")
        viewer.wait("document.getElementById('notice').textContent === 'Falscher Schlüssel'")
        self.assertEqual(viewer.evaluate("document.body.dataset.role"), "viewer")

    def test_rubbish_huge_and_fast_messages_leave_the_server_up(self):
        page = self.open()
        before = self.server.memory_kib()
        page.evaluate("""new Promise((resolve) => {
            const sockets = [];
            let open = 0;
            for (let i = 0; i < 8; ++i) {
                const s = new WebSocket('ws://' + location.host + '/ws');
                sockets.push(s);
                s.onopen = () => {
                    s.send('{');
                    s.send('\\u0000\\uffff rubbish');
                    s.send(JSON.stringify({t: 'launch', path: '/etc/passwd'}));
                    s.send(new Uint8Array([1, 2, 3]));
                    s.send('x'.repeat(1 << 20));
                    for (let n = 0; n < 3000; ++n) s.send(JSON.stringify({t: 'process'}));
                    if (++open === sockets.length) setTimeout(resolve, 1500);
                };
                s.onerror = () => { if (++open === sockets.length) setTimeout(resolve, 1500); };
            }
            setTimeout(resolve, 10000); })""")
        time.sleep(0.5)
        self.assertTrue(self.server.alive())
        # A new page is served as before.
        fresh = self.open()
        self.assertEqual(fresh.evaluate("document.body.dataset.role"), "viewer")
        self.assertLess(self.server.memory_kib() - before, 64 * 1024, "memory grew unbounded")


def first_frame(port, host, origin=None):
    """The opcode and payload of the first WebSocket frame a handshake at /ws under the Host
    name `host` gets, or None when the upgrade itself is refused."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall((f"GET /ws HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
                   "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                   "Sec-WebSocket-Version: 13\r\n" +
                   (f"Origin: {origin}\r\n" if origin else "") + "\r\n").encode())
        data = b""
        while b"\r\n\r\n" not in data or len(data.split(b"\r\n\r\n", 1)[1]) < 2:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
        head, _, rest = data.partition(b"\r\n\r\n")
        if not head.startswith(b"HTTP/1.1 101") or len(rest) < 2:
            return None
        return rest[0] & 0x0F, rest[2:2 + (rest[1] & 0x7F)]


class HandshakeTest(unittest.TestCase):
    """Who gets a panel: pages of this server under its own name; not another site's page,
    nor a page under a name pointed at 127.0.0.1 (DNS rebinding)."""

    def test_only_pages_of_this_server_under_its_own_name_are_served(self):
        server = Server(PROGRAM, SCENE)
        try:
            port = int(server.url.rsplit(":", 1)[1].strip("/"))
            text, close = 1, 8
            self.assertEqual(first_frame(port, f"127.0.0.1:{port}")[0], text)
            self.assertEqual(first_frame(port, f"localhost:{port}",
                                         f"http://localhost:{port}")[0], text)
            for host, origin in ((f"rebound.example:{port}", f"http://rebound.example:{port}"),
                                 (f"127.0.0.1:{port}", "http://evil.example")):
                frame = first_frame(port, host, origin)
                self.assertTrue(frame is None or frame[0] == close, (host, origin, frame))
            self.assertTrue(server.alive())
        finally:
            server.stop()


class ShowServeBrowserTest(unittest.TestCase):
    """show --serve: the window operates, the pages watch it with the same pixels."""

    def test_pages_watch_the_window(self):
        server = Server(PROGRAM, SCENE, show=True)
        browser = Browser(CHROMIUM)
        try:
            page = browser.open(server.url)
            self.assertEqual(page.evaluate("document.getElementById('role').textContent"),
                             "Das Fenster bedient; diese Seite sieht zu.")
            self.assertTrue(page.evaluate("document.getElementById('claim').hidden"))
            zoom = page.evaluate("zoltPanel.state.zoom")
            self.assertIsNotNone(find_picture(read_png(page.screenshot()), render(zoom)))
        finally:
            browser.close()
            server.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
