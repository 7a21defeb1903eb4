/*
 * Presents one `WindowResource` to the display as a `DisplayResource`. The adapter keeps no state
 * but the reference, so each call goes straight to the resource, its title or its navigation
 * index. The work lies in translation: result codes, out parameters and raw buffers become
 * optionals that own their data. In the methods that return an optional, "no answer" and "failed"
 * both come back empty; only the metadata lookup turns a failure into an exception.
 */
#include "reswindow/window_resource_adapter.h"

#include <memory>

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "indexes/position/position_lookup.h"
#include "layout/title/title.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "searchindex/navigation_index.h"

namespace reswindow {

namespace {

// A text handed out by an operation: taken over and freed here.
std::optional<unicode::ustring> TakeText(HRESULT result, char16_t* text) {
  // Ownership is taken before the result is looked at, so a buffer that arrives with a code other
  // than S_OK is freed as well.
  std::unique_ptr<char16_t[]> held(text);
  // S_FALSE counts as no text here, though it is a success code.
  if (result != S_OK || held == nullptr) return std::nullopt;
  return unicode::ustring(held.get());
}

class WindowResourceAdapter final : public DisplayResource {
 public:
  explicit WindowResourceAdapter(::WindowResource& resource) : resource_(resource) {}

  CTitle* GetTitleObject() override { return resource_.GetTitleObject(); }
  ::WindowResource* windowResource() override { return &resource_; }

  std::optional<ParsedDisplayPosition> ParsePosition(const unicode::ustring& text) override {
    CTitle* title = resource_.GetTitleObject();
    if (title == nullptr || text.empty()) return std::nullopt;
    // One unit more than the longest tail leaves room for the terminator, and the zero fill makes
    // the anchor read as empty when nothing is written to it.
    char16_t anchor[HvrUtil::kPositionTailUnits + 1] = {};
    ParsedDisplayPosition parsed;
    if (!HvrUtil::GetPositionFromString(title, text.c_str(), parsed.article, parsed.offset, parsed.length, anchor))
      return std::nullopt;
    parsed.anchor = unicode::ustring(anchor);
    return parsed;
  }

  std::optional<unicode::ustring> DescribePosition(const unicode::ustring& position) override {
    // Starting from null lets `TakeText` run whatever the call does: if nothing is written, there
    // is nothing to free.
    char16_t* text = nullptr;
    const HRESULT result = resource_.DescribePosition(position.c_str(), 0, &text);
    return TakeText(result, text);
  }

  bool GetRelativePosition(std::int32_t article, std::int32_t offset, std::uint32_t direction,
                           const unicode::ustring& navigationID, std::int32_t& outArticle,
                           std::int32_t& outOffset) override {
    return resource_.GetRelativePosition(article, offset, direction, navigationID.c_str(), outArticle, outOffset);
  }

  std::optional<std::int32_t> ScoreReference(const unicode::ustring& reference) override {
    std::int32_t score = 0;
    // Any success code keeps the score, unlike the text operations, which insist on S_OK.
    if (Failed(resource_.ScoreReference(reference.c_str(), 0, 0, &score))) return std::nullopt;
    return score;
  }

  std::optional<unicode::ustring> FirstReferencePosition(const unicode::ustring& reference,
                                                         std::uint32_t option) override {
    // The holder owns the returned list, so the first text is copied into a string before the
    // holder goes out of scope.
    WideStrListHolder positions;
    const HRESULT result =
        resource_.ConvertReferenceToPositions(reference.c_str(), 1, option, positions.countSlot(), positions.textsSlot());
    if (result != S_OK || positions.size() == 0 || positions.get()[0] == nullptr) return std::nullopt;
    return unicode::ustring(positions.get()[0]);
  }

  std::optional<ParsedDisplayPosition> ReferenceRange(const unicode::ustring& reference) override {
    // The navigation index knows each reference's span.
    SearchUtil::CNavigationIndex* navigation = resource_.stockIndexes().GetNavigationIndex(0);
    SearchUtil::CArticleOffsetRange range;
    // A parsed position has one article and one length, so a span that crosses articles cannot be
    // expressed and is refused, as is an empty or reversed one. The offset check also keeps the
    // unsigned length below from wrapping. Article 7 from 120 to 150 gives offset 120 and length
    // 30; 7 to 8 gives nothing.
    if (navigation == nullptr ||
        !navigation->GetReferenceRange(std::u16string_view(reference.c_str(), reference.size()), range) ||
        range.StartArticle() != range.EndArticle() || range.EndOffset() <= range.StartOffset())
      return std::nullopt;
    ParsedDisplayPosition covered;
    covered.article = range.StartArticle();
    covered.offset = static_cast<std::uint32_t>(range.StartOffset());
    covered.length = static_cast<std::uint32_t>(range.EndOffset() - range.StartOffset());
    return covered;
  }

  std::optional<unicode::ustring> SearchArticlePosition(const unicode::ustring& article,
                                                        const unicode::ustring& hit) override {
    char16_t* text = nullptr;
    const HRESULT result = resource_.ConvertSearchArticleToPosition(article.c_str(), hit.c_str(), 0, &text);
    return TakeText(result, text);
  }

  XmlDom::XmlElement MetadataElement() override {
    void* element = nullptr;
    const HRESULT result = resource_.GetMetadataElement(InterfaceId{}, &element);
    // Failure codes leave by exception here; what remains is success without an element, which the
    // next check answers with a null element.
    ThrowIfFailed(result);
    if (result != S_OK || element == nullptr) return {};
    return *static_cast<XmlDom::XmlElement*>(element);
  }

 private:
  ::WindowResource& resource_;
};

}  // namespace

std::unique_ptr<DisplayResource> MakeWindowResourceAdapter(::WindowResource& resource) {
  return std::make_unique<WindowResourceAdapter>(resource);
}

}  // namespace reswindow
