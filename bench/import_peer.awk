# The peer of the "/i" import: reads File Express mail-merge records of 122 lines and prints
# one fixed-column list line per record with printf.
#   awk -f import_peer.awk march.txt > peer.lst
BEGIN {
  letters = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz=!+-$&#%"
  counts = "CFGKkLMNR"
}
{
  sub(/\r$/, "")
  gsub(/^ +| +$/, "")
  n = (NR - 1) % 122 + 1
}
n == 1 { name = $0; flags = ""; codes = ""; ibecc = "|" }
n == 7 { sysop = $0 }
n == 11 { if ($0 + 0 >= 9600) flags = "*" }
n == 12 { phone = $0 }
n >= 13 && n <= 18 { codes = codes (length($0) ? substr($0, 1, 1) : " ") }
n >= 19 && n <= 78 {
  c = substr(letters, n - 18, 1)
  set = index(counts, c) ? ($0 ~ /^[0-9]/ && $0 + 0 > 0) : (tolower(substr($0, 1, 1)) == "y")
  if (set) {
    if (c == "i") ibecc = "I"
    else if (c == "!" || c == "+" || c == "-") flags = c flags
    else flags = flags c
  }
}
n == 102 { comment = $0 }
n == 122 {
  rating = int($0 + 0.5)
  if (rating < 1 || rating == 5) r = "|"; else if (rating >= 10) r = "+"; else r = rating
  line1 = (sysop != "" && length(name) + length(sysop) <= 25) ? name " w/" sysop : name
  printf "%-28.28s%s %-12.12s %s %-18.18s | %s %s %s %s |\r\n", line1, ibecc, phone, r, flags,
         substr(codes, 1, 1), substr(codes, 2, 3), substr(codes, 5, 1), substr(codes, 6, 1)
  if (comment != "") printf " %s\r\n", comment
}
