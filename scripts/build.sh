#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (default) or "asan".
# Usage: scripts/build.sh [release|asan] [extra ninja targets...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
shift || true
case "$flavour" in
# Line tables only (-g1): enough for stack traces and the sanitizers' reports, and it keeps
# each of the ~30 linked programs near a tenth of its size with full debugging symbols, so
# both builds fit on a machine with a few tens of gigabytes free.
release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
               -DQUILLORY_WERROR=ON) ;;
asan) args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUILLORY_SANITIZE=ON -DQUILLORY_WERROR=ON) ;;
*) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
fi
cmake --build "$dir" -- "$@"
