#!/usr/bin/env bash
# The speed record: runs the benchmarks of a release build and writes their figures, with the
# commit, as JSON into docs/perf/<commit>.json, then prints each figure against the last record
# there (new / old; above 1 is slower, except for the headless dish's speed-up, where above 1
# is faster). Figures:
#   frame_us.N              one headless engine frame of N nodes (1k, 10k, 100k), CPU time
#   frame_growth.N          N nodes against a tenth of N (10000, 100000): how many times the time
#   scene_load_ms.N         load of a scene file of N nodes
#   <kitchen>.update_us     one frame's update of the kitchen's busiest stage, headless
#   <kitchen>.draw_ms       one frame of that stage drawn at 1280x720 in the window, wall time
#   <kitchen>.dish_s        `--autoplay --scene S` as a whole process, wall time (median)
#   <kitchen>.dish_speedup  game seconds of the dish per wall second
#   cold_start_menu_s       a new process to the menu's first frame presented in the window
#                           (`--scene 0MainScene --seconds 0`: start, one frame, exit), median
#   cold_start_first_s      the same from the start-up scene, the first picture a child sees
# A figure that could not be taken (the window did not open, a benchmark or a run failed) is
# named with its reason under "figures_not_taken" and printed NOT TAKEN, and the script exits 3
# once the record is written.
# Usage: tools/bench_record.sh [BUILD_DIR] [--runs N] [--out DIR] [--no-write] [--commit REV]
#   BUILD_DIR  a Release build with kk_bench and kids-kitchen (default build/release)
#   --runs N   counted runs of each whole-process figure (default 5, after one not counted)
#   --commit   the build is of REV though its source is not that work tree, e.g. a clean tree:
#              git archive HEAD | tar -x -C /tmp/kk && cmake -S /tmp/kk -B /tmp/kk-build ...
#   A build of a tree with uncommitted changes is recorded with "uncommitted_changes": true.
# Without a display it runs itself under xvfb-run -a. Takes about 5 minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build/release
runs=5
out=$here/docs/perf
write=1
commit=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --no-write) write=0; shift ;;
    --commit) commit=$(git -C "$here" rev-parse --short=12 "$2"); shift 2 ;;
    -h|--help) sed -n '2,29p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done
build=$(cd "$build" && pwd)
for exe in kk_bench kids-kitchen; do
  [ -x "$build/$exe" ] || { echo "$0: no $exe in $build (build it first)" >&2; exit 2; }
done
if grep -q '^CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null; then :; else
  echo "$0: warning: $build is not a Release build; its figures are not comparable" >&2
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x720x24' "$0" "$build" --runs "$runs" --out "$out" \
    $([ $write = 1 ] || echo --no-write) ${commit:+--commit "$commit"}
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
if [ -n "$commit" ]; then
  dirty=0  # given: the build is of that commit (e.g. a tree exported with git archive)
elif git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  commit=$(git -C "$source" rev-parse --short=12 HEAD)
  dirty=$(git -C "$source" status --porcelain --untracked-files=no | grep -c . || true)
else
  echo "$0: the build's source $source is not a git work tree; give --commit HASH" >&2
  exit 2
fi

load_before=$(cut -d' ' -f1 /proc/loadavg)
echo "benchmarks (kk_bench)..." >&2
# The engine frame and scene loads three times (the median is kept); the kitchens' stages once,
# as each run plays the dish up to its busiest stage first.
"$build/kk_bench" --benchmark_filter='BM_HeadlessFrame|BM_SceneLoad' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$tmp/bench_engine.json" --benchmark_out_format=json \
  >/dev/null 2>"$tmp/bench.err" || { cat "$tmp/bench.err" >&2; exit 1; }
"$build/kk_bench" --benchmark_filter='Busiest' \
  --benchmark_out="$tmp/bench_kitchens.json" --benchmark_out_format=json \
  >/dev/null 2>"$tmp/bench.err" || { cat "$tmp/bench.err" >&2; exit 1; }

