/*
 * Places a picture in a line of text as a run of length one. Both constructors end in a picture,
 * an inline one or one named by a specification, which ParseSpec splits into size attributes and a
 * name for findPicture. Pictures from the title's bag are shared through the title's list and
 * given back in the destructor; others belong to the run. Fit turns the attributes into m_nWidth,
 * m_nHeight and, for sizes taken from the font, ascent_ and descent_. Drawing and the line metrics
 * rely on these values, so Fit has to come before them.
 */
#include "layout/graphics/hgraph_run.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "files/input/read_values.h"
#include "layout/base/copy_sink.h"
#include "layout/format/format_list.h"
#include "layout/graphics/hgraph.h"
#include "layout/graphics/picture_bag.h"
#include "layout/winsys/graphic.h"
#include "layout/base/title_interface.h"
#include "layout/base/title_pictures.h"
#include "layout/winsys/dc.h"

namespace {

// The bit of the text alignment that draws right to left.
constexpr std::uint32_t kAlignRightToLeft = 0x4;
// The technology answer of a screen whose logical resolution follows its width.
constexpr int kScaledScreen = 8;
// Output forms that take a 16-bit space.
constexpr std::uint32_t kWideSpaceForms =
    CD_UNICODE | CD_UNICODE_LANG | CD_HTML | CD_HTML_UNICODE | CD_RICH_TEXT | CD_LANGUAGE_RUNS;
constexpr std::uint32_t kNoNarrowSpace = 0x08000000;

// `at` must not lie beyond the end of the text, or the unsigned subtraction wraps round.
bool StartsWithIgnoringCase(const std::string& text, std::size_t at, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  return text.size() - at >= length && strncasecmp(text.c_str() + at, prefix, length) == 0;
}

// The decimal value after a prefix, up to the end of the name.
unsigned long DecimalAfter(const std::string& name, std::size_t prefixLength) {
  unsigned long value = 0;
  // Reading stops at the first character that is no digit, so "Percent=50%" gives 50, and a prefix
  // without digits gives 0.
  for (std::size_t i = prefixLength; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    value = value * 10 + static_cast<unsigned long>(name[i] - '0');
    // Capping at every digit keeps a long row of digits from overflowing where unsigned long has
    // 64 bits.
    if (value > 0xFFFFFFFFUL) value = 0xFFFFFFFFUL;
  }
  return value;
}

// a * b / c in 64 bits, truncated; 0 for a c of 0.
std::int32_t Proportion(std::int64_t a, std::int64_t b, std::int64_t c) {
  // The product is formed in double, and the cast cuts toward zero: 100 * 1 / 3 gives 33.
  return c == 0 ? 0 : static_cast<std::int32_t>(static_cast<double>(a) * static_cast<double>(b) / c);
}

// The logical resolution of "ActualSize": from the screen's width on a
// screen that scales by it.
int ActualResolution(const CDC* dc) {
  const int horizontal = GetDeviceCaps(dc, 0);
  // Other devices, and widths not listed below, keep their own horizontal resolution. A scaled
  // screen 1024 wide answers 80.
  if (GetDeviceCaps(dc, 2) != kScaledScreen) return horizontal;
  switch (GetDeviceCaps(dc, 4)) {
    case 640:
      return 50;
    case 800:
      return 62;
    case 1024:
      return 80;
    case 1152:
      return 88;
    case 1280:
      return 96;
    case 1600:
      return 126;
    default:
      return horizontal;
  }
}

}  // namespace

CHGraphRun::CHGraphRun(input::File& file, ITitle* title, std::uint16_t type) : storedValue_(type), title_(title) {
  // The reads follow the order of the record: header, specification, then the inline picture if
  // the specification is empty.
  ReadHeader(file);
  input::ReadShortString(file, specification_);
  if (specification_.empty()) {
    auto picture = std::make_unique<CHGraph>();
    // If the stream yields no image the run stays without a picture and is shown as an empty box.
    // An inline picture has no attributes, so Fit gives it its natural size.
    if (picture->Load(file)) {
      ownPicture_ = std::move(picture);
      picture_ = ownPicture_.get();
      markHotSpots();
    }
  } else {
    ParseSpec(specification_);
  }
}

