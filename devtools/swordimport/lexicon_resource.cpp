#include "swordimport/lexicon_resource.h"

#include <algorithm>
#include <limits>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "core/datatypes/data_type_reference.h"
#include "core/unicode/utf8.h"
#include "ixbuild/word_breaks.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/kjv_title.h"
#include "searchindex/term.h"
#include "searchindex/topic_index.h"
#include "support/article_index_writer.h"
#include "support/article_record_writer.h"
#include "support/book_index_writer.h"
#include "support/resource_file_writer.h"
#include "support/run_record_writer.h"
#include "support/title_file_writer.h"
#include "swordimport/sample_metadata.h"

namespace vestamar::swordimport {
namespace {

using kjvimport::ImportError;
using test::ByteWriter;

// Run flags: the run has a link.
constexpr std::uint16_t kLinkRunFlag = 0x0001;
// Title flags: articles numbered from 0.
constexpr std::uint32_t kNumberedFromZero = 0x40;
// The title's version record: a dictionary of Strong's numbers.
constexpr std::uint16_t kDictionaryTitleType = 46;
constexpr std::uint16_t kStrongsSubtype = 30;

// A paragraph counts its text and its end mark.
std::uint16_t ParagraphLength(std::size_t textLength, const LexiconEntry& entry) {
  if (textLength + 1 > std::numeric_limits<std::uint16_t>::max())
    throw ImportError("entry " + std::to_string(entry.number) + " has a line longer than a paragraph can hold");
  return static_cast<std::uint16_t>(textLength + 1);
}

// The title's formats: the English text, and the Greek and Hebrew words
// the entries quote, in formats of their own languages so that a font the
// reader chooses for a script reaches them.
constexpr std::uint16_t kEnglish = 1033;
constexpr std::uint16_t kGreek = 1032;
constexpr std::uint16_t kHebrew = 1037;
constexpr std::uint16_t kTextFormat = 0;
constexpr std::uint16_t kGreekFormat = 1;
constexpr std::uint16_t kHebrewFormat = 2;

test::TtblFields LexiconFormats() {
  test::TtblFields formats;
  for (const std::uint16_t language : {kEnglish, kGreek, kHebrew}) {
    test::FormatRecordFields format;
    format.language = language;
    formats.formats.push_back(format);
  }
  return formats;
}

// The language of a character by its script; 0 for marks and others that
// take the language of the text around them.
std::uint16_t ScriptLanguage(char16_t c) {
  if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF)) return kGreek;
  if ((c >= 0x0591 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return kHebrew;
  if (c >= 0x0300 && c <= 0x036F) return 0;
  return kEnglish;
}

void AddRun(test::ParagraphSpec& para, std::u16string_view text, std::uint16_t language, std::string link) {
  test::TextRunSpec run;
  run.text = std::u16string(text);
  // The engine reads a run's stored link only under the link flag.
  if (!link.empty()) run.header.flags |= kLinkRunFlag;
  run.header.link = std::move(link);
  run.language = language;
  run.format = language == kGreek ? kGreekFormat : language == kHebrew ? kHebrewFormat : kTextFormat;
  ByteWriter w;
  test::writeTextRun(w, run);
  para.runs.push_back(w.take());
}

// The text as runs, one per stretch of Greek, Hebrew or other letters.
void AddTextRun(test::ParagraphSpec& para, std::u16string_view text, std::string link = {}) {
  std::size_t start = 0;
  std::uint16_t language = kEnglish;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::uint16_t next = ScriptLanguage(text[at]);
    if (next == 0 || next == language) continue;
    if (at > start) AddRun(para, text.substr(start, at - start), language, link);
    start = at;
    language = next;
  }
  AddRun(para, text.substr(start), language, std::move(link));
}

// A paragraph of text; its cross-references (in text order, within it) are
// runs linked to the entries they name, with the field code the Bibles give
// their Strong's numbers, so the pointer, the pop-ups and the commands of a
// click meet the same reference ("strongs+g.5368") in either.
test::ParagraphSpec TextParagraph(const std::u16string& text, const LexiconEntry& entry,
                                  std::span<const LexiconCrossReference> references = {}) {
  test::ParagraphSpec para;
  std::size_t done = 0;
  for (const LexiconCrossReference& reference : references) {
    if (reference.offset < done || reference.offset + reference.length > text.size()) continue;
    const std::u16string_view all(text);
    if (reference.offset > done) AddTextRun(para, all.substr(done, reference.offset - done));
    AddTextRun(para, all.substr(reference.offset, reference.length),
               reference.link.empty() ? kjvimport::StrongsFieldCode(reference.testament, reference.number, true)
                                      : reference.link);
    done = reference.offset + reference.length;
  }
  // An empty paragraph keeps its one (empty) run.
  if (done < text.size() || para.runs.empty()) AddTextRun(para, std::u16string_view(text).substr(done));
  para.length = ParagraphLength(text.size(), entry);
  return para;
}

// The cross-references of paragraph `index` of the entry.
std::span<const LexiconCrossReference> ReferencesOf(const LexiconEntry& entry, std::size_t index) {
  const auto& all = entry.crossReferences;
  const auto first = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.paragraph == index; });
  const auto last = std::find_if(first, all.end(), [&](const auto& r) { return r.paragraph != index; });
  return {first, last};
}