# One line per run: the exit status, wall seconds (from the shell's clock in microseconds), user
# seconds, peak KB, and the dish's game seconds when the game printed them. A run that failed
# (a window that did not open, a dish not finished) is kept with its status, so its figure is
# reported as not taken rather than timed.
timed() {
  local name=$1; shift
  for i in $(seq 0 "$runs"); do  # run 0 warms the file cache and is not counted
    local start end rc
    start=$(date +%s%N)
    rc=0
    /usr/bin/time -f '%U %M' -o "$tmp/t" "$@" >"$tmp/o" 2>&1 || rc=$?
    end=$(date +%s%N)
    [ "$i" = 0 ] && continue
    [ "$rc" = 0 ] || tail -n 2 "$tmp/o" | sed "s|^|$name (exit $rc): |" >>"$tmp/failures.txt"
    echo "$name $rc $(((end - start) / 1000))e-6" \
      "$(tail -n 1 "$tmp/t" | grep -Eo '^[0-9.]+ [0-9]+$' || echo '0 0')" \
      "$(grep -o 'in [0-9.]* s game time' "$tmp/o" | tr -dc '0-9.')"
  done >>"$tmp/runs.txt"
}
: >"$tmp/failures.txt"
: >"$tmp/runs.txt"
kitchens="2CholayBathuray 3Samosay 4Dosa 5VadaPau 6Baryani"
for k in $kitchens; do
  echo "headless dish $k..." >&2
  timed "dish.$k" "$build/kids-kitchen" --autoplay --scene "$k"
done
echo "cold start..." >&2
prefs=$tmp/prefs
mkdir -p "$prefs"
timed cold_menu "$build/kids-kitchen" --scene 0MainScene --seconds 0 --prefs "$prefs" --offline
timed cold_first "$build/kids-kitchen" --seconds 0 --prefs "$prefs" --offline

set +e
python3 - "$tmp/bench_engine.json" "$tmp/bench_kitchens.json" "$tmp/runs.txt" "$out" "$commit" "$dirty" "$write" "$source" "$load_before" <<'EOF'
import json, os, statistics, sys, time, glob
engine_path, kitchens_path, runs_path, out, commit, dirty, write, source, load_before = sys.argv[1:]
bench = json.load(open(engine_path))
bench["benchmarks"] += json.load(open(kitchens_path))["benchmarks"]
kitchen = {"Cholay": "2CholayBathuray", "Samosas": "3Samosay", "Dosa": "4Dosa",
           "VadaPau": "5VadaPau", "Baryani": "6Baryani"}
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
fig = {}
def median_of(b, key):
    return b[key] * scale[b["time_unit"]]
# Every figure a record holds; one that could not be taken is named with the reason under
# "figures_not_taken", never just left out.
expected = (["frame_us." + n for n in ("1000", "10000", "100000")] +
            ["frame_growth." + n for n in ("10000", "100000")] +
            ["scene_load_ms." + n for n in ("1000", "10000", "20000")] +
            [k + f for k in kitchen.values()
             for f in (".update_us", ".draw_ms", ".dish_s", ".dish_speedup")] +
            ["cold_start_menu_s", "cold_start_first_s"])
not_taken = {}
def figure_of(name):
    if name.startswith("BM_HeadlessFrame/"):
        return "frame_us." + name.split("/")[1], "cpu_time", 1e6
    if name.startswith("BM_SceneLoad/"):
        return "scene_load_ms." + name.split("/")[1], "cpu_time", 1e3
    for short, scene in kitchen.items():
        if name.startswith("BM_" + short + "BusiestUpdate"):
            return scene + ".update_us", "cpu_time", 1e6
        if name.startswith("BM_" + short + "BusiestDraw"):
            return scene + ".draw_ms", "real_time", 1e3
    return None, None, None
