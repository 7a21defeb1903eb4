// The news feeds and the Alerts window as the program wires them: the feeds
// over libcurl with their caches in the caches folder's "RSS", registered as
// shell::NewsFeeds for the home page; new alerts go to the tips panel, and
// the Alerts window is made on first use.
//
//   NewsParts news({toolkit, defaults, notifications, &help, [&] { return tips.get(); }});
//   news.loadRSSFeeds();
//
// Main thread only. Its destruction cancels the running downloads and joins
// their threads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace platform {
class Http;
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Toolkit;
}
namespace frontend {
template <class Interface>
class Registration;
}
namespace shell {
class Help;
class NewsFeeds;
class VAlertsWindowController;
class VRSSFeedController;
class VTipController;
}  // namespace shell

namespace app {

struct NewsPartsServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  shell::Help* help = nullptr;
  // The tips panel, once made (null before).
  std::function<shell::VTipController*()> tips{};
  // Null: libcurl's.
  std::unique_ptr<platform::Http> http{};
  // Empty: Folders::caches() / "RSS".
  std::filesystem::path cacheFolder{};
};

class NewsParts {
 public:
  explicit NewsParts(NewsPartsServices services);
  ~NewsParts();
  NewsParts(const NewsParts&) = delete;
  NewsParts& operator=(const NewsParts&) = delete;

  void loadRSSFeeds();
  // The Alerts window, made at the first call, to the front.
  void openAlertsWindow();

  shell::VRSSFeedController& feeds() { return *feeds_; }
  shell::VAlertsWindowController* alertsWindow() const { return alerts_.get(); }

 private:
  shell::VAlertsWindowController& makeAlertsWindow();

  platform::ui::Toolkit& toolkit_;
  platform::UserDefaults& defaults_;
  shell::Help* help_;
  std::function<shell::VTipController*()> tips_;
  // Before the feeds, which cancel their downloads as they go.
  std::unique_ptr<platform::Http> http_;
  std::unique_ptr<shell::VRSSFeedController> feeds_;
  std::unique_ptr<frontend::Registration<shell::NewsFeeds>> registration_;
  std::unique_ptr<shell::VAlertsWindowController> alerts_;
};

}  // namespace app
