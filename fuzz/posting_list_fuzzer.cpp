// Reads arbitrary bytes as a posting list. The first byte sets the context:
// bits 0-1 the index file's format version (1, 2, 3, 3), bits 2-3 the level
// count less one. Walks the documents, reads hits in and out of order into
// every output, and takes a second reader part way. Every failure must be
// an io::Exception or an assertion (util::RuntimeError); anything else is a
// crash for the fuzzer.
#include <cstdint>
#include <vector>

#include "core/util/runtime_error.h"
#include "entry_points.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/posting_list.h"

namespace {

using namespace SearchUtil;
constexpr std::uint32_t kMaxDocuments = 4096;
constexpr std::uint32_t kMaxHits = 64;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// An "IX" header of that version and level count, nothing else.
std::vector<std::uint8_t> Header(std::uint16_t version, std::uint16_t levels) {
  std::vector<std::uint8_t> out = {'I', 'X'};
  Put16(out, version);
  Put32(out, 0);
  Put16(out, 0);
  Put16(out, levels);
  Put16(out, 0);
  if (version == 3) Put32(out, 0);
  for (std::uint16_t i = 0; i < levels; ++i) Put32(out, 100u * (i + 1));
  return out;
}

void ReadHits(CPostingList& list) {
  std::uint32_t v[7];
  const std::uint32_t hits = list.HitCount() < kMaxHits ? list.HitCount() : kMaxHits;
  for (std::uint32_t i = 0; i < hits; ++i) list.ReadHit(i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  for (std::uint32_t i = hits; i-- > 0;) list.ReadHit(i, &v[0], nullptr, nullptr, nullptr, nullptr, nullptr, &v[6]);
}

void Walk(CPostingList& list, std::uint32_t limit) {
  for (std::uint32_t d = 0; d < list.DocumentCount() && d < limit; ++d) {
    list.CurrentDocument();
    ReadHits(list);
    list.NextDocument();
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(posting_list)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 0xFFFFFF) return 0;
  const std::uint16_t versions[] = {1, 2, 3, 3};
  const std::vector<std::uint8_t> header = Header(versions[data[0] & 3], static_cast<std::uint16_t>(1 + ((data[0] >> 2) & 3)));
  input::MemFile<util::op::Noop> headerInput(header.data(), static_cast<io::offset_t>(header.size()));
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  bytes.resize(bytes.size() < 4 ? 4 : bytes.size(), 0);
  input::MemFile<util::op::Noop> input(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  try {
    CIndexFile headerFile(headerInput);
    CIndexManager manager;
    manager.Attach(headerFile);
    if (!manager.ReadHeader()) return 0;
    CIndex index(&manager, nullptr);
    CIndexFile file(input);
    CPostingList list(index, file);
    list.Features();
    for (std::uint32_t level = 0; level < 5; ++level) list.LevelDocumentCount(level);
    Walk(list, 16);
    CPostingList second(list);
    Walk(list, kMaxDocuments);
    Walk(second, kMaxDocuments);
  } catch (const io::Exception&) {
  } catch (const util::RuntimeError&) {
  }
  return 0;
}
