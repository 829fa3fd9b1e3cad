#!/usr/bin/env bash
# Batch throughput of tavrel-calc as a whole process: a year of hourly states (8,760 rows) from
# (Tdb, RH, P) and from (Tdb, Twb, P), pinned to two cores.
#
#   bash bench/batch_throughput.sh [path/to/tavrel-calc] [cores]      (defaults: build/cli/tavrel-calc, 0,1)
#
# The weather is synthetic and deterministic: a seasonal and a daily swing of the dry-bulb
# temperature around 10 °C, a relative humidity between 30 and 90 % that falls as the day warms,
# and a weekly swing of the pressure around 1.01325 bar. The wet bulb of the second run comes
# from Stull's (2011) approximation, kept at most Tdb.
set -euo pipefail
export LC_ALL=C

exe=${1:-build/cli/tavrel-calc}
cores=${2:-0,1}
runs=${RUNS:-5}
if [ ! -x "$exe" ]; then
  echo "no executable at $exe (build the tavrel-calc target first)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  pi = 3.141592653589793
  print "Tdb[C],RH[%],P[bar]" > "'"$work"'/rh.csv"
  print "Tdb[C],Twb[C],P[bar]" > "'"$work"'/twb.csv"
  for (h = 0; h < 8760; h++) {
    day = h / 24; hour = h % 24
    daily = sin(2 * pi * (hour - 9) / 24)
    t = 10 + 12 * sin(2 * pi * (day - 110) / 365) + 5 * daily
    rh = 60 - 25 * daily + 5 * sin(2 * pi * day / 365)
    if (rh < 30) rh = 30; if (rh > 90) rh = 90
    p = 1.01325 + 0.01 * sin(2 * pi * day / 7)
    tw = t * atan2(0.151977 * sqrt(rh + 8.313659), 1) + atan2(t + rh, 1) - atan2(rh - 1.676331, 1) \
         + 0.00391838 * rh ^ 1.5 * atan2(0.023101 * rh, 1) - 4.686035
    if (tw > t) tw = t
    printf "%.2f,%.1f,%.5f\n", t, rh, p > "'"$work"'/rh.csv"
    printf "%.2f,%.2f,%.5f\n", t, tw, p > "'"$work"'/twb.csv"
  }
}'

measure() {
  local name=$1 input=$2 best=""
  for _ in $(seq "$runs"); do
    local start end seconds
    start=$(date +%s.%N)
    taskset -c "$cores" "$exe" --batch --raw --digits 17 < "$input" > "$work/out.csv"
    end=$(date +%s.%N)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v s="$seconds" -v b="$best" 'BEGIN { exit !(s < b) }'; then best=$seconds; fi
  done
  local rows failed
  rows=$(($(wc -l < "$work/out.csv") - 1))
  failed=$(awk -F, 'NR > 1 && $36 != "" { n++ } END { print n + 0 }' "$work/out.csv")
  printf '%-16s %5d rows  %d failed  best of %d: %s s  (%s µs per state)\n' "$name" "$rows" "$failed" "$runs" \
    "$best" "$(awk -v s="$best" -v n="$rows" 'BEGIN { printf "%.1f", s * 1e6 / n }')"
}

echo "tavrel-calc --batch --raw --digits 17 on cores $cores"
measure "(Tdb, RH, P)" "$work/rh.csv"
measure "(Tdb, Twb, P)" "$work/twb.csv"
