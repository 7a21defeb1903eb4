#include "kjvimport/osis_scan.h"

#include <charconv>
#include <optional>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "kjvimport/osis_reader.h"

namespace vestamar::kjvimport {
namespace {

struct Tag {
  std::string_view name;
  std::string_view attributes;
  bool closing = false;
  bool empty = false;
};

// The value of name="..." or name='...' in a tag's attribute text.
std::optional<std::string_view> AttributeValue(std::string_view attributes, std::string_view name) {
  std::size_t at = 0;
  while ((at = attributes.find(name, at)) != std::string_view::npos) {
    const bool starts = at == 0 || attributes[at - 1] == ' ' || attributes[at - 1] == '\t' ||
                        attributes[at - 1] == '\n' || attributes[at - 1] == '\r';
    std::size_t next = at + name.size();
    while (next < attributes.size() && attributes[next] == ' ') ++next;
    if (starts && next < attributes.size() && attributes[next] == '=') {
      ++next;
      while (next < attributes.size() && attributes[next] == ' ') ++next;
      if (next < attributes.size() && (attributes[next] == '"' || attributes[next] == '\'')) {
        const std::size_t close = attributes.find(attributes[next], next + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return attributes.substr(next + 1, close - next - 1);
      }
    }
    at += name.size();
  }
  return std::nullopt;
}

Tag SplitTag(std::string_view inside) {
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  if (!inside.empty() && inside.back() == '/') {
    tag.empty = true;
    inside.remove_suffix(1);
  }
  const std::size_t end = std::min(inside.find_first_of(" \t\r\n"), inside.size());
  tag.name = inside.substr(0, end);
  if (const auto colon = tag.name.find(':'); colon != std::string_view::npos) tag.name.remove_prefix(colon + 1);
  tag.attributes = inside.substr(end);
  return tag;
}

void AppendCodePoint(std::u16string& text, std::uint32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(c));
  }
}

// Text between tags, entities decoded, appended to `out`.
void AppendText(std::string_view raw, std::u16string& out) {
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t amp = std::min(raw.find('&', at), raw.size());
    const unicode::ustring units = UTF8ToUString(raw.data() + at, amp - at);
    out.append(units.c_str(), units.size());
    if (amp == raw.size()) break;
    const std::size_t semicolon = raw.find(';', amp);
    if (semicolon == std::string_view::npos || semicolon - amp > 12)
      throw ImportError("plain scan: an entity is left open");
    const std::string_view entity = raw.substr(amp + 1, semicolon - amp - 1);
    static constexpr std::pair<std::string_view, char16_t> kNamed[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}};
    bool known = false;
    for (const auto& [name, unit] : kNamed) {
      if (entity == name) {
        out.push_back(unit);
        known = true;
      }
    }
    if (!known && entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      std::uint32_t value = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
      known = error == std::errc() && end == digits.data() + digits.size() && value > 0 && value <= 0x10FFFF &&
              (value < 0xD800 || value > 0xDFFF);
      if (known) AppendCodePoint(out, value);
    }
    if (!known) throw ImportError("plain scan: unknown entity &" + std::string(entity) + ";");
    at = semicolon + 1;
  }
}

}  // namespace

void ScanOsisVerses(std::string_view xml, const std::function<void(const ScannedVerse&)>& visit) {
  std::optional<ScannedVerse> verse;
  int noteDepth = 0;
  // Open <w> elements inside the verse: start offset, numbers (an empty
  // list for a <w> without Strong's numbers).
  std::vector<std::pair<std::uint32_t, std::vector<StrongsSpan>>> words;
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t open = std::min(xml.find('<', at), xml.size());
    if (verse && noteDepth == 0) {
      const std::size_t start = verse->text.size();
      AppendText(xml.substr(at, open - at), verse->text);
      CollapseWhiteSpace(verse->text, start);
    }
    if (open == xml.size()) break;
    if (xml.substr(open, 4) == "<!--") {
      const std::size_t close = xml.find("-->", open + 4);
      if (close == std::string_view::npos) throw ImportError("plain scan: a comment is left open");
      at = close + 3;
      continue;
    }
    const std::size_t close = xml.find('>', open);
    if (close == std::string_view::npos) throw ImportError("plain scan: a tag is left open");
    at = close + 1;
    const std::string_view inside = xml.substr(open + 1, close - open - 1);
    if (inside.empty() || inside.front() == '?' || inside.front() == '!') continue;
    const Tag tag = SplitTag(inside);

    if (tag.name == "note") {
      if (tag.empty) continue;
      noteDepth += tag.closing ? -1 : 1;
      if (noteDepth < 0) throw ImportError("plain scan: </note> without <note>");
      continue;
    }
    if (noteDepth > 0) continue;
    if (tag.name == "verse") {
      if (tag.closing) {
        if (!verse) throw ImportError("plain scan: </verse> without <verse>");
        TrimVerseEnd(verse->text, verse->strongs, nullptr);
        visit(*verse);
        verse.reset();
        words.clear();
        continue;
      }
      if (verse) throw ImportError("plain scan: verse inside verse " + verse->osisId);
      const auto id = AttributeValue(tag.attributes, "osisID");
      if (tag.empty || !id) throw ImportError("plain scan: verse milestones are not supported");
      verse.emplace();
      verse->osisId = std::string(*id);
      continue;
    }
    if (tag.name == "w" && verse && !tag.empty) {
      if (!tag.closing) {
        std::vector<StrongsSpan> strongs;
        const std::string_view lemma = AttributeValue(tag.attributes, "lemma").value_or("");
        if (!ParseStrongsLemma(lemma, strongs))
          throw ImportError("plain scan: bad Strong's number in \"" + std::string(lemma) + "\"");
        words.emplace_back(static_cast<std::uint32_t>(verse->text.size()), std::move(strongs));
      } else if (!words.empty()) {
        const auto [start, strongs] = std::move(words.back());
        words.pop_back();
        const auto end = static_cast<std::uint32_t>(verse->text.size());
        for (StrongsSpan span : strongs) {
          span.offset = start;
          span.length = end - start;
          if (span.length > 0) verse->strongs.push_back(span);
        }
      }
    }
  }
  if (verse) throw ImportError("plain scan: verse " + verse->osisId + " is not closed");
}

}  // namespace vestamar::kjvimport
