/*
 * Rewrites text for XML, turning special characters into entities and plane-14 language tags into
 * elements with an xml:lang attribute. EscapeXml walks the units once: ordinary units go through
 * EntityFor, while a stretch of tag characters updates the tag state, which then closes or opens a
 * span. At most one span is open at a time. Without an element name the tags vanish and no markup
 * takes their place.
 */
#include "text/richtext/escape_xml.h"

#include <string_view>

#include "text/tags/plane14.h"

namespace {

using unicode::ustring;

// An empty answer means that the unit stands for itself.
std::u16string_view EntityFor(char16_t unit) {
  switch (unit) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    case u'\'': return u"&#39;";
    default: return {};
  }
}

void AppendView(std::u16string_view text, ustring& out) {
  out.append(text.data(), static_cast<ustring::size_type>(text.size()));
}

bool IsLanguageIdUnit(char16_t u) {
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-';
}

// The markup around language runs; all empty when no element is asked for.
class LanguageMarkup {
 public:
  explicit LanguageMarkup(const char16_t* element) {
    if (element == nullptr || element[0] == 0) return;
    open_.append(u"<").append(element).append(u" xml:lang=\"");
    close_.append(u"</").append(element).append(u">");
  }

  void AppendOpen(const ustring& language, ustring& out) const {
    if (open_.empty()) return;
    out.append(open_);
    // Leaves out all but ASCII letters, digits and hyphens, so a quote in the language cannot end
    // the attribute.
    for (const char16_t* p = language.c_str(); *p != 0; ++p)
      if (IsLanguageIdUnit(*p)) out.push_back(*p);
    out.append(u"\">");
  }

  void AppendClose(ustring& out) const { out.append(close_); }

 private:
  ustring open_;
  ustring close_;
};

bool IsTagPair(const ustring& text, ustring::size_type at) {
  if (at + 1 >= text.size()) return false;
  const char16_t* units = text.c_str();
  return units[at] == kTagHigh && units[at + 1] >= kTagLowFirst && units[at + 1] <= kCancelTagLow;
}

}  // namespace

void EscapeXml(ustring& text, const char16_t* element, const char16_t* defaultLanguage, int useDefault) {
  if (text.empty()) return;
  const LanguageMarkup markup(element);
  // units points into text, so text must stay unchanged until out is moved in.
  const char16_t* units = text.c_str();
  const ustring::size_type size = text.size();

  ustring out;
  out.reserve(size + size / 8 + 16);
  ustring current(defaultLanguage);
  bool spanOpen = false;
  const bool startsWithLanguageTag = size >= 2 && units[0] == kTagHigh && units[1] == kLanguageTagLow;
  // Text that begins with a language tag gets no default span, since there would be nothing to put
  // in it.
  if (useDefault != 0 && !current.empty() && !startsWithLanguageTag) {
    spanOpen = true;
    markup.AppendOpen(current, out);
  }
  // Cleared so that a leading tag in the default language still opens a span.
  if (startsWithLanguageTag) current.clear();

  // The state of the tag being read; it carries over from run to run.
  ustring collected;
  bool pending = false;
  bool collecting = false;

  ustring::size_type i = 0;
  while (i < size) {
    const char16_t unit = units[i];
    if (unit != kTagHigh) {
      const std::u16string_view entity = EntityFor(unit);
      if (entity.empty()) {
        out.push_back(unit);
      } else {
        AppendView(entity, out);
      }
      ++i;
      continue;
    }
    if (!IsTagPair(text, i)) {
      // Not a tag character: a lone 0xDB40, or a pair above U+E007F.
      const bool pair = i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      out.append(units + i, pair ? 2 : 1);
      i += pair ? 2 : 1;
      continue;
    }
    for (; IsTagPair(text, i); i += 2) {
      const auto value = static_cast<char16_t>(units[i + 1] - kTagLowFirst);
      if (units[i + 1] == kLanguageTagLow) {
        collected.clear();
        pending = true;
        collecting = true;
      } else if (units[i + 1] == kCancelTagLow) {
        collected.clear();
        pending = false;
        collecting = false;
      } else if (units[i + 1] >= kTagCharacterFirst) {
        if (collecting) collected.push_back(value);
      } else {
        // A lower tag value ends the collecting but keeps the language read so far.
        collecting = false;
      }
    }
    // Two en tags in a row give one span; without this test the first would be closed and an equal
    // one opened.
    if (collected == current) continue;  // the language in effect already
    if (spanOpen) {
      markup.AppendClose(out);
      spanOpen = false;
      if (!collecting) current.clear();
    }
    // A cancel tag has cleared pending, so the text after it goes on without a span until the next
    // language tag.
    if (pending) {
      markup.AppendOpen(collected, out);
      current = collected;
      spanOpen = true;
    }
  }
  if (spanOpen) markup.AppendClose(out);
  text = std::move(out);
}

// Replaces the special characters only: a&b becomes a&amp;b, and language tags stay in the value
// as they are.
ustring EscapeXmlAttribute(const ustring& text) {
  ustring out;
  out.reserve(text.size() + 8);
  const char16_t* units = text.c_str();
  for (ustring::size_type i = 0; i < text.size(); ++i) {
    const std::u16string_view entity = EntityFor(units[i]);
    if (entity.empty()) {
      out.push_back(units[i]);
    } else {
      AppendView(entity, out);
    }
  }
  return out;
}
