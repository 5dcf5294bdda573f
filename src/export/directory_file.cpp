#include "export/directory_file.h"

#include <map>

namespace quelt {
namespace {

bool EndsWithBlankLine(std::string_view text) {
  return text.ends_with("\n\n") || text.ends_with("\n\r\n");
}

void AppendSeparated(std::string& out, const NewEntry& entry, const MergeStyle& style) {
  if (!out.empty() && out.back() != '\n') out += style.line_end;
  if (style.blank_line_between && !out.empty() && !EndsWithBlankLine(out)) out += style.line_end;
  out += entry.text;
}

// The index of the entry written for each key: the last one given.
std::map<std::string, std::size_t> LastOfEachKey(std::span<const NewEntry> entries) {
  std::map<std::string, std::size_t> last;
  for (std::size_t i = 0; i < entries.size(); ++i) last[entries[i].key] = i;
  return last;
}

}  // namespace

std::vector<TextLine> LinesOf(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find('\n', begin);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    std::size_t body_end = newline == std::string_view::npos ? text.size() : newline;
    if (body_end > begin && newline != std::string_view::npos && text[body_end - 1] == '\r')
      --body_end;
    lines.push_back({text.substr(begin, body_end - begin), begin, end});
    begin = end;
  }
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

std::vector<DirectoryPiece> PieceBuilder::Finish() {
  CloseEntry();
  Emit(text_.size(), std::nullopt);
  return std::move(pieces_);
}

std::string_view LineEndOf(std::string_view text) {
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos || (newline > 0 && text[newline - 1] == '\r'))
    return "\r\n";
  return "\n";
}

MergedDirectory MergeEntries(std::span<const DirectoryPiece> pieces,
                             std::span<const NewEntry> entries, const MergeStyle& style) {
  MergedDirectory merged;
  std::map<std::string, std::size_t> pending = LastOfEachKey(entries);
  for (const DirectoryPiece& piece : pieces) {
    const auto found = piece.key ? pending.find(*piece.key) : pending.end();
    if (found == pending.end()) {
      merged.text += piece.text;
      if (piece.key) ++merged.kept;
      continue;
    }
    merged.text += entries[found->second].text;
    pending.erase(found);
    ++merged.replaced;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto found = pending.find(entries[i].key);
    if (found == pending.end() || found->second != i) continue;
    if (merged.added == 0 && style.closing) {
      if (!merged.text.empty() && merged.text.back() != '\n') merged.text += style.line_end;
      merged.text += style.closing(merged.text, style.line_end);
    }
    AppendSeparated(merged.text, entries[i], style);
    ++merged.added;
  }
  return merged;
}

}  // namespace quelt
