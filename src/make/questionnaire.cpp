#include "make/questionnaire.h"

#include <array>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>

#include "core/console.h"
#include "core/console_helpers.h"
#include "core/dos_files.h"
#include "core/input_event.h"
#include "core/input_stream.h"
#include "core/line_editor.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "list/list_entry.h"
#include "list/list_file.h"
#include "make/merge_record.h"
#include "make/questionnaire_pages.h"
#include "platform/cell_buffer.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/posix/safe_file.h"
#include "platform/screen_types.h"

namespace quelt {
namespace {

constexpr int kFirstRow = 3;
constexpr int kLastRow = 24;
constexpr Colour kPagePen = Colour::Dos(15, 1);
constexpr Colour kCurrentRowPen = Colour::Dos(1, 7);  // the row being answered
constexpr Colour kTitlePen = Colour::Dos(11, 5);
constexpr Colour kPageNumberPen = Colour::Dos(14, 1);
constexpr Colour kKeyHelpPen = Colour::Dos(11, 1);
constexpr Colour kMessagePen = Colour::Dos(0, 7);  // what the top rows say of a save
constexpr Colour kWaitPen = Colour::Dos(16, 7);
constexpr int kMaxNameAttempts = 1000;

// Code page 437 symbols of the key help on row 25.
constexpr char kUpArrow = 24;
constexpr char kLeftArrow = 17;
constexpr char kRightArrow = 16;
constexpr std::string_view kEnterSymbol = "\x11\xC4\xD9";

struct FormPage {
  int row = kFirstRow;
  bool scanned = false;
  bool file_read = false;
  std::array<int, kLastRow + 1> answer_start{};  // rows 1..24
  std::array<int, kLastRow + 1> answer_col{};
};

struct Form {
  std::string file_name;
  std::array<FormPage, kQuestionnairePages + 1> pages{};  // 1..6
  int current = 1;
  // The answer cells of the page on the screen: rows 1..24, columns 1..80; 0 is empty.
  std::array<std::array<char, kScreenCols + 1>, kLastRow + 1> cells{};
};

// The record file, created empty at the start; removed again unless the answers were
// written into it, so that no way out (F1, a signal, a failed write) leaves an empty one.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(std::filesystem::path path, SafeFile file)
      : path_(std::move(path)), file_(std::move(file)) {}
  RecordFile(RecordFile&&) = default;
  RecordFile& operator=(RecordFile&&) = default;
  ~RecordFile() { Discard(); }

  bool IsOpen() const { return file_.IsOpen(); }
  bool Write(std::string_view text) {
    kept_ = file_.WriteAll(text) && file_.Close();
    return kept_;
  }
  void Discard() {
    if (kept_ || path_.empty()) return;
    file_.Close();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    path_.clear();
  }

 private:
  std::filesystem::path path_;
  SafeFile file_;
  bool kept_ = false;
};

enum class LoadMode { Showing, Silent };

// The output is created exclusively: it never replaces a file, not even one that appears
// between making the name and creating it.
RecordFile CreateOutput(Console& con, const Settings& settings, Form& form) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    form.file_name = MakeQuestionnaireName(con.platform.Time());
    errno = 0;
    const std::filesystem::path path = FindFile(settings, form.file_name);
    SafeFile file = SafeFile::OpenToWrite(path, WriteMode::CreateNew);
    if (file.IsOpen()) return RecordFile(path, std::move(file));
    if (errno != EEXIST) return {};
    con.platform.Time().Idle();  // the name changes with the clock
  }
  return {};
}

// Two lines on the top rows, until a key; the run counts as failed.
void ShowFailureLines(Console& con, const std::string& first, std::string_view then) {
  con.run_failed = true;
  Color(con, kMessagePen);
  Locate(con, 1, 1);
  Print(con, first);
  ClearToEndOfLine(con);
  Locate(con, 2, 1);
  Print(con, then);
  ClearToEndOfLine(con);
  WaitKeyOrClick(con);
}

