// Writes a SyncTERM list of N of today's boards to standard output: gen_today N > file.
// Names of made-up words, so that few pair with a generated list, and a handful named as
// gen_list names its boards, which pair with many; one board in eight with an SSH entry
// beside, some raw and some rlogin ones. The same N always gives the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSyllables[] = {"zor", "vak", "quen", "thil", "mur", "bex", "yal",
                                           "dru", "fen", "kos",  "pli",  "wat", "jum", "rix",
                                           "sol", "nag", "hep",  "tuv",  "gli", "oct"};
// Named as the generated list names some of its boards.
constexpr std::string_view kListNames[] = {"Castle Dragon", "Byte Me BBS", "Rocky Mountain (1)"};

class Random {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  std::size_t Below(std::size_t n) { return Next() % n; }
  bool OneIn(std::size_t n) { return Below(n) == 0; }

 private:
  std::uint32_t state_ = 20270103u;
};

std::string Word(Random& r) {
  std::string word;
  const std::size_t syllables = 2 + r.Below(2);
  for (std::size_t i = 0; i < syllables; ++i) word += kSyllables[r.Below(std::size(kSyllables))];
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

void Section(std::string_view name, std::string_view type, std::string_view host, long port) {
  std::printf("[%.*s]\r\n\tConnectionType=%.*s\r\n\tAddress=%.*s\r\n",
              static_cast<int>(name.size()), name.data(), static_cast<int>(type.size()),
              type.data(), static_cast<int>(host.size()), host.data());
  if (port > 0) std::printf("\tPort=%ld\r\n", port);
  std::fputs("\tComment=A board of today\r\n\r\n", stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: gen_today N > file\n", stderr);
    return 2;
  }
  const long boards = std::strtol(argv[1], nullptr, 10);
  if (boards < 0) return 2;
  Random r;
  std::fputs("; Generated telnet BBS list\r\n\r\n", stdout);
  for (long i = 0; i < boards; ++i) {
    const std::string host = "bbs" + std::to_string(i) + ".example.org";
    if (i < static_cast<long>(std::size(kListNames))) {
      Section(kListNames[i], "Telnet", host, 23);
      continue;
    }
    const std::string name = Word(r) + " " + Word(r) + (r.OneIn(3) ? " BBS" : "");
    if (r.OneIn(50)) {
      Section(name, r.OneIn(2) ? "Raw" : "RLogin", host, 2000 + r.Below(1000));
      continue;
    }
    Section(name, "Telnet", host, r.OneIn(4) ? 2323 : 0);
    if (r.OneIn(8)) {
      Section(name + " (SSH)", "SSH", host, 22);
      ++i;
    }
  }
  return 0;
}
