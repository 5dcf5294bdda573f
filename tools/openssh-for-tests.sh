#!/usr/bin/env bash
# openssh-for-tests.sh DIR: Debian's sshd and ssh-keygen taken out of their packages into DIR
# (DIR/usr/sbin/sshd, DIR/usr/bin/ssh-keygen) for the SSH end-to-end test, which runs its own
# sshd on the loopback: nothing is installed, and no service is started or enabled. Exits 0
# when they are there and can run; else says why on its last line and exits 1.
set -uo pipefail
dir=$(realpath -m "$1")
packages=(openssh-server openssh-client)
programs=(usr/sbin/sshd usr/bin/ssh-keygen)

why_not() {
  echo "$1"
  exit 1
}

# Every library the programs link is there (make deps installs them).
runnable() {
  local program missing
  for program in "${programs[@]}"; do
    [ -x "$dir/$program" ] || return 1
    missing=$(ldd "$dir/$program" 2>/dev/null | sed -n 's/^[[:space:]]*\([^ ]*\) => not found.*/\1/p')
    [ -z "$missing" ] || why_not "$program needs libraries that are not installed: $(echo $missing)"
  done
}
runnable && exit 0

command -v apt-get >/dev/null && command -v dpkg >/dev/null || why_not "apt-get and dpkg are not here"
work=$(mktemp -d "${TMPDIR:-/tmp}/quelt-openssh-XXXXXX") || why_not "no scratch directory"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt's own user writes the download
cd "$work" || exit 1
download() { apt-get download -qq "${packages[@]}" >"$work/apt.log" 2>&1; }
if ! download; then
  # A fresh machine may not have read the package lists yet.
  [ "$(id -u)" -eq 0 ] && apt-get update -qq >>"$work/apt.log" 2>&1
  download || why_not "apt-get download ${packages[*]} failed: $(grep -E '^E:' "$work/apt.log" | tail -n 1)"
fi
rm -rf "$dir.new"
mkdir -p "$dir.new" || why_not "cannot make $dir.new"
for deb in ./*.deb; do
  dpkg -x "$deb" "$dir.new" || why_not "dpkg -x $deb failed"
done
rm -rf "$dir" && mv "$dir.new" "$dir" || why_not "cannot put the programs in $dir"
runnable || why_not "the packages hold no ${programs[*]}"
