// The data type tester: a small window for trying data types by hand. Its
// parse tab reads a text with a data type and a language and shows the
// reference and its score; its render tab shows a reference in a language
// and a style. Both go through the registered bridge::DataTypeManager, so
// they show what pages and windows get, stand-in answers included (a text
// nothing reads shows itself with score 0).
//
// One tester, made by the first sharedInstance and kept until the shell
// releases it (its window must go before the toolkit does).
#pragma once

#include <memory>

namespace platform::ui {
class Toolkit;
class Window;
}  // namespace platform::ui

namespace shell {

class VDataTypeTester {
 public:
  // The style pop-up's items; each title in lower case is a style name.
  static constexpr const char* kStyleTitles[] = {"Long", "Short", "Display", "Browse"};

  // The one tester; the first call makes it over `toolkit`, later calls
  // answer it whatever toolkit they give.
  static VDataTypeTester& sharedInstance(platform::ui::Toolkit& toolkit);
  static void releaseSharedInstance();
  // The tester when one was made; null otherwise.
  static VDataTypeTester* existingInstance();

  ~VDataTypeTester();
  VDataTypeTester(const VDataTypeTester&) = delete;
  VDataTypeTester& operator=(const VDataTypeTester&) = delete;

  // Centres the window on the main screen and makes it key and front.
  void bringWindowToFront();
  // The Parse and Render buttons (and Return in their tabs' fields). Each
  // clears its results first and stops there when a field it reads is empty.
  void doParse();
  void doRender();

  platform::ui::Window* window() const { return window_.get(); }

 private:
  explicit VDataTypeTester(platform::ui::Toolkit& toolkit);
  void makeWindow();

  platform::ui::Toolkit& toolkit_;
  std::unique_ptr<platform::ui::Window> window_;
};

}  // namespace shell
