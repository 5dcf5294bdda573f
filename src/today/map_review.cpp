/*
 * Lets the user go through the matched pairs on a text screen and accept or reject each, then
 * hands back whether to write them; it also turns a pair into a tab-separated line. RunMapReview
 * loops: it draws the whole screen from the Review state, waits for one event, changes the state
 * and draws again, so the handlers for keys and clicks draw nothing themselves. The caller's pairs
 * are changed in place as marks are toggled, and those changes stay whatever answer ends the
 * review. Texts go through Shown before they reach a pair's row or the detail, today's texts being
 * turned into CP437 first.
 */
#include "today/map_review.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/input_stream.h"
#include "core/pens.h"
#include "platform/cell_buffer.h"
#include "platform/key_codes.h"
#include "today/area_codes.h"

namespace quelt {
namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadRow = 2;
constexpr int kFirstPairRow = 3;
constexpr int kPairRows = 13;
constexpr int kRuleRow = kFirstPairRow + kPairRows;
// With 13 pair rows from row 3 the rule falls on row 16 and the detail gets rows 17 to 23.
// DrawDetail writes at most six lines there, so a change to kPairRows has to leave room for them
// above kKeysRow.
constexpr int kFirstDetailRow = kRuleRow + 1;
constexpr int kKeysRow = 24;
constexpr int kStatusRow = 25;

// The columns of a pair's row.
constexpr int kMarkCol = 1;
// The mark takes columns 1 to 3 and the number 5 to 16, so a blank column stands before each next
// field; a wider field needs the columns after it moved. Clicked also takes a click left of this
// column as one on the mark.
constexpr int kNumberCol = 5;
constexpr int kListNameCol = 18;
constexpr int kListNameWidth = 24;
constexpr int kTodayNameCol = 43;
constexpr int kTodayNameWidth = 30;
constexpr int kVerdictCol = 74;

constexpr Colour kTitlePen = Colour::Dos(15, 4);
constexpr Colour kHeadPen = Colour::Dos(14, 0);
constexpr Colour kChosenPen = Colour::Dos(1, 7);
constexpr Colour kLabelPen = Colour::Dos(11, 0);
constexpr Colour kKeyPen = Colour::Dos(4, 7);
constexpr Colour kKeyTextPen = Colour::Dos(1, 7);
constexpr Colour kQuestionPen = Colour::Dos(14, 0);

constexpr std::string_view kSpaceKey = " Space ";
constexpr std::string_view kSpaceText = " accept/reject ";
constexpr std::string_view kAllKey = " A ";
constexpr std::string_view kAllText = " accept every sure pair ";
constexpr std::string_view kEscapeKey = " Esc ";
constexpr std::string_view kEscapeText = " end ";

// The keys row as drawn: each key and its words, from column 1.
constexpr int kSpaceCol = 1;
// Each key starts one blank column after the words before it: " Space " and " accept/reject " are
// 7 and 15 characters from column 1, so they end at 22 and this is 24. The click areas below end
// at the next start less 2, which leaves that blank column out.
constexpr int kAllCol = kSpaceCol + static_cast<int>(kSpaceKey.size() + kSpaceText.size()) + 1;
constexpr int kEscapeCol = kAllCol + static_cast<int>(kAllKey.size() + kAllText.size()) + 1;
constexpr int kKeysEnd = kEscapeCol + static_cast<int>(kEscapeKey.size() + kEscapeText.size()) - 1;

constexpr std::array kReviewClicks = std::to_array<ClickArea>({
    {kKeysRow, kSpaceCol, kAllCol - 2, ' '},
    {kKeysRow, kAllCol, kEscapeCol - 2, 'A'},
    {kKeysRow, kEscapeCol, kKeysEnd, key::kEscape},
});

// What the screen shows of a CP437 text: its glyphs, a control character as a blank.
std::string Shown(std::string_view text, std::size_t width) {
  // The width counts bytes, which are columns only in CP437; UTF-8 text has to be converted before
  // it comes here, or the cut could split a character. A shorter text is not padded.
  std::string out(text.substr(0, width));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

// The CP437 byte that shows a code point; "?" for one CP437 lacks.
char Cp437Of(char32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  // CP437 agrees with ASCII below 0x80, so only the upper 128 bytes are searched, through the same
  // table the other direction uses.
  for (int byte = 0x80; byte <= 0xff; ++byte)
    if (Cp437ToUnicode(static_cast<std::uint8_t>(byte)) == code_point)
      return static_cast<char>(byte);
  return '?';
}

// A UTF-8 text in the screen's CP437; a byte that is no part of a UTF-8 character is a "?".
std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A length of 0 marks a continuation byte where a lead byte should stand.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xf0 ? 4
                               : lead >= 0xe0 ? 3
                               : lead >= 0xc0 ? 2
                                              : 0;
    // The shift keeps just the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For C3 A9 the lead gives 3, and 3 << 6 with 0x29 added is 0xE9, an e with an acute
    // accent.
    char32_t code_point = length == 1 ? lead : lead & (0x7f >> length);
    bool whole = length != 0 && at + length <= text.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      whole = (next & 0xc0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3f);
    }
    out += whole ? Cp437Of(code_point) : '?';
    // After a broken character only one byte is passed over, so a good character right behind it
    // is still read: C3 41 gives "?A".
    at += whole ? length : 1;
  }
  return out;
}

