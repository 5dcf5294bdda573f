#!/usr/bin/env bash
# Installs what building and testing quelt needs on Debian, or says the one line to run.
set -euo pipefail
packages=(g++ cmake ninja-build make pkg-config libncurses-dev libgtest-dev libgmock-dev
          tmux clang clang-format clang-tidy libclang-rt-14-dev python3 util-linux time
          libtelnet-dev libssh-dev libssl-dev libc-ares-dev lrzsz
          # The libraries of openssh-server's and openssh-client's programs, which the SSH test
          # takes out of their packages (tools/openssh-for-tests.sh) instead of installing them.
          libpam-modules libpam-runtime libwrap0 libaudit1 libsystemd0 libselinux1
          libgssapi-krb5-2 libkrb5-3 libcom-err2 libssl3 zlib1g libcrypt1)
missing=()
for pkg in "${packages[@]}"; do
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "quelt needs some packages first:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
