/*
 * Decides whether text takes the complex path and in which family, and keeps the state that aligns
 * and fills text. The free functions hold no state; the choice tests language first, then font
 * names, then letters. HostView's alignment depends on call order, since each setTextAlign also
 * replaces the remembered previous flags.
 */
#include "platform/view/host_view.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Without the spaces fontconfig family names carry ("Ezra SIL").
std::string Squeezed(std::string_view name) {
  std::string squeezed;
  squeezed.reserve(name.size());
  for (const char c : name) {
    if (c != ' ') squeezed += c;
  }
  return squeezed;
}

}  // namespace

bool isHebrewFamilyLanguage(std::uint16_t languageId) {
  static constexpr std::array<std::uint16_t, 6> kHebrew{1037, 1728, 2829, 4109, 4800, 6157};
  return std::find(kHebrew.begin(), kHebrew.end(), languageId) != kHebrew.end();
}

bool isComplexHebrewFace(std::string_view fontName) {
  const std::string name = Squeezed(fontName);
  // Case counts: "SBL Hebrew" matches, "sbl hebrew" does not.
  return name == "SBLHebrew" || name == "BibliaZR" || name == "EzraSIL" || name == "EzraSILSR";
}

bool requiresComplexLayout(std::uint16_t languageId, const DeviceFont* font, std::u16string_view text) {
  if (languageId == kSyriacLanguage) return true;
  // Hebrew letters under any other language id stay on the simple path.
  if (!isHebrewFamilyLanguage(languageId)) return false;
  if (font != nullptr && (isComplexHebrewFace(font->requestedName()) || isComplexHebrewFace(font->family())))
    return true;
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x0590 && c <= 0x05FF; });
}

std::string complexLayoutFamily(std::uint16_t languageId, const DeviceFont* font) {
  // Syriac keeps its font (none: the device's default, an empty name).
  if (languageId == kSyriacLanguage) return font != nullptr ? font->requestedName() : std::string();
  // Returns the name with its spaces kept, so "SBL Hebrew" is not rewritten.
  if (font != nullptr && Squeezed(font->requestedName()) == kComplexHebrewFace) return font->requestedName();
  return kComplexHebrewFace;
}

std::uint32_t HostView::setTextAlign(std::uint32_t flags) {
  const std::uint32_t previous = textAlign_;
  textAlign_ = flags;
  // Setting the same flags twice, or restoring old ones, still overwrites the history.
  lastTextAlign_ = previous;
  return previous;
}

std::uint16_t HostView::setLanguage(std::uint16_t languageId) {
  const std::uint16_t previous = language_;
  language_ = languageId;
  return previous;
}

bool HostView::alignsFromRight() const {
  if ((textAlign_ & 4) != 0) return true;
  // After flags 4 then 8 this is true; a second 8 makes the previous flags 8, so it turns false.
  return (textAlign_ & 8) != 0 && (textAlign_ & 2) == 0 && (lastTextAlign_ & 4) != 0;
}

std::optional<DeviceColor> HostView::emptyTextFill(const ViewRect& rect) const {
  if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
  // Height 5 gives the text colour, 6 the background.
  return rect.height > 5 ? backgroundColor_ : textColor_;
}

}  // namespace platform