CHGraphRun::CHGraphRun(const char* specification, std::uint16_t storedValue, ITitle* title)
    : storedValue_(storedValue), title_(title) {
  // A null specification is parsed as an empty one; it leads to a picture object without an image,
  // not to a null picture.
  const std::string text = specification != nullptr ? specification : "";
  ParseSpec(text);
  if (storedValue != 0) specification_ = text;
}

CHGraphRun::~CHGraphRun() {
  // The title must outlive the run, since a shared picture goes back to its list here. An own
  // picture is freed by its pointer.
  if (shared_ && picture_ != nullptr) {
    if (ITitlePictures* list = pictures()) list->ReleaseGraphic(picture_);
  }
}

// Null for a run without a title; callers test for it.
ITitlePictures* CHGraphRun::pictures() const { return title_ != nullptr ? title_->GetPictures() : nullptr; }

void CHGraphRun::markHotSpots() {
  if (picture_ != nullptr && picture_->GetHotSpotCount() > 0) m_wFlags |= kOwnHotSpots;
}

// Starts just after a "[" and leaves `at` just after the matching "]". Without a "]" the whole
// rest of the text is taken as attributes, and the picture name is left empty. Unknown names are
// passed over.
void CHGraphRun::parseAttributes(const std::string& text, std::size_t& at) {
  while (at < text.size() && text[at] != ']') {
    // A second space in a row gives an empty name that matches nothing; the step over the space
    // below still moves `at` on, so the loop ends.
    std::size_t end = text.find_first_of(" ]", at);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(at, end - at);
    // The numbers passed to DecimalAfter are the lengths of the prefixes, 8 for "Percent=" and 7
    // for "TwipsX=", and must change with them.
    if (StartsWithIgnoringCase(name, 0, "Percent=")) {
      percent_ = static_cast<std::uint8_t>(DecimalAfter(name, 8));
      attributes_ |= kPercent;
    } else if (StartsWithIgnoringCase(name, 0, "TwipsX=")) {
      twipsWidth_ = static_cast<std::uint16_t>(DecimalAfter(name, 7));
      // Either twips value sets both bits; reduceAttributes takes kOneTwipsValue away again once
      // both sizes are known to be non-zero.
      attributes_ |= kTwips | kOneTwipsValue;
    } else if (StartsWithIgnoringCase(name, 0, "TwipsY=")) {
      twipsHeight_ = static_cast<std::uint16_t>(DecimalAfter(name, 7));
      attributes_ |= kTwips | kOneTwipsValue;
    } else if (StartsWithIgnoringCase(name, 0, "ActualSize")) {
      attributes_ |= kActualSize;
    } else if (StartsWithIgnoringCase(name, 0, "PixelSize")) {
      attributes_ |= kPixelSize;
    } else if (StartsWithIgnoringCase(name, 0, "NoHotSpots")) {
      // Not an attribute bit, so it outlasts a following bracket group, which resets the bits.
      hotSpotsOn_ = false;
    } else if (StartsWithIgnoringCase(name, 0, "HeightLine")) {
      attributes_ |= kHeightLine;
    } else if (StartsWithIgnoringCase(name, 0, "HeightAscent")) {
      attributes_ |= kHeightAscent;
    } else if (StartsWithIgnoringCase(name, 0, "WidthStretch")) {
      attributes_ |= kWidthStretch;
    } else if (StartsWithIgnoringCase(name, 0, "WidthFit")) {
      attributes_ |= kWidthFit;
    }
    at = end;
    if (at < text.size() && text[at] == ' ') ++at;
  }
  if (at < text.size()) ++at;  // the "]"
}

