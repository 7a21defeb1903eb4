// Reads arbitrary bytes as the WordLink cache file. A file the reader takes
// must write back to the same bytes and read again to the same stamps; one it
// refuses must say why. A crash or a changed round trip is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/wordlink/wordlink_cache.h"
#include "entry_points.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(wordlink_cache)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No manager: data types come back as the file has them.
  const bridge::WordLinkServices services;
  std::string why;
  const auto decoded = bridge::DecodeWordLinkCache(bytes, services, &why);
  if (!decoded) {
    if (why.empty()) std::abort();
    return 0;
  }
  const std::string written = bridge::EncodeWordLinkCache(*decoded->model, decoded->stamps);
  const auto again = bridge::DecodeWordLinkCache(written, services, &why);
  if (!again || again->stamps != decoded->stamps) std::abort();
  if (bridge::EncodeWordLinkCache(*again->model, again->stamps) != written) std::abort();
  return 0;
}
