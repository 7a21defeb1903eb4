/*
 * Turns a picture stream into one decoded image plus a list of link rectangles, then draws the
 * image and finds the link under a point. Load empties the object and hands over to loadStream,
 * which tells the layout from the first bytes and calls readImage before it reads hot spots.
 * image_ is what is drawn and measured; it points either at ownImage_ or at a placeholder owned
 * elsewhere, and is null without an image. Draw records how far the image was stretched on screen,
 * and HitTest divides by those scales, so a point is judged by the last size drawn.
 */
#include "layout/graphics/hgraph.h"

#include <cstring>
#include <string>

#include "core/log/log.h"
#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/empty_rect_image.h"
#include "layout/winsys/graphic.h"

namespace {

constexpr std::uint32_t kPlaceableMetafile = 0x9AC6CDD7;
constexpr std::uint16_t kHotSpotSignature = 0x5348;  // "HS"
constexpr std::uint8_t kFormImageToEnd = 0x01;
constexpr std::uint8_t kFormMetafile = 0x02;
constexpr std::uint8_t kFormImageWithLength = 0x04;
// left, top, right, bottom, flags and the link length.
constexpr std::size_t kShortestHotSpotBytes = 12;

// The value was read little-endian, so a file's bytes stand in reverse: a JPEG starting FF D8 FF
// E0 arrives as 0xE0FFD8FF.
bool IsImageFileStart(std::uint32_t v) {
  switch (v) {
    case 0xE0FFD8FF:  // JPEG
    case 0xE1FFD8FF:
    case 0x38464947:  // "GIF8"
    case 0x002A4949:  // little-endian TIFF
    case 0x474E5089:  // PNG
      return true;
    default:
      // Two bytes decide here; the upper half already belongs to the file's further header and
      // varies.
      return (v & 0xFFFF) == 0x4D42 || (v & 0xFFFF) == 0x1234;  // "BM"
  }
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// Index 0 asks for the horizontal resolution of the context, 1 for the vertical. The product is
// formed in 64 bits before the division: 600 pixels of a 300-dpi image on a 96-dpi context give 96
// * 600 / 300 = 192.
int Scale(const CDC* dc, int index, int pixels, int resolution) {
  if (dc == nullptr || resolution == 0) return pixels;
  return static_cast<int>(static_cast<std::int64_t>(GetDeviceCaps(dc, index)) * pixels / resolution);
}

}  // namespace

CHGraph::CHGraph() = default;
CHGraph::~CHGraph() = default;

// image_ may point into ownImage_, so the two are reset together. The scales stay as they were.
void CHGraph::clear() {
  ownImage_.reset();
  image_ = nullptr;
  hotSpots_.clear();
}

// A count of 0 takes the rest of the file. The members change only after the decoder has accepted
// the bytes, so a failed read leaves them alone.
bool CHGraph::readImage(input::File& file, std::uint32_t count) {
  // The bytes come in first, so that an expansion error reaches Load.
  const io::offset_t left = file.length() - file.position();
  std::vector<std::uint8_t> bytes = input::ReadArray<std::uint8_t>(file, count == 0 ? left : count);
  input::MemFile<util::op::Noop> data(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  auto image = std::make_unique<CGraphic>();
  if (!image->Load(data, 0)) return false;
  ownImage_ = std::move(image);
  image_ = ownImage_.get();
  return true;
}

bool CHGraph::Load(input::File& file) {
  clear();
  // A compressed bag entry may fail part way: a damaged picture, not a
  // broken article.
  try {
    return loadStream(file);
  } catch (const io::ExpansionError&) {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Graphic", "Error when reading bagfile: unable to decompress graphic image.");
    // The failure can come among the hot spots, after the image was set, so the half-read picture
    // is dropped here.
    clear();
    return false;
  }
}

bool CHGraph::loadStream(input::File& file) {
  const io::offset_t start = file.position();
  const auto signature = input::ReadValue<std::uint32_t>(file);
  if ((signature & 0xFFFF) == kHotSpotSignature) {
    // The signature stays read.
  } else if (signature == kPlaceableMetafile) {
    if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Graphic", "*** Error *** : MetaFile encountered");
    throw input::BagfileLoadingError();
  } else if (IsImageFileStart(signature)) {
    file.seek(start);
    return readImage(file, 0);
  } else {
    // The four bytes were the version and form themselves and must be read again. For 01 00 00 01
    // the version is 1 and the form 0x0100, whose high byte 0x01 means image data to the end.
    file.seek(start);
  }

  if (input::ReadValue<std::uint16_t>(file) != 1) return false;
  const auto form = static_cast<std::uint8_t>(input::ReadValue<std::uint16_t>(file) >> 8);
  if (form == kFormImageToEnd) return readImage(file, 0);
  if (form == kFormImageWithLength) {
    const auto length = input::ReadValue<std::uint32_t>(file);
    // A length of 0 is no image, not the rest of the stream.
    if (length == 0 || !readImage(file, length)) return false;
  } else {
    if (form == kFormMetafile && LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Graphic", "Error because about to read CQWSMetaFile.");
    return false;
  }

  const auto count = input::ReadValue<std::uint16_t>(file);
  // The count comes from the stream, so it is checked with the shortest record size before room is
  // reserved for it.
  input::CheckItemCount(file, count, kShortestHotSpotBytes);
  hotSpots_.reserve(count);
  // Each constructor reads its own record from the file, which leaves the position at the next
  // one. Stored order matters where rectangles overlap, since HitTest takes the first match.
  for (std::uint16_t i = 0; i < count; ++i) hotSpots_.push_back(std::make_unique<CHotSpot>(file));
  return true;
}

// The part from the last dot decides, in any case: "map.GIF" gives ".GIF" and matches ".gif". A
// null name counts as empty. True does not promise an image, so callers must look at GetImage.
bool CHGraph::LoadFile(const char* name) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Port", "Needs to be completed!!");
  const std::string text = name != nullptr ? name : "";
  const std::size_t dot = text.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : text.substr(dot);
  if (EqualsIgnoringCase(extension, ".BMP") || EqualsIgnoringCase(extension, ".DIB")) {
    if (LogLevelEnabled(kLogDebug))
      LogMessage(kLogDebug, "Graphic", "*** Error *** : reading BMP or DIB file not handled");
    return true;
  }
  if (EqualsIgnoringCase(extension, ".WMF")) {
    if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Graphic", "*** Error *** : reading MetaFile not handled");
    return true;
  }
  for (const char* known : {".gif", ".jpg", ".jif", ".tif", ".pic"}) {
    if (!EqualsIgnoringCase(extension, known)) continue;
    auto image = std::make_unique<CGraphic>();
    if (!image->LoadFile(text.c_str())) {
      clear();
      return false;
    }
    ownImage_ = std::move(image);
    image_ = ownImage_.get();
    return true;
  }
  return true;
}

void CHGraph::SetPlaceholder() {
  ownImage_.reset();
  // This image belongs to the drawing layer; it must not go into ownImage_, which would delete it.
  image_ = GetEmptyRectImage();
}

void CHGraph::Draw(CDC* dc, int x, int y, int width, int height) {
  if (image_ == nullptr) return;
  const bool printing = dc != nullptr && dc->IsPrinting();
  // Printing leaves the scales alone, so that hit tests keep matching the screen. A size of -1
  // leaves its scale unchanged, and an image side of 0 is passed over to avoid dividing by it.
  if (!printing) {
    if (width != -1 && image_->GetWidth() != 0) xScale_ = static_cast<double>(width) / image_->GetWidth();
    if (height != -1 && image_->GetHeight() != 0) yScale_ = static_cast<double>(height) / image_->GetHeight();
  }
  image_->Draw(dc, x, y, width, height);
}

CHotSpot* CHGraph::HitTest(int x, int y) {
  if (image_ == nullptr) return nullptr;
  // A picture drawn with width or height 0 leaves a scale of 0, which is taken as 1 here. With an
  // image 200 wide drawn 100 wide the scale is 0.5, and x = 50 becomes image pixel 100.
  const double xScale = xScale_ != 0 ? xScale_ : 1.0;
  const double yScale = yScale_ != 0 ? yScale_ : 1.0;
  const double px = x / xScale;
  const double py = y / yScale;
  // The range is tested before the cast, because -0.5 would be cut to 0 and count as inside.
  if (px < 0 || py < 0 || px >= image_->GetWidth() || py >= image_->GetHeight()) return nullptr;
  const auto ix = static_cast<std::int32_t>(px);
  const auto iy = static_cast<std::int32_t>(py);
  for (const auto& hotSpot : hotSpots_) {
    const CRect& r = hotSpot->GetRect();
    // Right and bottom edges belong to the hot spot, unlike those of the image above.
    if (ix >= r.left && ix <= r.right && iy >= r.top && iy <= r.bottom) return hotSpot.get();
  }
  return nullptr;
}

// The picture keeps ownership; the pointer is good until the picture is loaded again or destroyed.
CHotSpot* CHGraph::GetHotSpot(int index) {
  if (index < 0 || index >= GetHotSpotCount()) return nullptr;
  return hotSpots_[static_cast<std::size_t>(index)].get();
}

int CHGraph::GetPixelWidth() const { return image_ != nullptr ? image_->GetWidth() : 0; }
int CHGraph::GetPixelHeight() const { return image_ != nullptr ? image_->GetHeight() : 0; }

int CHGraph::GetWidth(const CDC* dc) const {
  return image_ != nullptr ? Scale(dc, 0, image_->GetWidth(), image_->GetResolutionX()) : 0;
}

int CHGraph::GetHeight(const CDC* dc) const {
  return image_ != nullptr ? Scale(dc, 1, image_->GetHeight(), image_->GetResolutionY()) : 0;
}
