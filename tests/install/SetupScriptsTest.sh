#!/usr/bin/env bash
# The set-up scripts on machines we cannot be: a user without sudo, a user whose sudo works,
# root, and a disk too small for the next build. Every outside command the scripts call is a
# stand-in on PATH that records its call.
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# make_machine UID GROUPS SUDO INSTALLED FREE_MB
#   SUDO: none | nopasswd | password
make_machine() {
    local bin="$work/bin"
    rm -rf "$bin" "$work/calls"
    mkdir -p "$bin"
    for tool in bash env grep dirname tr cut awk cat nproc; do
        ln -s "$(command -v "$tool")" "$bin/$tool"
    done
    cat >"$bin/id" <<ID
#!/bin/bash
case "\$1" in -u) echo $1 ;; -nG) echo "$2" ;; -un) echo player ;; esac
ID
    cat >"$bin/dpkg-query" <<DPKG
#!/bin/bash
pkg="\${@: -1}"
if [ "$4" = all ] || [ "\$pkg" != libsdl2-dev ]; then printf 'install ok installed'; fi
DPKG
    cat >"$bin/apt-get" <<APT
#!/bin/bash
echo "apt-get \$* uid=\$(id -u)" >>"$work/calls"
APT
    if [ "$3" != none ]; then
        cat >"$bin/sudo" <<SUDO
#!/bin/bash
if [ "\$1" = -n ]; then [ "$3" = nopasswd ]; exit; fi
echo "sudo \$*" >>"$work/calls"
exec env "\$@"
SUDO
    fi
    cat >"$bin/df" <<DF
#!/bin/bash
echo "Filesystem 1M-blocks Used Available Capacity Mounted"
echo "/dev/x 100000 1 $5 1% /"
DF
    cat >"$bin/du" <<'DU'
#!/bin/bash
printf '0\t%s\n' "${@: -1}"
DU
    chmod +x "$bin"/*
}

run() { # script args... ; sets out, rc
    out="$(PATH="$work/bin" /bin/bash "$repo/scripts/$1" "${@:2}" 2>&1 </dev/null)"
    rc=$?
}
calls() { cat "$work/calls" 2>/dev/null; }

# Nothing missing: a user without sudo goes straight on.
make_machine 1000 "player" none all 100000
run install-deps.sh
[ "$rc" -eq 0 ] || fail "nothing missing, no sudo: exit $rc: $out"
[ -z "$(calls)" ] || fail "nothing missing still called: $(calls)"

# Missing packages, no sudo: the exact root command, a non-zero exit, nothing run.
make_machine 1000 "player" none some 100000
run install-deps.sh
[ "$rc" -ne 0 ] || fail "no sudo: exit 0"
grep -qF "su -c 'apt-get update && apt-get install -y --no-install-recommends libsdl2-dev'" <<<"$out" ||
    fail "no sudo: no root command in: $out"
grep -q "no sudo" <<<"$out" || fail "no sudo: reason not said: $out"
[ -z "$(calls)" ] || fail "no sudo still called: $(calls)"

# Missing packages, sudo with a password for a user who may not use it.
make_machine 1000 "player" password some 100000
run install-deps.sh
[ "$rc" -ne 0 ] || fail "sudo not allowed: exit 0"
grep -q "may not use sudo" <<<"$out" || fail "sudo not allowed: reason not said: $out"
[ -z "$(calls)" ] || fail "sudo not allowed still called: $(calls)"

# Missing packages, sudo allowed: installs the missing one through sudo.
make_machine 1000 "player sudo" nopasswd some 100000
run install-deps.sh
[ "$rc" -eq 0 ] || fail "sudo allowed: exit $rc: $out"
grep -q "^sudo .*apt-get install .*libsdl2-dev" <<<"$(calls)" || fail "sudo allowed: $(calls)"

# Root: apt-get directly.
make_machine 0 "root" none some 100000
run install-deps.sh
[ "$rc" -eq 0 ] || fail "root: exit $rc: $out"
grep -q "^apt-get install .*libsdl2-dev" <<<"$(calls)" || fail "root: $(calls)"
grep -q "^sudo" <<<"$(calls)" && fail "root used sudo"

# Too little disk for the sanitizer build: said before anything is built.
make_machine 1000 "player" none all 3000
run test.sh asan
[ "$rc" -ne 0 ] || fail "small disk: exit 0"
grep -q "scripts/test.sh release" <<<"$out" || fail "small disk: smaller choice not offered: $out"
grep -q "== asan build" <<<"$out" && fail "small disk: the build started"

[ "$failures" -eq 0 ] && echo "set-up scripts: all cases passed"
exit $((failures > 0))
