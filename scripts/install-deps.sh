#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
# Safe to run any number of times. As root it calls apt-get directly; as another user it
# uses sudo when the user may, and otherwise prints the one command to run as root and stops.
# With everything installed it needs no rights at all.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Missing packages: ${missing[*]}"
install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"

as_root() {
    echo >&2
    echo "Quillory needs these Debian packages, and installing them needs root:" >&2
    echo "    ${missing[*]}" >&2
    echo "$1" >&2
    echo "Run this as root, then run this command again:" >&2
    echo "    su -c '$install_line'" >&2
    exit 1
}

if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    exit 0
fi
if ! command -v sudo >/dev/null 2>&1; then
    as_root "This system has no sudo."
fi
# Without a password prompt sudo answers at once; with one, it asks only when there is a
# terminal to ask on and the user is one of the groups that may use it.
if ! sudo -n true 2>/dev/null; then
    if ! id -nG | tr ' ' '\n' | grep -qxE 'sudo|wheel|admin'; then
        as_root "User $(id -un) may not use sudo."
    fi
    if [ ! -t 0 ]; then
        as_root "sudo needs a password, and there is no terminal to ask for it."
    fi
fi
if ! { sudo apt-get update -qq &&
       sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
    as_root "Installing with sudo failed."
fi
