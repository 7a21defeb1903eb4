// A rich text whose links work with a single click (`VClickableTextView`).
// A text link (the program's own, such as a command) goes to the delegate
// with the index of its first character (in UTF-8 bytes); an address (a link with a scheme)
// opens with the desktop's handler, and only for the schemes a reader's
// browser may be handed (http, https, mailto): others are refused and
// logged. A press anywhere else goes on to what lies below; the text takes
// no selection and no caret.
//
//   VClickableTextView tip(*window->control("tipText"), toolkit);
//   tip.setDelegate([&](const std::string& link, std::size_t) { executor.execute(link); });
//   tip.setRuns({{"See "}, {"John 3:16", "jump|ref=bible.43.3.16"}});
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout.h"

namespace platform::ui {
class Toolkit;
}

namespace shell {

class VClickableTextView {
 public:
  using Delegate = std::function<void(const std::string& link, std::size_t characterIndex)>;

  VClickableTextView(platform::ui::Control& control, platform::ui::Toolkit& toolkit);
  ~VClickableTextView();
  VClickableTextView(const VClickableTextView&) = delete;
  VClickableTextView& operator=(const VClickableTextView&) = delete;

  void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
  void setRuns(std::vector<platform::ui::TextRun> runs);
  // A click on a link: the delegate's for a text link, the desktop's for an
  // address on the allow-list.
  void clickedOnLink(const std::string& link);

 private:
  platform::ui::Control& control_;
  platform::ui::Toolkit& toolkit_;
  Delegate delegate_;
};

// True for a link that starts with a URL scheme ("https:", "mailto:").
bool IsAddressLink(std::string_view link);
// The schemes an address may be opened with.
bool IsAllowedAddress(std::string_view link);

}  // namespace shell
