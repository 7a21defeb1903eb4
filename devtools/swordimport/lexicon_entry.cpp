/*
 * Turns one entry's markup into paragraphs of UTF-16 text, a headword and the spans of its
 * cross-references. ReadLexiconEntry pulls nodes from a libxml2 reader and keeps depth marks, -1
 * when unset, for the elements it is inside, so an end tag is matched by its depth and not by its
 * name. Text goes to the last paragraph, which stays open for the whole loop. Parse errors gather
 * in an ErrorSink and are thrown after the loop.
 */
#include "swordimport/lexicon_entry.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_handles.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_text.h"

namespace vestamar::swordimport {
namespace {

using kjvimport::ImportError;

constexpr std::size_t kMaxKeyDigits = 5;
constexpr int kMaxDepth = 64;

struct TextReaderFree {
  void operator()(xmlTextReader* reader) const noexcept { xmlFreeTextReader(reader); }
};

// libxml2 returns null for a missing attribute, and a string_view must not be built from null.
std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

std::u16string Wide(std::string_view utf8) {
  const unicode::ustring units = UTF8ToUString(utf8.data(), utf8.size());
  return std::u16string(units.c_str(), units.size());
}

// 1 to 5 digits, not all 0.
std::optional<std::uint32_t> StrongsNumber(std::string_view digits) {
  // The length limit also keeps the sum below from overflowing: it reaches 99999 at most.
  if (digits.empty() || digits.size() > kMaxKeyDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (number == 0) return std::nullopt;
  return number;
}

std::uint32_t KeyNumber(const std::string& key) {
  const std::optional<std::uint32_t> number = StrongsNumber(key);
  if (!number) throw ImportError("IMP entry key \"" + key + "\" is not a Strong's number");
  return *number;
}

// A <ref> being read: where its text began and what its target says.
struct OpenReference {
  // -1 means no <ref> is open; an element's depth is never negative.
  int depth = -1;
  std::size_t paragraph = 0;
  std::size_t offset = 0;
  std::string target;
};

// The entry a <ref> names, from its target ("StrongsGreek:5368") and the
// text it shows ("G5368"); nothing when no number can be read.
std::optional<LexiconCrossReference> CrossReference(const std::string& target, std::u16string_view shown) {
  const std::size_t colon = target.rfind(':');
  std::optional<std::uint32_t> number;
  char testament = 0;
  if (colon != std::string::npos) {
    number = StrongsNumber(std::string_view(target).substr(colon + 1));
    const std::string_view module = std::string_view(target).substr(0, colon);
    if (module == "StrongsGreek") testament = 'G';
    if (module == "StrongsHebrew") testament = 'H';
  }
  if (!shown.empty() && (shown[0] == u'G' || shown[0] == u'g' || shown[0] == u'H' || shown[0] == u'h')) {
    std::string digits;
    // A character beyond ASCII becomes '?', which StrongsNumber refuses; a bare cast would cut
    // U+0135 down to '5'.
    for (const char16_t c : shown.substr(1)) digits.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    if (const std::optional<std::uint32_t> written = StrongsNumber(digits)) {
      // The shown letter wins over the target's module, but the shown number counts only when the
      // target gave none: target "StrongsGreek:25" shown as "H30" gives 'H' and 25.
      testament = shown[0] == u'G' || shown[0] == u'g' ? 'G' : 'H';
      if (!number) number = written;
    }
  }
  if (!number || testament == 0) return std::nullopt;
  LexiconCrossReference reference;
  reference.testament = testament;
  reference.number = *number;
  return reference;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Appends text to the paragraph, white space runs made one space.
void AppendCollapsed(std::u16string& paragraph, std::u16string_view text) {
  for (const char16_t c : text) {
    if (IsSpace(c)) {
      // Looking at the paragraph's own last character collapses runs that span two text nodes as
      // well, and drops spaces at a paragraph's start.
      if (!paragraph.empty() && paragraph.back() != u' ') paragraph.push_back(u' ');
    } else {
      paragraph.push_back(c);
    }
  }
}

// Opens a new paragraph only when the last one holds text, so two <lb/> in a row leave no empty
// paragraph. The last one is empty on return either way.
void EndParagraph(std::vector<std::u16string>& paragraphs) {
  std::u16string& last = paragraphs.back();
  while (!last.empty() && last.back() == u' ') last.pop_back();
  if (!last.empty()) paragraphs.emplace_back();
}

struct ErrorSink {
  std::string message;
  static void OnError(void* self, xmlErrorPtr error) {
    auto* sink = static_cast<ErrorSink*>(self);
    // Keeps the first error, since later ones often follow from it, and passes over warnings.
    if (error == nullptr || !sink->message.empty() || error->level < XML_ERR_ERROR) return;
    sink->message = error->message != nullptr ? error->message : "unknown error";
    while (!sink->message.empty() && (sink->message.back() == '\n' || sink->message.back() == ' '))
      sink->message.pop_back();
  }
};

// Ends the <ref> being read: its span without the spaces at its ends, kept
// when it stayed in one paragraph and names an entry.
void EndReference(const OpenReference& open, LexiconEntry& entry) {
  // The paragraph is an index, so this fails once an <lb/> inside the <ref> has opened another
  // one.
  if (open.paragraph + 1 != entry.paragraphs.size()) return;
  const std::u16string& text = entry.paragraphs.back();
  // With "Compare" before a <ref> holding " G5368", offset is 7 and the text is 13 long; start
  // moves to 8 and the length is 5.
  std::size_t start = std::min(open.offset, text.size());
  std::size_t end = text.size();
  while (start < end && text[start] == u' ') ++start;
  while (end > start && text[end - 1] == u' ') --end;
  if (start == end) return;
  std::optional<LexiconCrossReference> found =
      CrossReference(open.target, std::u16string_view(text).substr(start, end - start));
  if (!found) return;
  found->paragraph = open.paragraph;
  found->offset = static_cast<std::uint32_t>(start);
  found->length = static_cast<std::uint32_t>(end - start);
  entry.crossReferences.push_back(*found);
}

}  // namespace

LexiconEntry ReadLexiconEntry(const ImpEntry& entry, char testament) {
  LexiconEntry out;
  out.testament = testament;
  out.number = KeyNumber(entry.key);
  // XML allows a single root element, while an entry's text may be bare or hold several elements.
  const std::string wrapped = "<entry>" + entry.text + "</entry>";
  const std::string where = "IMP entry " + entry.key;
  // xmlReaderForMemory takes the size as an int.
  if (wrapped.size() > static_cast<std::size_t>(INT32_MAX)) throw ImportError(where + " is too long");
  std::unique_ptr<xmlTextReader, TextReaderFree> reader(xmlReaderForMemory(
      wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOCDATA));
  if (!reader) throw ImportError(where + ": libxml2 cannot make a reader");
  ErrorSink errors;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), &ErrorSink::OnError, &errors);

