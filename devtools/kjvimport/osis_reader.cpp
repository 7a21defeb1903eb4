/*
 * Turns an OSIS XML export into a list of verses with their text, Strong's spans and named fields.
 * Read() pulls nodes from libxml2's streaming reader and hands them to StartElement, EndElement
 * and AddText, which share one open verse and stacks of open elements. Offsets are UTF-16
 * positions in the open verse's text, taken when an element starts and turned into a length when
 * it ends. CloseVerse trims the text and settles what is still open, so it must run before the
 * next verse opens. Errors are thrown as ImportError, and no partial result is returned.
 */
#include "kjvimport/osis_reader.h"

#include <libxml/xmlreader.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_handles.h"
#include "kjvimport/osis_ids.h"

namespace vestamar::kjvimport {
namespace {

// The reader refuses to look past this depth; OSIS Bibles nest a handful of
// elements.
constexpr int kMaxDepth = 256;
// Digits after the H or G. Five digits give at most 99999, which fits easily in the 32-bit number
// built from them.
constexpr std::size_t kMaxStrongsDigits = 5;

struct TextReaderFree {
  void operator()(xmlTextReader* reader) const noexcept { xmlFreeTextReader(reader); }
};
using TextReaderHandle = std::unique_ptr<xmlTextReader, TextReaderFree>;

// The view borrows libxml2's memory: for the reader's const strings it holds only until the reader
// moves on, so callers use it at once or copy it.
std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

// An attribute's value, empty when absent.
std::string Attribute(xmlTextReader* reader, const char* name) {
  // libxml2 hands back an allocated copy here, which the handle frees once the string has been
  // made from it. An absent attribute and an empty one look the same to callers.
  const XmlDom::XmlCharsHandle value(xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name)));
  return std::string(View(value.get()));
}

void AppendUtf8(std::u16string& text, std::string_view utf8) {
  const unicode::ustring units = UTF8ToUString(utf8.data(), utf8.size());
  text.append(units.c_str(), units.size());
}

// Reads one document: Read() moves the result out at its end, so an instance is not meant to be
// used twice. The XML, the book numbers and the options are borrowed and must outlive it.
class OsisExportReader {
 public:
  OsisExportReader(std::string_view xml, OsisBookNumbers& books, const OsisReadOptions& options)
      : xml_(xml), books_(books), options_(options) {}

  BibleText Read();

 private:
  // An open <w> element: where its text starts, what it tags and its depth.
  struct OpenWord {
    std::uint32_t start = 0;
    std::vector<StrongsSpan> strongs;
    // An end tag has the same depth as its start tag, which is how EndElement pairs the two.
    int depth = 0;
  };
  // An open <q> or <title>: its field (null for an element that is none),
  // where its text starts in the current verse and its depth. Milestone
  // verses can begin and end inside one, so it may outlive a verse.
  struct OpenField {
    const char16_t* field = nullptr;
    std::uint32_t start = 0;
    int depth = 0;
  };

  static void OnXmlError(void* self, xmlErrorPtr error);

  void StartElement(std::string_view name, bool empty);
  void EndElement(std::string_view name);
  void StartVerse(bool empty);
  void OpenVerse(const std::string& id);
  void CloseVerse();
  void AddText();
  void CloseNoteGap(bool wordFollows);
  [[noreturn]] void Fail(const std::string& message) const;

