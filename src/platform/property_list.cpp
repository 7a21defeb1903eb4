/*
 * Turns typed property values into an XML property list and back. Writing walks the value tree
 * recursively and appends to one string. Reading lets libxml2 build a document tree, then
 * readValue() descends it and builds values by element name, throwing platform::Error at the first
 * element it cannot accept. Dates and binary data have their own text forms, whose functions both
 * directions share with outside callers.
 */
#include "platform/property_list.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/error.h"

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Quotes need no escape, because the text goes between tags and not into attributes.
void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
}

// Gives the shortest digits that read back as the same double, independent of the locale. The
// words for the special values are those readValue() looks for.
std::string formatReal(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "+infinity" : "-infinity";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Writes the value with its indent and a closing newline, so the containers add a newline only
// after their opening tag. An item of a top-level array is written at depth 1, one tab in.
void writeValue(std::string& out, const PropertyValue& value, int depth) {
  std::string indent(static_cast<size_t>(depth), '\t');
  out += indent;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += v ? "<true/>" : "<false/>";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          out += "<integer>" + std::to_string(v) + "</integer>";
        } else if constexpr (std::is_same_v<T, double>) {
          out += "<real>" + formatReal(v) + "</real>";
        } else if constexpr (std::is_same_v<T, std::string>) {
          out += "<string>";
          appendEscaped(out, v);
          out += "</string>";
        } else if constexpr (std::is_same_v<T, PropertyData>) {
          out += "<data>" + encodeBase64(v) + "</data>";
        } else if constexpr (std::is_same_v<T, PropertyDate>) {
          out += "<date>" + formatPropertyDate(v) + "</date>";
        } else if constexpr (std::is_same_v<T, PropertyArray>) {
          out += "<array>\n";
          for (const auto& item : v) writeValue(out, item, depth + 1);
          out += indent + "</array>";
        } else {
          // The branch left over is the dictionary. Its map is sorted, so the keys come out in
          // order whatever the order of insertion, and equal values give equal text.
          out += "<dict>\n";
          for (const auto& [key, item] : v) {
            out += indent + "\t<key>";
            appendEscaped(out, key);
            out += "</key>\n";
            writeValue(out, item, depth + 1);
          }
          out += indent + "</dict>";
        }
      },
      value.storage());
  out += "\n";
}

// Frees the tree also when readValue() throws halfway. The values hold copies of the text, so none
// refers to the tree afterwards.
struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

