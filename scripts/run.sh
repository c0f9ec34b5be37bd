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
exec "$root/build/bin/$program" "$@"
