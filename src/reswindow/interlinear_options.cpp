/*
 * Reads a resource's interlinear lines from its metadata, turns them into option strings and
 * preference values, and applies stored values to the engine window. LoadData and LoadOptionString
 * pick the reader by VersionNumber, and DefaultPreferenceValue joins their results into one value.
 * In the other direction SetOption hands a stored value to ApplyPreferenceValue, which parses its
 * order part and writes it into the line data. An entry's index is a position in the title list,
 * so titles and option string must come from the same reader.
 */
#include "reswindow/interlinear_options.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <utility>

#include "layout/interlinear/interlinear_data.h"
#include "reswindow/resource_preferences.h"
#include "core/log/log.h"

namespace reswindow::interlinear {

namespace {

constexpr const char* kInterlinearNodePath = "/qel-resource/gpj/Interlinear";
constexpr const char* kVersionThreePath =
    "/qel-resource/metadata/controls/control[@name='display']/options/option[@name='interlinear']";
constexpr std::string_view kSeparator = "||";

std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

// A null document gives a null node, so callers need one IsNull test for both a missing document
// and a missing path.
XmlDom::XmlNode FirstSelected(const XmlDom::XmlDocument& metadata, const char* path) {
  if (metadata.IsNull()) return {};
  return metadata.SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>(path));
}

// The element children of a node, in document order.
std::vector<XmlDom::XmlElement> ElementChildren(const XmlDom::XmlNode& node) {
  std::vector<XmlDom::XmlElement> children;
  for (XmlDom::XmlNode child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    if (child.GetNodeType() == 1) children.emplace_back(child);
  }
  return children;
}

std::string Attribute(const XmlDom::XmlElement& element, const char* name) {
  return Text(element.GetAttribute(reinterpret_cast<const XmlDom::XChar*>(name)));
}

// The value of a node's first child node (its text); none without one.
std::optional<std::string> FirstChildValue(const XmlDom::XmlNode& node) {
  const XmlDom::XmlNode child = node.GetFirstChild();
  if (child.IsNull()) return std::nullopt;
  return Text(child.GetNodeValue());
}

// Keeps empty fields: "a,,b" gives "a", "" and "b", and an empty text gives one empty field. For
// the last field the count is far too large, and substr cuts it at the end of the text.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

struct VersionOneLine {
  std::string title;
  bool shown = false;
};

// None means the node is missing; an empty list means it has no usable child. A skipped child
// takes no position, so indexes count only the lines kept.
std::optional<std::vector<VersionOneLine>> VersionOneLines(const XmlDom::XmlDocument& metadata) {
  const XmlDom::XmlNode node = FirstSelected(metadata, kInterlinearNodePath);
  if (node.IsNull()) return std::nullopt;
  std::vector<VersionOneLine> lines;
  for (const XmlDom::XmlElement& child : ElementChildren(node)) {
    const std::string key = Attribute(child, "key");
    if (key.empty()) continue;
    const bool line = key.starts_with("Line");
    if (!line && !key.starts_with("PrimaryLabel")) continue;
    const std::optional<std::string> text = FirstChildValue(child);
    if (!text) continue;
    if (!line) {
      lines.push_back({*text, true});
      continue;
    }
    // Missing fields read as empty: a short text gives an empty title, hidden.
    const std::vector<std::string> fields = SplitFields(*text);
    // The text "x,y,Gloss,1" gives the title "Gloss", shown; a fourth field other than exactly "1"
    // hides the line.
    lines.push_back({fields.size() > 2 ? fields[2] : std::string(), fields.size() > 3 && fields[3] == "1"});
  }
  return lines;
}

struct ShowEntry {
  std::string name;
  std::string show;
};

// Without the node the list is empty, and LoadVersionThreeOptionString then marks every line
// hidden.
std::vector<ShowEntry> ShowEntries(const XmlDom::XmlDocument& metadata) {
  std::vector<ShowEntry> entries;
  const XmlDom::XmlNode node = FirstSelected(metadata, kInterlinearNodePath);
  if (node.IsNull()) return entries;
  for (const XmlDom::XmlElement& child : ElementChildren(node))
    entries.push_back({Attribute(child, "name"), Attribute(child, "show")});
  return entries;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

// The integer reading of a preference text: optional blanks and sign, then
// digits; 0 when there are none.
long long IntegerReading(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // The bound is tested before a digit is added, so the value stays below 10,000,000,000 and
  // cannot overflow. Reading stops at the first other character: "1x" reads as 1.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1'000'000'000; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

bool IsOption(std::string_view key, std::string_view shortName, std::string_view fullKey) {
  return key == shortName || key == fullKey;
}

std::optional<std::int32_t> Base36(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return std::nullopt;
}

// The titles of read lines, in order; none when nothing was read.
template <typename Line>
std::optional<std::vector<std::string>> TitlesOf(const std::optional<std::vector<Line>>& lines) {
  if (!lines) return std::nullopt;
  std::vector<std::string> titles;
  for (const Line& line : *lines) titles.push_back(line.title);
  return titles;
}

}  // namespace

// The node type is tested before the node is read as an element. An empty version text means 1,
// while a missing node means 3.
int VersionNumber(const XmlDom::XmlDocument& metadata) {
  const XmlDom::XmlNode node = FirstSelected(metadata, kInterlinearNodePath);
  if (node.IsNull() || node.GetNodeType() != 1) return 3;
  const std::string version = Attribute(XmlDom::XmlElement(node), "version");
  if (version.empty()) return 1;
  if (version == "2") return 2;
  return 3;
}

std::optional<std::vector<std::string>> LoadVersionOneData(const XmlDom::XmlDocument& metadata) {
  return TitlesOf(VersionOneLines(metadata));
}

// Numbers the lines in document order: three lines with the second hidden give "+0-1+2".
std::string LoadVersionOneOptionString(const XmlDom::XmlDocument& metadata) {
  const std::optional<std::vector<VersionOneLine>> lines = VersionOneLines(metadata);
  if (!lines) return {};
  std::vector<OrderEntry> entries;
  for (std::size_t n = 0; n < lines->size(); ++n)
    entries.push_back({(*lines)[n].shown, static_cast<std::int32_t>(n)});
  return FormatOptionString(entries);
}

std::string ConvertToRegularNames(std::string_view name) {
  if (name.starts_with("gr")) return "el" + std::string(name.substr(2));
  return std::string(name);
}

std::optional<std::vector<VersionThreeLine>> VersionThreeData(const XmlDom::XmlDocument& metadata) {
  const XmlDom::XmlNode node = FirstSelected(metadata, kVersionThreePath);
  if (node.IsNull()) return std::nullopt;
  std::vector<VersionThreeLine> lines;
  for (const XmlDom::XmlElement& child : ElementChildren(node)) {
    // The title is the text inside the first sub-element; empty without one.
    const XmlDom::XmlNode first = child.GetFirstChild();
    const std::string title = first.IsNull() ? std::string() : FirstChildValue(first).value_or(std::string());
    lines.push_back({ConvertToRegularNames(Attribute(child, "name")), title});
  }
  return lines;
}

std::optional<std::vector<std::string>> LoadVersionThreeData(const XmlDom::XmlDocument& metadata) {
  return TitlesOf(VersionThreeData(metadata));
}

// A line is shown when some entry with show "yes" has the line's converted name anywhere inside
// its own name. Lines titled A, B, A get the indexes 0, 1, 0; the title search always ends inside
// the list, as the line itself is in it.
std::string LoadVersionThreeOptionString(const XmlDom::XmlDocument& metadata) {
  const std::optional<std::vector<VersionThreeLine>> lines = VersionThreeData(metadata);
  if (!lines) return {};
  const std::vector<ShowEntry> shows = ShowEntries(metadata);
  std::vector<OrderEntry> entries;
  for (const VersionThreeLine& line : *lines) {
    // A line is numbered by the first line of the same title.
    std::size_t index = 0;
    while (index < lines->size() && (*lines)[index].title != line.title) ++index;
    bool shown = false;
    for (const ShowEntry& show : shows) {
      if (show.show == "yes" && show.name.find(line.name) != std::string::npos) shown = true;
    }
    entries.push_back({shown, static_cast<std::int32_t>(index)});
  }
  return FormatOptionString(entries);
}

std::optional<std::vector<std::string>> LoadData(const XmlDom::XmlDocument& metadata) {
  return VersionNumber(metadata) == 1 ? LoadVersionOneData(metadata) : LoadVersionThreeData(metadata);
}

std::string LoadOptionString(const XmlDom::XmlDocument& metadata) {
  return VersionNumber(metadata) == 1 ? LoadVersionOneOptionString(metadata) : LoadVersionThreeOptionString(metadata);
}

// Titles A and B, both shown, give "A|B||+0+1". An empty title list counts as none.
std::optional<std::string> DefaultPreferenceValue(const XmlDom::XmlDocument& metadata) {
  const std::optional<std::vector<std::string>> titles = LoadData(metadata);
  if (!titles || titles->empty()) return std::nullopt;
  return Join(*titles, "|") + std::string(kSeparator) + LoadOptionString(metadata);
}

// Tries decimal first, so "12" is 12; a text with another character counts only when it is a
// single letter, so "a" is 10 and "1a" is none. The limit is tested before each digit is added,
// which keeps the result at or below 1,000,000,009 and so within 32 bits.
std::optional<std::int32_t> ReadEntryIndex(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || value > 100'000'000)
      return text.size() == 1 ? Base36(text[0]) : std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// An empty text gives an empty list, not none, while one malformed entry rejects the whole text.
std::optional<std::vector<OrderEntry>> ParseOptionString(std::string_view text) {
  std::vector<OrderEntry> entries;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '+' && text[i] != '-') return std::nullopt;
    const bool shown = text[i] == '+';
    const std::size_t start = ++i;
    while (i < text.size() && text[i] != '+' && text[i] != '-') ++i;
    const std::optional<std::int32_t> value = ReadEntryIndex(text.substr(start, i - start));
    if (!value) return std::nullopt;
    entries.push_back({shown, *value});
  }
  return entries;
}

