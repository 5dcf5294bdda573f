// Writes N File Express mail-merge records of 122 CR LF lines to standard output: varied
// names, sysops, phones, codes, flag answers, ratings and comments, the same for a given N.
//   gen_merge N > march.txt
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Appends the records to one string, line by line, and writes it out in large blocks. No line
// names its field, so only its position tells what it holds, and Record has to add exactly 122
// lines in this order. The one Random goes by reference through Record and Digits, so the draws
// run on from record to record.
constexpr const char* kFlagLetters = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz=!+-$&#%";
constexpr std::string_view kCountLetters = "CFGKkLMNR";
constexpr std::array<const char*, 8> kWords = {"BYTE",   "CASTLE", "PIT",  "DRAGON",
                                               "HARBOR", "MODEM",  "NOVA", "ZONE"};

struct Random {
  unsigned long state = 20260323;
  unsigned Next(unsigned bound) {
    // The high bits are used because the low ones repeat in short cycles; bound must not be zero.
    state = state * 6364136223846793005ul + 1442695040888963407ul;
    return static_cast<unsigned>((state >> 33) % bound);
  }
};

void Line(std::string& out, const std::string& text) { out += text + "\r\n"; }

std::string Digits(Random& r, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + r.Next(10));
  return text;
}

void Record(std::string& out, Random& r, long n) {
  // The record number ends the name, so no two records share one.
  const std::string name =
      std::string(kWords[r.Next(8)]) + " " + kWords[r.Next(8)] + " " + std::to_string(n);
  Line(out, name);
  Line(out, std::to_string(r.Next(3)));
  Line(out, "0323199" + std::to_string(r.Next(10)));
  Line(out, "");
  Line(out, r.Next(10) ? "Y" : "N");
  Line(out, "");
  Line(out, r.Next(4) ? "SYSOP " + std::to_string(r.Next(1000)) : "");
  Line(out, r.Next(2) ? "Real Name" : "");
  Line(out, "");
  Line(out, r.Next(2) ? "24" : "V");
  Line(out, std::to_string(300 + r.Next(20000)));
  Line(out, std::to_string(200 + r.Next(800)) + "-" + Digits(r, 3) + "-" + Digits(r, 4));
  for (const char* codes : {"IMAO", "0129DUVBvf", "HUOZ", "AB", "PWRSO", "FOB"})
    Line(out, std::string(
                  1, codes[r.Next(static_cast<unsigned>(std::char_traits<char>::length(codes)))]));
  for (int i = 0; i < 60; ++i) {
    const bool count = kCountLetters.find(kFlagLetters[i]) != std::string_view::npos;
    const bool set = r.Next(6) == 0;
    Line(out, count ? " " + std::to_string(set ? 1 + r.Next(40) : 0) + " " : (set ? "Y" : "N"));
  }
  // Here the counter is the line's own number within the record.
  for (int line = 79; line <= 121; ++line) {
    if (line == 102)
      Line(out, r.Next(3) ? "" : "Files and doors, " + std::to_string(r.Next(99)) + " nodes");
    else
      Line(out, r.Next(4) ? "" : "text " + std::to_string(line));
  }
  Line(out, std::to_string(r.Next(11)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_merge N\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  Random r;
  std::string out;
  for (long n = 1; n <= count; ++n) {
    Record(out, r, n);
    // Checked between records, so the buffer stays near one megabyte however large the count; the
    // write after the loop sends the remainder.
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
