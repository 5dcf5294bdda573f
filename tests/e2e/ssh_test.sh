# The dialer with COM1 set to "telnet" and a quelt.tel line that says ssh: calls to Debian's
# own OpenSSH server on the loopback (its sshd taken out of the package into the build tree, so
# nothing is installed and no service runs), with a host key and a configuration of the test's, a
# test user with a password, and a board (the ForceCommand) that draws in colour, tells its
# terminal, echoes lines, answers "big" with more than one read of the link takes, and hangs
# up on "bye". Cases: a host key never seen refused with N, then taken with Y and known from
# then on; a login through keyboard-interactive and one through a password; each answer shown
# with nothing more typed; a wrong password, each refusal said with the tries left, until both
# ways are refused three times; a changed host key; the board hanging up; ALT-X. A table of the
# ways sshd lists (none; keyboard-interactive with prompts and without; a password; both, in
# either order); a board that allows fewer tries. A known_hosts that is a FIFO refuses the
# call; one of a million lines is read. The password is never on the screen.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

source "$E2E_SRC/tests/e2e/sshd_lib.sh"
sshd_setup --empty-user || e2e_skip "$sshd_why_not"  # empty_user: "none" lets it in where sshd permits
fingerprint=$("$ssh_keygen" -l -E sha256 -f "$SSHD_DIR/host_key.pub" | cut -d' ' -f2)
: >"$SSHD_DIR/board.log"
chmod 666 "$SSHD_DIR/board.log"
cat >"$SSHD_DIR/board.sh" <<BOARD
#!/bin/sh
echo "board \$\$" >>$SSHD_DIR/board.log
printf '\033[1;33mWelcome to the SSH board\033[0m\r\n'
printf 'terminal %s of %s\r\n' "\$TERM" "\$(stty size)"
while IFS= read -r line; do
  case "\$line" in
    bye*) printf 'Goodbye\r\n'; echo "board hung up" >>$SSHD_DIR/board.log; exit 0;;
    # More than one read of the link takes, in many packets.
    big*) i=0; while [ \$i -lt 1500 ]; do printf 'row %04d of the big answer, padded out to most of the width\r\n' \$i; i=\$((i + 1)); done
          printf 'end of the big answer\r\n';;
    *) printf 'you said: %s\r\n' "\$line";;
  esac
done
BOARD
chmod 755 "$SSHD_DIR/board.sh"

# start_sshd NAME PORT [OPTION...]: the board's sshd, allowing more than quelt's own tries
# (three a way), which run out first, unless an option says otherwise.
start_sshd() {
  local name=$1 port=$2
  shift 2
  sshd_start "$name" "$port" "$SSHD_DIR/board.sh" "$@" -o MaxAuthTries=10
}
host_key_line() { echo "[127.0.0.1]:$1 $(cut -d' ' -f1,2 "$SSHD_DIR/host_key.pub")"; }
kbd_port=$(sshd_free_port)
start_sshd kbdint "$kbd_port"
password_port=$(sshd_free_port)
start_sshd password "$password_port" -o KbdInteractiveAuthentication=no