// ParseOptionString reads this form back. An older base-36 entry comes out in decimal, so "+a"
// becomes "+10" after a round trip.
std::string FormatOptionString(const std::vector<OrderEntry>& entries) {
  std::string text;
  for (const OrderEntry& entry : entries) {
    text += entry.shown ? '+' : '-';
    text += std::to_string(entry.index);
  }
  return text;
}

// For "A||B||+0+1" the result is "+0+1". It is a view into the caller's text and must not outlive
// it.
std::optional<std::string_view> OrderPart(std::string_view value) {
  const std::size_t at = value.rfind(kSeparator);
  if (at == std::string_view::npos) return std::nullopt;
  return value.substr(at + kSeparator.size());
}

bool ApplyPreferenceValue(CInterlinearData& data, std::string_view value) {
  const std::optional<std::string_view> order = OrderPart(value);
  if (!order) return false;
  const std::optional<std::vector<OrderEntry>> entries = ParseOptionString(*order);
  if (!entries) return false;
  const std::int32_t count = data.GetLineCount();
  if (static_cast<std::int32_t>(entries->size()) != count) return false;
  for (const OrderEntry& entry : *entries) {
    if (entry.index < 0 || entry.index >= count) return false;
  }
  for (std::int32_t k = 0; k < count; ++k) {
    const OrderEntry& entry = (*entries)[static_cast<std::size_t>(k)];
    // A hidden line keeps its index, raised by kSwitchedOff, so one number carries both the line
    // and its state.
    data.SetOrderEntry(k, entry.shown ? entry.index : entry.index + CInterlinearData::kSwitchedOff);
  }
  return true;
}