// Settles competing attributes on one rule: line or ascent height wins over the width rules, these
// over a percentage, and that over twips.
void CHGraphRun::reduceAttributes() {
  if ((attributes_ & kAttributesGiven) == 0) return;
  if ((attributes_ & (kHeightLine | kHeightAscent)) != 0) {
    // 0x0061 is kHeightLine, kOneTwipsValue and kAttributesGiven; 0x00A1 has kHeightAscent
    // instead. kTwips is absent, so the twips test at the end passes these by. 0x0121 and 0x0221
    // below do the same for kWidthStretch and kWidthFit.
    attributes_ = (attributes_ & kHeightLine) != 0 ? 0x0061 : 0x00A1;
  } else if ((attributes_ & (kWidthStretch | kWidthFit)) != 0) {
    attributes_ = (attributes_ & kWidthStretch) != 0 ? 0x0121 : 0x0221;
  } else if ((attributes_ & kPercent) != 0) {
    if (percent_ != 0) {
      attributes_ = kPercent | kAttributesGiven;
      // Clearing the sizes also keeps ParseSpec from reporting a twips height that is not used.
      twipsWidth_ = 0;
      twipsHeight_ = 0;
    } else {
      // "Percent=0" cancels the sizing, and the picture keeps its natural size.
      attributes_ = 0;
    }
  }
  if ((attributes_ & (kTwips | kOneTwipsValue)) == (kTwips | kOneTwipsValue)) {
    // Two zero sizes ask for nothing and cancel the rule. With one zero, kOneTwipsValue stays and
    // Fit derives the missing side from the picture's proportions.
    if (twipsWidth_ == 0 && twipsHeight_ == 0) {
      attributes_ = 0;
    } else if (twipsWidth_ != 0 && twipsHeight_ != 0) {
      attributes_ = static_cast<std::uint16_t>(attributes_ & ~kOneTwipsValue);
    }
  }
}

void CHGraphRun::ParseSpec(const std::string& text) {
  attributes_ = 0;
  hotSpotsOn_ = true;
  std::size_t at = 0;
  while (at < text.size() && text[at] == '[') {
    // Each group overwrites the bits of the one before: "[Percent=50][PixelSize]!map" is sized by
    // PixelSize alone. What follows the last "]" is the name.
    attributes_ = kAttributesGiven;
    ++at;
    parseAttributes(text, at);
  }
  reduceAttributes();
  ITitlePictures* list = pictures();
  if (twipsHeight_ != 0 && list != nullptr) {
    const std::uint32_t flags = list->GetDisplayFlags();
    // The title is told of pictures with a twips height only while it watches for them.
    if ((flags & ITitlePictures::kWatchTwipsHeights) != 0)
      list->SetDisplayFlags(flags | ITitlePictures::kTwipsHeightPictures);
  }
  findPicture(text.substr(at));
}

// Looks in the title's list first, so a bag picture already there is not read again. A new bag
// picture is handed to the list, while a file picture stays with the run.
void CHGraphRun::findPicture(const std::string& name) {
  ownPicture_.reset();
  picture_ = nullptr;
  shared_ = false;
  ITitlePictures* list = pictures();
  const bool bagName = !name.empty() && name[0] == '!';
  const std::string bagEntry = bagName ? name.substr(1) : std::string();
  if (bagName && list != nullptr) {
    if (CHGraph* found = list->FindGraphic(bagEntry)) {
      picture_ = found;
      shared_ = true;
      markHotSpots();
      return;
    }
  }
  auto picture = std::make_unique<CHGraph>();
  input::File* chunkFile = list != nullptr ? list->GetChunkFile() : nullptr;
  if (bagName && chunkFile != nullptr) {
    // The placeholder stands in only where the title has no bag. An entry that is not found leaves
    // a picture without an image, which also goes into the list and which Fit shows as the empty
    // box. This has to happen before the picture is moved.
    if (LoadBagPicture(*chunkFile, bagEntry, *picture) == BagLoad::kNoBag) picture->SetPlaceholder();
    picture_ = list->AddGraphic(bagEntry, std::move(picture));
    shared_ = picture_ != nullptr;
  } else if (picture->LoadFile(name.c_str()) && !bagName) {
    ownPicture_ = std::move(picture);
    picture_ = ownPicture_.get();
  }
  markHotSpots();
}