void ShowFailure(Console& con, const std::string& what, std::string_view then) {
  ShowFailureLines(con, "CAN'T WRITE " + what + " -- DISK FULL OR WRITE-PROTECTED?", then);
}

void DrawFrame(Console& con, const ListEntry& e, const Settings& settings, const Form& form) {
  Color(con, kPagePen);
  con.screen().Cls();
  ShowFreeSpace(con, HeldTextBytes(e));
  Color(con, kTitlePen);
  Locate(con, 1, 1);
  Print(con, "BBS LIST QUESTIONNAIRE TO BE SAVED ON FILE " + form.file_name);
  ClearToEndOfLine(con);
  Locate(con, 2, 1);
  Print(con, "UPLOAD OR SEND VIA E-MAIL TO " + settings.compiler_name + " BBS");
  ClearToEndOfLine(con);
  Color(con, kPageNumberPen);
  Locate(con, 25, 1);
  Print(con, "Page:" + std::to_string(form.current));
  Color(con, kKeyHelpPen);
  Locate(con, 25, 9);
  Print(con, "Use " + std::string(1, kUpArrow) + " and " + std::string(kEnterSymbol) + ".  " +
                 kLeftArrow + kRightArrow + " for other screens.  Esc when done.");
  Color(con, kPagePen);
  for (const Question& q : PageQuestions(form.current)) {
    Locate(con, q.row, 1);
    Print(con, QuestionText(settings, q));
  }
}

// Each answer starts one blank after the last character of its question.
void ScanQuestionEnds(const Console& con, FormPage& page) {
  for (int row = 1; row <= kLastRow; ++row) {
    for (int col = kScreenCols; col >= 1; --col) {
      if (con.platform.Screen().At(row, col).ch != ' ') {
        page.answer_start[row] = page.answer_col[row] = col + 1;
        break;
      }
    }
  }
  page.scanned = true;
}

void ReadPageFile(Console& con, const Settings& settings, Form& form, int page_number,
                  LoadMode mode) {
  FormPage& page = form.pages[page_number];
  LineReader in;
  in.Open(FindFile(settings, PageFileName(page_number)));
  std::string line;
  for (int row = 1; row <= kLastRow; ++row) {
    if (!in.ReadLine(line)) line.clear();
    std::size_t i = 0;
    for (int col = page.answer_start[row] + 1; col <= kScreenCols; ++col, ++i) {
      const char ch = i < line.size() ? line[i] : '\0';
      form.cells[row][col] = ch;
      if (mode == LoadMode::Showing && ch != 0)
        con.screen().Put(row, col, Cell{static_cast<std::uint8_t>(ch), kPagePen});
    }
  }
  page.file_read = true;
}

void LoadPage(Console& con, const ListEntry& e, const Settings& settings, Form& form,
              int page_number, LoadMode mode) {
  ShowFreeSpace(con, HeldTextBytes(e));
  for (auto& row : form.cells) row.fill(0);
  FormPage& page = form.pages[page_number];
  if (!page.scanned)
    ScanQuestionEnds(con, page);
  else
    ReadPageFile(con, settings, form, page_number, mode);
}

std::string RowAnswer(const Form& form, int page_number, int row) {
  std::string text;
  for (int col = std::max(form.pages[page_number].answer_start[row], 1); col <= kScreenCols; ++col)
    if (form.cells[row][col] != 0) text += form.cells[row][col];
  return text;
}

bool SavePageFile(const Settings& settings, const Form& form) {
  std::string text;
  for (int row = 1; row <= kLastRow; ++row) text += RowAnswer(form, form.current, row) + "\r\n";
  return ReplaceFileSafely(FindFile(settings, PageFileName(form.current)), text);
}

void PaintRow(Console& con, int row, Colour pen) {
  for (int col = 1; col <= kScreenCols; ++col) {
    Cell cell = con.screen().At(row, col);
    cell.colour = pen;
    con.screen().Put(row, col, cell);
  }
}

