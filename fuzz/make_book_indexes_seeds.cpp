// Writes small index files into <folder>/book_indexes as the starting corpus
// of fuzz_book_indexes: an outline, contexts, reference lists and
// cross-reference lists, together and one at a time.
#include <filesystem>
#include <iostream>
#include <vector>

#include "entry_points.h"
#include "support/article_index_writer.h"
#include "support/context_index_writer.h"
#include "support/files.h"
#include "support/reference_index_writer.h"

namespace {

using namespace vestamar::test;

// Puts four kinds of index into files, first all together and then one at a time. Each add
// function fills in fixed sample entries and adds them to the IndexFileWriter it is given, so
// passing one writer to all four yields the combined file. Their numbers fit together: articles
// run from 0 to 2, and references 1, 2, 40 and 80 turn up both in the article lists and in the
// cross-references.
void addOutline(IndexFileWriter& writer) {
  ArticleIndexSpec spec;
  spec.articleCount = 3;
  for (int h = 0; h < 5; ++h) {
    ArticleHdrSpec hdr;
    // Headers 0 to 4 fall in articles 0, 0, 1, 1, 2 at offsets 0, 40, 0, 40, 0. The even ones open
    // an article, which is why articleToHdr holds 0, 2 and 4.
    hdr.article = h / 2;
    hdr.charOffset = (h % 2) * 40;
    hdr.mainArticle = h % 2 == 0;
    hdr.level = static_cast<std::uint8_t>(1 + h % 2);
    if (h != 1) hdr.title = u"Title \u03BB\u03BF\u03B3\u03BF\u03C3";
    spec.headers.push_back(hdr);
  }
  spec.articleToHdr = std::vector<std::int32_t>{0, 2, 4};
  spec.charCounts = std::vector<std::uint32_t>{80, 160, 200};
  addArticleIndex(writer, spec);
}

void addContexts(IndexFileWriter& writer) {
  ContextIndexSpec spec;
  spec.contexts = {{"Intro", 0}, {"Gen", 1}, {"\xE9t\xE9", 2}};
  addContextIndex(writer, spec);
}

void addReferences(IndexFileWriter& writer) {
  // The map keys on the next line are 37 apart. References 1 and 2 come before 38, 40 comes before
  // 75 and 80 after it, giving 2, 1 and 1 entries from places 0, 2 and 3. A new entry shifts the
  // places after it.
  addRefToArticleList(writer, {{1, 0, 0, 0, 49}, {2, 0, 50, 0, 99}, {40, 1, 10, 1, 80}, {80, 2, 5, 2, 9}},
                      std::vector<MapEntry>{{1, 0, 2}, {38, 2, 1}, {75, 3, 1}});
  addArticleToRefsList(writer, {{0, 1, 2}, {1, 40, 40}, {2, 80, 80}});
  addRefList(writer, {{1, 10, 2}, {40, 20, 3}});
}

void addCrossReferences(IndexFileWriter& writer) {
  // The second list names no references, which is a different case from having no list for 2.
  addXRefList(writer, {{1, {1, 2, 40}, 7, {}, {}}, {2, {}, 0, {}, {}}, {5, {80}, 1, {}, {}}});
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_book_indexes_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_book_indexes_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "book_indexes";
  IndexFileWriter all;
  addOutline(all);
  addContexts(all);
  addReferences(all);
  addCrossReferences(all);
  writeFile(folder / "every_list", all.build());

  const std::vector<std::pair<const char*, void (*)(IndexFileWriter&)>> single = {
      {"outline", addOutline},
      {"contexts", addContexts},
      {"references", addReferences},
      {"cross_references", addCrossReferences}};
  for (const auto& [name, add] : single) {
    // A fresh writer in each round keeps the lists of earlier rounds out of this file.
    IndexFileWriter writer;
    add(writer);
    writeFile(folder / name, writer.build());
  }
  return 0;
}