void CHGraphRun::Fit(CDC* dc, std::int32_t availableWidth, CFormat* format) {
  const auto set = [this](std::int32_t width, std::int32_t height) {
    m_nWidth = width;
    m_nHeight = height;
  };
  if (picture_ == nullptr) return set(kEmptyBoxSize, kEmptyBoxSize);
  const std::int32_t pw = picture_->GetWidth(dc);
  const std::int32_t ph = picture_->GetHeight(dc);
  // PixelSize on its own is settled before the test for an empty natural size, because it has its
  // own box of 10 by 10. One image pixel counts as 1/72 inch: 144 pixels at 96 dpi give 96 * 144 /
  // 72 = 192.
  if ((attributes_ & kPixelSize) != 0 &&
      (attributes_ & (kHeightLine | kHeightAscent | kWidthFit | kWidthStretch | kPercent | kTwips | kActualSize)) ==
          0) {
    if (picture_->GetImage() == nullptr) return set(10, 10);
    return set(Proportion(GetDeviceCaps(dc, 0), picture_->GetPixelWidth(), 72),
               Proportion(GetDeviceCaps(dc, 1), picture_->GetPixelHeight(), 72));
  }
  // Every other rule keeps the picture's proportions: without a size there
  // is nothing to keep, and the empty box stands in.
  if (pw <= 0 || ph <= 0) return set(kEmptyBoxSize, kEmptyBoxSize);
  if ((attributes_ & kAttributesGiven) == 0) return set(pw, ph);

  if ((attributes_ & (kHeightLine | kHeightAscent)) != 0) {
    CFormat& lineFormat = format != nullptr ? *format : GetDefaultFormat();
    // Kept for GetAscent, GetDescent and Draw. With ascent 12, descent 4 and a picture of 200 by
    // 100, HeightLine gives 32 by 16 and HeightAscent 24 by 12.
    ascent_ = lineFormat.GetAscent(dc);
    descent_ = lineFormat.GetDescent(dc);
    const std::int32_t height = ascent_ + ((attributes_ & kHeightLine) != 0 ? descent_ : 0);
    return set(Proportion(pw, height, ph), height);
  }
  // WidthFit shrinks but never enlarges: 400 by 200 in a width of 300 becomes 300 by 150, and in
  // 500 it stays as it is.
  if ((attributes_ & kWidthFit) != 0) {
    if (availableWidth < pw) return set(availableWidth, Proportion(ph, availableWidth, pw));
    return set(pw, ph);
  }
  // Stretching is 100 percent of the available width, and both rules may enlarge the picture. Half
  // of 600 makes a 400 by 200 picture 300 by 150.
  if ((attributes_ & (kWidthStretch | kPercent)) != 0) {
    const std::int32_t p = (attributes_ & kWidthStretch) != 0 ? 100 : percent_;
    const std::int32_t width = Proportion(availableWidth, p, 100);
    return set(width, Proportion(ph, width, pw));
  }
  if ((attributes_ & kTwips) != 0) {
    // Twenty twips make a point and 72 points an inch: 1440 twips are 72 points, or 96 units at 96
    // dpi. The first division is in integers and drops a part of a point. With the height left at
    // 0, a 200 by 100 picture becomes 96 by 48.
    const std::int32_t width = Proportion(twipsWidth_ / 20, GetDeviceCaps(dc, 0), 72);
    const std::int32_t height = Proportion(twipsHeight_ / 20, GetDeviceCaps(dc, 1), 72);
    if (twipsWidth_ == 0) return set(Proportion(pw, height, ph), height);
    if (twipsHeight_ == 0) return set(width, Proportion(ph, width, pw));
    return set(width, height);
  }
  if ((attributes_ & kActualSize) != 0) {
    const CGraphic* image = picture_->GetImage();
    // One resolution serves both directions. An image of 150 pixels at 300 dpi takes 96 * 150 /
    // 300 = 48 units when it is 96; an image without a resolution keeps its natural size.
    const int r = ActualResolution(dc);
    const int rx = image != nullptr ? image->GetResolutionX() : 0;
    const int ry = image != nullptr ? image->GetResolutionY() : 0;
    return set(rx != 0 ? Proportion(r, picture_->GetPixelWidth(), rx) : pw,
               ry != 0 ? Proportion(r, picture_->GetPixelHeight(), ry) : ph);
  }
  if ((attributes_ & kPixelSize) != 0) {
    return set(Proportion(GetDeviceCaps(dc, 0), picture_->GetPixelWidth(), 72),
               Proportion(GetDeviceCaps(dc, 1), picture_->GetPixelHeight(), 72));
  }
  set(pw, ph);
}