// An answer is typed after its question in the row's highlight, up to column 80. Keys that
// stand for no character (function keys, Home, Insert, ...) and control codes are not answers:
// a cell holds one character, and the page file one byte per cell. Backspace on an empty
// answer blanks the cell between question and answer.
constexpr LineRules kAnswerLine{
    .max_length = std::string::npos,
    .takes = [](char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; },
    .ends_screen_line = false,
    .pen = kCurrentRowPen,
    .empty_backspace = EmptyBackspace::BlanksTheCellBefore};

// The answer of a row as the page holds it: the cells after answer_start up to answer_col.
LineEditor AnswerLine(const Form& form, int row) {
  const FormPage& page = form.pages[form.current];
  const int first = page.answer_start[row] + 1;
  std::string text;
  for (int col = first; col <= page.answer_col[row]; ++col) text += form.cells[row][col];
  return LineEditor(kAnswerLine, ScreenPos{row, first}, std::move(text));
}

// The answer goes back into the page's cells at once: a way out of the form keeps the page.
void KeepAnswer(Form& form, int row, const LineEditor& line) {
  FormPage& page = form.pages[form.current];
  const std::string& text = line.text();
  const int last = page.answer_start[row] + static_cast<int>(text.size());
  for (int col = last + 1; col <= page.answer_col[row]; ++col) form.cells[row][col] = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    form.cells[row][page.answer_start[row] + 1 + static_cast<int>(i)] = text[i];
  page.answer_col[row] = last;
}

// Enter moves down a row as the Down arrow does.
std::optional<Arrow> Move(const InputEvent& event) {
  if (event.IsKey(Key::Of(key::kEnter))) return Arrow{1, 0};
  if (event.IsArrow()) return event.arrow;
  return std::nullopt;
}

// Answers 0 for Escape, or the page change -1 or +1.
int EditPage(Console& con, Form& form) {
  FormPage& page = form.pages[form.current];
  MouseLook keys_only = MouseLook::Never();
  for (;;) {
    int row = page.row;
    PaintRow(con, row, kCurrentRowPen);
    Locate(con, row, page.answer_col[row]);
    LineEditor answer = AnswerLine(form, row);
    for (;;) {
      const InputEvent event = WaitEvent(con, keys_only);
      if (event.IsKey(Key::Of(key::kEscape))) return 0;
      if (const std::optional<Arrow> move = Move(event)) {
        if (move->dx != 0) return move->dx;
        PaintRow(con, row, kPagePen);
        row += move->dy;
        if (row < kFirstRow) row = kLastRow;
        if (row > kLastRow) row = kFirstRow;
        page.row = row;
        break;
      }
      answer.Take(con, event.key);
      KeepAnswer(form, row, answer);
    }
  }
}

void ShowPage(Console& con, const ListEntry& e, const Settings& settings, Form& form) {
  DrawFrame(con, e, settings, form);
  LoadPage(con, e, settings, form, form.current, LoadMode::Showing);
}

// A page never shown has no answers: its fields become empty.
void CollectAnswers(Console& con, ListEntry& e, MergeRecord& record, const Settings& settings,
                    Form& form) {
  e.flag_answers.Clear();
  e.codes.clear();
  e.rating.clear();
  for (int page = 1; page <= kQuestionnairePages; ++page) {
    const bool shown = form.pages[page].scanned;
    if (shown) LoadPage(con, e, settings, form, page, LoadMode::Silent);
    for (const Question& q : PageQuestions(page))
      StoreAnswer(e, record, q, shown ? Trim(RowAnswer(form, page, q.row)) : std::string());
  }
}

bool WriteRecord(ListEntry& e, MergeRecord& record, Clock& clock, RecordFile& out) {
  e.next_line_pending = false;
  std::ostringstream text;
  WriteMergeRecord(e, record, clock, text);
  return out.Write(text.str());
}

