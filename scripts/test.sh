#!/usr/bin/env bash
# Builds everything and runs every test: the release build, the fuzz targets of the file
# readers, then the sanitizer build (ASan + UBSan).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test

# Tests never touch the real home: settings go to a throw-away folder.
export XDG_CONFIG_HOME=$(mktemp -d)
export XDG_STATE_HOME=$XDG_CONFIG_HOME/state
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
# Nor the system-wide settings of a suite installed on this machine.
export XDG_CONFIG_DIRS=$XDG_CONFIG_HOME/system
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp

echo "== formatting"
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

echo "== release build"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"

echo "== fuzzing the readers (libFuzzer with ASan + UBSan), a minute each"
"$root/scripts/build.sh" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$root/build-fuzz" --output-on-failure --parallel "$(nproc)"

echo "== sanitizer build (ASan + UBSan)"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$(nproc)"
