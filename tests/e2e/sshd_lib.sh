# Sourced by the end-to-end scripts that call Debian's OpenSSH server, after lib.sh's
# e2e_setup: a test user with a password, and servers on loopback ports with a host key and a
# configuration of the script's own. sshd's files must be readable by the test user, so they
# live outside the private scratch, in SSHD_DIR.

# sshd_setup: skips the script without sshd, ssh-keygen or root; sets SSHD_DIR, user, password
# and fingerprint (the host key's), and undoes it all on exit.
sshd_setup() {
  [ -x /usr/sbin/sshd ] && command -v ssh-keygen >/dev/null || { echo "SKIP: openssh-server is not installed"; exit 77; }
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: a test user for sshd needs root"; exit 77; }
  SSHD_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quelt-sshd-XXXXXX")
  chmod 755 "$SSHD_DIR"
  user=quelt$$
  password="Pw-$RANDOM-$RANDOM"
  trap _sshd_cleanup EXIT
  local try
  for try in 1 2 3 4 5; do  # another useradd may hold the lock on /etc/passwd a moment
    useradd -M -d /nonexistent -s /bin/sh "$user" 2>/dev/null && break
    sleep 1
  done
  id "$user" >/dev/null 2>&1 || e2e_fail "no test user could be made"
  echo "$user:$password" | chpasswd || e2e_fail "the test user has no password"
  mkdir -p /run/sshd
  ssh-keygen -q -t ed25519 -N '' -f "$SSHD_DIR/host_key" || e2e_fail "ssh-keygen made no host key"
  fingerprint=$(ssh-keygen -l -E sha256 -f "$SSHD_DIR/host_key.pub" | cut -d' ' -f2)
}

_sshd_cleanup() {
  local pid_file try
  for pid_file in "$SSHD_DIR"/*.pid; do [ -s "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null; done
  # The sessions sshd left may still run as the user a moment.
  for try in 1 2 3 4 5 6 7 8 9 10; do
    userdel "$user" >/dev/null 2>&1 && break
    id "$user" >/dev/null 2>&1 || break
    sleep 0.5
  done
  id "$user" >/dev/null 2>&1 && userdel -f "$user" >/dev/null 2>&1
  rm -rf "$SSHD_DIR"
  e2e_cleanup
}

sshd_free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# sshd_start NAME PORT FORCE_COMMAND [OPTION...]: an sshd on 127.0.0.1:PORT that lets the test
# user in with the password (PAM's keyboard-interactive too, unless an -o option says no) and
# runs FORCE_COMMAND as the login; its log is $SSHD_DIR/NAME.log.
sshd_start() {
  local name=$1 port=$2 command=$3
  shift 3
  cat >"$SSHD_DIR/$name.conf" <<CONF
ListenAddress 127.0.0.1:$port
HostKey $SSHD_DIR/host_key
PidFile $SSHD_DIR/$name.pid
UsePAM yes
KbdInteractiveAuthentication yes
PasswordAuthentication yes
PubkeyAuthentication no
PermitRootLogin no
AllowUsers $user
ForceCommand $command
PrintMotd no
MaxAuthTries 6
LogLevel DEBUG1
CONF
  /usr/sbin/sshd -f "$SSHD_DIR/$name.conf" -E "$SSHD_DIR/$name.log" "$@" || e2e_fail "sshd $name did not start"
  e2e_wait_file "$SSHD_DIR/$name.pid" || e2e_fail "sshd $name wrote no pid"
}
