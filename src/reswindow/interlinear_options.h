// A resource's interlinear lines as its metadata lists them, the option
// string that records which lines show and in which order, and the display
// options of a resource window (inline Strong's numbers, interlinear lines,
// Bible text only) as requests to the engine window.
//
// The metadata comes in three layouts: version 1 lists the lines as "Line"
// and "PrimaryLabel" children of /qel-resource/gpj/Interlinear; versions 2
// and 3 list them under the display control's "interlinear" option, with
// the default visibility from the Interlinear node's "show" entries.
//
// An option string is a run of entries "+n" (shown) or "-n" (hidden), one
// per line in display order, n the line's index in decimal: "+1-0" shows
// line 1 and hides line 0. The stored preference value is "names||order".
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"

class CInterlinearData;

namespace reswindow::interlinear {

// Display modes of the engine window.
inline constexpr std::uint32_t kInlineStrongsMode = 4096;
inline constexpr std::uint32_t kInterlinearMode = 16384;
inline constexpr std::uint32_t kBibleTextOnlyMode = 273;

// 1, 2 or 3; 3 for anything that is not plainly 1 or 2 (no node, a null
// document, another version text).
int VersionNumber(const XmlDom::XmlDocument& metadata);

// Line titles of one layout; none when the document is null or lacks the
// node.
std::optional<std::vector<std::string>> LoadVersionOneData(const XmlDom::XmlDocument& metadata);
std::optional<std::vector<std::string>> LoadVersionThreeData(const XmlDom::XmlDocument& metadata);
// Default option string of one layout; empty when nothing could be read.
std::string LoadVersionOneOptionString(const XmlDom::XmlDocument& metadata);
std::string LoadVersionThreeOptionString(const XmlDom::XmlDocument& metadata);

struct VersionThreeLine {
  std::string name;  // converted ("gr…" read as "el…")
  std::string title;
};
std::optional<std::vector<VersionThreeLine>> VersionThreeData(const XmlDom::XmlDocument& metadata);

// "gr" at the front becomes "el"; any other name is returned as it is.
std::string ConvertToRegularNames(std::string_view name);

// The readers of the document's version.
std::optional<std::vector<std::string>> LoadData(const XmlDom::XmlDocument& metadata);
std::string LoadOptionString(const XmlDom::XmlDocument& metadata);
// "titles||order" of the resource's own lines; none without lines.
std::optional<std::string> DefaultPreferenceValue(const XmlDom::XmlDocument& metadata);

struct OrderEntry {
  bool shown = false;
  std::int32_t index = 0;
  bool operator==(const OrderEntry&) const = default;
};
// Reads an option string: a sign and the decimal digits up to the next
// sign, or one base-36 character as older values were written ("+a" is
// line 10). None when any entry is malformed (no sign first, no index, or
// an index that is neither).
std::optional<std::vector<OrderEntry>> ParseOptionString(std::string_view text);
// The index of one entry without its sign: decimal digits, or one base-36
// character; none otherwise.
std::optional<std::int32_t> ReadEntryIndex(std::string_view text);
// The option string of the entries, decimal indexes.
std::string FormatOptionString(const std::vector<OrderEntry>& entries);

// The order part of a stored value: after the last "||" (an order never
// holds "|", while the names part may: an empty title gives "A||B"); none
// without "||".
std::optional<std::string_view> OrderPart(std::string_view value);

// Applies the order part of a stored value ("names||order") to the line
// order: only when the value has an order part, every entry reads, every index is
// below the line count and there is one entry per line. Whether the order
// was changed.
bool ApplyPreferenceValue(CInterlinearData& data, std::string_view value);

// The engine window as the display options reach it (through the display
// object of the resource view).
class DisplayModeTarget {
 public:
  virtual ~DisplayModeTarget() = default;
  // The window's display-option bits.
  virtual std::uint32_t displayModes() const = 0;
  virtual void switchDisplayMode(std::uint32_t mode, bool on) = 0;
  // The title's interlinear data, never made here; null without.
  virtual CInterlinearData* interlinearData() const = 0;
  virtual void refresh() = 0;
};

// Applies one display option, by its preference key ("…inline-strongs",
// "…bible-text-only", "…interlinear"); other keys do nothing.
void SetOption(DisplayModeTarget& target, std::string_view key, std::string_view value);

}  // namespace reswindow::interlinear
