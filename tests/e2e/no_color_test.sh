# NO_COLOR: the screens come without colours, but bold, reverse and blink still mark what the
# colours marked; an empty NO_COLOR changes nothing.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
cp "$E2E_SRC/examples/plimsol.lst" .

# The SGR parameters the screen uses, one a line.
sgr_parameters() { e2e_screen_colours | grep -o $'\e\[[0-9;]*m' | tr -d '\033[m' | tr ';' '\n' | sort -u; }
# 39 and 49 are the terminal's default colours, which tmux may name between attributes.
colour_parameters() { sgr_parameters | grep -E '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$'; }

export NO_COLOR=1
e2e_start
e2e_wait_for "THE FRONT RANGE MODEM LIST"
params=$(sgr_parameters)
[ -z "$(colour_parameters)" ] || e2e_fail "colours drawn under NO_COLOR: $(colour_parameters | tr '\n' ' ')"
grep -qx 1 <<<"$params" || e2e_fail "no bold under NO_COLOR"
# The filter editor's Skip Inactive: only the chosen answer is reversed.
e2e_first_board
e2e_type "!"
e2e_wait_for "Skip Inactive"
skip_row=$(e2e_screen_colours | sed -n 20p)
grep -qE $'\e\\[[0-9;]*7m(\e\\[[0-9;]*m)*Yes' <<<"$skip_row" ||
  e2e_fail "the chosen Yes is not reversed: $(cat -v <<<"$skip_row")"
after_yes=${skip_row#*Yes}
between=${after_yes%%No*}  # a reset, and no reverse taken up again before the No
grep -q $'\e\\[0' <<<"$between" && ! grep -qE '(\[|;)7(;|m)' <<<"$between" ||
  e2e_fail "the No that is not chosen is reversed too: $(cat -v <<<"$skip_row")"
params=$(sgr_parameters)
grep -qx 7 <<<"$params" || e2e_fail "no reverse under NO_COLOR"
e2e_keys F1
e2e_leave_through_credits Space
e2e_stop_tmux

export NO_COLOR=
e2e_start
e2e_wait_for "THE FRONT RANGE MODEM LIST"
[ -n "$(colour_parameters)" ] || e2e_fail "no colours with an empty NO_COLOR"
e2e_keys F1
e2e_wait_for "Reader version 7.7"
e2e_keys_until_gone "Reader version 7.7" Space
e2e_wait_exit
e2e_expect_status 0
e2e_pass
