#include "support/context_index_writer.h"

#include <algorithm>

#include "support/byte_writer.h"

namespace vestamar::test {

ChunkSpec& addContextIndex(IndexFileWriter& writer, const ContextIndexSpec& spec) {
  std::vector<ContextSpec> sorted = spec.contexts;
  // std::string compares as unsigned bytes, the order of strcmp.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ContextSpec& a, const ContextSpec& b) { return a.text < b.text; });

  ByteWriter records;
  ByteWriter texts;
  std::vector<std::int32_t> articleToRecord;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    records.u32(static_cast<std::uint32_t>(texts.size())).i32(sorted[i].article);
    texts.text(sorted[i].text);
    if (spec.terminateLastText || i + 1 < sorted.size()) texts.u8(0);
    const auto article = static_cast<std::size_t>(std::max(sorted[i].article, 0));
    if (articleToRecord.size() <= article) articleToRecord.resize(article + 1, -1);
    articleToRecord[article] = static_cast<std::int32_t>(i);
  }

  ByteWriter info;
  info.i16(spec.version).i32(static_cast<std::int32_t>(sorted.size()));
  ChunkSpec& list = writer.list("CIDX", info.take(), records.take(), texts.take());
  if (spec.withArticleToRecord) {
    ByteWriter map;
    for (std::int32_t record : spec.articleToRecord.value_or(articleToRecord)) map.i32(record);
    list.add(ChunkSpec("coff", {}, map.take()));
  }
  return list;
}

}  // namespace vestamar::test