std::string nodeName(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// Joins the element's direct text and CDATA pieces; comments and nested elements add nothing. An
// element without children gives an empty text.
std::string nodeText(const xmlNode* n) {
  std::string text;
  for (const xmlNode* c = n->children; c; c = c->next)
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      text += reinterpret_cast<const char*>(c->content);
  return text;
}

// Starts with `n` itself and passes over the white space and comments between elements; null when
// no element is left.
const xmlNode* nextElement(const xmlNode* n) {
  while (n && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Reads one element and, for arrays and dictionaries, those inside it. Strings keep their white
// space, while numbers and dates are trimmed first.
PropertyValue readValue(const xmlNode* n) {
  const std::string name = nodeName(n);
  if (name == "true") return PropertyValue(true);
  if (name == "false") return PropertyValue(false);
  if (name == "string") return PropertyValue(nodeText(n));
  if (name == "integer") {
    std::string text = trim(nodeText(n));
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be the number: "12x" leaves a rest, a value beyond 64 bits reports an
    // error, and an empty text has no digits. Each of them throws.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
      throw Error("property list: bad integer '" + text + "'");
    return PropertyValue(v);
  }
  if (name == "real") {
    std::string text = trim(nodeText(n));
    if (text == "nan") return PropertyValue(std::nan(""));
    // Handled apart because from_chars takes no leading plus sign, which formatReal() writes for
    // infinity.
    if (text == "+infinity" || text == "infinity") return PropertyValue(HUGE_VAL);
    if (text == "-infinity") return PropertyValue(-HUGE_VAL);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
      throw Error("property list: bad real '" + text + "'");
    return PropertyValue(v);
  }
  // Needs no trim, as the decoder skips white space, line breaks within the data included.
  if (name == "data") return PropertyValue(decodeBase64(nodeText(n)));
  if (name == "date") return PropertyValue(parsePropertyDate(trim(nodeText(n))));
  if (name == "array") {
    PropertyArray items;
    for (const xmlNode* c = nextElement(n->children); c; c = nextElement(c->next)) items.push_back(readValue(c));
    return PropertyValue(std::move(items));
  }
  if (name == "dict") {
    PropertyDictionary entries;
    for (const xmlNode* c = nextElement(n->children); c; c = nextElement(c->next)) {
      if (nodeName(c) != "key") throw Error("property list: <" + nodeName(c) + "> where a <key> belongs");
      const xmlNode* v = nextElement(c->next);
      if (!v) throw Error("property list: key '" + nodeText(c) + "' has no value");
      // When a key occurs twice, the later value replaces the earlier one.
      entries.insert_or_assign(nodeText(c), readValue(v));
      // Steps onto the value, so that the loop's own step moves on to the next key.
      c = v;
    }
    return PropertyValue(std::move(entries));
  }
  throw Error("property list: unknown element <" + name + ">");
}

// The inverse of kAlphabet: 'A' gives 0, 'a' 26, '0' 52; -1 for a character outside it.
int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string formatPropertyDate(PropertyDate date) {
  using namespace std::chrono;
  // Rounds down, not toward zero, so that the time of day is not negative before 1970: one second
  // before the epoch is 1969-12-31 and 23:59:59.
  const sys_days day = floor<days>(date.time);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> clock{date.time - day};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buffer;
}

PropertyDate parsePropertyDate(std::string_view text) {
  using namespace std::chrono;
  // YYYY-MM-DDTHH:MM:SSZ, nothing else.
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  // The shape is checked first because number() below takes its characters for digits and reads at
  // fixed places. The size test keeps the loop within the text.
  bool fits = text.size() == kShape.size();
  for (std::size_t i = 0; fits && i < kShape.size(); ++i)
    fits = kShape[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kShape[i];
  auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  if (fits) {
    const year_month_day ymd{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                             day{static_cast<unsigned>(number(8, 2))}};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The shape lets impossible dates through; ok() rejects those such as 2023-02-29. A leap
    // second, written as 60, is refused too.
    if (ymd.ok() && hour < 24 && minute < 60 && second < 60)
      return PropertyDate{sys_days{ymd} + hours{hour} + minutes{minute} + seconds{second}};
  }
  throw Error("property list: bad date '" + std::string(text) + "'");
}

std::string encodeBase64(const PropertyData& data) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for data shorter than two bytes.
  for (; i + 2 < data.size(); i += 3) {
    std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (size_t rest = data.size() - i; rest > 0) {
    // One or two bytes are left, filled up with zero bits. The single byte 0x4D gives the digits
    // 19 and 16, "TQ", and then "==".
    std::uint32_t v = data[i] << 16;
    if (rest == 2) v |= data[i + 1] << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Gathers six bits a digit and emits three bytes for every four digits. After a '=' only white
// space and more '=' may follow; a further digit throws.
PropertyData decodeBase64(std::string_view text) {
  PropertyData out;
  std::uint32_t bits = 0;
  int count = 0;
  bool padding = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    int d = base64Digit(c);
    if (d < 0 || padding) throw Error("property list: bad base64 data");
    bits = (bits << 6) | static_cast<std::uint32_t>(d);
    if (++count == 4) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
      out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A single digit left over carries six bits, too few for a byte.
  if (count == 1) throw Error("property list: bad base64 data");
  // Two digits hold 12 bits, of which the upper 8 are the byte: "TQ" is 19 * 64 + 16 = 1232, and
  // 1232 >> 4 is 77, or 0x4D.
  if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
  if (count == 3) {
    // Three digits hold 18 bits: two bytes and two filler bits, which are dropped.
    out.push_back(static_cast<std::uint8_t>(bits >> 10));
    out.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return out;
}

std::string writePropertyList(const PropertyValue& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  writeValue(out, root, 0);
  out += "</plist>\n";
  return out;
}

PropertyValue readPropertyList(std::string_view xml) {
  // libxml2 takes the length as an int, so a larger size would not survive the cast below.
  if (xml.size() > static_cast<size_t>(INT32_MAX)) throw Error("property list: file too large");
  // No network, no entity substitution, no DTD loading: the file is data only.
  std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "defaults.plist",
                                                     nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                  XML_PARSE_NOWARNING));
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    // The parser's messages end in a newline, which trim() removes before the text goes into the
    // error.
    std::string reason = e && e->message ? trim(e->message) : "not well-formed";
    if (e) reason = "line " + std::to_string(e->line) + ": " + reason;
    throw Error("property list: " + reason);
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || nodeName(root) != "plist") throw Error("property list: the root element is not <plist>");
  const xmlNode* value = nextElement(root->children);
  // A <plist> without any element inside reads as an empty dictionary, not as an error.
  if (!value) return PropertyValue(PropertyDictionary{});
  return readValue(value);
}

}  // namespace platform