// A field of a piped line: no tab, line end or other control character inside it.
std::string Field(std::string_view text) {
  // The bytes are compared as unsigned below because a plain char may be signed: those from 0x80
  // up would then count as less than 0x20 and be blanked.
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

void Text(Console& con, int row, int col, std::string_view text, Colour pen) {
  con.screen().Write(row, col, text, pen);
}

void ClearRow(Console& con, int row, Colour pen) {
  con.screen().Fill(row, 1, kScreenCols, Cell{' ', pen});
}

// The state of one review, holding references that must outlive it. While there are pairs, chosen
// is a valid index and lies among the kPairRows pairs from top on; Choose keeps both true. With no
// pairs chosen stays 0 and must not be used as an index.
struct Review {
  Console& con;
  std::vector<MapPair>& pairs;
  const ReviewContext& context;
  std::size_t chosen = 0;
  std::size_t top = 0;  // the pair on the first row
};

const TodayBoard& TodayOf(const Review& r, const MapPair& pair) {
  return r.context.today.boards[pair.today];
}

// A text of today's board in the screen's CP437: a SyncTERM list is CP437 already, a Qodem
// phonebook or a CSV file UTF-8.
std::string TodayText(const Review& r, const TodayBoard& board, std::string_view text) {
  if (r.context.today.directories[board.file].format == TodayFormat::SyncTerm)
    return std::string(text);
  return Utf8ToCp437(text);
}

// The index must lie in the rows now shown, from r.top up to kPairRows further, or the row would
// fall outside the pairs' part of the screen. With top 10, pair 12 goes to row 5.
void DrawPairRow(Review& r, std::size_t index) {
  const int row = kFirstPairRow + static_cast<int>(index - r.top);
  const MapPair& pair = r.pairs[index];
  const Colour pen = index == r.chosen ? kChosenPen : kTextPen;
  ClearRow(r.con, row, pen);
  Text(r.con, row, kMarkCol, pair.accepted ? "[x]" : "[ ]", pen);
  const ListBoard old_board = pair.OldBoard();
  Text(r.con, row, kNumberCol, Shown(old_board.number, 12), pen);
  Text(r.con, row, kListNameCol, Shown(old_board.name, kListNameWidth), pen);
  const TodayBoard& today = TodayOf(r, pair);
  Text(r.con, row, kTodayNameCol, Shown(TodayText(r, today, today.Name()), kTodayNameWidth), pen);
  Text(r.con, row, kVerdictCol, VerdictName(pair.verdict), pen);
}

// Empty when the board has no area code, which lets DrawDetail leave the part out; a code with no
// known region stands without the brackets.
std::string AreaText(const ListBoard& board) {
  if (board.area.empty()) return {};
  const auto region = RegionOfAreaCode(board.area);
  return "area " + std::string(board.area) +
         (region ? " (" + std::string(RegionName(*region)) + ")" : "");
}

// The chosen pair whole, under the rows of pairs.
void DrawDetail(Review& r) {
  for (int row = kFirstDetailRow; row < kKeysRow; ++row) ClearRow(r.con, row, kTextPen);
  if (r.pairs.empty()) return;
  const MapPair& pair = r.pairs[r.chosen];
  const ListBoard old_board = pair.OldBoard();
  const TodayBoard& today = TodayOf(r, pair);
  const TodayDirectory& file = r.context.today.directories[today.file];
  int row = kFirstDetailRow;
  // Each call moves one row down, so a line that is left out, such as "Beside:", leaves no gap.
  const auto line = [&](std::string_view label, std::string_view text) {
    Text(r.con, row, 1, label, kLabelPen);
    Text(r.con, row, 10, Shown(text, kScreenCols - 9), kTextPen);
    ++row;
  };
  std::string old_text = std::string(old_board.name) + "  " + std::string(old_board.number);
  if (!old_board.sysop.empty()) old_text += "  sysop " + std::string(old_board.sysop);
  if (const std::string area = AreaText(old_board); !area.empty()) old_text += "  " + area;
  line("List:", old_text);
  line("Today:", TodayText(r, today, today.Name()) + "  " + AddressText(today));
  std::string from = "from " + Utf8ToCp437(file.file_name);
  if (!today.Sysop().empty()) from += "  sysop " + TodayText(r, today, today.Sysop());
  if (!today.Location().empty()) from += "  " + TodayText(r, today, today.Location());
  line("", from);
  if (pair.ssh_sibling) line("Beside:", AddressText(r.context.today.boards[*pair.ssh_sibling]));
  const std::string verdict =
      std::string(VerdictName(pair.verdict)) + ": " + EvidenceWords(pair, r.context.today.boards);
  line("Verdict:", verdict);
  // The text starts in column 10, so kScreenCols - 9 characters fit. The rest of a long verdict
  // gets one more row, and Shown cuts what is still too long for that.
  if (verdict.size() > kScreenCols - 9) line("", verdict.substr(kScreenCols - 9));
}

void DrawStatus(Review& r) {
  // Counted afresh at each draw, so toggling has no running total to keep in step.
  const auto accepted =
      std::count_if(r.pairs.begin(), r.pairs.end(), [](const MapPair& p) { return p.accepted; });
  ClearRow(r.con, kStatusRow, kTextPen);
  std::string status =
      std::to_string(r.pairs.size()) + " pairs, " + std::to_string(accepted) + " accepted";
  if (!r.pairs.empty())
    status += "; pair " + std::to_string(r.chosen + 1) + " of " + std::to_string(r.pairs.size());
  Text(r.con, kStatusRow, 1, status, kTextPen);
}

void DrawKeys(Console& con) {
  ClearRow(con, kKeysRow, kTextPen);
  Text(con, kKeysRow, kSpaceCol, kSpaceKey, kKeyPen);
  Text(con, kKeysRow, kSpaceCol + static_cast<int>(kSpaceKey.size()), kSpaceText, kKeyTextPen);
  Text(con, kKeysRow, kAllCol, kAllKey, kKeyPen);
  Text(con, kKeysRow, kAllCol + static_cast<int>(kAllKey.size()), kAllText, kKeyTextPen);
  Text(con, kKeysRow, kEscapeCol, kEscapeKey, kKeyPen);
  Text(con, kKeysRow, kEscapeCol + static_cast<int>(kEscapeKey.size()), kEscapeText, kKeyTextPen);
}

void DrawScreen(Review& r) {
  // The pointer stays hidden until the function returns, through every part drawn below.
  const HiddenPointer hidden(r.con, PointerAfter::Shown);
  ClearRow(r.con, kTitleRow, kTitlePen);
  Text(r.con, kTitleRow, 2,
       Shown("Today's boards for " + r.context.list_name + ": review, then write quelt.tel",
             kScreenCols - 2),
       kTitlePen);
  ClearRow(r.con, kHeadRow, kHeadPen);
  Text(r.con, kHeadRow, kNumberCol, "Number", kHeadPen);
  Text(r.con, kHeadRow, kListNameCol, "The list's board", kHeadPen);
  Text(r.con, kHeadRow, kTodayNameCol, "Today's board", kHeadPen);
  Text(r.con, kHeadRow, kVerdictCol, "Verdict", kHeadPen);
  // Rows without a pair must be cleared here, since DrawPairRow clears only the rows it draws.
  for (int row = kFirstPairRow; row < kRuleRow; ++row) ClearRow(r.con, row, kTextPen);
  const std::size_t end = std::min(r.pairs.size(), r.top + kPairRows);
  for (std::size_t i = r.top; i < end; ++i) DrawPairRow(r, i);
  r.con.screen().Fill(kRuleRow, 1, kScreenCols, Cell{0xc4, kLabelPen});
  DrawDetail(r);
  DrawKeys(r.con);
  DrawStatus(r);
}

// The chosen pair moved to, the rows scrolled to show it.
void Choose(Review& r, std::ptrdiff_t to) {
  if (r.pairs.empty()) return;
  const auto last = static_cast<std::ptrdiff_t>(r.pairs.size()) - 1;
  // The target is signed and may lie outside the pairs, so callers need not check: page up from
  // pair 5 asks for -8 and gets 0.
  r.chosen = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(to, 0, last));
  if (r.chosen < r.top) r.top = r.chosen;
  // Scrolls just far enough to put the chosen pair on the last row: with top 0, choosing 13 makes
  // top 1. The subtraction can't wrap, as chosen is at least kPairRows here.
  if (r.chosen >= r.top + kPairRows) r.top = r.chosen + 1 - kPairRows;
}