for b in bench["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    key, clock, unit = figure_of(b.get("run_name", b["name"]))
    if b.get("error_occurred"):
        why = b.get("error_message", "") or "the benchmark failed"
        print("benchmark failed:", b["name"], why, file=sys.stderr)
        if key:
            not_taken[key] = why
        continue
    if key:
        fig[key] = median_of(b, clock) * unit
for small, big in (("1000", "10000"), ("10000", "100000")):
    if "frame_us." + small in fig and "frame_us." + big in fig:
        fig["frame_growth." + big] = fig["frame_us." + big] / fig["frame_us." + small]
rows = {}
for line in open(runs_path):
    parts = line.split()
    rows.setdefault(parts[0], []).append(parts[1:])
for name, rs in rows.items():
    ok = [r for r in rs if r[0] == "0"]
    failed = len(rs) - len(ok)
    codes = sorted({r[0] for r in rs if r[0] != "0"})
    why = f"{failed} of {len(rs)} runs failed (exit {', '.join(codes)})"
    if name.startswith("dish."):
        scene = name[5:]
        if failed:
            fig[scene + ".dish_failed_runs"] = failed
            not_taken[scene + ".dish_s"] = not_taken[scene + ".dish_speedup"] = why
            continue
        wall = statistics.median(float(r[1]) for r in ok)
        fig[scene + ".dish_s"] = wall
        games = [float(r[4]) for r in ok if len(r) > 4 and r[4]]
        if len(games) == len(ok) and wall > 0:
            fig[scene + ".dish_speedup"] = statistics.median(games) / wall
        else:
            not_taken[scene + ".dish_speedup"] = "the game printed no game time"
    else:
        key = {"cold_menu": "cold_start_menu_s", "cold_first": "cold_start_first_s"}[name]
        if failed:  # a window that did not open is no start-up time
            not_taken[key] = why
        else:
            fig[key] = statistics.median(float(r[1]) for r in ok)
for key in expected:
    if key not in fig and key not in not_taken:
        not_taken[key] = "no result (the benchmark did not run)"
record = {
    "commit": commit,
    "uncommitted_changes": int(dirty) > 0,
    "source": source,
    "date": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()),
    "machine": {"cpus": os.cpu_count(), "load_1min_before": float(load_before),
                "load_1min_after": os.getloadavg()[0],
                "mhz_per_cpu": bench.get("context", {}).get("mhz_per_cpu")},
    "figures": {k: round(v, 4) for k, v in sorted(fig.items())},
    "figures_not_taken": dict(sorted(not_taken.items())),
}
older = []
for p in glob.glob(os.path.join(out, "*.json")):
    try:
        r = json.load(open(p))
    except (OSError, ValueError):
        continue
    if r.get("commit") != commit or not write:
        older.append(r)
older.sort(key=lambda r: r.get("date", ""))
last = older[-1] if older else None
print(f"commit {commit}{' (with uncommitted changes)' if record['uncommitted_changes'] else ''},"
      f" load {record['machine']['load_1min_before']:.1f} then"
      f" {record['machine']['load_1min_after']:.1f} on {record['machine']['cpus']} CPUs")
if last:
    print(f"against the record of {last['commit']} ({last['date']}): new / old")
for k, v in record["figures"].items():
    line = f"  {k:36s} {v:12.4f}"
    if last and k in last.get("figures", {}) and last["figures"][k]:
        line += f"   x{v / last['figures'][k]:.2f}"
    print(line)
for k, why in record["figures_not_taken"].items():
    print(f"  {k:36s} NOT TAKEN: {why}")
if write == "1":
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, commit + ".json")
    with open(path, "w") as f:
        json.dump(record, f, indent=1)
        f.write("\n")
    print("written:", path)
if not_taken:
    print(f"{len(not_taken)} figure(s) not taken: the record is incomplete", file=sys.stderr)
    sys.exit(3)
EOF
status=$?
if [ -s "$tmp/failures.txt" ]; then
  echo "failed runs:" >&2
  cat "$tmp/failures.txt" >&2
fi
exit $status