cp "$E2E_SRC"/examples/* "$E2E_DIR"/
export QUELT_COM1=telnet HOME=$E2E_DIR/home
mkdir -p "$HOME"
known_hosts=$HOME/.ssh/known_hosts
# Back at the entry no socket of the call is left open.
hang_up() {
  e2e_hang_up
  local sockets
  sockets=$(ls -l "/proc/$(cat "$E2E_META/pid")/fd" | grep -c 'socket:')
  [ "$sockets" -eq 0 ] || e2e_fail "$sockets sockets are still open after the call"
}
expect_key_question() {
  e2e_wait_for "Trust it and add it to ~/.ssh/known_hosts (Y/N)?"
  e2e_expect_row 12 "The host key of 127.0.0.1 is not known."
  e2e_expect_row 13 "ssh-ed25519 $fingerprint"
}
expect_notice() {  # the reason on the bottom rows until a key, then the call screen again
  local said="$1 -- press a key"
  e2e_wait_row 24 "$said"
  sleep 0.5
  e2e_expect_row 24 "$said"
  e2e_keys x
  e2e_wait_gone "$said"
}
log_in() {
  e2e_wait_for "Password:"
  e2e_type "$password"
  e2e_keys Enter
  e2e_wait_for "Welcome to the SSH board"
  e2e_wait_for "terminal ansi of 25 80"
}

# A host key never seen, refused: nothing is written, and no login is asked for.
e2e_map_board "127.0.0.1:$password_port ssh $user"
e2e_start
e2e_first_board
e2e_dial_first_use 1 2400
e2e_keys Enter
expect_key_question
e2e_type "n"
e2e_wait_for "NO CARRIER"
expect_notice "the host key of 127.0.0.1 was not taken"
e2e_screen | grep -q "Password" && e2e_fail "a login was asked for after the key was refused"
[ -e "$known_hosts" ] && e2e_fail "a refused key was written: $(cat "$known_hosts")"
hang_up

# Taken with Y: written in OpenSSH's form; the password method, the board hanging up.
e2e_dial_again
expect_key_question
e2e_type "Y"
log_in
grep -qF "[127.0.0.1]:$password_port ssh-ed25519 $(cut -d' ' -f2 "$SSHD_DIR/host_key.pub")" "$known_hosts" ||
  e2e_fail "known_hosts lacks the key: $(cat "$known_hosts" 2>&1)"
# Each answer shows with nothing more typed.
e2e_type "hello board"
e2e_keys Enter
e2e_wait_for "you said: hello board"
e2e_type "big"
e2e_keys Enter
e2e_wait_for "end of the big answer"
e2e_expect_row 23 "row 1499 of the big answer"
e2e_type "bye"
e2e_keys Enter
e2e_wait_for "Goodbye"
e2e_wait_for "NO CARRIER"
grep -qx "board hung up" "$SSHD_DIR/board.log" || e2e_fail "the board did not hang up"
hang_up

# Keyboard-interactive; the key known from then on; ALT-X closes the session.
e2e_map_board "127.0.0.1:$kbd_port ssh $user"
e2e_dial_again
expect_key_question
e2e_type "y"
log_in
board_pid=$(sed -n 's/^board //p' "$SSHD_DIR/board.log" | tail -n 1)
hang_up
# The board may end on its hang-up signal before it reads the end of its input: its process
# ending is what tells that the session was closed.
board_gone() { ! kill -0 "$board_pid" 2>/dev/null; }
_e2e_poll board_gone "$E2E_TIMEOUT" || e2e_fail "ALT-X left the board's session open"
e2e_dial_again
e2e_wait_for "Password:"
e2e_screen | grep -q "not known" && e2e_fail "a known key was asked about"

# The login starts with "none", as the user the line names, else as the user's own name.
grep -q "userauth-request for user $user service ssh-connection method none" "$SSHD_DIR/kbdint.log" ||
  e2e_fail "the login did not start with none as $user"
hang_up
e2e_map_board "127.0.0.1:$kbd_port ssh"
e2e_dial_again
e2e_wait_for "Password:"
grep -q "userauth-request for user $(id -un) service ssh-connection method none" "$SSHD_DIR/kbdint.log" ||
  e2e_fail "a line without a user did not log in as $(id -un)"
hang_up
e2e_map_board "127.0.0.1:$kbd_port ssh $user"
e2e_dial_again

# A wrong password: keyboard-interactive is refused three times, then the password way three
# times, each refusal said with the tries left before the next prompt; then the login is refused.
prompts_shown() { [ "$(e2e_screen | grep -c '^Password:')" -ge "$want_prompts" ]; }
type_passwords() {  # COUNT [TEXT]: each after a prompt of its own
  local try
  for try in $(seq 1 "$1"); do
    want_prompts=$try
    _e2e_poll prompts_shown "$E2E_TIMEOUT" || e2e_fail "no password prompt $try"
    e2e_type "${2:-wrong-$try}"
    e2e_keys Enter
  done
}
type_passwords 6
e2e_wait_row 24 "the login to 127.0.0.1 was refused" 60  # over the NO CARRIER, shown after it
expect_notice "the login to 127.0.0.1 was refused"
e2e_wait_for "NO CARRIER"
refusals=$(e2e_output | grep -o '127.0.0.1 refused the password: [0-9] more tr[a-z]*\.' | uniq | paste -sd '|')
[ "$refusals" = "127.0.0.1 refused the password: 5 more tries.|127.0.0.1 refused the password: 4 more tries.|127.0.0.1 refused the password: 3 more tries.|127.0.0.1 refused the password: 2 more tries.|127.0.0.1 refused the password: 1 more try." ] ||
  e2e_fail "the refusals said: $refusals"
[ "$(grep -c "Failed keyboard-interactive/pam for $user" "$SSHD_DIR/kbdint.log")" -eq 3 ] &&
  [ "$(grep -c "Failed password for $user" "$SSHD_DIR/kbdint.log")" -eq 3 ] ||
  e2e_fail "not three tries of each way: $(grep -c Failed "$SSHD_DIR/kbdint.log")"
hang_up

# A changed host key: refused, never a login.
other_key=$SSHD_DIR/other_key
"$ssh_keygen" -q -t ed25519 -N '' -f "$other_key"
sed -i "s|^\[127.0.0.1\]:$kbd_port .*|[127.0.0.1]:$kbd_port $(cut -d' ' -f1,2 "$other_key.pub")|" "$known_hosts"
e2e_dial_again
e2e_wait_for "NO CARRIER"
expect_notice "the host key of 127.0.0.1 has changed"
e2e_screen | grep -q "Password" && e2e_fail "a login was asked for with a changed key"
hang_up

# A board that allows fewer tries hangs up on the last: said in its own words.
port=$(sshd_free_port)
start_sshd few_tries "$port" -o MaxAuthTries=2 -o KbdInteractiveAuthentication=no
host_key_line "$port" >>"$known_hosts"
e2e_map_board "127.0.0.1:$port ssh $user"
e2e_dial_again
type_passwords 2
e2e_wait_row 24 "127.0.0.1 ended the login: Too many authentication failures" 60
expect_notice "127.0.0.1 ended the login: Too many authentication failures"
e2e_wait_for "NO CARRIER"
hang_up

# The ways sshd lists, each logged in through: NAME|USER|PASSWORDS TYPED|WHAT SSHD LOGGED|OPTIONS.
# Each sshd has a name of its own, and so a log of its own.
# Without PAM, sshd offers keyboard-interactive but has nothing to ask with it.
login_cases=(
  "way_none|$empty_user|0|Accepted none for $empty_user|-o UsePAM=no -o PermitEmptyPasswords=yes"
  "way_kbdint|$user|1|Accepted keyboard-interactive/pam for $user|-o PasswordAuthentication=no"
  "way_kbdint_nothing_to_ask|$user|1|Accepted password for $user|-o UsePAM=no"
  "way_password|$user|1|Accepted password for $user|-o KbdInteractiveAuthentication=no -o UsePAM=no"
  "way_kbdint_then_password|$user|2|Partial keyboard-interactive/pam for $user|-o AuthenticationMethods=keyboard-interactive,password"
  "way_password_then_kbdint|$user|2|Partial password for $user|-o AuthenticationMethods=password,keyboard-interactive"
)
for login_case in "${login_cases[@]}"; do
  IFS='|' read -r name who typed said options <<<"$login_case"
  port=$(sshd_free_port)
  # shellcheck disable=SC2086  # the options are words
  start_sshd "$name" "$port" $options
  host_key_line "$port" >>"$known_hosts"
  e2e_map_board "127.0.0.1:$port ssh $who"
  e2e_dial_again
  type_passwords "$typed" "$password"
  e2e_wait_for "Welcome to the SSH board"
  grep -q "$said" "$SSHD_DIR/$name.log" || e2e_fail "$name: sshd did not log: $said"
  e2e_screen | grep -q "refused" && e2e_fail "$name: a refusal was said"
  hang_up
done
# The two-step logins ended with the other way.
grep -q "Accepted password for $user" "$SSHD_DIR/way_kbdint_then_password.log" &&
  grep -q "Accepted keyboard-interactive/pam for $user" "$SSHD_DIR/way_password_then_kbdint.log" ||
  e2e_fail "a two-step login did not end with its second way"

# Keyboard-interactive alone with nothing to ask: refused without a prompt.
port=$(sshd_free_port)
start_sshd kbdint_only "$port" -o UsePAM=no -o PasswordAuthentication=no
host_key_line "$port" >>"$known_hosts"
e2e_map_board "127.0.0.1:$port ssh $user"
e2e_dial_again
e2e_wait_for "NO CARRIER"
expect_notice "the login to 127.0.0.1 was refused"
e2e_screen | grep -q "Password" && e2e_fail "a way with nothing to ask gave a prompt"
hang_up

# A known_hosts that is a FIFO, with nobody writing it: the call is refused with the reason.
e2e_map_board "127.0.0.1:$password_port ssh $user"
mv "$known_hosts" "$known_hosts.kept"
mkfifo "$known_hosts"
e2e_dial_again
e2e_wait_for "NO CARRIER"
expect_notice "~/.ssh/known_hosts cannot be read: it is not a plain file"
e2e_screen | grep -q "Password" && e2e_fail "a login was asked for without the host key checked"
hang_up
rm "$known_hosts"

# A million lines of other hosts, the board's key last and hashed, as OpenSSH writes it.
python3 - "$known_hosts" <<'LINES'
import sys
with open(sys.argv[1], "w") as out:
    for i in range(1000000):
        out.write("host%d.example.org,10.%d.%d.%d ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAINHs6nlsLaiKlnUxUFP4V96zCtuE3wHesfqyhLBoSRTR\n" % (i, i >> 16 & 255, i >> 8 & 255, i & 255))
LINES
host_key_line "$password_port" >"$SSHD_DIR/hashed"
"$ssh_keygen" -q -H -f "$SSHD_DIR/hashed" >/dev/null 2>&1 || e2e_fail "ssh-keygen did not hash the line"
grep -q '^|1|' "$SSHD_DIR/hashed" || e2e_fail "no hashed line: $(cat "$SSHD_DIR/hashed")"
cat "$SSHD_DIR/hashed" >>"$known_hosts"
e2e_dial_again
log_in
e2e_screen | grep -q "not known" && e2e_fail "a key known in a large file was asked about"
hang_up
mv "$known_hosts.kept" "$known_hosts"

e2e_output | grep -qF -- "$password" && e2e_fail "the password was on the screen"
e2e_keys Escape
e2e_leave_through_credits x
e2e_pass
