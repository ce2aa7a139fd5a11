#!/usr/bin/env python3
"""Load on zolt-panel serve over loopback: many viewing pages and one operator.

Starts `zolt-panel serve` on the scene, connects VIEWERS WebSockets that only watch and one
that claims the operator seat, then lets the operator click a signal (a route's start) and
press "Abbrechen", ROUNDS times each. For every gesture it measures the time from sending it
to the moment each page has received the server's answer (the repainted pixels or the host
items), and reports the slowest page per gesture, the server's memory before and after, and
its peak. A benchmark, not a test: nothing is asserted.

Usage: bench/serve_load.py [--program build/bin/zolt-panel] [--scene examples/route.json]
                           [--viewers 50] [--rounds 50]
Standard library only (its own minimal WebSocket client)."""

import argparse
import base64
import json
import os
import re
import select
import socket
import statistics
import struct
import subprocess
import tempfile
import time

KEY = "serve-load-key-0123456789"


class Page:
    """A minimal WebSocket client of one page: text messages as JSON, binary ones counted."""

    def __init__(self, host, port):
        self.sock = socket.create_connection((host, port))
        nonce = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /ws HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {nonce}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += self.sock.recv(4096)
        head, self.buffer = reply.split(b"\r\n\r\n", 1)
        assert head.startswith(b"HTTP/1.1 101"), head
        self.sock.setblocking(False)
        self.partial = b""
        self.received = 0

    def send(self, message):
        data = json.dumps(message).encode()
        mask = os.urandom(4)
        header = bytes([0x81])
        if len(data) < 126:
            header += bytes([0x80 | len(data)])
        else:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.setblocking(True)
        self.sock.sendall(header + mask + masked)
        self.sock.setblocking(False)

    def pump(self):
        """Reads what arrived; returns the number of whole messages."""
        try:
            while True:
                chunk = self.sock.recv(1 << 20)
                if not chunk:
                    break
                self.buffer += chunk
        except BlockingIOError:
            pass
        count = 0
        while len(self.buffer) >= 2:
            fin = self.buffer[0] & 0x80
            length = self.buffer[1] & 0x7F
            at = 2
            if length == 126:
                if len(self.buffer) < 4:
                    break
                length = struct.unpack(">H", self.buffer[2:4])[0]
                at = 4
            elif length == 127:
                if len(self.buffer) < 10:
                    break
                length = struct.unpack(">Q", self.buffer[2:10])[0]
                at = 10
            if len(self.buffer) < at + length:
                break
            self.buffer = self.buffer[at + length:]
            if fin:
                count += 1
        self.received += count
        return count


def memory(pid):
    with open(f"/proc/{pid}/status") as status:
        text = status.read()
    return {name: int(re.search(name + r":\s+(\d+)", text).group(1)) for name in ("VmRSS", "VmHWM")}


def drain(pages, seconds):
    end = time.time() + seconds
    while time.time() < end:
        select.select([p.sock for p in pages], [], [], 0.05)
        for p in pages:
            p.pump()


def gesture(operator, pages, messages, timeout=10):
    """Sends the operator's messages and waits until every page got an answer; returns the
    seconds each page waited."""
    waited = {id(p): None for p in pages}
    before = {id(p): p.received for p in pages}
    start = time.perf_counter()
    for message in messages:
        operator.send(message)
    while any(v is None for v in waited.values()) and time.perf_counter() - start < timeout:
        ready, _, _ = select.select([p.sock for p in pages], [], [], 0.5)
        now = time.perf_counter()
        for p in pages:
            if p.sock in ready:
                p.pump()
            if waited[id(p)] is None and p.received > before[id(p)]:
                waited[id(p)] = now - start
    return [v if v is not None else float("inf") for v in waited.values()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default="build/bin/zolt-panel")
    parser.add_argument("--scene", default="examples/route.json")
    parser.add_argument("--viewers", type=int, default=50)
    parser.add_argument("--rounds", type=int, default=50)
    args = parser.parse_args()

    with tempfile.NamedTemporaryFile("w", suffix=".key", delete=False) as key_file:
        key_file.write(KEY + "\n")
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    server = subprocess.Popen([args.program, "serve", args.scene, "--listen", "127.0.0.1:0",
                               "--operator-key-file", key_file.name],
                              stdout=subprocess.PIPE, text=True, env=env)
    try:
        url = ""
        while not url:
            line = server.stdout.readline()
            if line.startswith("Die Tafel: "):
                url = line.split(": ", 1)[1].strip()
        port = int(url.rsplit(":", 1)[1].strip("/"))
        idle = memory(server.pid)

        scene = json.loads(subprocess.run([args.program, "script", args.scene], env=env,
                                          check=True, capture_output=True).stdout)
        signal = scene["elements"][1]
        x, y = signal["Left"] + signal["Width"] // 2, signal["Top"] + signal["Height"] // 2

        viewers = [Page("127.0.0.1", port) for _ in range(args.viewers)]
        operator = Page("127.0.0.1", port)
        pages = viewers + [operator]
        operator.send({"t": "claim", "key": KEY})
        drain(pages, 1.0)
        connected = memory(server.pid)

        slowest = []
        for _ in range(args.rounds):
            for messages in ([{"t": "down", "button": "left", "x": x, "y": y},
                              {"t": "up", "x": x, "y": y}], [{"t": "cancel"}]):
                slowest.append(max(gesture(operator, viewers, messages)))
                drain(pages, 0.02)
        after = memory(server.pid)
        for p in pages:
            p.sock.close()

        ms = sorted(s * 1000 for s in slowest)
        print(f"pages: {args.viewers} viewing + 1 operating, {len(ms)} operator gestures")
        print("latency from the operator's gesture to the last page's update (ms): "
              f"median {statistics.median(ms):.1f}, p95 {ms[int(0.95 * (len(ms) - 1))]:.1f}, "
              f"max {ms[-1]:.1f}")
        print(f"server memory (KiB): idle {idle['VmRSS']}, with the pages {connected['VmRSS']}, "
              f"after the gestures {after['VmRSS']}, peak {after['VmHWM']}")
    finally:
        server.terminate()
        server.wait()
        os.unlink(key_file.name)


if __name__ == "__main__":
    main()
