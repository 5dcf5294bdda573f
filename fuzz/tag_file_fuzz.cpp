// Feeds arbitrary bytes to the export as the tag file quelt.fon: MakeFondirInput reads it and
// writes fondir's input quelt.fo1, which must hold the header and only whole CR LF lines.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/program.h"
#include "export/fondir_input.h"
#include "fuzz_program.h"
#include "fuzz_work_dir.h"
#include "platform/headless/headless_platform.h"

namespace {

using quelt::fuzz::ReadFile;
using quelt::fuzz::WorkDir;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // MakeFondirInput reads only the reserved names, so one program serves every input.
  static quelt::HeadlessPlatform platform;
  static quelt::Program p(platform);
  static const bool started = [] {
    quelt::fuzz::StartInWorkDir(p);
    return true;
  }();
  (void)started;
  const std::string tag_text(reinterpret_cast<const char*>(data), size);
  quelt::fuzz::WriteInput("quelt.fon", data, size);
  if (!quelt::MakeFondirInput(p.settings)) std::abort();
  const std::string written = ReadFile(WorkDir() / "quelt.fo1");
  if (written != quelt::FondirInputText(tag_text)) std::abort();
  if (written.rfind(std::string(quelt::kFondirHeader) + "\r\n", 0) != 0) std::abort();
  if (written.size() < 2 || written.substr(written.size() - 2) != "\r\n") std::abort();
  return 0;
}
