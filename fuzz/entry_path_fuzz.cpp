// Feeds arbitrary lines through the whole per-entry path of a pass and checks the fast path
// against a plain one on the same lines. Fast: the list's line reader and EntryWalk on views,
// the verdict from the pass's FilterPlan, the record filled and decoded for the detail screen.
// Plain: the bytes split into lines here, each entry copied and cut as the layout reads it,
// decoded for the filter and tested by the rules in their order. Both must take the same
// entries with the same verdicts and the same decoded fields. The first five bytes pick the
// settings; the rest is the entries section.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "core/text_helpers.h"
#include "filter/filter_verdict.h"
#include "fuzz_program.h"
#include "fuzz_work_dir.h"
#include "list/call_class.h"
#include "list/entry_decoding.h"
#include "list/entry_layout.h"
#include "list/entry_scan.h"
#include "list/geography.h"
#include "list/list_file.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr std::size_t kSettingBytes = 5;
constexpr std::string_view kTrailer = "\r\n  BBS TYPE\r\n";

using quelt::fuzz::WorkDir;

// The trailer is always there, so every pass ends at the end marker as the list promises.
std::string ListText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size) + std::string(kTrailer);
}

std::filesystem::path WriteList(const std::string& text) {
  const std::filesystem::path path = WorkDir() / "plimsol.lst";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return path;
}

void ChooseSettings(quelt::Program& program, const std::uint8_t* s) {
  program.geo.home_area_choice = 1 + s[0] % 6;
  quelt::BuildAreaChoiceTexts(program.geo);
  program.geo.dial_area_prefix = (s[0] & 0x80) ? "1-303" : "303";
  for (int bit = 0; bit < 6; ++bit)
    program.filter.avoid_classes[static_cast<std::size_t>(bit)] = (s[1] >> bit) & 1;
  program.filter.min_baud = program.settings.baud_steps[static_cast<std::size_t>(s[2] % 8)];
  program.filter.software_choice = static_cast<std::int16_t>(s[3] % 74);
  program.filter.skip_inactive = (s[4] & 1) ? -1 : 0;
  program.filter.avoid_flags[static_cast<std::size_t>(s[4] % 61)] = 1;
  program.filter.must_flags[static_cast<std::size_t>(s[2] % 61)] = (s[3] >> 7) & 1;
  program.filter.avoid_computer_types[static_cast<std::size_t>(s[1] % 9)] = (s[1] >> 6) & 1;
  for (int prefix = 0; prefix < 1000; prefix += 1 + s[0] % 7)
    program.geo.local_prefix[static_cast<std::size_t>(prefix)] = true;
}

struct Walked {
  quelt::ListEntry entry;
  bool passes = false;
};

struct Walk {
  std::vector<Walked> entries;
  bool reached_end_marker = false;
};

// Lines as the list defines them: ended by LF, a CR before it dropped, cut at the longest.
std::vector<std::string> PlainLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(from, std::min(nl - from, quelt::LineReader::kMaxLineLength));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = nl + 1;
  }
  return lines;
}

// The plain reading of one line: an entry copied and checked, its phone classified.
std::optional<quelt::ListEntry> PlainTake(std::string line, const quelt::Geography& geo) {
  quelt::ListEntry e;
  e.inactive = !line.empty() && line[0] == '*';
  if (e.inactive) line.erase(0, 1);
  if (!quelt::IsEntryLine(line)) return std::nullopt;
  const std::string phone = quelt::Trim(quelt::Mid(line, 31, 12));
  if (!quelt::PhoneIsValid(phone)) return std::nullopt;
  e.line = line;
  e.list_phone = phone;
  e.call_class = quelt::ClassifyNumber(phone, geo);
  e.phone = quelt::RewriteForDialing(phone, geo);
  return e;
}

Walk PlainWalk(const quelt::Program& program, const std::string& text) {
  const std::vector<std::string> lines = PlainLines(text);
  Walk walk;
  std::size_t next = 0;
  std::string line;
  for (;;) {
    while (line.empty()) {
      if (next == lines.size()) return walk;
      line = lines[next++];
    }
    if (quelt::IsEndMarker(line)) {
      walk.reached_end_marker = true;
      return walk;
    }
    std::optional<quelt::ListEntry> e = PlainTake(line, program.geo);
    line.clear();
    if (!e) continue;
    if (next == lines.size()) return walk;
    const std::string& after = lines[next++];
    e->next_line_pending = quelt::IsEntryLine(after) || (!after.empty() && after[0] == '*') ||
                           quelt::IsEndMarker(after);
    e->next_line = e->next_line_pending ? after : quelt::Trim(after);
    if (e->next_line_pending) line = after;
    quelt::CutEntryFields(*e);
    quelt::DecodeFilterFields(*e, program.tables);
    const bool passes = quelt::FilterVerdict(*e, program.filter, program.tables, program.geo);
    quelt::DecodeForDetail(*e, program.tables, program.settings, program.browser.style);
    walk.entries.push_back({std::move(*e), passes});
  }
}

