// Writes a list of N boards that all pass the default filter, each with a note line that
// never holds the letter Q: gen_passing_list N > plimsol.lst. For the text-search benchmark.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long count = argc == 2 ? std::atol(argv[1]) : 0;
  if (count <= 0) {
    std::fputs("usage: gen_passing_list N\n", stderr);
    return 2;
  }
  std::fputs("A list for the text-search benchmark\r\n(Leading\r\n", stdout);
  for (long i = 0; i < count; ++i) {
    std::printf("Board %-22ld| 303-555-%04ld 5 AFM                | I VUA P B |\r\n", i, i % 10000);
    std::printf(" Files, messages and games on board %ld\r\n", i);
  }
  std::fputs("\r\n  BBS TYPE\r\n", stdout);
  return 0;
}