void Toggle(Review& r) {
  if (!r.pairs.empty()) r.pairs[r.chosen].accepted = !r.pairs[r.chosen].accepted;
}

// Only ever sets marks: it takes back rejections of sure pairs and leaves each maybe pair as the
// user had it.
void AcceptSure(Review& r) {
  for (MapPair& pair : r.pairs)
    if (pair.verdict == Verdict::Sure) pair.accepted = true;
}

// A click on a row of pairs chooses it; on the chosen row or on a mark it also toggles.
void Clicked(Review& r, const Click& click) {
  const int row = click.pos.row;
  if (row < kFirstPairRow || row >= kRuleRow) return;
  const std::size_t index = r.top + static_cast<std::size_t>(row - kFirstPairRow);
  if (index >= r.pairs.size()) return;
  // Decided before Choose runs, which makes the clicked pair the chosen one; tested afterwards,
  // every click would toggle.
  const bool toggles = index == r.chosen || click.pos.col < kNumberCol;
  Choose(r, static_cast<std::ptrdiff_t>(index));
  if (toggles) Toggle(r);
}

// The extended keys that move, and by how much from where.
bool MoveByKey(Review& r, Key key) {
  if (!key.IsExtended()) return false;
  const auto chosen = static_cast<std::ptrdiff_t>(r.chosen);
  switch (key.ScanCode()) {
    case key::Scan::PgUp:
      Choose(r, chosen - kPairRows);
      return true;
    case key::Scan::PgDn:
      Choose(r, chosen + kPairRows);
      return true;
    case key::Scan::Home:
      Choose(r, 0);
      return true;
    case key::Scan::End:
      // One past the last pair, which Choose brings back to the last.
      Choose(r, static_cast<std::ptrdiff_t>(r.pairs.size()));
      return true;
    default:
      return false;
  }
}