std::vector<std::uint8_t> EntryArticle(const LexiconEntry& entry, const std::u16string& heading) {
  test::ArticleSpec article;
  test::ParaListSpec header;
  const test::ParagraphSpec title = TextParagraph(heading, entry);
  header.entries.push_back(test::paragraphEntry(title));
  header.totalLength = title.length;
  article.header = header;
  test::ParaListSpec body;
  for (std::size_t i = 0; i < entry.paragraphs.size(); ++i) {
    const test::ParagraphSpec para = TextParagraph(entry.paragraphs[i], entry, ReferencesOf(entry, i));
    body.entries.push_back(test::paragraphEntry(para));
    body.totalLength += para.length;
  }
  article.body = body;
  return test::articleRecord(article);
}

// The outline: a titled level-0 header per article, each article's
// positions (its header list, then its paragraphs) counted on.
std::vector<std::uint8_t> BookIndex(const Lexicon& lexicon, const std::vector<std::u16string>& headings,
                                    const std::vector<std::uint32_t>& recordOffsets) {
  test::ArticleIndexSpec articles;
  articles.articleCount = static_cast<std::int32_t>(headings.size());
  std::vector<std::int32_t> articleToHeader;
  std::vector<std::uint32_t> charCounts;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    test::ArticleHdrSpec hdr;
    hdr.article = static_cast<std::int32_t>(i);
    hdr.mainArticle = true;
    hdr.bodyOffset = static_cast<std::int32_t>(recordOffsets[i]);
    hdr.title = headings[i];
    articleToHeader.push_back(static_cast<std::int32_t>(articles.headers.size()));
    articles.headers.push_back(hdr);
    total += headings[i].size() + 1;
    for (const std::u16string& text : lexicon.entries[i].paragraphs) total += text.size() + 1;
    if (total > std::numeric_limits<std::uint32_t>::max()) throw ImportError("the text is too long for a title");
    charCounts.push_back(static_cast<std::uint32_t>(total));
  }
  articles.articleToHdr = std::move(articleToHeader);
  articles.charCounts = std::move(charCounts);
  test::BookIndexSpec book;
  book.articles = std::move(articles);
  return test::bookIndexFile(book).build();
}

std::u16string Reference(const std::u16string& dataType, std::uint32_t number) {
  std::optional<DataTypeReference> reference = DataTypeReference::ParseName(UnicodeRangeToUTF8(dataType));
  if (!reference) throw ImportError("bad data type name " + UnicodeRangeToUTF8(dataType));
  reference->start.push_back(DataTypeReferenceValue::FromNumber(static_cast<std::int32_t>(number)));
  return reference->FormatWide();
}

}  // namespace

bool TopicOrder::operator()(const std::u16string& a, const std::u16string& b) const {
  return SearchUtil::CTopicIndex::TopicCollator{}(SearchUtil::CTerm(a), SearchUtil::CTerm(b));
}

Lexicon ReadLexicon(const std::vector<ImpEntry>& entries, char testament) {
  Lexicon lexicon;
  lexicon.entries.reserve(entries.size());
  const ImpEntry* previous = nullptr;
  for (const ImpEntry& entry : entries) {
    LexiconEntry read = ReadLexiconEntry(entry, testament);
    // Strong's Hebrew module carries entry 2200 twice, word for word: the
    // copy says nothing new. A repeated number with other text is refused.
    if (previous != nullptr && read.number == lexicon.entries.back().number && entry.text == previous->text) {
      ++lexicon.repeatedEntries;
      continue;
    }
    previous = &entry;
    if (!lexicon.entries.empty() && read.number <= lexicon.entries.back().number)
      throw ImportError("IMP entry " + entry.key + " comes after entry " +
                        std::to_string(lexicon.entries.back().number) + " (out of order or repeated)");
    lexicon.entries.push_back(std::move(read));
  }
  return lexicon;
}

