#!/usr/bin/env bash
# Bot plays of the sanitizer build, many at once: each play starts the game headless on a fresh
# data folder with its own seed, lets the bot play one level or challenge to the end, and passes
# when the game exits cleanly, the play reached its result and nothing reported a fault
# (AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer). Prints a summary table; exits 1
# when any play failed (its log is kept), 2 on a bad option.
#
#   scripts/soak.sh [-n PLAYS] [-j JOBS] [-d BUILD_DIR] [--seed FIRST] [--run-for S]
#                   [--backend offscreen|none] [--plays-of LIST]
#
#   -n PLAYS       plays in all (default: one of each kind); the kinds take turns
#   -j JOBS        plays at once (default: the number of cores)
#   -d BUILD_DIR   the build whose zestrel plays (default build-asan, made by ZESTREL_SANITIZE=1 ./test.sh)
#   --seed FIRST   the first play's seed; play i has FIRST + i (default 1)
#   --run-for S    game seconds a play may take (default 300: the longest play a bot can make, a
#                  60-s clock with a time bag's 40 s and three add-time offers' 40 s each, 220 s,
#                  and the offers' countdowns, the first challenge's guides and the result)
#   --backend B    offscreen (default: every frame drawn, through Mesa's software driver) or none
#   --plays-of L   the kinds, comma-separated (default: the lesson levels 1-4, a spread of levels
#                  and every challenge type 0-7)
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '8,18p' "$0" | sed 's/^# \{0,1\}//'; }
bad() { echo "soak: $1" >&2; usage >&2; exit 2; }
plays=
jobs=$(nproc 2>/dev/null || echo 2)
dir=build-asan
seed=1
run_for=300
backend=offscreen
kinds="level=1,level=2,level=3,level=4,level=9,level=23,level=41,level=66,level=88,level=117,level=139,level=160"
kinds+=",challenge=0,challenge=1,challenge=2,challenge=3,challenge=4,challenge=5,challenge=6,challenge=7"
while [ $# -gt 0 ]; do
  case $1 in -n|-j|-d|--seed|--run-for|--backend|--plays-of) [ $# -ge 2 ] || bad "$1 needs a value" ;; esac
  case $1 in
    -n) plays=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -d) dir=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --run-for) run_for=$2; shift 2 ;;
    --backend) backend=$2; shift 2 ;;
    --plays-of) kinds=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) bad "unknown option $1" ;;
  esac
