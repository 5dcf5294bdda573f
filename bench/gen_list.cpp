// Writes a BBS list of N entries to standard output: gen_list N > file.
// A preamble, the "(Leading" line, N entries with the variety of a real list (inactive
// boards, continuation lines, sysops with titles and notes, every code letter, invalid
// phones, headings between areas), then the "  BBS TYPE" trailer. The same N always gives
// the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Draws each board line at random and prints it at once, so memory use does not grow with N. One
// Random with a constant seed is made in main and passed by reference through EntryLine to Name,
// Phone, Flags and Codes. Each draw moves its state on, so a draw added or removed changes what
// follows in the list. EntryLine sets the pieces in fixed columns, and the preamble has to go out
// before the entries and the trailer after them.
constexpr std::string_view kComputerTypes = "ACGIMOTUV ";
// A blank in a code table is a value like the others: when drawn, it leaves its column empty.
constexpr std::string_view kBaudClasses = "0129DUVBvfO x";
constexpr std::string_view kModemMakers = "AaCcDGgHh%IiMmPQqSTUuVZz-O ";
constexpr std::string_view kSettings = "AB O";
constexpr std::string_view kSoftware =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!@#$%^&*()+=\\./?<>12- ~";
constexpr std::string_view kMailers = "BDFOtI- b";
constexpr std::string_view kFlagLetters =
    "-iI+!OoPVvXxWwYZ&$*=#%@AaBbCcDdEeFfGgHhJjKkLlMmNnpQqRrSsTtUyz";
constexpr std::string_view kCountLetters = "CFGKkLMNR";
constexpr std::string_view kRatings = "123456789+|0";

constexpr std::string_view kWords[] = {
    "Cheap",  "Talk", "Byte",   "Me",  "Pit",   "Loft", "Rocky", "Mountain", "Data",  "Haven",
    "Castle", "Grey", "Dragon", "Den", "Board", "Link", "Net",   "Basement", "Attic", "Zone"};
constexpr std::string_view kSysops[] = {
    "Bob Smith",          "Dr. Who",   "Al (Alan Lee)", "Joe Sample", "Capt. Kirk", "Ann",
    "Mr. Spock. 2 nodes", "Lt. Uhura", "Jo (the Ed.)",  "Sam Jones"};
constexpr std::string_view kAreas[] = {"303", "303", "303", "719", "800", "212", "970"};
constexpr std::string_view kNotes[] = {"Call after six, 2 lines",   "Pay board, free trial",
                                       "w/Mary Jones | since 1988", "Files and more files",
                                       "Echo mail, Fido net",       "No 2400 callers"};

class Random {
 public:
  std::uint32_t Next() {
    // Unsigned overflow wraps, which serves as the generator's modulus. The lowest bits of such a
    // state repeat in short cycles, so eight are dropped.
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // n must not be zero, as it is the divisor.
  std::size_t Below(std::size_t n) { return Next() % n; }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  template <std::size_t N>
  std::string_view Pick(const std::string_view (&items)[N]) {
    return items[Below(N)];
  }
  char PickChar(std::string_view chars) { return chars[Below(chars.size())]; }

 private:
  std::uint32_t state_ = 19940501u;
};

// Adds exactly width characters, cut or padded, so later columns stay put. At width 28, "Castle
// Basement w/Mr. Spock. 2 nodes" ends after "Spock.".
void Field(std::string& line, std::string_view text, std::size_t width) {
  const std::size_t take = text.size() < width ? text.size() : width;
  line.append(text.substr(0, take));
  line.append(width - take, ' ');
}

std::string Name(Random& r) {
  std::string name(r.Pick(kWords));
  name += ' ';
  name += r.Pick(kWords);
  if (!r.OneIn(3)) {
    name += r.OneIn(8) ? " W/" : " w/";
    name += r.Pick(kSysops);
  }
  return name;
}

std::string Phone(Random& r) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03u-%04u", static_cast<unsigned>(500 + r.Below(100)),
                static_cast<unsigned>(r.Below(10000)));
  std::string phone = digits;
  if (r.OneIn(40)) phone[3] = '.';  // invalid: no "-" at 4
  if (r.OneIn(5)) return phone;     // seven digits, the list's own area
  // Area, separator and the eight characters so far make 12, the full width of the phone column.
  phone = std::string(r.Pick(kAreas)) + (r.OneIn(50) ? "." : "-") + phone;
  return phone;
}

std::string Flags(Random& r) {
  std::string flags;
  const std::size_t count = r.Below(9);
  // Eight passes of at most two characters give at most 16, so the 18-wide flags column never cuts
  // a letter from its digit.
  for (std::size_t i = 0; i < count && flags.size() < 16; ++i) {
    const char letter = r.PickChar(kFlagLetters);
    flags += letter;
    if (kCountLetters.find(letter) != std::string_view::npos && r.OneIn(2))
      flags += static_cast<char>('1' + r.Below(9));
  }
  return flags;
}

std::string Codes(Random& r) {
  std::string codes;
  codes += r.PickChar(kComputerTypes);
  codes += ' ';
  codes += r.PickChar(kBaudClasses);
  codes += r.PickChar(kModemMakers);
  codes += r.PickChar(kSettings);
  codes += ' ';
  codes += r.PickChar(kSoftware);
  codes += ' ';
  codes += r.PickChar(kMailers);
  return codes;
}

std::string EntryLine(Random& r) {
  std::string line;
  // The star shifts the whole line right by one; the phone is at column 31 only once it is
  // removed.
  if (r.OneIn(10)) line += '*';
  Field(line, Name(r), 28);
  line += r.OneIn(15) ? 'I' : '|';
  line += ' ';
  Field(line, Phone(r), 12);
  line += ' ';
  line += r.PickChar(kRatings);
  line += ' ';
  Field(line, Flags(r), 18);
  line += " | ";
  line += Codes(r);
  line += " |";
  return line;
}

void Put(std::string_view line) {
  // A string_view need not end in a null character, so it is written by length.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputs("\r\n", stdout);
}

void Preamble() {
  Put("                      THE FRONT RANGE BBS LIST");
  Put("               Plimsol's list of boards, issued monthly");
  for (int i = 1; i <= 40; ++i)
    Put("  Notes on reading the list, page text line " + std::to_string(i) + ".");
  Put("!! The rest of the preamble is for the list keeper.");
  // A reader skips the preamble up to the first line that starts with "(Leading", so this line
  // comes last.
  Put("(Leading asterisk marks an inactive board)");
}

void Trailer() {
  Put("  BBS TYPE  (the codes of the last column)");
  Put("  A Apple  C Commodore  G Amiga  I IBM/Clone  M Macintosh");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: gen_list N > file\n", stderr);
    return 2;
  }
  // Text without digits gives 0, and the list is then only preamble and trailer.
  const long entries = std::strtol(argv[1], nullptr, 10);
  if (entries < 0) return 2;
  Random r;
  Preamble();
  for (long i = 0; i < entries; ++i) {
    if (r.OneIn(200)) {
      Put("");
      Put("  --- boards of area " + std::string(r.Pick(kAreas)) + " ---");
    }
    Put(EntryLine(r));
    // Draws 0 and 1 of five add a note, so about two boards in five have one; notes and headings
    // do not count towards N.
    if (r.Below(5) < 2) Put(" " + std::string(r.Pick(kNotes)));
  }
  Put("");  // lists as issued keep a line between the last board and the trailer
  Trailer();
  return 0;
}
