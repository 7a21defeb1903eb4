/*
 * Decodes bytes of an input file into one device image and answers drawing, size and clipboard
 * requests from it. Either loader first drops the image held before, so after a failure the
 * picture is empty rather than stale.
 */
#include "layout/winsys/graphic.h"

#include <exception>
#include <vector>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "files/input/file.h"
#include "layout/winsys/dc.h"
#include "platform/view/device.h"

bool CGraphic::Load(input::File& file, std::uint32_t count) {
  image_.reset();
  const io::offset_t remaining = file.length() - file.position();
  const io::offset_t wanted = count == 0 ? remaining : count;
  // With 300 bytes left, a count of 500 is refused before anything is read, while a count of 0 has
  // become 300 and passes.
  if (wanted > remaining) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, "Graphic", "picture of %llu bytes where %llu remain", (unsigned long long)wanted,
                 (unsigned long long)remaining);
    }
    return false;
  }
  try {
    // Allocated inside the try, so running out of memory also ends in the log line and false.
    std::vector<std::byte> bytes(static_cast<std::size_t>(wanted));
    file.readBytes(bytes.data(), bytes.size());
    image_ = platform::currentDevice().decodeImage(bytes);
  } catch (const std::exception&) {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Graphic", "picture not read: %s", util::DescribeCurrentException().c_str());
    return false;
  }
  // The decoder can also answer null without throwing; that gives false with no log line from
  // here.
  return image_ != nullptr;
}

bool CGraphic::LoadFile(const char*) {
  image_.reset();
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "Graphic", "Need to implement!");
  return false;
}

void CGraphic::Draw(CDC* dc, int x, int y, int width, int height) {
  if (dc != nullptr) dc->DrawImage(image_.get(), x, y, width, height);
}

int CGraphic::GetHeight() const { return image_ != nullptr ? image_->pixelHeight() : 0; }

int CGraphic::GetWidth() const { return image_ != nullptr ? image_->pixelWidth() : 0; }

bool CGraphic::CopyToClipboard() const {
  if (image_ == nullptr) return false;
  std::vector<std::byte> png = image_->pngData();
  // An image that yields no PNG bytes leaves the clipboard as it was.
  if (png.empty()) return false;
  platform::currentDevice().clipboard().setData(std::string(platform::kClipboardPng), std::move(png));
  return true;
}
