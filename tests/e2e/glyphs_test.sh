# CP437 glyphs and DOS colours on real terminals: 16 colours under xterm-256color, bold for the
# bright half under screen and the Linux console, the glyphs even when the locale is plain C,
# and the plain screen of the exit left behind where there is no alternate screen.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
printf '\xc9\xcd\xbb \xdb\xfe\x10 \xb0\xb1\xb2 caf\x82\r\n' >quelt.hlp

for term in xterm-256color screen linux; do
  if [ "$term" != xterm-256color ]; then bright_white=$'\e[1m\e[37m'; else bright_white=$'\e[97m'; fi
  for lang in C.UTF-8 C; do
    E2E_TERM=$term E2E_LANG=$lang e2e_start /?
    e2e_wait_for "╔═╗ █■► ░▒▓ café"
    e2e_keys Space
    e2e_wait_for "Reader version 7.7"
    # The credits: bright white on the magenta band.
    e2e_screen_colours | sed -n 1p | grep -qF $'\e[45m' ||
      e2e_fail "$term $lang: no magenta band: $(e2e_screen_colours | sed -n 1p | cat -v)"
    e2e_screen_colours | sed -n 3p | grep -qF "${bright_white}Reader" ||
      e2e_fail "$term $lang: the credits are not bright white: $(e2e_screen_colours | sed -n 3p | cat -v)"
    e2e_keys_until_gone "Reader version 7.7" Space
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_terminal_restored
    if [ "$term" = linux ]; then
      e2e_screen | grep -q "Reader version" && e2e_fail "linux $lang: the credits stayed on the screen"
    fi
  done
done
e2e_pass
