#!/usr/bin/env bash
# Runs one fuzz target for a while:
#   tests/fuzz/run.sh BUILD TARGET SECONDS [LIBFUZZER OPTION...]
# libFuzzer starts from the target's seed corpus (tests/fuzz/corpus/TARGET,
# left as it is) and keeps what it learns in BUILD/fuzz-work/TARGET/corpus;
# its log and any finding go to BUILD/fuzz-work/TARGET/.  A finding ends
# the run with status 1 and the log's end.  See docs/fuzzing.md.
set -euo pipefail
build=$1 target=$2 seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
# The targets' scratch files (data files synchronised on every write) in
# memory where the machine has it: many times the inputs per second.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$build/fuzz-work/$target
mkdir -p "$work/corpus"
args=(-max_total_time="$seconds" -artifact_prefix="$work/" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048)
[ -f "$here/dict/$target.dict" ] && args+=(-dict="$here/dict/$target.dict")
args+=("$@")

printf '%-16s %5ss ... ' "$target" "$seconds"
if "$build/fuzz_$target" "${args[@]}" "$work/corpus" "$here/corpus/$target" >"$work/log" 2>&1; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -1)
  echo "no finding (${runs:-?} inputs, $cov)"
else
  echo "FINDING (log: $work/log)"
  if grep -q '^fuzz target ' "$work/log"; then   # a property that did not hold
    sed -n '/^fuzz target /,/ERROR: libFuzzer/p' "$work/log" | sed '$d' | head -40
  else                                            # a crash, a hang or a sanitizer's report
    grep -m1 -A20 'ERROR: \|runtime error' "$work/log"
  fi
  grep 'Test unit written to' "$work/log" || true
  exit 1
fi
