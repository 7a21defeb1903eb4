// A small but real resource file: a title of text articles with its book
// index, inside the EFS volume with the metadata document and manifest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/context_index_writer.h"
#include "support/index_file_writer.h"
#include "support/resource_file_writer.h"

namespace vestamar::test {

struct VerseKey {
  std::u16string key;  // "43.3.16", without the data type name
  std::uint16_t number = 0;
};

struct MinimalResourceSpec {
  int articles = 3;
  std::uint32_t titleOptions = 0;  // the title data's option word
  std::string guid = "VM:SAMPLE";
  std::string title = "sample resource";
  std::string titleLanguage = "en";
  std::optional<std::string> sortTitle;
  std::optional<std::string> searchIndexVersion;  // the manifest's "version", none when unset
  bool navigationTypes = false;                   // an empty "navigation-types" element
  bool verseNavigationType = false;               // ... already holding "verse"
  bool brokenTitle = false;                       // content bytes that are no title file
  // A search index whose "navindex" lists "bible.1.1.<n+1>" over article n
  // (its whole text); without it the search-index entry is no index. With
  // `verses` set, article n is chapter n+1 and holds its share of that many
  // verses "bible.1.<n+1>.<v>", one per character from offset 0.
  bool stockIndex = false;
  int verses = 0;
  bool navigationIndex = true;  // ... with its "navindex" (else an empty index)
  std::string version = "2008-04-01T12:00:00Z";  // the root's "version"
  std::string metadataChildren;                  // XML added inside "metadata"
  std::string resourceName = "Sample";           // the title data's resource name
  std::optional<std::uint16_t> category;         // the title's version record ("bkid") with this type
  // Verses given one by one, in place of `verses`: article n holds the
  // verses of chapters[n], one per character from offset 0 (its text made
  // long enough), each with its "navindex" key and, when not 0, its
  // reference number in the title's map for the book index's "RTAX" and
  // "ATRX" (end offsets inclusive, as stored). A key given again is one
  // reference with several places.
  std::vector<std::vector<VerseKey>> chapters;
  // "bmap" of "RTAX": per book its first reference number, first record and
  // record count.
  std::vector<MapEntry> bookMap;
  // Article n's header titled "Chapter <n+1>" (main-article headers all).
  bool titledHeaders = false;
  // The book index's context names ("CIDX").
  std::vector<ContextSpec> contexts;
  // A title that marks its text with fields (title flag bit 1), and its
  // book index's languages and phrase index (with its letter map).
  bool titleFields = false;
  std::vector<std::uint16_t> indexLanguages;
  std::optional<std::vector<PhraseEntry>> phrases;
  std::vector<MapEntry> phraseLetters;
};

// A KJV-shaped resource: 1 189 chapters of 31 102 verses in all.
MinimalResourceSpec kjvShapedResource();

// The text of article `n` of the minimal resource.
std::u16string minimalArticleText(int n);
// ... of a resource made with `spec`: longer where its chapter has more
// verses than that text has characters.
std::u16string minimalArticleText(const MinimalResourceSpec& spec, int n);

ResourceFileWriter minimalResource(const MinimalResourceSpec& spec);

}  // namespace vestamar::test
