// Feeds arbitrary bytes to the readers of the small outside files: the filter file, the
// area-code file, the local prefix file and the list keeper's file. The first byte picks the
// reader; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "filter/filter_file.h"
#include "fuzz_program.h"
#include "fuzz_work_dir.h"
#include "list/geography.h"
#include "platform/headless/headless_platform.h"

namespace {

using quelt::fuzz::WriteInput;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  quelt::HeadlessPlatform platform;
  quelt::Program p(platform);
  quelt::fuzz::StartInWorkDir(p);
  switch (data[0] % 4) {
    case 0:
      WriteInput("quelt.flt", data + 1, size - 1);
      quelt::BuildAreaChoiceTexts(p.geo);
      quelt::LoadFilter(p.filter, p.geo, p.settings);
      break;
    case 1:
      WriteInput("acodes.dat", data + 1, size - 1);
      quelt::ReadAreaCodes(p.settings, p.geo);
      quelt::BuildAreaChoiceTexts(p.geo);
      break;
    case 2:
      WriteInput("303.1", data + 1, size - 1);
      quelt::ReadLocalPrefixes(p.settings, p.geo);
      break;
    default:
      WriteInput("compiler.dat", data + 1, size - 1);
      quelt::ReadCompilerFile(p);
      break;
  }
  return 0;
}
