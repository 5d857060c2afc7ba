#!/usr/bin/env python3
"""Serves a sample cross-promotion icon feed on 127.0.0.1 for the desktop demo.

  tools/icon_feed_server.py [--port N]      (default 8765; 0 picks a free port)

  GET /feed.json      the compact feed: records 1, 2 and 3 active, 4 inactive
  GET /icons/N.png    a generated 256 x 256 icon for record N
  GET /hit/N          the tracking address of record N; each hit is printed

Start the game with --icon-feed http://127.0.0.1:PORT/feed.json. The first line printed is
"icon feed: <address>"; then one line per request.
"""
import argparse
import http.server
import json
import struct
import sys
import threading
import zlib

COLOURS = {1: (0xF3, 0x9C, 0x12), 2: (0x27, 0xAE, 0x60), 3: (0x29, 0x80, 0xB9), 4: (0x8E, 0x44, 0xAD)}
SIZE = 256
_print_lock = threading.Lock()


def say(line):
    """One whole line on stdout, also when requests are served on several threads."""
    with _print_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def png(width, height, pixel):
    """A PNG (8-bit RGBA) whose pixels come from pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def icon(n):
    """A rounded square in the record's colour with a white disc holding n darker dots."""
    r, g, b = COLOURS.get(n, (0x7F, 0x8C, 0x8D))
    half, corner = SIZE / 2, 48

    def pixel(x, y):
        cx, cy = abs(x + 0.5 - half), abs(y + 0.5 - half)
        qx, qy = max(cx - (half - corner), 0), max(cy - (half - corner), 0)
        if qx * qx + qy * qy > corner * corner:
            return (0, 0, 0, 0)
        d2 = (x + 0.5 - half) ** 2 + (y + 0.5 - half) ** 2
        if d2 > 84 * 84:
            return (r, g, b, 255)
        for k in range(n):
            dx = half + (k - (n - 1) / 2) * 44
            if (x + 0.5 - dx) ** 2 + (y + 0.5 - half) ** 2 < 16 * 16:
                return (r * 2 // 3, g * 2 // 3, b * 2 // 3, 255)
        return (255, 255, 255, 255)

    return png(SIZE, SIZE, pixel)


def feed(base):
    records = []
    for n, active in ((1, True), (2, True), (3, True), (4, False)):
        records.append({
            "id": n,
            "bundle_id": "com.kidskitchen.sample%d" % n,
            "image_url": "",
            "active": active,
            "image_link": "%s/icons/%d.png" % (base, n),
            "hit_link": "%s/hit/%d" % (base, n),
        })
    # Compact: no blanks between objects, as the game's reader expects.
    return ("[" + ",".join(json.dumps(r, separators=(",", ":")) for r in records) + "]").encode()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=8765)
    args = ap.parse_args()
    icons = {n: icon(n) for n in COLOURS}

    class Handler(http.server.BaseHTTPRequestHandler):
        def send(self, status, body, kind):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            base = "http://127.0.0.1:%d" % self.server.server_address[1]
            path = self.path
            if path == "/feed.json":
                return self.send(200, feed(base), "application/json")
            if path.startswith("/icons/") and path.endswith(".png") and path[7:-4].isdigit() and int(path[7:-4]) in icons:
                return self.send(200, icons[int(path[7:-4])], "image/png")
            if path.startswith("/hit/") and path[5:].isdigit():
                say("tracking hit: %s" % path[5:])
                return self.send(200, b"ok", "text/plain")
            self.send(404, b"not found", "text/plain")

        def log_message(self, fmt, *a):
            say("%s %s" % (self.command, self.path))

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    say("icon feed: http://127.0.0.1:%d/feed.json" % server.server_address[1])
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
