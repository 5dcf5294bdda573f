// Feeds arbitrary board bytes to the ZMODEM start and end watches, whole and cut into arrivals
// where the first byte says. A start is found in any cut of the same bytes as it is found in
// them whole, at the same place, and nothing is lost or added around it; the end of a session
// falls at the same byte however the bytes arrive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/zmodem_detect.h"

namespace {

// The arrivals: cut after every byte whose low bits match the mask the first byte chose.
std::vector<std::string_view> Arrivals(std::string_view bytes, std::uint8_t choice) {
  std::vector<std::string_view> pieces;
  const unsigned mask = 1u + (choice & 0x0f);
  std::size_t from = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (((static_cast<unsigned char>(bytes[i]) ^ choice) & mask) != 0) continue;
    pieces.push_back(bytes.substr(from, i + 1 - from));
    from = i + 1;
  }
  pieces.push_back(bytes.substr(from));
  return pieces;
}

struct Start {
  std::string before;
  bool started = false;
  std::string from_header;
  bool operator==(const Start&) const = default;
};

// What the call would make of the arrivals: drawn before the start, handed on from it.
Start Watch(const std::vector<std::string_view>& arrivals) {
  quelt::ZmodemDetector detector;
  Start out;
  for (const std::string_view bytes : arrivals) {
    if (out.started) {
      out.from_header += bytes;
      continue;
    }
    const quelt::ZmodemScan scan = detector.Scan(bytes);
    out.before += scan.before;
    out.started = scan.started;
    out.from_header = scan.from_header;
  }
  if (!out.started) out.before += detector.Release();
  return out;
}

std::size_t SessionPart(const std::vector<std::string_view>& arrivals,
                        quelt::ZmodemEndWatch::Ours ours) {
  quelt::ZmodemEndWatch watch(ours);
  std::size_t session = 0;
  for (const std::string_view bytes : arrivals) {
    const std::size_t part = watch.SessionPart(bytes);
    if (part > bytes.size()) std::abort();
    session += part;
    if (part < bytes.size()) break;  // the end: the rest is the call's
  }
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<std::string_view> cut = Arrivals(bytes, data[0]);
  const Start whole = Watch({bytes});
  if (whole.before + whole.from_header != bytes) std::abort();
  if (Watch(cut) != whole) std::abort();
  for (const auto ours :
       {quelt::ZmodemEndWatch::Ours::Receiver, quelt::ZmodemEndWatch::Ours::Sender})
    if (SessionPart(cut, ours) != SessionPart({bytes}, ours)) std::abort();
  return 0;
}