// The plan of the filter the settings bytes chose (the same bytes set the same filter): building
// one costs more than walking a short list, and the fuzzer keeps a few settings while it
// changes the list.
const quelt::FilterPlan& PlanFor(const quelt::Program& program, const std::uint8_t* settings) {
  static std::map<std::array<std::uint8_t, kSettingBytes>, std::unique_ptr<quelt::FilterPlan>>
      plans;
  if (plans.size() >= 4096) plans.clear();
  std::array<std::uint8_t, kSettingBytes> key{};
  std::copy(settings, settings + kSettingBytes, key.begin());
  std::unique_ptr<quelt::FilterPlan>& plan = plans[key];
  if (!plan)
    plan = std::make_unique<quelt::FilterPlan>(program.filter, program.tables, program.geo);
  return *plan;
}

Walk FastWalk(quelt::Program& program, const std::string& text, const quelt::FilterPlan& plan) {
  if (!program.browser.list.Open(WriteList(text))) std::abort();
  quelt::EntryWalk entries(program.browser.list, program.geo);
  Walk walk;
  while (const std::optional<quelt::EntryWalk::Step> step = entries.Next()) {
    Walked w;
    w.passes = plan.Passes(step->entry);
    quelt::FillTakenEntry(w.entry, step->entry, step->next, program.geo);
    quelt::DecodeForDetail(w.entry, program.tables, program.settings, program.browser.style);
    walk.entries.push_back(std::move(w));
  }
  walk.reached_end_marker = entries.ReachedEndMarker();
  return walk;
}

bool SameCallClass(const quelt::CallClass& a, const quelt::CallClass& b) {
  return a.in_home_area == b.in_home_area && a.in_second_area == b.in_second_area &&
         a.long_distance == b.long_distance && a.toll_free == b.toll_free;
}

bool SameFlagNames(const quelt::ListEntry& a, const quelt::ListEntry& b) {
  if (a.flag_count != b.flag_count) return false;
  const int count = std::clamp(a.flag_count, 1, static_cast<int>(a.flag_names.size()));
  for (int i = 0; i < count; ++i)
    if (a.flag_names[static_cast<std::size_t>(i)] != b.flag_names[static_cast<std::size_t>(i)])
      return false;
  return true;
}

bool SameEntry(const quelt::ListEntry& a, const quelt::ListEntry& b) {
  using E = quelt::ListEntry;
  for (std::string E::*text :
       {&E::line, &E::name, &E::ibecc_mark, &E::phone, &E::list_phone, &E::rating, &E::flags,
        &E::codes, &E::next_line, &E::sysop, &E::sysop_note, &E::computer_type_name,
        &E::baud_class_name, &E::baud_rate_text, &E::modem_maker_name, &E::modem_settings,
        &E::software_name, &E::mailer_name, &E::currently_active})
    if (a.*text != b.*text) return false;
  for (const char letter : quelt::kFlagAnswerLetters)
    if (a.flag_answers[letter] != b.flag_answers[letter]) return false;
  return a.inactive == b.inactive && a.next_line_pending == b.next_line_pending &&
         a.baud_rate == b.baud_rate && SameCallClass(a.call_class, b.call_class) &&
         SameFlagNames(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingBytes) return 0;
  // One program for the whole run keeps the list's read buffers; the state an input can
  // reach is reset each time.
  static quelt::HeadlessPlatform platform;
  static quelt::Program p(platform);
  static const bool started = [] {
    quelt::fuzz::StartInWorkDir(p);
    return true;
  }();
  (void)started;
  p.filter = quelt::FilterSettings{};
  p.geo.local_prefix.fill(false);
  ChooseSettings(p, data);
  const std::string text = ListText(data + kSettingBytes, size - kSettingBytes);
  const Walk fast = FastWalk(p, text, PlanFor(p, data));
  const Walk plain = PlainWalk(p, text);
  if (fast.entries.size() != plain.entries.size()) std::abort();
  for (std::size_t i = 0; i < fast.entries.size(); ++i) {
    if (fast.entries[i].passes != plain.entries[i].passes) std::abort();
    if (!SameEntry(fast.entries[i].entry, plain.entries[i].entry)) std::abort();
  }
  // The appended end marker must end the entries, whatever came before it.
  if (!fast.reached_end_marker || !plain.reached_end_marker) std::abort();
  return 0;
}
