/*
 * Assembles a whole-book index file from a spec by adding one chunk or list after another to a
 * single writer, which is returned unbuilt. Each part appears only if its optional is set or its
 * marker is true, so a set but empty vector still writes its part, with no records. Scripture
 * indexes are the exception: they come from a plain vector and are written in two passes.
 */
#include "support/book_index_writer.h"

#include "support/byte_writer.h"

namespace vestamar::test {

IndexFileWriter bookIndexFile(const BookIndexSpec& spec) {
  IndexFileWriter writer;
  if (spec.languages)
    writer.indexInfo(indexInfoData(static_cast<std::int16_t>(spec.languages->size()), *spec.languages));
  if (spec.books) {
    ByteWriter records;
    // A given count is stored as it is, while the loop below still writes every book.
    records.i16(spec.bookCount.value_or(static_cast<std::int16_t>(spec.books->size())));
    for (const BookRecordSpec& book : *spec.books)
      records.u16(book.first).u16(book.second).u32(book.third).u16(book.fourth);
    writer.root().add(ChunkSpec("bkid", {}, records.take()));
  }
  if (spec.pcih) writer.root().add(ChunkSpec("pcih", {}, {0, 0, 0, 0}));
  if (spec.wordIndexes) writer.root().add(ChunkSpec("WIDX"));
  if (spec.bibleWordIndexes) writer.root().add(ChunkSpec("BWDX"));
  if (spec.phrases) {
    auto list = phraseRecords(*spec.phrases, spec.phraseKeyOffsets);
    ChunkSpec& phrases =
        writer.list("PIDX", listInfoData(1, spec.phraseCount.value_or(static_cast<std::int32_t>(spec.phrases->size()))),
                    std::move(list.records), std::move(list.keys));
    // Letters belong to the phrase list, so they are ignored when the spec has no phrases.
    if (spec.phraseLetters) phrases.add(ChunkSpec("lmap", {}, entryMapData(*spec.phraseLetters)));
  }
  if (spec.articles) addArticleIndex(writer, *spec.articles);
  if (spec.contexts) addContextIndex(writer, *spec.contexts);
  if (spec.refs) addRefList(writer, *spec.refs);
  if (spec.crossRefs) addXRefList(writer, *spec.crossRefs);
  // The book map is handed on only here and has no effect without these records.
  if (spec.refToArticles) addRefToArticleList(writer, *spec.refToArticles, spec.refBookMap);
  if (spec.articleToRefs) addArticleToRefsList(writer, *spec.articleToRefs);
  // All "STAX" lists are added before the scripture map, and the "ATSX" lists follow in a second
  // loop over the same vector. Two schemes A and B thus give STAX A, STAX B, the map, ATSX A, ATSX
  // B, and a scheme without articles still gets its "ATSX", so both kinds keep the same order and
  // number.
  for (const ScriptureIndexSpec& scripture : spec.scriptures) {
    auto spans = scriptureSpanRecords(scripture.spans);
    writer.list("STAX", scriptureInfoData(1, static_cast<std::int32_t>(scripture.spans.size()), scripture.schemeName),
                std::move(spans.records), std::move(spans.keys));
  }
  if (spec.scriptureMap) writer.root().add(ChunkSpec("STAX", "smap", scriptureMapData(*spec.scriptureMap)));
  for (const ScriptureIndexSpec& scripture : spec.scriptures) {
    auto lists = articleScrsLists(scripture.articles);
    ChunkSpec& list = writer.list("ATSX", listInfoData(1, static_cast<std::int32_t>(scripture.articles.size())),
                                  std::move(lists.records));
    list.add(ChunkSpec("hits", {}, std::move(lists.hits)));
  }
  return writer;
}

}  // namespace vestamar::test
