/*
 * Builds the display window over a resource's title and ties the two to the display through
 * LinkDisplay. The resource calls Attach, which makes the window first, then prepares the title
 * and links the window last. Data-type options have to be set before that call to reach the title,
 * as they are read only there.
 */
#include "resource/display/kardo_resource_display.h"

#include <exception>

#include "core/com/class_registry.h"
#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "resource/kardo/kardo_resource.h"

namespace KardoRes {
namespace {

const ClassRegistration<CKardoResourceDisplay> kRegisterDisplay(CLSID_KardoRes_KardoResourceDisplay);

}  // namespace

CKardoResourceDisplay::CKardoResourceDisplay() = default;

CKardoResourceDisplay::~CKardoResourceDisplay() {
  // The link is dropped while the window still exists, so it never points at a freed one.
  LinkDisplay(nullptr, nullptr);
  window_.reset();
}

HRESULT CKardoResourceDisplay::QueryInterface(InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (iid == IID_IUnknown) {
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT CKardoResourceDisplay::SetSettingsCallback(IUnknown* callback) {
  ResUtil::CQelResourceSettingsCallbackConsumerImpl<CKardoResourceDisplay>::SetSettingsCallback(callback);
  return S_OK;
}

void CKardoResourceDisplay::Attach(CKardoResource* resource, bool /*popup*/) {
  try {
    attachedResource_ = resource;
    // A second attach replaces the window the first made.
    LinkDisplay(this, nullptr);
    window_ = std::make_unique<CFEdit>();
    // From here an early return leaves a window that has no title and is not linked.
    if (resource == nullptr) return;
    CTitle* title = resource->title();
    if (title == nullptr) return;
    attachedTitle_ = title;
    if (IQelDataTypeOptions* options = GetDataTypeOptions()) title->SetDataTypeOptions(options);
    title->SetDataTypeManager(nullptr, nullptr);
    // The window gets its title before it is linked, so the link is made only to a window that has
    // one.
    window_->SetTitle(title);
    LinkDisplay(this, window_.get());
    // The top margin is read back and passed unchanged, so only the horizontal one is altered.
    window_->SetMargins(kHorizontalMargin, window_->GetTopMargin());
  } catch (const std::exception&) {
    // Attaching reports nothing; what was done so far stays.
    if (LogLevelEnabled(kLogDebug))
      LogMessage(kLogDebug, "KardoRes", "Display not attached: %s", util::DescribeCurrentException().c_str());
  } catch (...) {
    // Catches what does not derive from std::exception, so that nothing thrown above reaches the
    // resource.
    if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, "KardoRes", "Display not attached");
  }
}

}  // namespace KardoRes
