/*
 * Reads and changes the texts of one annotation, found through the owner of its child list.
 * SetAttribute is entered twice for an outside change: first it wraps the change in a command and
 * has the set run it, then the command calls it again and ChangeRecord writes the record. The
 * script accessors turn failures into milder results.
 */
#include "tools/annotations/qel_annotation.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "tools/annotations/annotations_undo.h"
#include "tools/annotations/qel_annotations.h"

namespace Annotations {

void CQelAnnotation::Attach(CQelAnnotations* set, AnnotationsData* store, AnnotationList* list) {
  set_ = set;
  store_ = store;
  list_ = list;
}

unicode::ustring CQelAnnotation::Id() const {
  // The owner is filled in by InsertIntoList, so an entry that has not been put into a list yet
  // has an empty id here and a null Record().
  return list_ != nullptr && list_->owner != nullptr ? list_->owner->first : unicode::ustring();
}

AnnotationRecord* CQelAnnotation::Record() const {
  return list_ != nullptr && list_->owner != nullptr ? &list_->owner->second : nullptr;
}

HRESULT CQelAnnotation::GetAttribute(std::uint32_t number, char16_t** text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  // A missing record or a number without a text gives an empty string, not an error.
  return MethodFrame([&] {
    const AnnotationRecord* record = Record();
    const std::optional<std::size_t> index = RecordTextIndex(number);
    *text = WideStrDupOrThrow(record != nullptr && index ? record->texts[*index].c_str() : u"");
  });
}

HRESULT CQelAnnotation::SetAttribute(std::uint32_t number, const char16_t* text) {
  return MethodFrame([&] {
    if (set_ != nullptr && set_->executing()) {
      ChangeRecord(number, text);
      return;
    }
    // From outside a command the change runs as one, so that the set
    // records the value it replaces.
    if (set_ == nullptr) ThrowResult(E_UNEXPECTED);
    WideStrArrayHolder current;
    // The old value must be read before the command runs, because the command hands it to its
    // inverse.
    ThrowIfFailed(GetAttribute(number, current.receive()));
    // This command lives only for the call. The inverse it makes holds its own copies of the id
    // and both values.
    AnnotationSetAttributeDataCommand<unicode::ustring> command(*set_, Id(), number, unicode::ustring(current.get()),
                                                                unicode::ustring(text));
    set_->Run(command);
  });
}

void CQelAnnotation::ChangeRecord(std::uint32_t number, const char16_t* text) {
  // Each early return here is silent, so SetAttribute reports no failure for a refused change. The
  // modification time moves only when a text is stored.
  if (static_cast<IQelAnnotation*>(this)->Call(kEditGateSlot, nullptr) == 0) return;
  AnnotationRecord* record = Record();
  if (record == nullptr || record->readOnly != 0) return;
  const std::optional<std::size_t> index = RecordTextIndex(number);
  if (!index) return;
  record->texts[*index] = unicode::ustring(text);
  record->modificationTime = CurrentModificationTime();
}

HRESULT CQelAnnotation::Application(void** application) {
  if (application == nullptr) return E_POINTER;
  return Accessor(GetApplication(IID_IUnknown, application));
}

HRESULT CQelAnnotation::Parent(void** parent) {
  if (parent == nullptr) return E_POINTER;
  return Accessor(GetParent(IID_IUnknown, parent));
}

HRESULT CQelAnnotation::Number(std::int32_t* number) {
  if (number == nullptr) return E_POINTER;
  std::int32_t value = 0;
  const HRESULT hr = static_cast<IQelAnnotation*>(this)->Call(kAnnotationNumberSlot, &value);
  *number = hr < 0 ? -1 : value;
  return S_OK;
}

HRESULT CQelAnnotation::Comments(void** comments) {
  if (comments == nullptr) return E_POINTER;
  *comments = nullptr;
  // The comments would be asked for as DIQelAnnotationComments.
  return static_cast<IQelAnnotation*>(this)->Call(kAnnotationCommentsSlot, comments);
}

}  // namespace Annotations

// An object made through this registration has no set or list until Attach: its texts read as
// empty and SetAttribute fails with E_UNEXPECTED.
const ClassRegistration<Annotations::CQelAnnotation> kRegisterQelAnnotation(CLSID_Annotations_QelAnnotation);
