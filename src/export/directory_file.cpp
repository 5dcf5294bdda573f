/*
 * Cuts a text into lines and groups the lines into pieces that join up to the same text again.
 * LineAt makes each cut, and PieceBuilder takes lines in file order, moving one cursor through the
 * text and pushing a piece whenever an entry closes or a gap ends. Lines and pieces are views, so
 * the text has to outlive them.
 */
#include "export/directory_file.h"

#include <algorithm>

namespace quelt {

TextLine LineAt(std::string_view text, std::size_t begin, std::size_t longest) {
  const std::size_t room = std::min(longest, text.size() - begin);
  const std::size_t newline = text.substr(begin, room).find('\n');
  const std::size_t end = newline == std::string_view::npos ? begin + room : begin + newline + 1;
  std::size_t body_end = end;
  if (body_end > begin && text[body_end - 1] == '\n') --body_end;
  // A CR belongs to the line end when an LF was taken off or when text follows a cut made by
  // longest. With longest 3, "ab\r\n" comes as the body "ab" and then an empty body; a lone CR
  // that ends the text stays in the body.
  if (body_end > begin && text[body_end - 1] == '\r' && (end < text.size() || body_end < end))
    --body_end;
  return {text.substr(begin, body_end - begin), begin, end};
}

std::vector<TextLine> LinesOf(std::string_view text, std::size_t longest) {
  std::vector<TextLine> lines;
  ForEachLine(text, longest, [&lines](const TextLine& line) { lines.push_back(line); });
  return lines;
}

void PieceBuilder::Emit(std::size_t end, std::optional<std::string> key) {
  if (end > cursor_) pieces_.push_back({text_.substr(cursor_, end - cursor_), std::move(key)});
  cursor_ = end;
}

void PieceBuilder::CloseEntry() {
  if (!in_entry_) return;
  Emit(entry_end_, key_);
  in_entry_ = false;
}

void PieceBuilder::StartEntry(const TextLine& line) {
  CloseEntry();
  Emit(line.begin, std::nullopt);
  in_entry_ = true;
  entry_end_ = line.end;
  key_.clear();
}

void PieceBuilder::AddBefore(const TextLine& line) {
  if (added_at_ || stopped_) return;
  CloseEntry();
  Emit(line.begin, std::nullopt);
  // The index the next piece will get, so added entries go between the piece just emitted and this
  // line.
  added_at_ = pieces_.size();
}

void PieceBuilder::StopAt(const TextLine& line) {
  AddBefore(line);
  stopped_ = true;
}

DirectoryPieces PieceBuilder::Finish() {
  if (!stopped_) CloseEntry();
  Emit(text_.size(), std::nullopt);
  // Worked out before pieces_ is moved from; without a mark, added entries go after the last
  // piece.
  const std::size_t end = added_at_.value_or(pieces_.size());
  return {std::move(pieces_), end};
}

std::string_view LineEndOf(std::string_view text) {
  std::size_t crlf = 0;
  std::size_t lf = 0;
  std::optional<bool> first_is_crlf;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    const bool is_crlf = at > 0 && text[at - 1] == '\r';
    (is_crlf ? crlf : lf) += 1;
    if (!first_is_crlf) first_is_crlf = is_crlf;
  }
  if (!first_is_crlf) return "\r\n";
  // Two CR LF lines and one LF line give CR LF; one of each leaves it to the first line.
  if (crlf != lf) return crlf > lf ? "\r\n" : "\n";
  return *first_is_crlf ? "\r\n" : "\n";
}

std::string_view DirectoryEntryRead::ValueOf(std::string_view key) const {
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // The four-iterator equal compares lengths too, so a key that is only the start of another does
  // not match.
  for (const auto& [value_key, value] : values)
    if (std::equal(value_key.begin(), value_key.end(), key.begin(), key.end(),
                   [&](char a, char b) { return fold(a) == fold(b); }))
      return value;
  return {};
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  return text;
}

}  // namespace quelt
