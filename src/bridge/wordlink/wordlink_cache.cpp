/*
 * Wraps the encoded WordLink model in a cache file's bytes and opens such bytes again. Encoding
 * writes a header, the stamps of the source files and the archive, then fills in the length and
 * closes with a checksum over all of it. Decoding goes from the cheapest test to the dearest:
 * magic, version, length and checksum must hold before a stamp or the model is read. The stamps
 * are handed back with the model and not compared here, so the caller has to set them against
 * fresh ones from StampWordLinkSources.
 */
#include "bridge/wordlink/wordlink_cache.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <system_error>

#include "bridge/wordlink/wordlink_archive.h"

namespace bridge {

namespace {

namespace fs = std::filesystem;

// Has no terminating zero, so it is used with its size of 8 and not as a C string.
constexpr char kMagic[8] = {'V', 'Q', 'E', 'L', 'W', 'L', 'N', 'K'};
// Magic, version and length.
constexpr std::size_t kHeaderBytes = 8 + 4 + 8;
// Path length, present, size and time: the least a stamp takes.
constexpr std::size_t kLeastStampBytes = 4 + 1 + 8 + 8;

// Thrown and caught within this file. The reason is a bare pointer, so it must be a string
// literal.
struct Unusable {
  const char* reason;
};

std::uint32_t Checksum(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  // The value 258 in 4 bytes becomes 02 01 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t number(int bytes) {
    need(static_cast<std::size_t>(bytes));
    std::uint64_t value = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being widened as a negative
    // number, which would set the higher bits too.
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += static_cast<std::size_t>(bytes);
    return value;
  }
  // The result is a view into the input, so it has to be copied if it is to outlive those bytes.
  std::string_view take(std::size_t n) {
    need(n);
    const std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  void need(std::size_t n) const {
    // Comparing with what is left, instead of adding n to at_, can't overflow; at_ never passes
    // the end, so left() can't wrap.
    if (left() < n) throw Unusable{"cut off"};
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

WordLinkSourceStamp WordLinkSourceStamp::of(const fs::path& file) {
  WordLinkSourceStamp stamp;
  stamp.path = file.lexically_normal().string();
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  // A file that can't be examined keeps the defaults, not present and size 0, so a file that
  // appears or vanishes changes its stamp.
  if (error) return stamp;
  const fs::file_time_type modified = fs::last_write_time(file, error);
  if (error) return stamp;
  stamp.present = true;
  stamp.size = size;
  stamp.modifiedNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
  return stamp;
}

std::vector<WordLinkSourceStamp> StampWordLinkSources(const fs::path& verbFile, const VDataTypeManager* manager) {
  std::vector<WordLinkSourceStamp> stamps{WordLinkSourceStamp::of(verbFile)};
  // The set drops paths shared by several data types and gives a fixed order, so two lists of
  // stamps can be compared item by item.
  std::set<std::string> definitions;
  const std::uint32_t count = manager != nullptr ? manager->dataTypeCount() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto dataType = manager->dataTypeAtIndex(i);
    if (!dataType) continue;
    if (std::string path = manager->pathToDataType(dataType->name()); !path.empty())
      definitions.insert(std::move(path));
  }
  for (const std::string& path : definitions) stamps.push_back(WordLinkSourceStamp::of(path));
  return stamps;
}

std::string EncodeWordLinkCache(const VWordLinkDataTypes& model, const std::vector<WordLinkSourceStamp>& stamps) {
  std::string out(kMagic, sizeof kMagic);
  PutLittleEndian(out, kWordLinkCacheVersion, 4);
  // The whole length, filled in below.
  PutLittleEndian(out, 0, 8);
  PutLittleEndian(out, stamps.size(), 4);
  for (const WordLinkSourceStamp& stamp : stamps) {
    PutLittleEndian(out, stamp.path.size(), 4);
    out += stamp.path;
    PutLittleEndian(out, stamp.present ? 1 : 0, 1);
    PutLittleEndian(out, stamp.size, 8);
    PutLittleEndian(out, static_cast<std::uint64_t>(stamp.modifiedNanoseconds), 8);
  }
  const std::string archive = EncodeWordLinkDataTypes(model);
  PutLittleEndian(out, archive.size(), 4);
  out += archive;
  std::string length;
  // The added 4 is the checksum still to come: 100 bytes so far give a length of 104. The length
  // field sits at offset 12, after magic and version.
  PutLittleEndian(length, out.size() + 4, 8);
  out.replace(sizeof kMagic + 4, 8, length);
  // Taken after the length is filled in, so the checksum covers it too.
  PutLittleEndian(out, Checksum(out), 4);
  return out;
}

std::optional<DecodedWordLinkCache> DecodeWordLinkCache(std::string_view bytes, const WordLinkServices& services,
                                                        std::string* whyNot) {
  try {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
      throw Unusable{"not a WordLink cache"};
    if (bytes.size() < kHeaderBytes + 4) throw Unusable{"cut off"};
    // The last four bytes are the checksum and stay out of this reader, so the contents can't run
    // into them.
    Reader in(bytes.substr(0, bytes.size() - 4));
    in.take(sizeof kMagic);
    if (in.number(4) != kWordLinkCacheVersion) throw Unusable{"another version"};
    const std::uint64_t length = in.number(8);
    if (bytes.size() < length) throw Unusable{"cut off"};
    if (bytes.size() > length) throw Unusable{"bytes after the end"};
    if (Reader(bytes.substr(bytes.size() - 4)).number(4) != Checksum(bytes.substr(0, bytes.size() - 4)))
      throw Unusable{"bad checksum"};
    DecodedWordLinkCache decoded;
    const std::uint64_t count = in.number(4);
    // Each stamp needs at least 21 bytes, so 50 bytes left allow at most 50 / 21 = 2 stamps.
    if (count > in.left() / kLeastStampBytes) throw Unusable{"cut off"};
    for (std::uint64_t i = 0; i < count; ++i) {
      WordLinkSourceStamp stamp;
      // The inner call reads the length and moves past it before take() cuts out the path.
      stamp.path = std::string(in.take(in.number(4)));
      stamp.present = in.number(1) != 0;
      stamp.size = in.number(8);
      stamp.modifiedNanoseconds = static_cast<std::int64_t>(in.number(8));
      decoded.stamps.push_back(std::move(stamp));
    }
    const std::string_view archive = in.take(in.number(4));
    if (in.left() != 0) throw Unusable{"bytes after the model"};
    std::string why;
    decoded.model = DecodeWordLinkDataTypes(archive, services, &why);
    if (!decoded.model) {
      if (whyNot != nullptr) *whyNot = why;
      return std::nullopt;
    }
    return decoded;
  } catch (const Unusable& unusable) {
    if (whyNot != nullptr) *whyNot = unusable.reason;
  }
  return std::nullopt;
}

}  // namespace bridge
