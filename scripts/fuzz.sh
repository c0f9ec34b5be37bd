#!/usr/bin/env bash
# Runs every fuzz target for MINUTES minutes, as many at once as there are cores, each with the
# command line of its test (build-fuzz/fuzz-targets.txt), from the corpus the tests keep.
# Prints each target's runs per second and peak memory; fails when a target finds a fault.
# usage: scripts/fuzz.sh MINUTES
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: scripts/fuzz.sh MINUTES}
"$root/scripts/build.sh" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
logs=$root/build-fuzz/fuzz-logs
mkdir -p "$logs"

# Runs one target and writes its line of the summary to NAME.result. Its findings land in
# build-fuzz/, as those of its test do.
run() {
    local name=$1 status=found
    shift
    if (cd "$root/build-fuzz" && "$@" -max_total_time=$((minutes * 60))) >"$logs/$name.log" 2>&1
    then
        status=ok
    fi
    local runs rss
    runs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$name.log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$logs/$name.log")
    if [[ $status == ok ]]; then
        printf '%-20s %6s runs/s, peak %5s MB\n' "$name" "${runs:-?}" "${rss:-?}" >"$logs/$name.result"
    else
        printf '%-20s FAILED: see %s\n' "$name" "$logs/$name.log" >"$logs/$name.result"
    fi
}

cores=$(nproc)
names=()
while read -r name command; do
    names+=("$name")
    # A target starts when one of the running ones ends.
    while (($(jobs -rp | wc -l) >= cores)); do wait -n || true; done
    read -r -a arguments <<<"$command"
    run "$name" "${arguments[@]}" &
done <"$root/build-fuzz/fuzz-targets.txt"
wait

failed=0
for name in "${names[@]}"; do
    cat "$logs/$name.result"
    grep -q FAILED "$logs/$name.result" && failed=1
done
exit "$failed"
