// The range's life: creation, binding to a resource and its title, copies,
// and the class registration.
#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "indexes/book/bk_index.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_resource.h"

namespace KardoRes {

// Binds a range to a resource and its title, copies one range's state onto another and registers
// the class under its CLSID. A range starts unbound; Init stores the checked pointers and then has
// the bounds set from the title, while CopyFrom takes the binding, ends and bounds of another
// range as they are.
CKardoResourceTextRange::CKardoResourceTextRange() = default;

CKardoResourceTextRange::~CKardoResourceTextRange() = default;

void CKardoResourceTextRange::Init(ITextRangeResource* resource, CTitle* title) {
  CheckArgument(resource != nullptr);
  CheckArgument(title != nullptr);
  resource_ = resource;
  title_ = title;
  stockIndex_ = resource->HasStockIndex();
  if (stockIndex_)
    stockDataTypes_ = resource->GetTextRangeStockDataTypes();
  else
    navigation_ = resource->GetTextRangeReferenceNavigation();
  // Without a book index articleIndex_ stays null, and LoadArticle then refuses each article
  // number.
  indexes::CBkIndex* book = title->GetBkIndex();
  articleIndex_ = book != nullptr ? book->GetArticleIndex() : nullptr;
  SetBoundsFromTitle();
}

// Leaves article_, uncachedArticle_ and source_ alone, so the copy loads its articles itself.
void CKardoResourceTextRange::CopyFrom(const CKardoResourceTextRange& other) {
  resource_ = other.resource_;
  title_ = other.title_;
  articleIndex_ = other.articleIndex_;
  navigation_ = other.navigation_;
  stockDataTypes_ = other.stockDataTypes_;
  view_ = other.view_;
  popup_ = other.popup_;
  stockIndex_ = other.stockIndex_;
  start_ = other.start_;
  end_ = other.end_;
  lower_ = other.lower_;
  upper_ = other.upper_;
}

// Compares ids rather than pointers; an unbound range matches nothing, not even another unbound
// one.
bool CKardoResourceTextRange::IsSameResource(const CKardoResourceTextRange& other) const {
  if (resource_ == nullptr || other.resource_ == nullptr) return false;
  return resource_->GetTextRangeResourceId() == other.resource_->GetTextRangeResourceId();
}

}  // namespace KardoRes

const ClassRegistration<KardoRes::CKardoResourceTextRange> kRegisterKardoResourceTextRange(
    CLSID_KardoRes_KardoResourceTextRange);
