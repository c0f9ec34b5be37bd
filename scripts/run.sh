#!/usr/bin/env bash
# Builds the suite if needed and starts a program: Drawvane (default), Morphell or QVsetup.
# Usage: scripts/run.sh [Drawvane|Morphell|QVsetup] [arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=Drawvane
case "${1:-}" in
    Drawvane|Morphell|QVsetup) program=$1; shift ;;
esac
"$root/scripts/setup.sh" run
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release
if [[ ! -x "$root/build/bin/$program" ]]; then
    echo "$program is not part of this build yet" >&2
    exit 1
fi
exec "$root/build/bin/$program" "$@"
