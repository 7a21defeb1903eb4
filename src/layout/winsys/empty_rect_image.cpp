/*
 * Loads one picture on demand from the system data folder and lends the same object to later
 * callers. A slot guarded by a mutex owns it; a failed load leaves the slot null, so the next
 * request reads the file again.
 */
#include "layout/winsys/empty_rect_image.h"

#include <exception>
#include <memory>
#include <mutex>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "files/input/mmap_file.h"
#include "layout/winsys/graphic.h"
#include "platform/folders.h"

namespace {

constexpr const char* kFileName = "EmptyRect.png";

// The one loaded picture of the process.
struct EmptyRectSlot {
  std::mutex mutex;
  std::unique_ptr<CGraphic> picture;
};

EmptyRectSlot& Slot() {
  static EmptyRectSlot slot;
  return slot;
}

std::unique_ptr<CGraphic> LoadEmptyRect() {
  const std::string path = (platform::Folders::systemData() / kFileName).string();
  auto picture = std::make_unique<CGraphic>();
  try {
    input::MmapFile file(path.c_str());
    // Load turns exceptions from reading and decoding into false itself, so those cases reach the
    // last log line below and not the handler.
    if (picture->Load(file, 0)) return picture;
  } catch (const std::exception&) {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Graphic", "%s not read: %s", path.c_str(), util::DescribeCurrentException().c_str());
    return nullptr;
  }
  if (LogLevelEnabled(kLogWarning))
    LogMessage(kLogWarning, "Graphic", "%s is no picture the display can show", path.c_str());
  return nullptr;
}

}  // namespace

CGraphic* GetEmptyRectImage() {
  EmptyRectSlot& slot = Slot();
  // Held through the load, so two threads making the first request together cannot each load a
  // picture.
  const std::lock_guard lock(slot.mutex);
  if (slot.picture == nullptr) slot.picture = LoadEmptyRect();
  return slot.picture.get();
}
