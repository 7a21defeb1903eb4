#include "swordimport/lexicon_entry.h"

#include <libxml/xmlreader.h>

#include <memory>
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

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

std::u16string Wide(std::string_view utf8) {
  const unicode::ustring units = UTF8ToUString(utf8.data(), utf8.size());
  return std::u16string(units.c_str(), units.size());
}

std::uint32_t KeyNumber(const std::string& key) {
  std::uint32_t number = 0;
  bool valid = !key.empty() && key.size() <= kMaxKeyDigits;
  for (const char c : key) {
    if (c < '0' || c > '9') valid = false;
    else number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (!valid || number == 0) throw ImportError("IMP entry key \"" + key + "\" is not a Strong's number");
  return number;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Appends text to the paragraph, white space runs made one space.
void AppendCollapsed(std::u16string& paragraph, std::u16string_view text) {
  for (const char16_t c : text) {
    if (IsSpace(c)) {
      if (!paragraph.empty() && paragraph.back() != u' ') paragraph.push_back(u' ');
    } else {
      paragraph.push_back(c);
    }
  }
}

void EndParagraph(std::vector<std::u16string>& paragraphs) {
  std::u16string& last = paragraphs.back();
  while (!last.empty() && last.back() == u' ') last.pop_back();
  if (!last.empty()) paragraphs.emplace_back();
}

struct ErrorSink {
  std::string message;
  static void OnError(void* self, xmlErrorPtr error) {
    auto* sink = static_cast<ErrorSink*>(self);
    if (error == nullptr || !sink->message.empty() || error->level < XML_ERR_ERROR) return;
    sink->message = error->message != nullptr ? error->message : "unknown error";
    while (!sink->message.empty() && (sink->message.back() == '\n' || sink->message.back() == ' '))
      sink->message.pop_back();
  }
};

}  // namespace

LexiconEntry ReadLexiconEntry(const ImpEntry& entry, char testament) {
  LexiconEntry out;
  out.testament = testament;
  out.number = KeyNumber(entry.key);
  const std::string wrapped = "<entry>" + entry.text + "</entry>";
  const std::string where = "IMP entry " + entry.key;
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
  int status = 0;
  while ((status = xmlTextReaderRead(reader.get())) == 1) {
    const int depth = xmlTextReaderDepth(reader.get());
    if (depth > kMaxDepth) throw ImportError(where + ": elements nested too deep");
    const int type = xmlTextReaderNodeType(reader.get());
    const std::string_view name = View(xmlTextReaderConstLocalName(reader.get()));
    if (type == XML_READER_TYPE_ELEMENT) {
      if (skipDepth >= 0) continue;
      const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
      if (name == "lb") {
        EndParagraph(out.paragraphs);
      } else if (name == "orth" && !empty) {
        const XmlDom::XmlCharsHandle kind(xmlTextReaderGetAttribute(reader.get(), BAD_CAST "type"));
        if (View(kind.get()) == "writing") {
          skipDepth = depth;
        } else if (kind.get() == nullptr && !headwordSeen) {
          headwordSeen = true;
          headwordDepth = depth;
        }
      }
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      if (depth == skipDepth) skipDepth = -1;
      if (depth == headwordDepth) headwordDepth = -1;
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA || type == XML_READER_TYPE_WHITESPACE ||
               type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      if (skipDepth >= 0) continue;
      const std::u16string text = Wide(View(xmlTextReaderConstValue(reader.get())));
      AppendCollapsed(out.paragraphs.back(), text);
      if (headwordDepth >= 0) AppendCollapsed(out.headword, text);
    }
  }
  if (status != 0 || !errors.message.empty())
    throw ImportError(where + " is not well-formed markup: " +
                      (errors.message.empty() ? std::string("read failed") : errors.message));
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