void SetOption(DisplayModeTarget& target, std::string_view key, std::string_view value) {
  // Read once, before any switch, so the branches below decide on the state at entry.
  const std::uint32_t modes = target.displayModes();
  const bool inlineOn = (modes & kInlineStrongsMode) != 0;
  const bool interlinearOn = (modes & kInterlinearMode) != 0;
  if (IsOption(key, "inline-strongs", prefs::kInlineStrongs)) {
    // The two modes exclude each other here: the one that is on goes off before the other goes on.
    // A value that is neither 1 nor "interlinear" switches off whichever is on, inline first; with
    // neither on, nothing is refreshed.
    if (IntegerReading(value) == 1) {
      if (interlinearOn) target.switchDisplayMode(kInterlinearMode, false);
      target.switchDisplayMode(kInlineStrongsMode, true);
    } else if (value == "interlinear") {
      if (inlineOn) target.switchDisplayMode(kInlineStrongsMode, false);
      target.switchDisplayMode(kInterlinearMode, true);
    } else if (inlineOn) {
      target.switchDisplayMode(kInlineStrongsMode, false);
    } else if (interlinearOn) {
      target.switchDisplayMode(kInterlinearMode, false);
    } else {
      return;
    }
    target.refresh();
  } else if (IsOption(key, "bible-text-only", prefs::kBibleTextOnly)) {
    // The mode 273 is 256 + 16 + 1, and either of the bits 1 and 16 is enough to count as on. The
    // switch is made only on a change, but the refresh runs in any case.
    const bool on = (modes & 0x1u) != 0 || (modes & 0x10u) != 0;
    const bool wanted = IntegerReading(value) == 1;
    if (wanted && !on) target.switchDisplayMode(kBibleTextOnlyMode, true);
    if (!wanted && on) target.switchDisplayMode(kBibleTextOnlyMode, false);
    target.refresh();
  } else if (IsOption(key, "interlinear", prefs::kInterlinear)) {
    CInterlinearData* data = target.interlinearData();
    // A value without "||" is dropped with no log line and no refresh; one that has it but does
    // not fit may be logged and still refreshes.
    if (data == nullptr || value.find(kSeparator) == std::string_view::npos) return;
    if (!ApplyPreferenceValue(*data, value) && LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Interlinear", "The line order does not fit the title's %d lines; kept as it was",
                 static_cast<int>(data->GetLineCount()));
    target.refresh();
  }
}

}  // namespace reswindow::interlinear