  std::string_view xml_;
  OsisBookNumbers& books_;
  const OsisReadOptions& options_;
  // Borrowed from the handle that Read() owns; Fail and the element handlers use it while the loop
  // runs.
  xmlTextReader* reader_ = nullptr;
  // The first parse error libxml2 reported, empty while there is none.
  std::string xmlError_;
  BibleText result_;
  Verse* verse_ = nullptr;  // the verse being read: in result_, or leftOut_ for a book left out
  Verse leftOut_;
  int verseDepth_ = -1;     // the depth of its element; -1 for a milestone verse
  std::string milestone_;   // the sID of the open milestone verse
  int noteDepth_ = -1;      // the depth of the outermost open <note>, -1 when none
  // A note just left out after a letter or digit: with
  // OsisReadOptions::notesSeparateWords, a space goes in if a word follows.
  bool noteGap_ = false;
  // The open verse's book has ended (its closing milestone stood inside the
  // verse): what follows is back matter, such as a glossary, not the verse.
  bool bookEnded_ = false;
  // Open <w> elements, innermost last; filled only while a verse is open and emptied when it
  // closes.
  std::vector<OpenWord> words_;
  // Open <q> and <title> elements, innermost last. Those without a field are kept too, so that end
  // tags pair with their own start.
  std::vector<OpenField> fields_;
};

void OsisExportReader::OnXmlError(void* self, xmlErrorPtr error) {
  auto* reader = static_cast<OsisExportReader*>(self);
  // Warnings are passed over, and the first error is kept because later ones are often mere
  // consequences of it.
  if (error == nullptr || !reader->xmlError_.empty() || error->level < XML_ERR_ERROR) return;
  std::string message = error->message != nullptr ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  reader->xmlError_ = "line " + std::to_string(error->line) + ": " + message;
}

void OsisExportReader::Fail(const std::string& message) const {
  // Before a reader exists there is no position to report, and the line is given as 0.
  const int line = reader_ != nullptr ? xmlTextReaderGetParserLineNumber(reader_) : 0;
  throw ImportError("OSIS export, line " + std::to_string(line) + ": " + message);
}

BibleText OsisExportReader::Read() {
  // xmlReaderForMemory takes the size as an int, so a larger text must be refused before the cast.
  if (xml_.size() > static_cast<std::size_t>(INT32_MAX)) throw ImportError("OSIS export too large");
  // XML_PARSE_NONET keeps the parser from fetching anything over the network, and
  // XML_PARSE_NOCDATA delivers CDATA sections as plain text.
  TextReaderHandle reader(xmlReaderForMemory(xml_.data(), static_cast<int>(xml_.size()), nullptr, "UTF-8",
                                             XML_PARSE_NONET | XML_PARSE_NOCDATA));
  if (!reader) throw ImportError("OSIS export: libxml2 cannot make a reader");
  reader_ = reader.get();
  xmlTextReaderSetStructuredErrorHandler(reader_, &OnXmlError, this);

  int status = 0;
  while ((status = xmlTextReaderRead(reader_)) == 1) {
    const int depth = xmlTextReaderDepth(reader_);
    if (depth > kMaxDepth) Fail("elements nested deeper than " + std::to_string(kMaxDepth));
    switch (xmlTextReaderNodeType(reader_)) {
      case XML_READER_TYPE_ELEMENT:
        StartElement(View(xmlTextReaderConstLocalName(reader_)), xmlTextReaderIsEmptyElement(reader_) == 1);
        break;
      case XML_READER_TYPE_END_ELEMENT:
        EndElement(View(xmlTextReaderConstLocalName(reader_)));
        break;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        AddText();
        break;
      default:
        break;
    }
  }
  // A document cut short ends with an error, never with a quiet 0.
  if (status != 0 || !xmlError_.empty())
    throw ImportError("OSIS export is not well-formed XML (cut off?): " +
                      (xmlError_.empty() ? std::string("read failed") : xmlError_));
  // In well-formed XML a verse element has had its end tag by now, so a verse still open here was
  // begun by a milestone.
  if (verse_ != nullptr) Fail("verse " + verse_->osisId + " has no end marker (eID=\"" + milestone_ + "\")");
  if (result_.verses.empty()) throw ImportError("OSIS export holds no verses");
  reader_ = nullptr;
  return std::move(result_);
}

