# Sourced by end-to-end scripts that call Debian's OpenSSH server, after lib.sh's e2e_setup:
# sshd taken out of its package into the build tree (tools/openssh-for-tests.sh), a test user
# with a password, and servers on loopback ports with a host key and a configuration of the
# script's own. sshd's files must be readable by the test user, so they live outside the
# private scratch, in SSHD_DIR.

# sshd_setup [--empty-user]: sets SSHD_DIR, sshd, ssh_keygen, user and password (and what the
# package's installation would have made), undone on exit; with --empty-user also empty_user,
# who has no password at all. Answers 1 with the reason in sshd_why_not when it cannot.
sshd_setup() {
  [ "$(id -u)" -eq 0 ] || { sshd_why_not="a test user for sshd needs root"; return 1; }
  command -v python3 >/dev/null || { sshd_why_not="python3 is not installed"; return 1; }
  local openssh=${QUELT_OPENSSH_DIR:-$(dirname "$E2E_QUELT")/openssh} who try
  sshd_why_not=$("$E2E_SRC/tools/openssh-for-tests.sh" "$openssh") ||
    { sshd_why_not="no sshd of Debian's openssh-server package for the test: $sshd_why_not"; return 1; }
  sshd=$openssh/usr/sbin/sshd
  ssh_keygen=$openssh/usr/bin/ssh-keygen
  SSHD_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quelt-sshd-XXXXXX")
  chmod 755 "$SSHD_DIR"
  user=quelt$$
  password="Pw-$RANDOM-$RANDOM"
  _sshd_users=("$user")
  if [ "${1:-}" = --empty-user ]; then
    empty_user=quelt$$e
    _sshd_users+=("$empty_user")
  fi
  _sshd_made_user=false _sshd_made_dir=false
  trap _sshd_cleanup EXIT
  for who in "${_sshd_users[@]}"; do
    for try in 1 2 3 4 5; do  # another useradd may hold the lock on /etc/passwd a moment
      useradd -M -d /nonexistent -s /bin/sh "$who" 2>/dev/null && break
      sleep 1
    done
    id "$who" >/dev/null 2>&1 || e2e_fail "no test user could be made"
  done
  echo "$user:$password" | chpasswd || e2e_fail "the test user has no password"
  if [ -n "${empty_user:-}" ]; then
    passwd -d "$empty_user" >/dev/null || e2e_fail "the second test user keeps a password"
  fi
  # sshd's unprivileged user and the empty directory it is shut in, compiled into Debian's sshd.
  if ! id sshd >/dev/null 2>&1; then
    useradd --system -M -d /run/sshd -s /usr/sbin/nologin sshd || e2e_fail "no user sshd could be made"
    _sshd_made_user=true
  fi
  if [ ! -d /run/sshd ]; then
    mkdir -m 755 /run/sshd || e2e_fail "no /run/sshd could be made"
    _sshd_made_dir=true
  fi
  "$ssh_keygen" -q -t ed25519 -N '' -f "$SSHD_DIR/host_key" ||
    e2e_fail "ssh-keygen made no host key"
}

_sshd_cleanup() {
  local pid_file who try
  for pid_file in "$SSHD_DIR"/*.pid; do [ -s "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null; done
  # The sessions sshd left may still run as the users a moment.
  for who in "${_sshd_users[@]}"; do
    for try in 1 2 3 4 5 6 7 8 9 10; do
      userdel "$who" >/dev/null 2>&1 && break
      id "$who" >/dev/null 2>&1 || break
      sleep 0.5
    done
    id "$who" >/dev/null 2>&1 && userdel -f "$who" >/dev/null 2>&1
  done
  $_sshd_made_user && userdel sshd >/dev/null 2>&1
  $_sshd_made_dir && rmdir /run/sshd 2>/dev/null
  rm -rf "$SSHD_DIR"
  e2e_cleanup
}

sshd_free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# sshd_start NAME PORT FORCE_COMMAND [OPTION...]: an sshd on 127.0.0.1:PORT that lets the test
# users in with the password (PAM's keyboard-interactive too, unless an -o option says no) and
# runs FORCE_COMMAND as the login; its log is $SSHD_DIR/NAME.log. An -o option wins over the
# configuration, and the first of two -o options over the second.
sshd_start() {
  local name=$1 port=$2 command=$3
  shift 3
  # A second sshd of one name would take the first one's pid file (which the clean-up kills by)
  # and its log.
  [ -e "$SSHD_DIR/$name.conf" ] && e2e_fail "an sshd named $name was started already"
  cat >"$SSHD_DIR/$name.conf" <<CONF
ListenAddress 127.0.0.1:$port
HostKey $SSHD_DIR/host_key
PidFile $SSHD_DIR/$name.pid
UsePAM yes
KbdInteractiveAuthentication yes
PasswordAuthentication yes
PubkeyAuthentication no
PermitRootLogin no
AllowUsers ${_sshd_users[*]}
ForceCommand $command
PrintMotd no
MaxAuthTries 6
LogLevel DEBUG1
CONF
  "$sshd" -f "$SSHD_DIR/$name.conf" -E "$SSHD_DIR/$name.log" "$@" || e2e_fail "sshd $name did not start"
  e2e_wait_file "$SSHD_DIR/$name.pid" || e2e_fail "sshd $name wrote no pid"
  [ "$(realpath "/proc/$(cat "$SSHD_DIR/$name.pid")/exe")" = "$(realpath "$sshd")" ] ||
    e2e_fail "sshd $name is not the one of the build tree"
}
