/*
 * Plays a short picture animation in a borderless window centred on a point. orderFrontAtPoint
 * shows the first frame and starts a one-shot timer; visualTimerFired picks frame and opacity from
 * the time elapsed and rearms the timer until the duration is over, when stop hides the window. A
 * cue shown over another window becomes its child and chains to its close callback, and
 * releaseOver undoes both.
 */
#include "shell/controls/visual_cue.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/folders.h"
#include "platform/ui/toolkit.h"
#include "platform/view/picture_header.h"
#include "shell/controls/chained_handler.h"

namespace shell {

namespace ui = platform::ui;
using platform::ViewPoint;
using platform::ViewSize;

namespace {

constexpr double kContentSide = 100;
constexpr const char* kImageControl = "cueImage";
constexpr const char* kFrameNames[] = {"Starburst.png", "Starburst2.png"};

// The size a PNG claims; the content's size when it cannot be read.
ViewSize PictureSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes(4096);
  // Only the first 4096 bytes are read, for the header alone. A missing or short file leaves
  // gcount smaller, even zero, and an unreadable header then falls back to 100 by 100.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const auto header = platform::readPictureHeader(std::as_bytes(std::span(bytes)));
  if (!header) return {kContentSide, kContentSide};
  return {static_cast<double>(header->width), static_cast<double>(header->height)};
}

}  // namespace

VVisualCue::VVisualCue(ui::Toolkit& toolkit, std::filesystem::path imageFolder)
    : toolkit_(toolkit),
      imageFolder_(imageFolder.empty() ? platform::Folders::systemData() / "Cue" : std::move(imageFolder)) {
  // Borderless, never key, above other windows, presses passing through.
  window_ = toolkit_.makeWindow({"visualCue", "", {0, 0, kContentSide, kContentSide}, ui::WindowStyle::kPopUp});
  window_->setOpacity(1.0);
  window_->setClearBackground(true);
  window_->setKeepAbove(true);
  window_->setIgnoresMouse(true);
  // The image's own size: the window takes each frame's.
  ui::Layout image = ui::Layout::imageFile(kImageControl, {});
  image.expands = true;
  window_->setContent(ui::Layout::box("cueContent", true, {image}));
}

VVisualCue::~VVisualCue() {
  if (timer_ != 0) toolkit_.loop().cancel(timer_);
  releaseOver();
}

std::unique_ptr<VVisualCue> VVisualCue::visualcueWithType(ui::Toolkit& toolkit, std::string type,
                                                          std::filesystem::path imageFolder) {
  auto cue = std::make_unique<VVisualCue>(toolkit, std::move(imageFolder));
  cue->setCueType(std::move(type));
  return cue;
}

void VVisualCue::setCueType(std::string type) {
  // Skips reading the picture files again when the type is unchanged and the frames are already
  // loaded.
  if (type == cueType_ && !animImages_.empty()) return;
  cueType_ = std::move(type);
  animImages_.clear();
  for (const char* name : kFrameNames) {
    const std::filesystem::path path = imageFolder_ / name;
    animImages_.push_back({path, PictureSize(path)});
  }
}

void VVisualCue::orderFrontAtPoint(ViewPoint origin, ui::Window* over) {
  if (animImages_.empty()) setCueType(cueType_);
  // A cue still running is wound down first: its timer is cancelled and its window hidden, and the
  // window it was over is released before the new one is attached.
  if (timer_ != 0) toolkit_.loop().cancel(timer_);
  timer_ = 0;
  window_->hide();
  origin_ = origin;
  releaseOver();
  if (over != nullptr && !over->isClosed()) {
    over_ = over;
    window_->setParent(over);
    // When that window closes, stop unchains this handler while it is still running, which
    // ChainedHandler allows for by working on copies.
    overClosed_ = ChainHandler(over->onClosed, [this] { stop(); });
  }
  // The first frame at once, so the window never shows where it was last.
  showImageAtIndex(0, 1.0);
  window_->show();
  startDate_ = toolkit_.loop().now();
  timer_ = toolkit_.loop().after(kStep, [this] { visualTimerFired(); });
}

// The frame is centred on origin_: a 100 by 100 picture at (300, 200) gets its corner at (250,
// 150).
void VVisualCue::showImageAtIndex(std::size_t index, double alpha) {
  if (index >= animImages_.size()) return;
  const Frame& frame = animImages_[index];
  window_->setOpacity(alpha);
  if (ui::Control* image = window_->control(kImageControl)) image->setImage(frame.path);
  frameShown_ = index;
  window_->setFrame({origin_.x - frame.size.width / 2, origin_.y - frame.size.height / 2, frame.size.width,
                     frame.size.height});
}

void VVisualCue::visualTimerFired() {
  // The timer is one-shot and has fired, so its id is dropped before stop could try to cancel it.
  timer_ = 0;
  const std::chrono::milliseconds t = toolkit_.loop().now() - startDate_;
  if (t >= kDuration || animImages_.empty()) {
    stop();
    return;
  }
  // Whole frame times elapsed, wrapped round the frames: with two of them, a count of 5 shows
  // index 1. Past kOpaqueUntil the opacity falls in a straight line, reaching 0.5 halfway from
  // there to kDuration.
  const auto index = static_cast<std::size_t>(t / kFrameTime) % animImages_.size();
  const double alpha =
      t <= kOpaqueUntil ? 1.0 : static_cast<double>((kDuration - t).count()) / (kDuration - kOpaqueUntil).count();
  showImageAtIndex(index, alpha);
  timer_ = toolkit_.loop().after(kStep, [this] { visualTimerFired(); });
}

void VVisualCue::stop() {
  if (timer_ != 0) toolkit_.loop().cancel(timer_);
  timer_ = 0;
  window_->hide();
  releaseOver();
}

// Does nothing when no window is attached, so stop can be called repeatedly. Both fields are
// cleared as they are read, so a nested call finds nothing left to release.
void VVisualCue::releaseOver() {
  if (over_ == nullptr) return;
  ui::Window* over = std::exchange(over_, nullptr);
  window_->setParent(nullptr);
  UnchainHandler(over->onClosed, std::exchange(overClosed_, 0));
}

}  // namespace shell
