#!/usr/bin/env python3
"""Prints the pitch contour of a voice clip: one line per 40 ms frame that is voiced,
"time_s pitch_hz", found by autocorrelation (75-500 Hz). With --summary it prints the median
pitch of the first, middle and last thirds of the voiced frames and whether the end rises.
Reads any file sox reads (it converts to 16 kHz mono through sox)."""
import math
import subprocess
import sys
import wave
import tempfile
import os


def samples(path):
    with tempfile.TemporaryDirectory() as d:
        w = os.path.join(d, "x.wav")
        subprocess.run(["sox", path, "-r", "16000", "-c", "1", "-b", "16", w], check=True)
        with wave.open(w) as f:
            raw = f.readframes(f.getnframes())
    n = len(raw) // 2
    return [int.from_bytes(raw[2 * i:2 * i + 2], "little", signed=True) / 32768.0 for i in range(n)], 16000


def contour(x, rate, frame=0.04, hop=0.02):
    fl, hp = int(frame * rate), int(hop * rate)
    lo, hi = rate // 500, rate // 75
    peak = max(1e-9, max(abs(v) for v in x))
    out = []
    for s in range(0, len(x) - fl - hi, hp):
        seg = x[s:s + fl + hi]
        e0 = sum(v * v for v in seg[:fl])
        if math.sqrt(e0 / fl) < 0.05 * peak:
            continue
        rs = []
        for L in range(lo, hi):
            c = sum(seg[i] * seg[i + L] for i in range(0, fl, 2))
            eL = sum(seg[i + L] ** 2 for i in range(0, fl, 2))
            rs.append(c / math.sqrt(max(1e-12, e0 / 2 * eL)))
        best = max(rs)
        # The shortest lag that nearly matches the best is the period (a multiple of it would
        # read as a pitch an octave low).
        lag = 0
        for i, r in enumerate(rs):
            if r >= 0.9 * best and (i == 0 or r >= rs[i - 1]) and (i + 1 == len(rs) or r >= rs[i + 1]):
                lag = lo + i
                break
        if best > 0.6 and lag:
            out.append((s / rate, rate / lag))
    return out


def median(v):
    v = sorted(v)
    return v[len(v) // 2] if v else 0.0


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    summary = "--summary" in sys.argv
    for path in args:
        x, rate = samples(path)
        c = contour(x, rate)
        if not summary:
            for t, f in c:
                print(f"{t:.2f} {f:.0f}")
            continue
        k = max(1, len(c) // 3)
        a, b, e = (median([f for _, f in c[:k]]), median([f for _, f in c[k:-k] or c]),
                   median([f for _, f in c[-k:]]))
        trend = "rises" if e > b * 1.08 else "falls" if e < b * 0.92 else "level"
        print(f"{os.path.basename(path)}: {a:.0f} {b:.0f} {e:.0f} Hz, end {trend}")


if __name__ == "__main__":
    main()
