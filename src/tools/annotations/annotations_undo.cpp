/*
 * Carries out changes to an annotation set and keeps what would reverse them. Each Execute makes
 * its change through the set or an annotation object and then builds the opposite command from the
 * values it used. The undo stack's Record files such inverses in the newest transaction, opening
 * one when needed.
 */
#include "tools/annotations/annotations_undo.h"

#include <ostream>

#include "core/com/check.h"
#include "core/log/log.h"
#include "core/log/loglib.h"
#include "tools/annotations/qel_annotation.h"
#include "tools/annotations/qel_annotations.h"

namespace Annotations {

namespace {

constexpr const char* kTransactionFacility = "AnnotationsTransaction";

void NoteClosingOpenExplicitTransaction() {
  loglib::Entry entry(loglib::Logger::instance(), loglib::Entry::kTrace, __FILE__, __LINE__, "BeginTransaction");
  entry.writeHeader("Annotations");
  if (entry.enabled()) {
    entry.stream() << "AnnotationsUndo"
                   << "BeginTransaction called when there is an open explicit transaction; closing it."
                   << "\n";
  }
}

}  // namespace

AnnotationsAddAnnotationCommand::AnnotationsAddAnnotationCommand(CQelAnnotations& set, std::uint32_t position,
                                                                 std::uint32_t* positionUsed, InterfaceId iid,
                                                                 void** annotation, AnnotationEntry& entry)
    : set_(&set),
      position_(position),
      positionUsed_(positionUsed),
      iid_(iid),
      annotation_(annotation),
      entry_(&entry) {}

std::unique_ptr<IAnnotationsCommand> AnnotationsAddAnnotationCommand::Execute() {
  // A local receives the position because the inverse needs it even when the caller passed no
  // pointer. The caller's variable is written only after the insertion has succeeded.
  std::uint32_t used = 0;
  set_->PerformInsertion(*entry_, position_, &used, iid_, annotation_);
  if (positionUsed_ != nullptr) *positionUsed_ = used;
  return std::make_unique<AnnotationsRemoveAnnotationCommand>(*set_, used, *entry_);
}

AnnotationsRemoveAnnotationCommand::AnnotationsRemoveAnnotationCommand(CQelAnnotations& set, std::uint32_t position,
                                                                       AnnotationEntry& entry)
    : set_(&set), position_(position), entry_(&entry) {}

std::unique_ptr<IAnnotationsCommand> AnnotationsRemoveAnnotationCommand::Execute() {
  ThrowIfFailed(static_cast<IQelAnnotations*>(set_)->Call(kRemoveAnnotationSlot, &position_));
  // The inverse has no caller waiting for a position or an object, so both pointers are null.
  return std::make_unique<AnnotationsAddAnnotationCommand>(*set_, position_, nullptr, IID_IUnknown, nullptr,
                                                           *entry_);
}

template <class Value>
AnnotationSetAttributeDataCommand<Value>::AnnotationSetAttributeDataCommand(CQelAnnotations& set,
                                                                            unicode::ustring id,
                                                                            std::uint32_t number,
                                                                            Value previousValue, Value value)
    : set_(&set),
      id_(std::move(id)),
      number_(number),
      previousValue_(std::move(previousValue)),
      value_(std::move(value)) {}

template <class Value>
std::unique_ptr<IAnnotationsCommand> AnnotationSetAttributeDataCommand<Value>::Execute() {
  // The set's own store is searched directly: its FindAnnotation is not
  // provided here.
  if (AnnotationEntry* entry = set_->store().FindEntry(id_)) {
    const std::unique_ptr<CQelAnnotation> annotation = set_->NewAnnotationObject(*entry);
    // Relies on the set's executing() being true here: SetAttribute then changes the record
    // directly. Otherwise it would wrap the change in another command of this kind.
    ThrowIfFailed(annotation->SetAttribute(number_, value_.c_str()));
  }
  // The two values trade places: a change from "a" to "b" yields an inverse with previous value
  // "b" and value "a". A read-only record also gets here, since SetAttribute skips it without
  // failing.
  return std::make_unique<AnnotationSetAttributeDataCommand>(*set_, id_, number_, value_, previousValue_);
}

// The member templates are defined only here and the header declares this instantiation extern, so
// another Value type needs its own line, and a c_str() for Execute.
template class AnnotationSetAttributeDataCommand<unicode::ustring>;

void AnnotationsTransaction::Close() {
  if (!open_) {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, kTransactionFacility, "Close() called on transaction that is not open.");
    return;
  }
  open_ = false;
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, kTransactionFacility, "Closing transaction.");
}

void AnnotationsUndoStack::OpenTransaction(bool isExplicit) {
  // Closing the newest before each push keeps at most one transaction open, and that one is the
  // last. Record depends on this, as it looks only at the back.
  if (!transactions_.empty() && transactions_.back().isOpen()) {
    AnnotationsTransaction& newest = transactions_.back();
    if (newest.isExplicit()) NoteClosingOpenExplicitTransaction();
    newest.Close();
  }
  transactions_.emplace_back(isExplicit);
}

void AnnotationsUndoStack::Record(std::unique_ptr<IAnnotationsCommand> inverse) {
  // The empty test must come first, since back() needs an element. A transaction opened here stays
  // open, so later changes join it until it is closed or another is opened.
  if (transactions_.empty() || !transactions_.back().isOpen()) OpenTransaction(false);
  transactions_.back().Append(std::move(inverse));
}

}  // namespace Annotations
