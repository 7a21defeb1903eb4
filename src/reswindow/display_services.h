// What the resource window's display object asks of its neighbours: the
// resource object's answers about positions, references and metadata, the
// window controller, the title's script fonts, the program's display
// settings and the drawing layer's shared colours. The front end hands in
// the real ones; tests give small fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "platform/ui/layout.h"

class WindowResource;
class CTitle;
class IQelDataTypeManager;

namespace platform {
class EventLoop;
}  // namespace platform

namespace reswindow {

// A position the resource's parser read: article, offset and the anchor
// named after the context, when there is one.
struct ParsedDisplayPosition {
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  unicode::ustring anchor;
  std::uint32_t length = 0;  // of the range the position names
};

// The resource object of the window as the display uses it.
class DisplayResource {
 public:
  virtual ~DisplayResource() = default;
  virtual CTitle* GetTitleObject() = 0;
  // The window's resource object for text ranges; null when there is none.
  virtual ::WindowResource* windowResource() { return nullptr; }
  // The title's own forms of position text; none when the text is not one.
  virtual std::optional<ParsedDisplayPosition> ParsePosition(const unicode::ustring& text) = 0;
  // The resource's description of a position; none when it has none.
  virtual std::optional<unicode::ustring> DescribePosition(const unicode::ustring& position) = 0;
  // One step (1 first, 2 last, 3 previous, 4 next) by a navigation unit.
  virtual bool GetRelativePosition(std::int32_t article, std::int32_t offset, std::uint32_t direction,
                                   const unicode::ustring& navigationID, std::int32_t& outArticle,
                                   std::int32_t& outOffset) = 0;
  // The reference's score; none when the call fails.
  virtual std::optional<std::int32_t> ScoreReference(const unicode::ustring& reference) = 0;
  // The first position of the reference's first match; none without one.
  virtual std::optional<unicode::ustring> FirstReferencePosition(const unicode::ustring& reference,
                                                                 std::uint32_t option) = 0;
  // The place and length of what the reference's first match covers (a
  // verse's whole text) when it lies in one article; none otherwise.
  virtual std::optional<ParsedDisplayPosition> ReferenceRange(const unicode::ustring& /*reference*/) {
    return std::nullopt;
  }
  // The position of a search article and hit; none when it makes none.
  virtual std::optional<unicode::ustring> SearchArticlePosition(const unicode::ustring& article,
                                                                const unicode::ustring& hit) = 0;
  // The root of the resource's metadata; throws the failing result code.
  virtual XmlDom::XmlElement MetadataElement() = 0;
};

// The resource window controller as the display reaches it.
class DisplayController {
 public:
  virtual ~DisplayController() = default;
  virtual std::string windowKey() const = 0;
  virtual std::string resourceID() const = 0;
  // The window's position changed by the user's scrolling.
  virtual void positionChanged() = 0;
};

// The title's script fonts.
class TitleFonts {
 public:
  virtual ~TitleFonts() = default;
  // Restores the families the title was loaded with; true when one changed.
  virtual bool ResetFontMap() = 0;
  // The language's font family; true when it changed.
  virtual bool SetScriptFont(const std::string& language, const unicode::ustring& family) = 0;
};

// The program's display-settings table: a text per entry, or none.
class DisplaySettingsTable {
 public:
  virtual ~DisplaySettingsTable() = default;
  // None for an empty entry or an index past 15.
  virtual std::optional<unicode::ustring> GetDisplaySetting(int index) const = 0;
};

// The drawing layer's colours that every display shares (0x00BBGGRR).
class SharedDisplayColours {
 public:
  virtual ~SharedDisplayColours() = default;
  enum class Colour { kWordsOfChrist, kHot, kSearchHit };
  virtual std::uint32_t colour(Colour which) const = 0;
  virtual void setColour(Colour which, std::uint32_t value) = 0;
};

struct DisplayServices {
  DisplayController* controller = nullptr;
  // The shared data type manager the title is given; null gives none.
  std::function<IQelDataTypeManager*()> dataTypeManager;
  // Runs the navigation cue later; null runs it at once.
  platform::EventLoop* loop = nullptr;
  const DisplaySettingsTable* settings = nullptr;
  SharedDisplayColours* colours = nullptr;
  // Null: the display sets its own title's fonts (TitleFontMap).
  TitleFonts* fonts = nullptr;
  // The pointer's shape over the window.
  std::function<void(platform::ui::CursorShape)> setCursor;
};

}  // namespace reswindow