void OsisExportReader::StartElement(std::string_view name, bool empty) {
  // Inside a note nothing counts, not even a nested note or a verse tag; EndElement lifts this at
  // the outermost note's end tag.
  if (noteDepth_ >= 0) return;
  if (name == "note") {
    // An empty <note/> has no end event. Recording its depth would leave the reader inside a note
    // and drop the text that follows.
    if (!empty) noteDepth_ = xmlTextReaderDepth(reader_);
    return;
  }
  if (name == "verse") {
    StartVerse(empty);
    return;
  }
  // Only a closing book milestone within an open verse matters here. From then on AddText drops
  // text until CloseVerse resets the flag.
  if (name == "div" && empty && verse_ != nullptr && Attribute(reader_, "type") == "book" &&
      !Attribute(reader_, "eID").empty()) {
    bookEnded_ = true;
    return;
  }
  // Empty elements cover no text and have no end event to take them off the stack, so they are not
  // pushed.
  if ((name == "q" || name == "title") && !empty) {
    const char16_t* field = name == "title" ? kTitleField : nullptr;
    if (name == "q" && Attribute(reader_, "who") == "Jesus") field = kJesusField;
    // Outside a verse the start is 0, so a field opened between verses covers the next verse from
    // its first character.
    const auto start = static_cast<std::uint32_t>(verse_ != nullptr ? verse_->text.size() : 0);
    fields_.push_back(OpenField{field, start, xmlTextReaderDepth(reader_)});
    return;
  }
  if (name == "w" && verse_ != nullptr && !empty) {
    // The gap must be closed before word.start is taken, so that the space lies outside the word's
    // span. With notesSeparateWords, "God<note>…</note><w>created</w>" gives "God created" and the
    // word starts at 4, not 3.
    CloseNoteGap(true);
    OpenWord word;
    word.depth = xmlTextReaderDepth(reader_);
    word.start = static_cast<std::uint32_t>(verse_->text.size());
    const std::string lemma = Attribute(reader_, "lemma");
    // A <w> without a lemma gives an empty string, which parses as no numbers and is no error.
    if (!ParseStrongsLemma(lemma, word.strongs)) Fail("bad Strong's number in lemma \"" + lemma + "\"");
    words_.push_back(std::move(word));
  }
}

// A verse is an element holding its text (<verse osisID="Gen.1.1">...</verse>)
// or a pair of milestones (<verse sID="x" osisID="Gen.1.1"/> ... <verse eID="x"/>)
// with the text between them, which may cross element boundaries.
void OsisExportReader::StartVerse(bool empty) {
  const std::string id = Attribute(reader_, "osisID");
  if (empty) {
    const std::string end = Attribute(reader_, "eID");
    if (!end.empty()) {
      // An end marker is refused when no verse is open, when the open verse is an element (its
      // depth is 0 or more), or when the ids differ.
      if (verse_ == nullptr || verseDepth_ >= 0 || end != milestone_)
        Fail("verse end marker eID=\"" + end + "\" without its start marker");
      CloseVerse();
      return;
    }
    const std::string start = Attribute(reader_, "sID");
    if (start.empty()) Fail("empty verse element " + (id.empty() ? std::string("without an id") : id));
    if (verse_ != nullptr) Fail("verse " + (id.empty() ? start : id) + " inside verse " + verse_->osisId);
    if (id.empty()) Fail("verse start marker sID=\"" + start + "\" has no osisID");
    OpenVerse(id);
    milestone_ = start;
    // No element has depth -1, so EndElement cannot close a milestone verse by mistake.
    verseDepth_ = -1;
    return;
  }
  if (verse_ != nullptr) Fail("verse inside verse " + verse_->osisId);
  if (id.empty()) Fail("verse element without an osisID");
  OpenVerse(id);
  verseDepth_ = xmlTextReaderDepth(reader_);
}