done
IFS=, read -r -a kind_list <<<"$kinds"
[ -n "$plays" ] || plays=${#kind_list[@]}
for number in "$plays" "$jobs" "$seed" "$run_for"; do
  [[ $number =~ ^[0-9]+$ ]] || bad "not a number: $number"
done
[ "$plays" -ge 1 ] && [ "$jobs" -ge 1 ] && [ ${#kind_list[@]} -ge 1 ] || bad "no plays to run"
case $backend in offscreen|none) ;; *) bad "unknown backend $backend" ;; esac
# A headless run draws only the frames a screenshot reads; a soak offscreen draws them all.
drawing=()
[ "$backend" = offscreen ] && drawing=(--draw-every-frame)
for kind in "${kind_list[@]}"; do
  [[ $kind =~ ^(level=[0-9]+|challenge=[0-7])$ ]] || bad "not a play: $kind"
done
binary="$dir/zestrel"
if [ ! -x "$binary" ]; then
  echo "soak: no $binary; build it with ZESTREL_SANITIZE=1 ./test.sh (or name a build with -d)" >&2
  exit 2
fi

# The sanitizer settings of the test run (test.sh), Mesa's driver loaded from the start for the
# same reason as there.
export ASAN_OPTIONS=check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
[ -f "$driver" ] && export LD_PRELOAD="$driver"

work=$(mktemp -d "${TMPDIR:-/tmp}/zestrel-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
kept="$dir/soak-failed"
rm -rf "$kept"

# One play; its result is one line: index kind seed passed|failed reports score seconds reason.
play() {
  local i=$1 kind=${kind_list[$(($1 % ${#kind_list[@]}))]} s=$(($seed + $1))
  local data="$work/data-$i" log="$work/play-$i.log" start=$SECONDS status=0
  "$binary" --headless --backend "$backend" "${drawing[@]}" --autoplay --play "$kind" --seed "$s" \
    --run-for "$run_for" --data-dir "$data" >"$log" 2>&1 || status=$?
  local seconds=$((SECONDS - start))
  local reports
  reports=$(grep -cE '^==[0-9]+==ERROR: |runtime error: |^SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer' "$log" || true)
  local what=${kind%=*} number=${kind#*=}
  local score
  score=$(sed -n "s/^.*autoplay: $what $number \(won\|lost\) with \([0-9]*\) points.*$/\2/p" "$log" | head -1)
  local reason=
  if [ "$reports" -gt 0 ]; then reason="sanitizer report"
  elif [ "$status" -ne 0 ]; then reason="exit status $status"
  elif ! grep -q -- '-----------createGameOver------------' "$log"; then reason="the play did not end"
  elif [ -z "$score" ]; then reason="no result after the play"
  fi
  local verdict=passed
  if [ -n "$reason" ]; then
    verdict=failed
    mkdir -p "$kept"
    cp "$log" "$kept/play-$i-${kind/=/-}-seed-$s.log"
  fi
  rm -rf "$data"
  echo "$i $kind $s $verdict $reports ${score:--} $seconds $reason" >"$work/result-$i"
}

echo "soak: $plays plays of ${#kind_list[@]} kinds, $jobs at once, $binary, $backend backend, up to $run_for s of game each"
start=$SECONDS
for ((i = 0; i < plays; i++)); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  (set +e; play "$i") &
done
wait
wall=$((SECONDS - start))
for ((i = 0; i < plays; i++)); do
  [ -f "$work/result-$i" ] || echo "$i ${kind_list[$((i % ${#kind_list[@]}))]} $((seed + i)) failed 0 - 0 the play's runner died" >"$work/result-$i"
done

cat "$work"/result-* | sort -n >"$work/results"
awk -v wall="$wall" -v jobs="$jobs" '
  function spread(list, n,    a, k, t, i, j) {
    if (n == 0) return "-"
    k = split(list, a, " ")
    for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return a[1] " / " a[int((k + 1) / 2)] " / " a[k]
  }
  {
    kind = $2
    if (!(kind in plays)) order[++kinds] = kind
    plays[kind]++; all++
    if ($4 == "passed") { passed[kind]++; allPassed++ } else { failed[kind]++; allFailed++ }
    reports[kind] += $5; allReports += $5
    if ($6 != "-") { scores[kind] = scores[kind] " " $6; nScores[kind]++; allScores = allScores " " $6; nAll++ }
    seconds[kind] += $7; allSeconds += $7
    if ($4 == "failed") { reason = $8; for (i = 9; i <= NF; i++) reason = reason " " $i; bad[++nBad] = " " kind " seed " $3 ": " reason }
  }
  END {
    printf "%-13s %6s %7s %7s %8s  %-24s %9s\n", "play", "plays", "passed", "failed", "reports", "score min / median / max", "s a play"
    for (i = 1; i <= kinds; i++) {
      k = order[i]
      printf "%-13s %6d %7d %7d %8d  %-24s %9.1f\n", k, plays[k], passed[k], failed[k], reports[k], spread(scores[k], nScores[k]), seconds[k] / plays[k]
    }
    printf "%-13s %6d %7d %7d %8d  %-24s %9.1f\n", "all", all, allPassed, allFailed, allReports, spread(allScores, nAll), allSeconds / all
    printf "soak: %d s wall for %d plays, %d at once (%.1f plays a minute)\n", wall, all, jobs, (wall > 0 ? all * 60 / wall : all)
    for (i = 1; i <= nBad; i++) print "failed:" bad[i]
  }' "$work/results"
if grep -q ' failed ' "$work/results"; then
  echo "soak: logs of the failed plays are in $kept/"
  exit 1
fi