  out.paragraphs.emplace_back();
  int skipDepth = -1;      // inside Beta code
  int headwordDepth = -1;  // inside the headword's <orth>
  bool headwordSeen = false;
  OpenReference reference;
  int status = 0;
  while ((status = xmlTextReaderRead(reader.get())) == 1) {
    const int depth = xmlTextReaderDepth(reader.get());
    if (depth > kMaxDepth) throw ImportError(where + ": elements nested too deep");
    const int type = xmlTextReaderNodeType(reader.get());
    const std::string_view name = View(xmlTextReaderConstLocalName(reader.get()));
    if (type == XML_READER_TYPE_ELEMENT) {
      // Tags inside Beta code must not break a paragraph or set a mark; their end tags lie deeper
      // than skipDepth and so don't end the skipping.
      if (skipDepth >= 0) continue;
      // An empty element gets no end node, so a mark set for it would not be cleared by its own
      // end.
      const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
      if (name == "lb") {
        EndParagraph(out.paragraphs);
      } else if (name == "orth" && !empty) {
        const XmlDom::XmlCharsHandle kind(xmlTextReaderGetAttribute(reader.get(), BAD_CAST "type"));
        if (View(kind.get()) == "writing") {
          skipDepth = depth;
        } else if (kind.get() == nullptr && !headwordSeen) {
          // An <orth> with another type is neither skipped nor taken as headword; its text just
          // joins the paragraph.
          headwordSeen = true;
          headwordDepth = depth;
        }
      } else if (name == "ref" && !empty && reference.depth < 0) {
        const XmlDom::XmlCharsHandle target(xmlTextReaderGetAttribute(reader.get(), BAD_CAST "target"));
        // The next text lands at the paragraph's present length, so that is the span's start. A
        // <ref> nested in an open one is ignored, and its text counts for the outer one.
        reference = {depth, out.paragraphs.size() - 1, out.paragraphs.back().size(), std::string(View(target.get()))};
      }
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      // The reader reports an end tag at the same depth as its start tag.
      if (depth == skipDepth) skipDepth = -1;
      if (depth == headwordDepth) headwordDepth = -1;
      if (depth == reference.depth) {
        EndReference(reference, out);
        reference = {};
      }
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA || type == XML_READER_TYPE_WHITESPACE ||
               type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      if (skipDepth >= 0) continue;
      const std::u16string text = Wide(View(xmlTextReaderConstValue(reader.get())));
      AppendCollapsed(out.paragraphs.back(), text);
      // The headword's text is copied, not moved: it stays in the paragraph too.
      if (headwordDepth >= 0) AppendCollapsed(out.headword, text);
    }
  }
  // A read status of 0 is the normal end and -1 a failure; an error the sink recorded refuses the
  // entry even after a normal end.
  if (status != 0 || !errors.message.empty())
    throw ImportError(where + " is not well-formed markup: " +
                      (errors.message.empty() ? std::string("read failed") : errors.message));
  // Trims the last paragraph and makes sure an empty one stands at the end, so the pop_back loses
  // no text. An entry without text ends with no paragraphs.
  EndParagraph(out.paragraphs);
  out.paragraphs.pop_back();  // the empty one EndParagraph leaves open
  while (!out.headword.empty() && out.headword.back() == u' ') out.headword.pop_back();
  return out;
}

std::u16string LexiconHeading(const LexiconEntry& entry) {
  std::u16string heading = kjvimport::LemmaWord(entry.testament, entry.number);
  if (!entry.headword.empty()) heading += u" " + entry.headword;
  return heading;
}

}  // namespace vestamar::swordimport