void OsisExportReader::OpenVerse(const std::string& id) {
  const auto parts = SplitOsisVerseId(id);
  // This comes before the book lookup, since a left-out book may be unknown to the map and would
  // otherwise fail. Such verses also skip the order check.
  if (parts && options_.leaveOutBooks.count(std::string(parts->book)) != 0) {
    leftOut_ = Verse{};
    leftOut_.osisId = id;
    // Pointing at a scratch verse lets the rest of the reader run unchanged; what it gathers is
    // overwritten by the next left-out verse and never reaches the result.
    verse_ = &leftOut_;
    ++result_.leftOutVerses;
    return;
  }
  const int book = parts ? books_.Find(parts->book) : 0;
  if (book == 0) Fail("unknown verse id \"" + id + "\"");
  if (!result_.verses.empty()) {
    const Verse& last = result_.verses.back();
    // The tuples compare book first, then chapter, then verse: within one book 2.1 may follow
    // 1.31, while 1.31 again or 1.30 fails. Gaps in the numbering are allowed.
    if (std::tie(book, parts->chapter, parts->verse) <= std::tie(last.book, last.chapter, last.verse))
      Fail("verse " + id + " comes after " + last.osisId + " (out of order or repeated)");
  }
  Verse& verse = result_.verses.emplace_back();
  verse.osisId = id;
  verse.book = book;
  verse.chapter = parts->chapter;
  verse.verse = parts->verse;
  // The pointer stays good because StartVerse refuses a new verse while one is open, so the vector
  // cannot grow under it.
  verse_ = &verse;
}

// Fields still open at a verse's end (a <q> over several milestone verses)
// cover the rest of this verse and go on from the start of the next; a <w>
// does not reach past its verse.
void OsisExportReader::CloseVerse() {
  // Trimming comes first, so that the fields still open are measured against the final text. If
  // "said, " (6 units) is cut to 5, a field open since 0 gets length 5.
  TrimVerseEnd(verse_->text, verse_->strongs, &verse_->fields);
  const auto end = static_cast<std::uint32_t>(verse_->text.size());
  for (OpenField& open : fields_) {
    if (open.field != nullptr && end > open.start) verse_->fields.push_back(FieldRange{open.field, open.start, end - open.start});
    open.start = 0;
  }
  verse_ = nullptr;
  verseDepth_ = -1;
  milestone_.clear();
  noteGap_ = false;
  bookEnded_ = false;
  // A <w> still open here is dropped without a span, and its later end tag finds nothing to match.
  words_.clear();
}

void OsisExportReader::EndElement(std::string_view name) {
  const int depth = xmlTextReaderDepth(reader_);
  if (noteDepth_ >= 0) {
    // Elements within the note lie deeper, so only the note's own end tag matches.
    if (depth == noteDepth_) {
      noteDepth_ = -1;
      noteGap_ = options_.notesSeparateWords && verse_ != nullptr && !verse_->text.empty() &&
                 u_isalnum(verse_->text.back());
    }
    return;
  }
  // The stack is popped even between verses, because a field may open in one verse and close after
  // it.
  if ((name == "q" || name == "title") && !fields_.empty() && fields_.back().depth == depth) {
    const OpenField open = fields_.back();
    fields_.pop_back();
    // The verses this field covered already got their ranges in CloseVerse.
    if (verse_ == nullptr) return;
    const auto end = static_cast<std::uint32_t>(verse_->text.size());
    if (open.field != nullptr && end > open.start)
      verse_->fields.push_back(FieldRange{open.field, open.start, end - open.start});
  } else if (verse_ == nullptr) {
    return;
  } else if (name == "w" && !words_.empty() && words_.back().depth == depth) {
    OpenWord word = std::move(words_.back());
    words_.pop_back();
    const auto end = static_cast<std::uint32_t>(verse_->text.size());
    // Each number of the lemma gets the same range: two numbers over "the heaven" make two spans
    // of length 10. A <w> that added no text leaves none.
    for (StrongsSpan span : word.strongs) {
      span.offset = word.start;
      span.length = end - word.start;
      if (span.length > 0) verse_->strongs.push_back(span);
    }
  } else if (name == "verse" && depth == verseDepth_) {
    CloseVerse();
  }
}

void OsisExportReader::CloseNoteGap(bool wordFollows) {
  if (noteGap_ && wordFollows && verse_ != nullptr) verse_->text.push_back(u' ');
  noteGap_ = false;
}

