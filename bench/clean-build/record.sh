#!/usr/bin/env bash
# The record of a clean build: a fresh clone of this checkout's HEAD, built on
# two cores without ccache, its wall time and its ten slowest steps.
#   bash bench/clean-build/record.sh [cores (default 0,1)] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
cores=${1:-0,1}
shift || true
jobs=$(( $(echo "$cores" | tr ',' '\n' | wc -l) ))
work=$(mktemp -d /tmp/kestrune-build-record.XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q . "$work/src"
[ -d node_modules ] && cp -a node_modules "$work/src/"
cd "$work/src"
scripts/setup
export CCACHE_DISABLE=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3 "$@" >/dev/null
start=$(date +%s)
# The build's CPU time (user + system of every step) does not grow with the load
# of a shared machine as the sum of the steps' wall times does.
TIMEFORMAT='%U %S'
cpu=$( { time taskset -c "$cores" cmake --build build -j"$jobs" >/dev/null; } 2>&1 )
end=$(date +%s)
echo "clean build on cores $cores (-j$jobs): $(( (end - start) / 60 )) min $(( (end - start) % 60 )) s"
echo "$cpu" | tail -1 | awk '{ printf "CPU time: %.1f minutes (user %.1f, system %.1f)\n", ($1 + $2) / 60, $1 / 60, $2 / 60 }'
echo "ten slowest steps (s):"
awk 'NR > 1 { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' build/.ninja_log | sort -rn | head -10
awk 'NR > 1 { s += $2 - $1 } END { printf "sum of steps: %.1f CPU-minutes\n", s / 60000 }' build/.ninja_log
