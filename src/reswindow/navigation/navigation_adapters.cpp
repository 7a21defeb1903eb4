/*
 * Puts the window's display and its resource object behind the two interfaces that navigation code
 * works with. Display calls are passed on almost unchanged, while resource calls also translate
 * between UTF-8 and UTF-16 text, turn result codes into empty answers and take charge of the
 * memory the resource hands out. Both adapters hold plain references and no state of their own.
 */
#include "reswindow/navigation/navigation_adapters.h"

#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_display.h"

namespace reswindow {

namespace {

class DisplayNavigation final : public NavigationDisplay {
 public:
  explicit DisplayNavigation(ResourceDisplay& display) : display_(display) {}

  std::optional<unicode::ustring> position() override {
    // A display without a title counts as having no place, so its position is not asked for at
    // all.
    if (display_.GetTitle() == nullptr) return std::nullopt;
    return display_.GetPosition();
  }
  bool cannotGoToPosition(const unicode::ustring& position) override {
    return display_.CannotGoToPosition(position);
  }
  bool cannotGoRelative(std::uint32_t step, const unicode::ustring& navigationID) override {
    return display_.CannotGoRelative(step, navigationID);
  }
  int goToPosition(const unicode::ustring& position, const unicode::ustring& navigationID) override {
    return display_.GoToPosition(position, navigationID);
  }
  int goToRelative(std::uint32_t step, const unicode::ustring& navigationID) override {
    return display_.GoToRelative(step, navigationID);
  }
  int goToSearchArticle(const unicode::ustring& article, const unicode::ustring& hit,
                        const unicode::ustring& navigationID) override {
    return display_.GoToSearchArticle(article, hit, navigationID);
  }
  int goToReference(const unicode::ustring& reference, const unicode::ustring& position,
                    const unicode::ustring& navigationID) override {
    return display_.GoToReference(reference, position, navigationID, 0);
  }

 private:
  ResourceDisplay& display_;
};

// The texts of a list the resource handed out, as UTF-8; none unless the
// call succeeded.
std::vector<std::string> Texts(HRESULT result, WideStrListHolder& list) {
  // Only S_OK counts as an answer; another success code such as S_FALSE gives an empty list too.
  // Null entries are skipped, so the result can be shorter than the list and its indexes need not
  // match.
  std::vector<std::string> texts;
  if (result != S_OK) return texts;
  for (std::uint32_t i = 0; i < list.size(); ++i)
    if (const char16_t* text = list.get()[i]) texts.push_back(UnicodeRangeToUTF8(std::u16string_view(text)));
  return texts;
}

class ResourceNavigation final : public NavigationResource {
 public:
  explicit ResourceNavigation(::WindowResource& resource) : resource_(resource) {}

  std::vector<std::string> referencesAt(const unicode::ustring& position, const unicode::ustring& dataType) override {
    WideStrListHolder references;
    // The largest 32-bit value leaves the number of references practically unlimited, since
    // callers are promised every one; positionsOf lets its caller set the limit instead.
    const HRESULT result = resource_.ConvertPositionToReferences(
        position.c_str(), dataType.c_str(), 0xFFFFFFFFu, 0, references.countSlot(), references.textsSlot());
    return Texts(result, references);
  }
  std::vector<std::string> positionsOf(const std::string& reference, std::uint32_t maximum) override {
    const unicode::ustring text = UTF8ToUString(reference.data(), reference.size());
    WideStrListHolder positions;
    const HRESULT result = resource_.ConvertReferenceToPositions(text.c_str(), maximum, 0, positions.countSlot(),
                                                                 positions.textsSlot());
    return Texts(result, positions);
  }
  std::optional<unicode::ustring> describe(const unicode::ustring& position) override {
    char16_t* text = nullptr;
    const HRESULT result = resource_.DescribePosition(position.c_str(), 0, &text);
    // Ownership is taken before the result is checked, so a buffer that came with a failure code
    // is freed as well.
    std::unique_ptr<char16_t[]> held(text);
    if (result != S_OK || held == nullptr) return std::nullopt;
    // The text is copied here, because the buffer goes away when this function returns.
    return unicode::ustring(held.get());
  }

 private:
  ::WindowResource& resource_;
};

}  // namespace

// The adapter keeps a reference to the display, so destroy the adapter first.
std::unique_ptr<NavigationDisplay> MakeNavigationDisplay(ResourceDisplay& display) {
  return std::make_unique<DisplayNavigation>(display);
}

std::unique_ptr<NavigationResource> MakeNavigationResource(::WindowResource& resource) {
  return std::make_unique<ResourceNavigation>(resource);
}

}  // namespace reswindow
