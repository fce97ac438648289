#!/usr/bin/env bash
# Puts a save from real play (tests/fixtures/saves/NAME.json) into a data folder, with services
# that grant the notification permission, for playing the binary from it. Prints the script line
# that moves the device clock to the save's time: put it first in the --script file.
# Usage: scripts/load-save.sh NAME DIR [build dir]   (default build dir: build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="$1"
dir="$(mkdir -p "$2" && cd "$2" && pwd)"
build="${3:-$root/build/release}"
[ -f "$dir/services.json" ] || echo '{"notifications": {"permission": "grant"}}' >"$dir/services.json"
cd "$root"
QUILLORY_LOAD_SAVE="$name" QUILLORY_DATA_DIR="$dir" "$build/tests/test_game_root" \
    --gtest_filter=SavedPlayers.PutsASaveIntoAFolder 2>/dev/null | grep '^clock '
