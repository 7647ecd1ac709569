#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (Clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-fuzz/) and runs each for SECONDS (default 20), as many at once as there are cores.
# Fails when any target crashes, leaks, overruns its memory limit or hangs.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: board_request store levels layout armature plist png
#
# Each target starts from its seeds in fuzz/corpus/<target>/ and the inputs earlier runs found in
# build-fuzz/corpus/<target>/. A failing input is kept as build-fuzz/crashes/<target>-*; rerun it with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/crashes/<target>-<id>
# (all the game's log lines are shown then), and add it to the tests of its module.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
[ $# -gt 0 ] && shift
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
all_targets=(board_request store levels layout armature plist png)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [ -d "fuzz/corpus/$t" ] || { echo "error: no fuzz target \"$t\" (${all_targets[*]})" >&2; exit 2; }
done

scripts/deps.sh
dir=${ZESTREL_FUZZ_DIR:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZESTREL_FUZZ=ON -DZESTREL_TESTS=OFF -DZESTREL_BENCH=OFF "${launcher[@]}" ${ZESTREL_CMAKE_ARGS:-} >/dev/null
build_targets=("${targets[@]/#/fuzz_}")
[ ${#targets[@]} -eq ${#all_targets[@]} ] && build_targets=(fuzzers)
cmake --build "$dir" -j "$jobs" --target "${build_targets[@]}"

mkdir -p "$dir/corpus" "$dir/crashes" "$dir/logs"
export ASAN_OPTIONS=check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp"
# A store written during a run goes to a folder of the run's own (fuzz/FuzzScratch.h prefers memory).
export TMPDIR="$PWD/$dir/tmp"
mkdir -p "$TMPDIR"

run() {
  local t=$1
  mkdir -p "$dir/corpus/$t"
  # Standard output and error closed: the game's logging would slow every input down; the
  # sanitizers' and the fuzzer's reports still reach the log.
  "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$dir/crashes/$t-" "$dir/corpus/$t" "fuzz/corpus/$t" >"$dir/logs/$t.log" 2>&1
  echo $? >"$dir/logs/$t.status"
}

start=$SECONDS
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  rm -f "$dir/logs/$t.status"
  (set +e; run "$t") &
done
wait

failed=()
printf '%-14s %10s %8s %8s  %s\n' target runs coverage corpus result
for t in "${targets[@]}"; do
  status=$(cat "$dir/logs/$t.status" 2>/dev/null || echo lost)
  log="$dir/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corpus=$(find "$dir/corpus/$t" -type f | wc -l)
  if [ "$status" = 0 ]; then
    result=ok
  else
    result="FAILED (exit $status, log $log)"
    failed+=("$t")
  fi
  printf '%-14s %10s %8s %8s  %s\n' "$t" "${runs:-?}" "${cov:-?}" "$corpus" "$result"
done
echo "fuzzing took $((SECONDS - start)) s (${seconds} s a target, $jobs at once)"

for t in "${failed[@]}"; do
  echo
  echo "== $t: $dir/logs/$t.log"
  grep -E '^(==[0-9]+==|SUMMARY|artifact_prefix|Test unit written|    #[0-9]+ )' "$dir/logs/$t.log" | head -40 || true
done
[ ${#failed[@]} -eq 0 ]
