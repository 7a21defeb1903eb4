// Runs of styled text that the shell's small windows append into their rich
// texts (tips, news, alerts): a font, paragraph spacing, a colour, one tab
// stop and a link that shows the pointing hand.
//
//   std::vector<TextRun> body = {
//       AttributedStringFromString("Hover a word", std::nullopt, 12),
//       AttributedStringFromString("More", TextFont{.bold = true}, 12, 12, std::nullopt, "jump|res=KJV", std::nullopt)};
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/view/geometry.h"

namespace shell {

// An empty family is the system font; size 0 the system font size.
struct TextFont {
  std::string family{};
  double size = 0;
  bool bold = false;
  friend bool operator==(const TextFont&, const TextFont&) = default;
};

struct TextRun {
  std::string text{};
  TextFont font{};
  // Paragraph spacing in points; negative keeps the default.
  double spacingBefore = -1;
  double spacingAfter = -1;
  std::optional<platform::DeviceColor> color{};  // the default colour when none
  std::optional<double> tabStop{};               // replaces the default stops
  std::string link{};                            // a command string or an address
  platform::ui::CursorShape cursor = platform::ui::CursorShape::kArrow;
};

// The text in the font (the system font when none).
TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font);
// Also with the spacing after the paragraph, when it is 0 or more.
TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font, double spacingAfter);
// Also with spacing before, the colour (black when none) and the one tab stop.
TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font, double spacingBefore,
                                   double spacingAfter, std::optional<platform::DeviceColor> color,
                                   std::optional<double> tabStop);
// Also a link, shown with the pointing hand; the link must not be empty.
TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font, double spacingBefore,
                                   double spacingAfter, std::optional<platform::DeviceColor> color,
                                   std::string link, std::optional<double> tabStop);

// What a rich-text control shows of the runs: the text, its link, bold
// faces as strong, and the spacing after paragraphs.
std::vector<platform::ui::TextRun> ToolkitRuns(const std::vector<TextRun>& runs);

}  // namespace shell