std::int32_t CHGraphRun::GetAscent() const {
  if (IsHidden()) return 0;
  // Normally the picture stands on the baseline with its full height. Under the line-height rules
  // the font's ascent is answered, so that a HeightLine picture reaches below the baseline.
  return (attributes_ & (kHeightLine | kHeightAscent)) != 0 ? ascent_ : m_nHeight;
}

std::int32_t CHGraphRun::GetDescent() const {
  // HeightAscent answers the font's descent too, although the picture ends at the baseline.
  return IsVisible() && (attributes_ & (kHeightLine | kHeightAscent)) != 0 ? descent_ : 0;
}

// Takes the natural size and ignores the attributes, so a call after Fit replaces the fitted size.
// A picture without an image measures 0, not the empty box.
void CHGraphRun::Measure(CDC* dc) {
  if (picture_ == nullptr) {
    m_nWidth = kEmptyBoxSize;
    m_nHeight = kEmptyBoxSize;
    return;
  }
  m_nWidth = picture_->GetWidth(dc);
  m_nHeight = picture_->GetHeight(dc);
}

bool CHGraphRun::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
  if (IsHidden()) return true;
  std::int32_t left = x;
  // Right to left, x is the right edge: x = 500 and a width of 120 start the picture at 380.
  if (IsRightToLeft() || (dc != nullptr && (dc->GetTextAlign() & kAlignRightToLeft) != 0)) left = x - m_nWidth;
  // y is the baseline. The top must agree with GetAscent, or the picture leaves the space its line
  // kept for it.
  const std::int32_t top = y - ((attributes_ & (kHeightLine | kHeightAscent)) != 0 ? ascent_ : m_nHeight);
  if (picture_ != nullptr) {
    picture_->Draw(dc, left, top, m_nWidth, m_nHeight);
  } else if (dc != nullptr) {
    dc->Rectangle(left, top, left + m_nWidth, top + m_nHeight);
  }
  return true;
}

void CHGraphRun::Copy(ICopySink& sink, std::int32_t start, std::int32_t) {
  if (!IsCopied(sink, false)) return;
  WriteLineBreak(sink, start);
  // A picture copies as one space; no form carries the image.
  const std::uint32_t flags = sink.GetFlags();
  // The 16-bit space takes precedence where forms are combined; kNoNarrowSpace holds back only the
  // one-byte space.
  if ((flags & kWideSpaceForms) != 0) {
    sink.WriteText(u" ", 1);
  } else if ((flags & kNoNarrowSpace) == 0) {
    sink.WriteBytes(" ", 1);
  }
}

std::int32_t CHGraphRun::XToNearestPosition(CDC*, std::int32_t x) {
  // The position after the picture begins at four fifths of its width. The division comes first
  // and cuts: for a width of 103 the limit is 80.
  return x < (m_nWidth / 5) * 4 ? 0 : GetPositionCount();
}

CHotSpot* CHGraphRun::HitTestHotSpot(std::int32_t x, std::int32_t y) {
  if (!hotSpotsOn_ || picture_ == nullptr) return nullptr;
  CHotSpot* hotSpot = picture_->HitTest(x, y);
  // A shared picture's hot spots serve several runs, so the run that was hit is entered at every
  // hit.
  if (hotSpot != nullptr) hotSpot->SetRun(this);
  return hotSpot;
}

std::int32_t CHGraphRun::GetHotSpotCount() const {
  // "NoHotSpots" gives 0 here and null from the two lookups, though the picture still holds its
  // hot spots.
  return hotSpotsOn_ && picture_ != nullptr ? picture_->GetHotSpotCount() : 0;
}

CHotSpot* CHGraphRun::GetHotSpot(std::int32_t index) {
  return hotSpotsOn_ && picture_ != nullptr ? picture_->GetHotSpot(index) : nullptr;
}
