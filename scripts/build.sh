#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (default) or "asan".
# Usage: scripts/build.sh [release|asan] [extra ninja targets...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
shift || true
case "$flavour" in
release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_WERROR=ON) ;;
asan) args=(-DCMAKE_BUILD_TYPE=Debug -DQUILLORY_SANITIZE=ON -DQUILLORY_WERROR=ON) ;;
*) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
fi
cmake --build "$dir" -- "$@"
