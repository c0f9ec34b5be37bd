# Sourced by the benchmark scripts: whole-process time and peak memory, medians of $runs runs.

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {  # COMMAND...: prints "seconds MiB", medians over the runs
    local times=() memory=() report
    report=$(mktemp)
    for _ in $(seq "$runs"); do
        /usr/bin/time -o "$report" -f "%e %M" "$@" >/dev/null 2>&1 || true
        read -r t m < <(tail -n 1 "$report")
        times+=("$t")
        memory+=("$m")
    done
    rm -f "$report"
    printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | median)" \
        "$(( $(printf '%s\n' "${memory[@]}" | median) / 1024 ))"
}
