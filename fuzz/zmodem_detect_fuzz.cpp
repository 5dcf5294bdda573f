// Feeds arbitrary board bytes to the ZMODEM start and end watches and the ZFILE name reader,
// whole and cut into arrivals where the first byte says. A start is found in any cut of the
// same bytes as it is found in them whole, at the same place, and nothing is added around it
// (only a transfer's headers are left out, never without a ZDLE; an arrival of nothing but
// EOT is left out as it comes, so those are taken from the cut first); the end of a session
// falls at the same byte however the bytes arrive; the names offered are the same.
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

bool OnlyEot(std::string_view bytes) {
  return !bytes.empty() && bytes.find_first_not_of('\x04') == std::string_view::npos;
}

struct Parted {
  std::string session, after;
  bool operator==(const Parted&) const = default;
};

// The board's bytes parted between our program and the call, the board quiet at the end.
Parted Part(const std::vector<std::string_view>& arrivals, quelt::ZmodemEndWatch::Ours ours) {
  quelt::ZmodemEndWatch watch(ours);
  Parted parted;
  std::size_t given = 0;
  for (const std::string_view bytes : arrivals) {
    const quelt::EndSplit split = watch.Split(bytes);
    parted.session += split.session;
    parted.after += split.after;
    given += bytes.size();
  }
  parted.after += watch.GiveUp();
  // Only XON and XOFF after the board's ZFIN are left out.
  if (parted.session.size() + parted.after.size() > given) std::abort();
  return parted;
}

std::vector<std::string> Offered(const std::vector<std::string_view>& arrivals) {
  quelt::ZfileNames names;
  std::vector<std::string> all;
  for (const std::string_view bytes : arrivals)
    for (std::string& name : names.Take(bytes)) all.push_back(std::move(name));
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<std::string_view> cut = Arrivals(bytes, data[0]);
  std::vector<std::string_view> texts;
  std::string joined;
  for (const std::string_view piece : cut) {
    if (OnlyEot(piece)) continue;
    texts.push_back(piece);
    joined += piece;
  }
  const Start whole = Watch({joined});
  if (!std::string_view(joined).ends_with(whole.from_header)) std::abort();
  if (whole.before.size() + whole.from_header.size() > joined.size()) std::abort();
  if (joined.find('\x18') == std::string::npos && whole.before + whole.from_header != joined)
    std::abort();
  if (Watch(texts) != whole) std::abort();
  for (const auto ours :
       {quelt::ZmodemEndWatch::Ours::Receiver, quelt::ZmodemEndWatch::Ours::Sender})
    if (Part(cut, ours) != Part({bytes}, ours)) std::abort();
  if (Offered(cut) != Offered({bytes})) std::abort();
  return 0;
}
