# "quelt march.txt /i": a mail-merge file becomes quelt.lst and the import says so; F1 stops a
# long import and keeps the entries written so far; a missing input ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# COUNT records of 122 CR LF lines: BOARD n with sysop SYSOP, flag A, rating 7, a comment.
merge_records() {
  awk -v count="$1" 'BEGIN {
    for (i = 1; i <= count; i++) {
      printf "BOARD %d\r\n2\r\n12232026\r\n\r\nY\r\n\r\nSYSOP\r\n\r\n\r\n24\r\n2400\r\n", i
      printf "303-555-%04d\r\nI\r\nV\r\nH\r\nA\r\nP\r\nB\r\n", i % 10000
      for (line = 19; line <= 78; line++) printf "%s\r\n", line == 19 ? "Y" : "N"
      for (line = 79; line <= 121; line++) printf "%s\r\n", line == 102 ? "Comment " i : ""
      printf "7\r\n"
    }
  }'
}

merge_records 2 >march.txt
printf 'an older list\r\n' >quelt.lst
e2e_start march.txt /i
e2e_wait_row 24 "2 boards written to quelt.lst."
e2e_wait_exit
e2e_expect_status 0
expected=$(for i in 1 2; do
  printf '%-28s| %-12s %s %-18s | %s |\r\n' "BOARD $i w/SYSOP" "303-555-000$i" 7 A "I VHA P B"
  printf ' Comment %d\r\n' "$i"
done | od -c)
[ "$(od -c <quelt.lst)" = "$expected" ] || e2e_fail "quelt.lst is not the two entries: $(cat -A quelt.lst)"
e2e_expect_terminal_restored

# A long import, stopped with F1 while it runs.
merge_records 150000 >march.txt
e2e_start march.txt /i
e2e_wait_for "Processing BBS" 30
e2e_keys F1
e2e_wait_exit 60
e2e_expect_status 0
entries=$(grep -c '^BOARD' quelt.lst)
[ "$entries" -gt 0 ] && [ "$entries" -lt 150000 ] || e2e_fail "F1 did not stop the import ($entries entries)"
[ "$(tail -c 2 quelt.lst | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "the last line is cut short"
bad=$(grep -v -c -e '^BOARD .*| I VHA P B |'$'\r''$' -e '^ Comment [0-9]*'$'\r''$' quelt.lst)
[ "$bad" = 0 ] || e2e_fail "$bad lines of quelt.lst are neither entries nor their comments"
e2e_expect_terminal_restored

# A missing input: the reason, and status 1.
e2e_start gone.txt /i
e2e_wait_row 24 "Can't read gone.txt: no such file or directory. Nothing was imported."
e2e_wait_exit
e2e_expect_status 1
e2e_expect_terminal_restored
e2e_pass
