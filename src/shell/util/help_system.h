// Opening a page of the program's help. The help book is shown by a help
// window that a page host provides; until one is installed the request is
// logged and nothing opens.
#pragma once

#include <string_view>

#include "frontend/shell.h"

namespace shell {

class HelpBook {
 public:
  virtual ~HelpBook() = default;
  virtual void openHelpAnchor(std::string_view anchor) = 0;
};

class HelpSystem final : public Help {
 public:
  // The book stays the caller's; null: no help installed.
  explicit HelpSystem(HelpBook* book = nullptr) : book_(book) {}
  void setHelpBook(HelpBook* book) { book_ = book; }

  // Opens the anchor in the book; without one, logs a warning under
  // "Application" (when warnings are logged).
  void openHelpAnchor(std::string_view anchor) override;

 private:
  HelpBook* book_;
};

}  // namespace shell
