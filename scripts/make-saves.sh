#!/usr/bin/env bash
# Plays the pacing bot from a fresh game and writes the saves from real play that the tests
# open (tests/fixtures/saves/*.json). Run it again when the game's stored data changes shape.
# Usage: scripts/make-saves.sh [build dir]   (default: build/release, configured already)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
cmake --build "$build" --target test_game_root
cd "$root"
QUILLORY_MAKE_SAVES=1 "$build/tests/test_game_root" \
    --gtest_filter=StartupTest.PlaysTheSavesOfTheFixtures
