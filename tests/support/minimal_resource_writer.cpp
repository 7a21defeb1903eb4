/*
 * Builds a whole resource in memory from one spec. The title file is written first, because the
 * byte offsets of its records go into the article headers of the book index; the optional search
 * index and the metadata XML follow. The length of an article's text is needed in several places
 * and is worked out anew in each by minimalArticleText, so the title records, character totals and
 * navigation ranges agree only while they share that function. Chapters given verse by verse take
 * the place of the plain article and verse counts throughout.
 */
#include "support/minimal_resource_writer.h"

#include <map>
#include <string>
#include <vector>

#include "support/article_record_writer.h"
#include "support/book_index_writer.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"
#include "support/run_record_writer.h"
#include "support/title_file_writer.h"

namespace vestamar::test {
namespace {

// Nests one run in one paragraph in one article. The paragraph is one unit longer than its text,
// for the end mark, so the usual 43 characters give a length of 44. The length is stored in 16
// bits, which bounds the text at 65534 units.
std::vector<std::uint8_t> textArticleRecord(const std::u16string& text) {
  ByteWriter run;
  TextRunSpec runSpec;
  runSpec.text = text;
  writeTextRun(run, runSpec);
  ParagraphSpec para;
  para.runs.push_back(run.take());
  para.length = static_cast<std::uint16_t>(text.size() + 1);
  ParaListSpec body;
  body.entries.push_back(paragraphEntry(para));
  body.totalLength += para.length;
  ArticleSpec article;
  article.body = body;
  return articleRecord(article);
}

// Spec strings go into the XML unescaped, so they must already be valid there; metadataChildren
// depends on this, being markup itself. The manifest takes its names from the writer, which keeps
// them equal to the names the writer holds.
std::string metadataXml(const MinimalResourceSpec& spec, const ResourceFileWriter& writer) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-resource guid=\"" + spec.guid +
                    "\" version=\"" + spec.version + "\" name=\"SAMPLE\" creator=\"Vestamar\" owner=\"VM\">\n";
  xml += "  <header><title xml:lang=\"" + spec.titleLanguage + "\">" + spec.title + "</title>";
  if (spec.sortTitle) xml += "<sort-title>" + *spec.sortTitle + "</sort-title>";
  xml += "</header>\n  <metadata>";
  if (spec.navigationTypes) {
    xml += "<navigation-types>";
    if (spec.verseNavigationType) xml += "<navigation-type name=\"verse\"/>";
    xml += "</navigation-types>";
  }
  xml += spec.metadataChildren;
  xml += "</metadata>\n  <manifest>\n";
  xml += "    <file type=\"vsf\" name=\"" + writer.contentName + "\"/>\n";
  xml += "    <file type=\"vix\" name=\"" + writer.indexName + "\"/>\n";
  xml += "    <search-index name=\"" + writer.searchIndexName + "\"";
  if (spec.searchIndexVersion) xml += " version=\"" + *spec.searchIndexVersion + "\"";
  xml += "/>\n  </manifest>\n</qel-resource>\n";
  return xml;
}

// "bible.1.1.<n+1>" over the whole of article n; keys and spans rise
// together, so each key ends after every key before it.
std::vector<std::uint8_t> searchIndex(const MinimalResourceSpec& spec) {
  IxWriter writer = IxWriter(3).level(10);
  if (!spec.navigationIndex) return writer.build();
  NavigationDataType bible;
  bible.name = u"bible";
  // A key given again adds its place to the reference it already has.
  std::map<std::u16string, std::size_t> known;
  // Records one place in both directions: the reference leads to its range, and the span leads
  // back to the key. The rank is the number of references before the insertion, so new keys get 0,
  // 1, 2 and so on; a repeated key leaves it unused.
  const auto add = [&](std::u16string key, std::uint32_t article, std::uint32_t start, std::uint32_t end) {
    const auto rank = static_cast<std::uint64_t>(bible.references.size());
    if (const auto at = known.find(key); at != known.end()) {
      // Ranges are flat groups of four. A key at offset 0 to 1 of article 0 and 4 to 5 of article
      // 2 ends up with 0, 0, 0, 1, 2, 4, 2, 5.
      std::vector<std::uint32_t>& ranges = bible.references[at->second].range;
      ranges.insert(ranges.end(), {article, start, article, end});
    } else {
      known.emplace(key, bible.references.size());
      bible.references.push_back({key, {article, start, article, end}, rank});
    }
    NavigationSpan span;
    span.range[0] = article;
    span.range[1] = start;
    span.range[2] = article;
    span.range[3] = end;
    // The key is moved only here, after the map and the reference have taken their copies.
    span.references = {std::move(key)};
    bible.spans.push_back(std::move(span));
  };
  const auto number = [](int value) {
    std::u16string text;
    for (const char digit : std::to_string(value)) text += static_cast<char16_t>(digit);
    return text;
  };
  // Verses given one by one return from inside this branch, so the even split by `verses` below is
  // not reached.
  if (!spec.chapters.empty()) {
    for (std::size_t n = 0; n < spec.chapters.size(); ++n) {
      for (std::size_t v = 0; v < spec.chapters[n].size(); ++v)
        add(spec.chapters[n][v].key, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(v),
            static_cast<std::uint32_t>(v + 1));
    }
    NavigationIndexContent content;
    content.dataTypes.push_back(bible);
    return writer.subIndex("navindex", navigationIndexRecord(content)).build();
  }
  const std::int64_t articles = spec.articles;
  for (int n = 0; n < spec.articles; ++n) {
    const auto article = static_cast<std::uint32_t>(n);
    // Without a verse count each article is a single verse of chapter 1: article 0 becomes "1.1.1"
    // over offsets 0 to 43.
    if (spec.verses == 0) {
      add(u"1.1." + number(n + 1), article, 0, static_cast<std::uint32_t>(minimalArticleText(spec, n).size()));
      continue;
    }
    // The difference of two rounded-down running shares, so the shares add up to exactly `verses`.
    // Ten verses over three articles give 3, 6 - 3 = 3 and 10 - 6 = 4.
    const auto count = static_cast<int>((n + 1) * spec.verses / articles - n * spec.verses / articles);
    for (int v = 0; v < count; ++v)
      add(u"1." + number(n + 1) + u"." + number(v + 1), article, static_cast<std::uint32_t>(v),
          static_cast<std::uint32_t>(v + 1));
  }
  NavigationIndexContent content;
  content.dataTypes.push_back(bible);
  return writer.subIndex("navindex", navigationIndexRecord(content)).build();
}

}  // namespace