// Escape's question on the keys row, its "Y" and "N" clickable; Escape again goes back to the
// review.
std::optional<ReviewEnd> AskToWrite(Review& r) {
  // The count comes from the caller, for the marks as they now stand; without a planned_lines
  // function the question says 0.
  const std::size_t lines = r.context.planned_lines ? r.context.planned_lines(r.pairs) : 0;
  const std::string question = "Write " + std::to_string(lines) +
                               (lines == 1 ? " line" : " lines") + " to quelt.tel (Y/N)? ";
  // The question is drawn from column 1 and find counts from 0, hence the 1 added. The column
  // moves with the number's length: in "Write 3 lines to quelt.tel (Y/N)? " the Y is at column 29
  // and the N at 31.
  const int yes_col = static_cast<int>(question.find("Y/N")) + 1;
  const std::array<ClickArea, 2> clicks = {ClickArea{kKeysRow, yes_col, yes_col, 'Y'},
                                           ClickArea{kKeysRow, yes_col + 2, yes_col + 2, 'N'}};
  {
    // The block ends before the wait, so that the pointer is back for clicking the answer.
    const HiddenPointer hidden(r.con, PointerAfter::Shown);
    ClearRow(r.con, kKeysRow, kQuestionPen);
    Text(r.con, kKeysRow, 1, question, kQuestionPen);
  }
  for (;;) {
    const InputEvent event = WaitEvent(r.con, clicks);
    if (!event.IsKey() || event.key.IsExtended()) continue;
    const char c = event.key.Char();
    if (c == 'y' || c == 'Y') return ReviewEnd::Write;
    if (c == 'n' || c == 'N') return ReviewEnd::Leave;
    // No answer: the caller's loop goes on, and its next DrawScreen puts the keys back over the
    // question.
    if (c == key::kEscape) return std::nullopt;
  }
}

}  // namespace

