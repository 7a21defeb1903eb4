/*
 * Builds styled runs and reduces them to what a toolkit control takes. Each longer overload calls
 * a shorter one and then sets its own fields, so a change in the first reaches them all. Negative
 * spacing and a missing font keep the defaults of TextRun.
 */
#include "shell/util/text_runs.h"

#include <utility>

#include "core/log/assertion.h"

namespace shell {

TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font) {
  TextRun run;
  run.text = std::move(text);
  if (font) run.font = std::move(*font);
  return run;
}

TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font, double spacingAfter) {
  TextRun run = AttributedStringFromString(std::move(text), std::move(font));
  if (spacingAfter >= 0) run.spacingAfter = spacingAfter;
  return run;
}

TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font, double spacingBefore,
                                   double spacingAfter, std::optional<platform::DeviceColor> color,
                                   std::optional<double> tabStop) {
  TextRun run = AttributedStringFromString(std::move(text), std::move(font), spacingAfter);
  if (spacingBefore >= 0) run.spacingBefore = spacingBefore;
  // From this overload on a missing colour becomes opaque black, whereas the shorter ones leave it
  // unset.
  run.color = color.value_or(platform::DeviceColor{0, 0, 0, 1});
  run.tabStop = tabStop;
  return run;
}

TextRun AttributedStringFromString(std::string text, std::optional<TextFont> font, double spacingBefore,
                                   double spacingAfter, std::optional<platform::DeviceColor> color,
                                   std::string link, std::optional<double> tabStop) {
  VESTAMAR_ASSERT(!link.empty());
  // Six arguments select the overload without a link.
  TextRun run =
      AttributedStringFromString(std::move(text), std::move(font), spacingBefore, spacingAfter, color, tabStop);
  run.link = std::move(link);
  run.cursor = platform::ui::CursorShape::kPointingHand;
  return run;
}

std::vector<platform::ui::TextRun> ToolkitRuns(const std::vector<TextRun>& runs) {
  std::vector<platform::ui::TextRun> shown;
  shown.reserve(runs.size());
  for (const TextRun& run : runs) {
    // Font family, size, colour, tab stop, cursor and spacing before are dropped here; the unset
    // spacing of -1 becomes 0, while 12 stays 12.
    shown.push_back({run.text, run.link, run.font.bold, run.spacingAfter > 0 ? run.spacingAfter : 0});
  }
  return shown;
}

}  // namespace shell
