// One native export of every board of a list, as "#" writes it with every board tagged, on
// the headless platform: the directory file is written beside the list. Prints the time and
// the peak memory, which should not grow with the boards written.
//   native_export_bench LIST syncterm|qodem|csv

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/program.h"
#include "app/startup.h"
#include "core/code_tables.h"
#include "export/native_export.h"
#include "list/geography.h"
#include "peak_memory.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"

namespace {

bool FormatNamed(std::string_view name, quelt::NativeFormat& format) {
  if (name == "syncterm") format = quelt::NativeFormat::SyncTerm;
  if (name == "qodem") format = quelt::NativeFormat::Qodem;
  if (name == "csv") format = quelt::NativeFormat::Csv;
  return name == "syncterm" || name == "qodem" || name == "csv";
}

}  // namespace

int main(int argc, char** argv) {
  quelt::NativeFormat format{};
  if (argc != 3 || !FormatNamed(argv[2], format)) {
    std::fputs("usage: native_export_bench LIST syncterm|qodem|csv\n", stderr);
    return 2;
  }
  const std::filesystem::path list = std::filesystem::absolute(argv[1]);
  quelt::HeadlessPlatform platform;
  quelt::Program p(platform);
  p.settings.work_dir = list.parent_path();
  p.settings.list_file_name = list.filename().string();
  p.geo.home_area_choice = 6;
  quelt::BuildAreaChoiceTexts(p.geo);
  platform.Press(quelt::Key::Of(quelt::key::kEnter));  // the result screen's key
  const auto start = std::chrono::steady_clock::now();
  quelt::ExportNative(
      p.console, p.settings, p.tables, p.browser.style, p.geo, [](long) { return true; }, format);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%s\n%s\ntime: %.3f s\npeak memory: %ld KiB\n", platform.Screen().RowText(1).c_str(),
              platform.Screen().RowText(2).c_str(), took.count(), quelt::bench::PeakKiB());
  return 0;
}
