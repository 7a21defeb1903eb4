// The starburst that marks where a jump landed (`VVisualCue`): a borderless
// window above everything, letting presses through, that shows the two frames
// "Starburst.png" and "Starburst2.png" (system data, Cue/) centred on a point
// of the screen for one second, alternating every 0.2 s, and hides.
//
//   VVisualCue cue(toolkit);
//   cue.orderFrontAtPoint({400, 300}, &resourceWindow);
//
// Shown again while it runs, it starts over at the new point. Shown over a
// window, it ends at once when that window closes. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/view/geometry.h"

namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class VVisualCue {
 public:
  // A step every 0.05 s; frames alternate every 0.2 s; hidden after 1 s, the
  // last quarter fading out.
  static constexpr std::chrono::milliseconds kStep{50};
  static constexpr std::chrono::milliseconds kFrameTime{200};
  static constexpr std::chrono::milliseconds kDuration{1000};
  static constexpr std::chrono::milliseconds kOpaqueUntil{750};

  // `imageFolder` holds the frames; empty: the system data's Cue folder.
  explicit VVisualCue(platform::ui::Toolkit& toolkit, std::filesystem::path imageFolder = {});
  ~VVisualCue();
  VVisualCue(const VVisualCue&) = delete;
  VVisualCue& operator=(const VVisualCue&) = delete;

  static std::unique_ptr<VVisualCue> visualcueWithType(platform::ui::Toolkit& toolkit, std::string type,
                                                       std::filesystem::path imageFolder = {});

  const std::string& cueType() const { return cueType_; }
  // Every type shows the starburst.
  void setCueType(std::string type);

  // Shows the cue centred at a screen point (y upwards), starting the
  // animation over. With `over`, the cue stays above that window and ends
  // when it closes.
  void orderFrontAtPoint(platform::ViewPoint origin, platform::ui::Window* over = nullptr);
  // One frame at an opacity, the window sized to the image around the origin.
  void showImageAtIndex(std::size_t index, double alpha);
  // One animation step.
  void visualTimerFired();
  // Hides the cue and stops the animation.
  void stop();

  bool isRunning() const { return timer_ != 0; }
  platform::ui::Window& window() { return *window_; }
  std::size_t frameShown() const { return frameShown_; }
  platform::ViewPoint origin() const { return origin_; }

 private:
  struct Frame {
    std::filesystem::path path;
    platform::ViewSize size;
  };
  void releaseOver();

  platform::ui::Toolkit& toolkit_;
  std::filesystem::path imageFolder_;
  std::unique_ptr<platform::ui::Window> window_;
  platform::TimerId timer_ = 0;
  std::string cueType_;
  std::vector<Frame> animImages_;
  std::chrono::milliseconds startDate_{0};
  platform::ViewPoint origin_;
  std::size_t frameShown_ = 0;
  // The window shown over (it must outlive the cue or close first) and our
  // place in its close handler while we run.
  platform::ui::Window* over_ = nullptr;
  std::uint64_t overClosed_ = 0;
};

}  // namespace shell
