// "Annotations.QelAnnotations": an in-memory set of annotations. Every
// change runs as a command whose inverse the set records in its newest
// transaction (annotations_undo.h). Counting, item access, adding, inserting
// and opening transactions are provided; loading, saving, removing, finding,
// undo, redo and the remote and clipboard operations answer -1. Nothing is
// read or written. Runs on the caller's thread and takes no locks.
#pragma once

#include <cstdint>
#include <memory>

#include "core/com/component.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/interfaces/annotations.h"
#include "tools/annotations/annotations_data.h"
#include "tools/annotations/annotations_undo.h"

namespace Annotations {

class CQelAnnotation;

class CQelAnnotations final
    : public Component<CQelAnnotations, DIQelAnnotations2, DIQelAnnotations, IQelAnnotations2, IQelAnnotations,
                       IQelAnnotationsRemote, IQelAnnotationsClipboard>,
      public NotProvidedSlots<CLSID_Annotations_QelAnnotations, DIQelAnnotations2, DIQelAnnotations,
                              IQelAnnotations2, IQelAnnotations, IQelAnnotationsRemote, IQelAnnotationsClipboard> {
 public:
  CQelAnnotations();
  ~CQelAnnotations() override;

  // IQelAnnotations
  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT Item(std::uint32_t position, InterfaceId iid, void** annotation) override;
  HRESULT Add(InterfaceId iid, void** annotation) override;
  HRESULT Insert(std::uint32_t position, InterfaceId iid, void** annotation) override;
  HRESULT BeginTransaction() override;

  // DIQelAnnotations
  HRESULT Add(void** annotation) override;
  HRESULT Insert(std::int32_t position, void** annotation) override;

  // Performs `command` with the executing flag set and records its inverse.
  // What Execute throws passes on, after the flag is cleared, and nothing
  // is recorded.
  void Run(IAnnotationsCommand& command);

  // Puts `entry` into the top-level list at `position` (at the count when
  // past it) with no command, reports the position used and answers a new
  // annotation object for it as `iid` when `annotation` is not null.
  // Failures are thrown.
  void PerformInsertion(AnnotationEntry& entry, std::uint32_t position, std::uint32_t* positionUsed,
                        InterfaceId iid, void** annotation);

  // A new annotation object for `entry`, parented to the set.
  std::unique_ptr<CQelAnnotation> NewAnnotationObject(AnnotationEntry& entry);

  // True while a command runs: changes are then made directly.
  bool executing() const { return executing_; }
  AnnotationsData& store() { return store_; }
  const AnnotationsUndoStack& undoStack() const { return undoStack_; }

 private:
  // Hands out the annotation object of `entry` as `iid` through *annotation.
  void HandOutAnnotation(AnnotationEntry& entry, InterfaceId iid, void** annotation);

  AnnotationsData store_;
  AnnotationsUndoStack undoStack_;
  bool executing_ = false;
};

}  // namespace Annotations
