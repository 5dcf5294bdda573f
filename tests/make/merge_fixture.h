#pragma once
// A mail-merge record as text, for the import and record tests: an ordinary board whose
// lines a test changes by number (1..122) before joining them with CR LF.
#include <array>
#include <string>

namespace quelt::test {

class MergeText {
 public:
  MergeText() {
    lines_[1] = "TEST BOARD";
    lines_[2] = "2";
    lines_[3] = "12232026";
    lines_[5] = "Y";
    lines_[12] = "303-555-0142";
    const char* codes = "IVHAP";  // computer, baud, modem maker, settings, software
    for (int i = 0; i < 5; ++i) lines_[13 + i] = std::string(1, codes[i]);
    lines_[18] = "B";
    for (int n = 19; n <= 78; ++n) lines_[n] = "N";
    for (int n : {23, 29, 31, 39, 40, 41, 43, 45, 53}) lines_[n] = " 0 ";
    lines_[122] = "7";
  }

  std::string& operator[](int line) { return lines_[static_cast<std::size_t>(line)]; }

  // The first count lines of the record, each ended by CR LF.
  std::string Text(int count = 122) const {
    std::string text;
    for (int n = 1; n <= count; ++n) text += lines_[static_cast<std::size_t>(n)] + "\r\n";
    return text;
  }

 private:
  std::array<std::string, 123> lines_{};
};

}  // namespace quelt::test
