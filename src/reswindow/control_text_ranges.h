// The text ranges of an open resource window as pages reach them
// (`VResourceControlTextRanges`, the view's "TextRanges"): a range from the
// window's selection or place, a range selected in the window, and the
// resource object's factory for positions. Ranges it makes belong to a
// resource object of their own, not to the window's "Resource". Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frontend/bridge.h"

namespace reswindow {

class VResourceController;

class VResourceControlTextRanges final : public platform::ScriptHostObject {
 public:
  // A page's resource object of a resource ID; null when there is none.
  using ResourceOpener = std::function<std::shared_ptr<bridge::ResourceObject>(const std::string& resourceID)>;

  // The window is not kept alive: once it has gone, every call answers its
  // empty result.
  VResourceControlTextRanges(std::weak_ptr<VResourceController> window, ResourceOpener openResource)
      : window_(std::move(window)), openResource_(std::move(openResource)) {}
  const platform::ScriptClass& scriptClass() const override;

  // The selection; without one, the window's place. Null (logged) without
  // an engine window.
  std::shared_ptr<bridge::TextRangeObject> createRangeFromSelection();
  // Shows and selects the range in the window; a range the window refuses
  // (another resource's) selects nothing and is logged.
  void selectRange(bridge::TextRangeObject& range);
  std::shared_ptr<bridge::TextRangeObject> createRangeFromPosition(const std::string& position);
  std::string convertRangeToPosition(bridge::TextRangeObject& range);

 private:
  std::shared_ptr<bridge::ResourceObject> resourceObject(const VResourceController& window) const;

  std::weak_ptr<VResourceController> window_;
  ResourceOpener openResource_;
};

}  // namespace reswindow
