#!/usr/bin/env bash
# Runs one fuzz target for a fixed number of inputs from its seed corpus; new inputs go to a
# scratch folder, so the committed corpus only changes by hand. A finding fails the run and
# leaves its input (crash-*, leak-*, timeout-*) in the scratch folder, named in the output.
# A fourth argument is a program that writes more seeds into the folder it is given.
set -u
bin=$1
corpus=$2
runs=$3
seeder=${4:-}
work=$(mktemp -d)
seeds=()
[ -d "$corpus" ] && seeds=("$corpus")  # the committed seeds, when the target has any
if [ -n "$seeder" ]; then
  mkdir "$work/seeds"
  "$seeder" "$work/seeds" || { echo "FAIL: $seeder could not write the seeds"; exit 1; }
  seeds+=("$work/seeds")
fi
mkdir "$work/new"
"$bin" -runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/" \
  "$work/new" "${seeds[@]}" 2>&1 | tail -n 20
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ]; then
  echo "FAIL: $(basename "$bin") found a fault; its input is in $work"
  exit 1
fi
rm -rf "$work"
