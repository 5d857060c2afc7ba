#!/usr/bin/env python3
"""Serves a sample cross-promotion icon feed on 127.0.0.1 for the desktop demo and the tests.

  tools/icon_feed_server.py [--port N] [--mode MODE]   (port 8765 by default; 0 picks a free one)

It listens on 127.0.0.1 only. What it serves:
  GET /feed.json      the compact feed: records 1, 2 and 3 active, 4 inactive
  GET /icons/N.png    a generated 256 x 256 icon for record N (1 to 4)
  GET /big.png        a 2048 x 2048 picture that compresses to a few kilobytes (modes many, large)
  GET /hit/N          the tracking address of record N; each hit is printed as "tracking hit: N"

Modes. normal is the sample feed; each other mode is a hostile feed or picture the game must
survive (records it cannot use stay without an icon, the rest load, the run ends normally):
  normal        the feed above
  many          as many records as fit in 64,999 bytes (382), every one pointing at /big.png
  large         60 records, each with its own 2048 x 2048 picture (/big/N.png)
  oversize      a feed of 100 KiB: more records than the game reads (records 1, 2, 3 ... in order)
  duplicates    records 1, 1, 2 and 3: the two records with id 1 have their own store page and
                tracking address
  unordered     records 7, 8, 9, 1, 2 and 3, all active: the menu's records come after others
  drop          the first 3 requests for the feed get their connection closed without a reply
The picture modes serve the normal feed, with record 1's picture /icons/1.png replaced:
  lying-gama    a 74-byte PNG whose gAMA chunk claims 2,147,483,632 bytes and has a bad CRC
                (a decoder that trusts the length reads on past the end for good)
  lying-text    the same with a tEXt chunk (a decoder that keeps the text grows to gigabytes)
  lying-jpeg    a JPEG whose frame header claims 65,535 bytes, more than the file holds
  inflating     a sound 1 x 1 PNG whose data inflate to 16 MiB, a thousandfold its size (the
                game reads only the one row it needs and shows the icon)

Start the game with --icon-feed http://127.0.0.1:PORT/feed.json. The first line printed is
"icon feed: <address>"; then one line per request.
"""
import argparse
import http.server
import json
import socket
import struct
import sys
import threading
import zlib

COLOURS = {1: (0xF3, 0x9C, 0x12), 2: (0x27, 0xAE, 0x60), 3: (0x29, 0x80, 0xB9), 4: (0x8E, 0x44, 0xAD)}
SIZE = 256
BIG = 2048
PICTURE_MODES = ("lying-gama", "lying-text", "lying-jpeg", "inflating")
MODES = ("normal", "many", "large", "oversize", "duplicates", "drop", "unordered") + PICTURE_MODES
FEED_LIMIT = 64999
DROPPED_FEEDS = 3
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


def big_picture(shade):
    """A BIG x BIG picture of stripes: millions of pixels in a few kilobytes of PNG."""
    rows = bytearray()
    for y in range(BIG):
        band = (y // 64) % 2
        rows.append(0)
        rows.extend(bytes((shade, 0x80 + 0x40 * band, 0xFF - shade, 0xFF)) * BIG)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", BIG, BIG, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def chunk(kind, data, length=None, crc=None):
    """A PNG chunk; its length and CRC are the true ones unless given."""
    body = kind + data
    return (struct.pack(">I", len(data) if length is None else length) + body +
            struct.pack(">I", (zlib.crc32(body) & 0xFFFFFFFF) if crc is None else crc))


def hostile_picture(mode):
    """Record 1's picture in the picture modes."""
    signature = b"\x89PNG\r\n\x1a\n"
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
    pixel = chunk(b"IDAT", zlib.compress(b"\x00\xff\x80\x00\xff"))
    if mode in ("lying-gama", "lying-text"):
        kind = b"gAMA" if mode == "lying-gama" else b"tEXt"
        return signature + header + chunk(kind, b"\0\0\0\0", length=0x7FFFFFF0, crc=0xDEADBEEF) + pixel
    if mode == "lying-jpeg":
        app0 = b"\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
        frame = b"\xff\xc0\xff\xff\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"
        return b"\xff\xd8" + app0 + frame + b"\xff\xd9"
    grey = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0))
    return signature + grey + chunk(b"IDAT", zlib.compress(bytes(16 << 20), 9)) + chunk(b"IEND", b"")


def record(base, n, active=True, picture=None, bundle=None, hit=None):
    return {
        "id": n,
        "bundle_id": bundle or "com.kidskitchen.sample%d" % n,
        "image_url": "",
        "active": active,
        "image_link": picture or "%s/icons/%d.png" % (base, n),
        "hit_link": hit or "%s/hit/%d" % (base, n),
    }


def compact(records):
    """The feed text: no blanks between objects, as the game's reader expects."""
    return "[" + ",".join(json.dumps(r, separators=(",", ":")) for r in records) + "]"


def feed(base, mode):
    if mode == "many":
        records = []
        while True:
            more = records + [record(base, len(records) + 1, picture="%s/big.png" % base)]
            if len(compact(more)) > FEED_LIMIT:
                break
            records = more
    elif mode == "large":
        records = [record(base, n, picture="%s/big/%d.png" % (base, n)) for n in range(1, 61)]
    elif mode == "oversize":
        records = []
        while len(compact(records)) <= 100 << 10:
            n = len(records) + 1
            records.append(record(base, n, picture="%s/icons/%d.png" % (base, (n - 1) % 3 + 1)))
    elif mode == "duplicates":
        records = [record(base, 1, bundle="com.kidskitchen.first", hit="%s/hit/first" % base),
                   record(base, 1, picture="%s/icons/4.png" % base, bundle="com.kidskitchen.second",
                          hit="%s/hit/second" % base),
                   record(base, 2), record(base, 3)]
    elif mode == "unordered":
        records = [record(base, n) for n in (7, 8, 9, 1, 2, 3)]
    else:
        records = [record(base, n, active) for n, active in ((1, True), (2, True), (3, True), (4, False))]
    return compact(records).encode()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--port", type=int, default=8765, help="port on 127.0.0.1 (default 8765; 0 picks a free one)")
    ap.add_argument("--mode", choices=MODES, default="normal", metavar="MODE",
                    help="what to serve: " + ", ".join(MODES) + " (default normal; each is described above)")
    args = ap.parse_args()
    icons = {n: icon(n) for n in COLOURS}
    big = big_picture(0x40) if args.mode in ("many", "large") else None
    if args.mode in PICTURE_MODES:
        icons[1] = hostile_picture(args.mode)
    feeds_asked = [0]

    class Handler(http.server.BaseHTTPRequestHandler):
        def send(self, status, body, kind):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            # A page on another origin (the browser build) may read the feed and its pictures.
            self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            base = "http://127.0.0.1:%d" % self.server.server_address[1]
            path = self.path
            if path == "/feed.json":
                feeds_asked[0] += 1
                if args.mode == "drop" and feeds_asked[0] <= DROPPED_FEEDS:
                    say("dropped: %s" % path)
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return None
                return self.send(200, feed(base, args.mode), "application/json")
            if big and (path == "/big.png" or (path.startswith("/big/") and path.endswith(".png"))):
                return self.send(200, big, "image/png")
            if path.startswith("/icons/") and path.endswith(".png") and path[7:-4].isdigit() and int(path[7:-4]) in icons:
                kind = "image/jpeg" if icons[int(path[7:-4])][:2] == b"\xff\xd8" else "image/png"
                return self.send(200, icons[int(path[7:-4])], kind)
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
