"""A headless chromium driven through its DevTools protocol over a pipe, zolt-panel serve as a
process, and the PNG reading the tests compare pictures with. Standard library only: the
protocol runs over file descriptors 3 and 4 as NUL-separated JSON, so no WebSocket client and
nothing downloaded is needed."""

import base64
import json
import os
import re
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib


class Timeout(Exception):
    pass


def read_png(data):
    """Width, height and rows of RGB bytes of an 8-bit, non-interlaced RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos = 8
    idat = b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 6), "unexpected PNG kind"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return width, height, rows


def find_picture(big, small):
    """The top left corner where the picture `small` lies pixel for pixel in `big`, or None."""
    bw, bh, brows = big
    sw, sh, srows = small
    first = srows[0]
    for y in range(bh - sh + 1):
        start = 0
        while True:
            x3 = brows[y].find(first, start)
            if x3 < 0:
                break
            start = x3 + 1
            if x3 % 3:
                continue
            x = x3 // 3
            if all(brows[y + r][x3:x3 + sw * 3] == srows[r] for r in range(1, sh)):
                return x, y
    return None


class Server:
    """zolt-panel serve (or show --serve) on a free port of 127.0.0.1."""

    def __init__(self, program, scene, key_file=None, show=False):
        """`show`: zolt-panel show --serve, whose window operates; no key is printed."""
        args = [program, "serve", scene, "--listen", "127.0.0.1:0"]
        if show:
            args = [program, "show", scene, "--serve", "127.0.0.1:0"]
        if key_file:
            args += ["--operator-key-file", key_file]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        self.url = None
        self.key = None
        deadline = time.time() + 30
        while time.time() < deadline and (self.url is None or (self.key is None and not show)):
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("serve ended: " + self.process.stderr.read())
            if line.startswith("Die Tafel: "):
                self.url = line.split(": ", 1)[1].strip()
            elif line.startswith("Bedienschlüssel: "):
                self.key = line.split(": ", 1)[1].strip()

    def alive(self):
        return self.process.poll() is None

    def memory_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()


class Browser:
    """One headless chromium; pages are its targets, each with a session of its own."""

    def __init__(self, chromium, width=1280, height=800):
        self.width = width
        self.height = height
        self.profile = tempfile.mkdtemp(prefix="zolt-chromium-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def on_fds_3_and_4():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
             "--disable-gpu", "--no-first-run", "--no-default-browser-check",
             "--disable-extensions", "--disable-background-networking",
             "--force-color-profile=srgb", "--force-device-scale-factor=1",
             "--hide-scrollbars", f"--window-size={width},{height}",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=on_fds_3_and_4, close_fds=False)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        while True:
            reply = self._receive(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]
            self.events.append(reply)

    def _receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.time()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise Timeout("chromium did not answer")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium closed the pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def open(self, url):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": self.width, "height": self.height, "deviceScaleFactor": 1,
                   "mobile": False}, session)
        self.call("Page.enable", {}, session)
        self.call("Page.navigate", {"url": url}, session)
        page.wait("document.body && document.body.dataset.tiles >= 1")
        return page

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except (Timeout, RuntimeError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def call(self, method, params=None, timeout=30):
        return self.browser.call(method, params, self.session, timeout)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait(self, expression, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate(f"Boolean({expression})"):
                return
            time.sleep(0.05)
        raise Timeout(f"never true: {expression}")

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)

    def click(self, x, y, button="left"):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": button, "clickCount": 1})

    def panel_point(self, x, y):
        """Where panel pixel x, y is shown: the middle of its block at the page's zoom."""
        at = self.evaluate("(() => { const r = document.getElementById('panel')"
                           ".getBoundingClientRect(); return [r.left, r.top]; })()")
        zoom = self.evaluate("zoltPanel.state.zoom")
        return at[0] + x * zoom + zoom / 2, at[1] + y * zoom + zoom / 2

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})
