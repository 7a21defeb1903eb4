// A report window's calls into its page: the page's `UI` and `ReportUI`
// functions, each made as a call through the page's script engine with the
// action as an argument, so no action text is ever read as script (a quote
// or "</script>" in a collection's name stays text).
//
//   UI.OnExecuteAction(action)       nothing read back
//   UI.OnQueryActionText(action)     a string, else none
//   UI.OnQueryActionObject(list)     an array, read by index until an element
//                                    of another kind than the one asked for
//   UI.OnIsActionEnabled(action)     read as a truth value
//   ReportUI.OnGetLinkCommand()      a non-empty string, else none
//
// Without a page (before its window object is ready, after the window
// closed) every call answers none. A page that lacks the function, or fails
// in it, answers none too; the failure is logged at the debug level. Main
// thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_value.h"

namespace platform {
class ScriptEngine;
}

namespace reports {

class PageCalls {
 public:
  // The page's engine now, or null when there is no page to call.
  using EngineSource = std::function<platform::ScriptEngine*()>;
  // The facility failed calls are logged under.
  PageCalls(EngineSource engine, std::string facility);

  // No list is read past this many elements.
  static constexpr std::size_t kMaxListLength = 100000;

  void executeAction(const std::string& action);
  std::optional<std::string> queryActionText(const std::string& action);
  // The list's elements of the kind, from the first until one of another
  // kind; empty when the page answers no array.
  std::vector<platform::ScriptValue> queryActionObject(
      const std::string& list, platform::ScriptValueKind kind = platform::ScriptValueKind::String);
  // The page's answer as a truth value (a number: not 0; a string: not
  // empty); none when the page answers nothing.
  std::optional<bool> isActionEnabled(const std::string& action);
  std::optional<std::string> linkCommand();

  // Any function of the page by its dotted name; none without a page or on
  // failure.
  std::optional<platform::ScriptValue> call(const std::string& function, std::vector<platform::ScriptValue> arguments);

 private:
  EngineSource engine_;
  std::string facility_;
};

}  // namespace reports
