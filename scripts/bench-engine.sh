#!/usr/bin/env bash
# Runs the engine benchmarks (bench/EngineBench.cpp) on one core and prints each case's real-time
# factor beside the pinned engine's, measured in the same run: repetitions interleaved at random, the
# best of them kept (other work on the machine only ever slows a run down). QUARIN_BENCH_FILTER
# picks cases (a regular expression); extra arguments go to the benchmark program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUARIN_BUILD_DIR:-$root/build}
bench="$build/bench/quarin_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build build --target quarin_bench)" >&2; exit 1; }
json=$(mktemp)
trap 'rm -f "$json"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${QUARIN_BENCH_CPU:-0}")
"${pin[@]}" "$bench" --benchmark_filter="${QUARIN_BENCH_FILTER:-^engine/}" --benchmark_min_time=0.5 \
    --benchmark_repetitions="${QUARIN_BENCH_REPETITIONS:-3}" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=false --benchmark_out="$json" --benchmark_out_format=json "$@" >&2
python3 - "$json" <<'PY'
import json, sys
rows = {}
order = []
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or "realtime_x" not in b:
        continue
    case, side = b["run_name"].rsplit("/", 1)
    if case not in rows:
        rows[case] = {}
        order.append((b.get("family_index", 0), case))
    rows[case][side] = max(rows[case].get(side, 0.0), b["realtime_x"])
order = [c for _, c in sorted(order)]
width = max(len(c) for c in order)
print(f"{'case':<{width}}  {'today':>8}  {'now':>8}  {'speed-up':>8}")
for case in order:
    t, n = rows[case].get("today"), rows[case].get("now")
    f = lambda x: f"{x:8.2f}" if x is not None else "       -"
    up = f"{n / t:7.2f}x" if t and n else "       -"
    print(f"{case:<{width}}  {f(t)}  {f(n)}  {up}")
PY
