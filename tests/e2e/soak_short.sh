#!/usr/bin/env bash
# A short soak (two hours of game time, a few seconds of wall time): menu, every dish, menu, with
# the app sent to the background and the network dropping on their timetable and the feed server
# running; every trip ends back in the menu and memory stays flat after the first hour.
set -u
out=$(bash "$2/tools/soak.sh" 2 "$1" 2>&1) || { echo "FAIL: $out"; exit 1; }
grep -q '^soak: hour 1: [0-9]* trips' <<<"$out" || { echo "FAIL: no hourly line: $out"; exit 1; }
trips=$(sed -nE 's/^soak: .* h of game time, ([0-9]+) trips.*/\1/p' <<<"$out")
[ "${trips:-0}" -ge 20 ] || { echo "FAIL: only ${trips:-0} trips in two hours: $out"; exit 1; }
echo "$out" | tail -n 3
