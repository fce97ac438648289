#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build with
# warnings as errors, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/test.sh [release|asan]   (default: both)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
flavours=("$@")
[ ${#flavours[@]} -gt 0 ] || flavours=(release asan)
jobs="$(nproc)"

# What a build folder grows to, in megabytes: the release build about 2.2 GB, the sanitizer
# build about 12 GB. A build that has run before needs only what it still lacks.
build_megabytes() {
    case "$1" in
    release) echo 2300 ;;
    asan) echo 12000 ;;
    *) echo 0 ;;
    esac
}
check_disk() {
    local flavour="$1" dir="$root/build/$1"
    local need have=0 free
    need="$(build_megabytes "$flavour")"
    if [ -d "$dir" ]; then
        have="$(du -sm "$dir" | cut -f1)"
    fi
    need=$((need - have))
    [ "$need" -gt 0 ] || return 0
    free="$(df -Pm "$root" | awk 'NR == 2 { print $4 }')"
    if [ "$free" -lt "$need" ]; then
        echo "The $flavour build needs about $need MB more disk under $root/build," >&2
        echo "and only $free MB are free." >&2
        if [ "$flavour" = asan ]; then
            echo "Free some space, or run the smaller build alone:" >&2
            echo "    scripts/test.sh release     # about 2.2 GB" >&2
        fi
        exit 1
    fi
}

for flavour in "${flavours[@]}"; do
    check_disk "$flavour"
    echo "== $flavour build"
    "$root/scripts/build.sh" "$flavour"
    echo "== $flavour tests"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$jobs"
done