ixbuild::Corpus MakeLexiconCorpus(const Lexicon& lexicon, const std::u16string& dataType) {
  ixbuild::Corpus corpus;
  corpus.dataTypes = {{dataType, ixbuild::DataTypeIndexKind::kPoints, true}};
  const std::u16string language(lexicon.language.begin(), lexicon.language.end());
  // Words the topic index takes for one ("Γάζα", "γάζα") are one topic,
  // named as first met.
  std::map<std::u16string, std::u16string, TopicOrder> topics;
  const auto topicNamed = [&topics](const std::u16string& word) { return topics.emplace(word, word).first->second; };
  for (const LexiconEntry& entry : lexicon.entries) {
    ixbuild::Article& article = corpus.articles.emplace_back();
    article.name = LexiconHeading(entry);
    article.language = language;
    // The header list comes first in an article's positions; its heading
    // holds no words of the text.
    article.text = article.name;
    article.text.push_back(u'\n');
    const auto start = static_cast<std::uint32_t>(article.text.size());
    for (const std::u16string& text : entry.paragraphs) {
      article.text += text;
      article.text.push_back(u'\n');
    }
    // An entry without text still gets its unit: its reference lies at the
    // start of the (empty) body.
    const auto length = static_cast<std::uint32_t>(article.text.size() - start - (entry.paragraphs.empty() ? 0 : 1));
    ixbuild::Unit& unit = article.units.emplace_back();
    unit.id = article.name;
    unit.span = {start, length};
    unit.chapter = static_cast<std::uint32_t>(corpus.articles.size() - 1);
    unit.book = 0;
    article.references.push_back({Reference(dataType, entry.number), unit.span});
    // The entry's number and word are its topics, so a topic search finds
    // the entry by either.
    article.topics.push_back({u"topics", kjvimport::LemmaWord(entry.testament, entry.number)});
    if (!entry.headword.empty()) article.topics.push_back({u"topics", topicNamed(entry.headword)});
    article.words = ixbuild::FindWords(article.text, article.language);
    std::erase_if(article.words,
                  [&](const ixbuild::TextSpan& word) { return word.start < start || word.end() > start + length; });
  }
  return corpus;
}

std::vector<std::uint8_t> MakeLexiconResource(
    const Lexicon& lexicon, const std::u16string& dataType, const std::u16string& title,
    const std::u16string& abbreviation, const std::string& metadataXml, const ixbuild::BuildOptions& build,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& extraEntries) {
  if (lexicon.entries.empty()) throw ImportError("the dictionary has no entries");
  std::vector<test::TitleArticleFields> records;
  std::vector<std::u16string> headings;
  for (const LexiconEntry& entry : lexicon.entries) {
    std::u16string heading = LexiconHeading(entry);
    test::TitleArticleFields record;
    record.data = EntryArticle(entry, heading);
    records.push_back(std::move(record));
    headings.push_back(std::move(heading));
  }
  test::TitleFileSpec spec;
  spec.version = test::TitleVersionFields{kDictionaryTitleType, kStrongsSubtype, 0, 0};
  spec.ttbl = LexiconFormats();
  test::TitleDataFields data;
  data.articleCount = static_cast<std::uint32_t>(records.size());
  data.lastArticle = data.articleCount - 1;
  data.titleFlags = kNumberedFromZero;
  data.title = title;
  data.abbreviation = abbreviation;
  data.resourceName = UnicodeRangeToUTF8(abbreviation);
  data.codeCharacters = std::string(8, '\0') + ",:";
  spec.titleData = data;
  spec.articles = std::move(records);
  test::TitleFileBytes titleFile = test::titleFile(spec);

  test::ResourceFileWriter writer;
  writer.contentName = kContentEntry;
  writer.indexName = kIndexEntry;
  writer.searchIndexName = kSearchIndexEntry;
  writer.indexData = BookIndex(lexicon, headings, titleFile.recordOffsets);
  writer.contentData = std::move(titleFile.bytes);
  ixbuild::BuildOptions lexiconBuild = build;
  lexiconBuild.sections = ixbuild::BuildOptions::Sections::kArticles;
  writer.searchIndexData = ixbuild::BuildIndex(MakeLexiconCorpus(lexicon, dataType), lexiconBuild);
  writer.metadataXml(metadataXml);
  for (const auto& [name, bytes] : extraEntries) writer.extraEntry(name, bytes);
  return writer.build();
}

}  // namespace vestamar::swordimport
