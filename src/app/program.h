#pragma once
// All the program's state, one instance of each record, gathered in one object that
// RunProgram creates and every operation takes by reference.
#include <deque>
#include <string>

#include "browse/browser_state.h"
#include "browse/tag_set.h"
#include "core/code_tables.h"
#include "core/settings.h"
#include "dial/dialer.h"
#include "filter/filter_settings.h"
#include "list/geography.h"
#include "list/list_entry.h"
#include "make/merge_record.h"
#include "platform/platform.h"

namespace quelt {

struct MouseStatus {
  bool visible = false;
  int col = 1;
  int row = 1;
  int buttons = 0;
  int buttons_code = 0;  // the driver's reset answer, kept between calls
};

struct ArrowEvent {
  bool pressed = false;
  int dy = 0;
  int dx = 0;
};

struct Program {
  explicit Program(Platform& platform_in) : platform(platform_in) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  Settings settings;
  CodeTables tables;
  ListEntry entry;
  MergeRecord record;
  Geography geo;
  FilterSettings filter;
  TagSet tags;
  BrowserState browser;
  DialerState dialer;
  MouseStatus mouse;
  ArrowEvent arrow;
  std::deque<std::string> typeahead;  // keys seen by ServeEvents, not yet read
  bool in_credits = false;
  bool run_failed = false;     // set where a run fails: its exit status is 1 however it then ends
  bool filter_loaded = false;  // only a filter that start-up read is written back at exit

  CellBuffer& screen() { return platform.Screen(); }
};

}  // namespace quelt
