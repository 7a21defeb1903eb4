// The engine's text ranges as the window's text-range part: each range is a
// KardoRes::CKardoResourceTextRange over the window's resource object and
// its title.
#include <memory>

#include "core/interfaces/resource_text_range.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/window/window_resource.h"

namespace {

class EngineTextRange final : public resource_window::TextRange {
 public:
  EngineTextRange(::WindowResource* resource, CTitle* title) : resource_(resource) { range_.Init(resource, title); }

  void GetStart(std::uint32_t& article, std::int32_t& offset, std::int32_t& length) const override {
    range_.GetPosition(article, offset, length);
  }

  // A text that is neither a position nor a saved range of this resource
  // (damaged forms included) sets nothing.
  bool SetFromString(const char16_t* text) override {
    if (text == nullptr) return false;
    return range_.SetFromPositionString(text) == 0 || range_.RestoreFromText(text);
  }

  int SetFromPosition(const char16_t* position) override {
    return position != nullptr ? range_.SetFromPositionString(position) : 1;
  }

  int MoveRangeEndPoint(std::int32_t endPoint, const char16_t* unit, std::int32_t mode, std::int32_t count,
                        std::int32_t* moved) override {
    return range_.Move(endPoint, unit, mode, count, moved) == S_OK ? 0 : 1;
  }

  unicode::ustring GetPositionString() const override {
    std::uint32_t article = 0;
    std::int32_t offset = 0;
    std::int32_t length = 0;
    range_.GetPosition(article, offset, length);
    return resource_->FormatPosition(SearchUtil::CArticleOffsetRange(article, static_cast<std::uint32_t>(offset), 0));
  }

 private:
  ::WindowResource* resource_;  // not owned
  KardoRes::CKardoResourceTextRange range_;
};

class EngineTextRanges final : public resource_window::TextRanges {
 public:
  void Attach(::WindowResource* resource, CTitle* title) override {
    resource_ = resource;
    title_ = title;
  }

  std::unique_ptr<resource_window::TextRange> CreateTextRange() override {
    if (resource_ == nullptr || title_ == nullptr) return nullptr;
    return std::make_unique<EngineTextRange>(resource_, title_);
  }

 private:
  ::WindowResource* resource_ = nullptr;  // not owned
  CTitle* title_ = nullptr;              // not owned
};

}  // namespace

std::shared_ptr<resource_window::TextRanges> MakeEngineTextRanges() { return std::make_shared<EngineTextRanges>(); }