// The verses are spread evenly, 26 or 27 to a chapter, not by the real chapter lengths. stockIndex
// stays off, so a caller who wants the verses in a search index must set it.
MinimalResourceSpec kjvShapedResource() {
  MinimalResourceSpec spec;
  spec.articles = 1189;
  spec.verses = 31102;
  return spec;
}

// Only the last digit of `n` appears, so articles 2 and 12 read alike and every text has the same
// 43 characters.
std::u16string minimalArticleText(int n) {
  return u"Article text " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)) + u", long enough for its verses.";
}

// Pads with full stops so that one character exists for each verse: a chapter of 50 verses gets
// seven of them after the 43 characters. Without the padding the ranges of the later verses would
// lie past the text.
std::u16string minimalArticleText(const MinimalResourceSpec& spec, int n) {
  std::u16string text = minimalArticleText(n);
  const auto chapter = static_cast<std::size_t>(n);
  if (chapter < spec.chapters.size() && spec.chapters[chapter].size() > text.size())
    text.append(spec.chapters[chapter].size() - text.size(), u'.');
  return text;
}

ResourceFileWriter minimalResource(const MinimalResourceSpec& given) {
  MinimalResourceSpec spec = given;
  // Has to come before anything else, since the title, the headers and the character totals all
  // loop over spec.articles.
  if (!spec.chapters.empty()) spec.articles = static_cast<int>(spec.chapters.size());
  TitleFileSpec title;
  TtblFields tables;
  tables.fontNames.push_back({"Times", "Times New Roman"});
  tables.formats.emplace_back();
  title.ttbl = tables;
  TitleDataFields data;
  data.articleCount = static_cast<std::uint32_t>(spec.articles);
  // The last article is inclusive, so three articles give 2; the test for zero keeps the unsigned
  // subtraction from wrapping.
  data.lastArticle = spec.articles == 0 ? 0 : data.articleCount - 1;
  data.options = spec.titleOptions;
  data.titleFlags = 0x0040;  // articles numbered from zero
  if (spec.titleFields) data.titleFlags |= 0x0002;
  data.resourceName = spec.resourceName;
  title.titleData = data;
  if (spec.category) {
    TitleVersionFields version;
    version.type = *spec.category;
    title.version = version;
  }
  std::vector<TitleArticleFields> articles;
  for (int i = 0; i < spec.articles; ++i) {
    TitleArticleFields fields;
    fields.data = textArticleRecord(minimalArticleText(spec, i));
    articles.push_back(fields);
  }
  title.articles = articles;
  TitleFileBytes written = titleFile(title);

  BookIndexSpec book;
  ArticleIndexSpec index;
  index.articleCount = spec.articles;
  for (int i = 0; i < spec.articles; ++i) {
    ArticleHdrSpec hdr;
    hdr.article = i;
    hdr.mainArticle = true;
    if (spec.titledHeaders) {
      const std::string digits = std::to_string(i + 1);
      hdr.title = u"Chapter " + std::u16string(digits.begin(), digits.end());
    }
    // The offset at which titleFile placed this article's record, which is why the title has to be
    // written before the index.
    hdr.bodyOffset = static_cast<std::int32_t>(written.recordOffsets[static_cast<std::size_t>(i)]);
    index.headers.push_back(hdr);
  }
  // Each article ends one past its text (the paragraph's end mark).
  std::vector<std::uint32_t> charCounts;
  // Running totals: three articles of 43 characters give 44, 88 and 132.
  std::uint32_t total = 0;
  for (std::int32_t i = 0; i < index.articleCount; ++i) {
    total += static_cast<std::uint32_t>(minimalArticleText(spec, i).size()) + 1;
    charCounts.push_back(total);
  }
  index.charCounts = charCounts;
  book.articles = index;
  std::vector<RefToArticleRecord> refToArticles;
  std::vector<ArticleToRefsRecord> articleToRefs;
  // Fills the two maps between reference numbers and places. A chapter numbered 5, 0, 6 gives rows
  // for 5 at offset 0 and 6 at offset 2, and one article row from 5 to 6. The numbers should rise
  // within a chapter, because lastRef takes the latest number, not the largest.
  for (std::size_t n = 0; n < spec.chapters.size(); ++n) {
    const auto article = static_cast<std::int32_t>(n);
    for (std::size_t v = 0; v < spec.chapters[n].size(); ++v) {
      const std::uint16_t ref = spec.chapters[n][v].number;
      if (ref == 0) continue;
      const auto offset = static_cast<std::int32_t>(v);
      refToArticles.push_back({ref, article, offset, article, offset});
      // Articles are visited in order, so looking at the last row is enough to tell whether this
      // article already has one.
      if (articleToRefs.empty() || articleToRefs.back().article != article)
        articleToRefs.push_back({article, ref, ref});
      else
        articleToRefs.back().lastRef = ref;
    }
  }
  // The book map is passed on only when at least one verse has a number.
  if (!refToArticles.empty()) {
    book.refToArticles = refToArticles;
    book.articleToRefs = articleToRefs;
    book.refBookMap = spec.bookMap;
  }
  if (!spec.contexts.empty()) book.contexts = ContextIndexSpec{1, spec.contexts, true, std::nullopt, true};
  if (!spec.indexLanguages.empty()) book.languages = spec.indexLanguages;
  if (spec.phrases) {
    book.phrases = spec.phrases;
    book.phraseLetters = spec.phraseLetters;
  }

  ResourceFileWriter writer;
  // Only the content bytes are swapped for a broken title; the book index still carries the
  // offsets of the title written above.
  writer.contentData = spec.brokenTitle ? ResourceFileWriter::bytesOf("no title here") : written.bytes;
  writer.indexData = bookIndexFile(book).build();
  if (spec.stockIndex) writer.searchIndexData = searchIndex(spec);
  writer.metadataXml(metadataXml(spec, writer));
  return writer;
}

}  // namespace vestamar::test