ReviewEnd RunMapReview(Console& con, std::vector<MapPair>& pairs, const ReviewContext& context) {
  Review r{con, pairs, context};
  for (;;) {
    DrawScreen(r);
    const InputEvent event = WaitEvent(con, kReviewClicks);
    if (event.IsArrow()) Choose(r, static_cast<std::ptrdiff_t>(r.chosen) + event.arrow.dy);
    if (event.IsClick()) Clicked(r, event.click);
    // A key that moved the choice is done with; the rest are looked at as characters. Clicks on
    // the keys row arrive here as the keys given in kReviewClicks.
    if (!event.IsKey() || MoveByKey(r, event.key)) continue;
    const char c = event.key.Char();
    if (c == ' ') Toggle(r);
    if (c == 'a' || c == 'A') AcceptSure(r);
    if (c == key::kEscape)
      if (const std::optional<ReviewEnd> end = AskToWrite(r)) return *end;
  }
}

// The line has eight fields and no line end of its own. Each goes through Field, so the seven tabs
// between them are the only ones and a reader can split on them. Names are given in the bytes they
// are held in, not converted as for the screen.
std::string PairLine(const MapPair& pair, const TodayBoards& today) {
  const TodayBoard& board = today.boards[pair.today];
  const ListBoard old_board = pair.OldBoard();
  const std::array<std::string, 8> fields = {std::string(old_board.number),
                                             std::string(old_board.name),
                                             std::string(board.Name()),
                                             std::string(board.Host()),
                                             std::to_string(board.port),
                                             std::string(MethodName(board.carrier)),
                                             std::string(VerdictName(pair.verdict)),
                                             EvidenceWords(pair, today.boards)};
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : "\t") + Field(fields[i]);
  return line;
}

}  // namespace quelt