void Save(Console& con, ListEntry& e, MergeRecord& record, const Settings& settings, Form& form,
          RecordFile& out) {
  con.platform.Sound().Beep();
  Color(con, kMessagePen);
  Locate(con, 1, 1);
  Print(con, "SAVING QUESTIONNAIRE ON FILE " + form.file_name);
  ClearToEndOfLine(con);
  Color(con, kWaitPen);
  Locate(con, 2, 1);
  Print(con, "WAIT...");
  ClearToEndOfLine(con);
  Pause(con, 2);
  CollectAnswers(con, e, record, settings, form);
  std::error_code ec;
  if (!WriteRecord(e, record, con.platform.Time(), out)) {
    // No half record goes to the list keeper; the answers are all in the page files.
    out.Discard();
    ShowFailure(con, "QUESTIONNAIRE FILE " + form.file_name,
                "YOUR ANSWERS STAY IN THE PAGE FILES quelt.ps1 TO quelt.ps6.  PRESS A KEY.");
    return;
  }
  for (int page = 1; page <= kQuestionnairePages; ++page)
    if (form.pages[page].file_read)
      std::filesystem::remove(FindFile(settings, PageFileName(page)), ec);
}

// The page on the screen goes to its page file when the program is left from inside the
// form (F1, a signal, a closed terminal), as it does on a page change.
class PageKeptOnExit {
 public:
  PageKeptOnExit(const Settings& settings, const Form& form)
      : settings_(settings), form_(form), exceptions_(std::uncaught_exceptions()) {}
  ~PageKeptOnExit() {
    if (std::uncaught_exceptions() > exceptions_) SavePageFile(settings_, form_);
  }
  PageKeptOnExit(const PageKeptOnExit&) = delete;
  PageKeptOnExit& operator=(const PageKeptOnExit&) = delete;

 private:
  const Settings& settings_;
  const Form& form_;
  int exceptions_;
};

// Page after page until Escape; false when a page file cannot be written.
bool EditPages(Console& con, const ListEntry& e, const Settings& settings, Form& form) {
  const PageKeptOnExit kept(settings, form);
  for (;;) {
    ShowPage(con, e, settings, form);
    const int change = EditPage(con, form);
    if (!SavePageFile(settings, form)) return false;
    if (change == 0) return true;
    form.current += change;
    if (form.current < 1) form.current = kQuestionnairePages;
    if (form.current > kQuestionnairePages) form.current = 1;
  }
}

}  // namespace

std::string PageFileName(int page) { return "quelt.ps" + std::to_string(page); }

std::string MakeQuestionnaireName(Clock& clock) {
  std::string date = clock.Date();
  std::erase(date, '-');
  date = Left(date, 4) + MidFrom(date, 7);  // mmddyy
  std::string time = RealWithSign(clock.SecondsSinceMidnight()).substr(1);
  const std::size_t dot = time.find('.');
  if (dot != std::string::npos) time.erase(dot, 1);
  const long chance = static_cast<long>(clock.Random() * 9999 + 10000);
  std::string name = Left(date + time + NumberText(chance), 11);
  name.insert(std::min<std::size_t>(8, name.size()), ".");
  return name;
}

void RunQuestionnaire(Console& con, ListEntry& e, MergeRecord& record, const Settings& settings) {
  // Two questionnaires in one directory would save each other's pages.
  const DirectoryLock pages(settings.work_dir);
  if (pages.HeldElsewhere()) {
    ShowFailureLines(con, "PAGE FILES quelt.ps1 TO quelt.ps6 ARE IN USE BY ANOTHER QUESTIONNAIRE",
                     "NOTHING WAS SAVED.  PRESS A KEY.");
    return;
  }
  Form form;
  RecordFile out = CreateOutput(con, settings, form);
  if (!out.IsOpen()) {
    ShowFailure(con, "QUESTIONNAIRE FILE " + form.file_name, "NOTHING WAS SAVED.  PRESS A KEY.");
    return;
  }
  if (!EditPages(con, e, settings, form)) {
    out.Discard();  // still empty: nothing lost
    ShowFailure(con, "PAGE FILE " + PageFileName(form.current),
                "ANSWERS OF THE PAGES SAVED BEFORE STAY IN THEIR PAGE FILES.  PRESS A KEY.");
    return;
  }
  Save(con, e, record, settings, form, out);
}

}  // namespace quelt