void OsisExportReader::AddText() {
  if (verse_ == nullptr || noteDepth_ >= 0 || bookEnded_) return;
  // Offsets already taken stay valid, because only what is added from here on gets collapsed.
  const std::size_t start = verse_->text.size();
  AppendUtf8(verse_->text, View(xmlTextReaderConstValue(reader_)));
  CollapseWhiteSpace(verse_->text, start);
  // The next text decides the gap: a letter or digit gets a space before it, while punctuation or
  // a space of its own settles the matter without one.
  if (noteGap_) {
    const bool word = verse_->text.size() > start && u_isalnum(verse_->text[start]);
    noteGap_ = false;
    if (word) verse_->text.insert(verse_->text.begin() + static_cast<std::ptrdiff_t>(start), u' ');
  }
  // Offsets and lengths are stored in 32 bits, and this bound keeps the casts from cutting them
  // short.
  if (verse_->text.size() > UINT32_MAX / 2) Fail("verse " + verse_->osisId + " is too long");
}

}  // namespace

// Works in place, with `kept` as the write position, never ahead of the read position. The
// character before `start` counts too, so a run split over two text nodes still becomes one space:
// "a" followed by " \n b" gives "a b".
void CollapseWhiteSpace(std::u16string& text, std::size_t start) {
  std::size_t kept = std::min(start, text.size());
  for (std::size_t i = kept; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    if (c == u' ' && (kept == 0 || text[kept - 1] == u' ')) continue;
    text[kept++] = c;
  }
  text.resize(kept);
}

void TrimVerseEnd(std::u16string& text, std::vector<StrongsSpan>& strongs, std::vector<FieldRange>* fields) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  const auto end = static_cast<std::uint32_t>(text.size());
  const auto clip = [end](auto& ranges) {
    // The first test keeps end - offset from wrapping below zero. With end 5, a range at 3 of
    // length 4 shrinks to 2, and one at 5 becomes empty and is erased.
    for (auto& range : ranges) range.length = range.offset >= end ? 0 : std::min(range.length, end - range.offset);
    std::erase_if(ranges, [](const auto& range) { return range.length == 0; });
  };
  clip(strongs);
  if (fields != nullptr) clip(*fields);
}

bool ParseStrongsLemma(std::string_view lemma, std::vector<StrongsSpan>& spans) {
  constexpr std::string_view kPrefix = "strong:";
  // Numbers are gathered apart and added to `spans` only after the whole lemma has passed, so a
  // bad token late in the list changes nothing.
  std::vector<StrongsSpan> found;
  std::size_t at = 0;
  while (at < lemma.size()) {
    const std::size_t start = lemma.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    // For the last token find_first_of gives npos, which min turns into the end of the lemma.
    const std::size_t end = std::min(lemma.find_first_of(" \t\r\n", start), lemma.size());
    const std::string_view token = lemma.substr(start, end - start);
    at = end;
    if (!token.starts_with(kPrefix)) continue;
    const std::string_view value = token.substr(kPrefix.size());
    // The size counts the letter too, so 2 to 6 characters pass: "H0430" has 5 and is read as
    // testament H, number 430.
    if (value.size() < 2 || value.size() > 1 + kMaxStrongsDigits || (value[0] != 'H' && value[0] != 'G')) return false;
    std::uint32_t number = 0;
    for (const char c : value.substr(1)) {
      if (c < '0' || c > '9') return false;
      number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (number == 0) return false;
    found.push_back(StrongsSpan{value[0], number, 0, 0});
  }
  spans.insert(spans.end(), found.begin(), found.end());
  return true;
}

// The reader is a temporary that lives until Read() returns, and so does a defaulted `options`, so
// the references it holds stay valid throughout.
BibleText ReadOsisExport(std::string_view xml, OsisBookNumbers& books, const OsisReadOptions& options) {
  return OsisExportReader(xml, books, options).Read();
}

}  // namespace vestamar::kjvimport
