// Alerts: a message, an explanation and buttons, answered with the chosen
// button's code (1000 for the first, as the shell's callers expect).
#pragma once

#include <string>
#include <vector>

namespace platform::ui {

inline constexpr int kAlertFirstButton = 1000;

struct AlertButton {
  std::string title;
  std::string identifier;  // accessible id; tests answer by it
};

struct Alert {
  enum class Style { kWarning, kInformational, kCritical };

  std::string identifier;
  Style style = Style::kWarning;
  std::string message;
  std::string information;
  std::vector<AlertButton> buttons;  // the first is the default; none: one "OK"
};

}  // namespace platform::ui
