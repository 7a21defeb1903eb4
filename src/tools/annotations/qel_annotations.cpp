/*
 * Keeps an ordered, in-memory list of annotations and makes each insertion undoable. A call from
 * outside creates an entry, wraps it in a command and passes it to Run, which performs it under
 * the executing flag and records the inverse it returns. An insertion made while that flag is set
 * goes straight to PerformInsertion and adds no undo record of its own. Entries live in the store;
 * the objects callers receive are made on request and attached to them.
 */
#include "tools/annotations/qel_annotations.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "tools/annotations/qel_annotation.h"

namespace Annotations {

namespace {

// Sets the executing flag for as long as a command performs, and puts it
// back however the command ends.
class ExecutingScope {
 public:
  // The old value is saved before the flag is raised, so a nested scope puts back true and does
  // not end the outer one early.
  explicit ExecutingScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ExecutingScope(const ExecutingScope&) = delete;
  ExecutingScope& operator=(const ExecutingScope&) = delete;
  ~ExecutingScope() { flag_ = previous_; }

 private:
  bool& flag_;
  bool previous_;
};

// Script positions below 0 append.
constexpr std::uint32_t kAppendPosition = 0xFFFFFFFFu;

}  // namespace

CQelAnnotations::CQelAnnotations() = default;
CQelAnnotations::~CQelAnnotations() = default;

HRESULT CQelAnnotations::GetCount(std::uint32_t* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return MethodFrame([&] { *count = static_cast<std::uint32_t>(store_.topLevel().entries.size()); });
}

HRESULT CQelAnnotations::Item(std::uint32_t position, InterfaceId iid, void** annotation) {
  if (annotation == nullptr) return E_POINTER;
  *annotation = nullptr;
  return MethodFrame([&]() -> HRESULT {
    const std::vector<AnnotationEntry*>& entries = store_.topLevel().entries;
    // With three entries, position 3 answers S_FALSE and a null pointer, not an error.
    if (position >= entries.size()) return S_FALSE;
    HandOutAnnotation(*entries[position], iid, annotation);
    return S_OK;
  });
}

HRESULT CQelAnnotations::Add(InterfaceId iid, void** annotation) {
  // The count is the first free position: with three entries the new one goes in at 3, behind 0 to
  // 2.
  return Insert(static_cast<std::uint32_t>(store_.topLevel().entries.size()), iid, annotation);
}

HRESULT CQelAnnotations::Insert(std::uint32_t position, InterfaceId iid, void** annotation) {
  if (annotation == nullptr) return E_POINTER;
  *annotation = nullptr;
  return MethodFrame([&] {
    // Only an answer of 0 from the gate stops the insertion; here it is
    // never consulted in vain, since it always answers -1.
    if (static_cast<IQelAnnotations*>(this)->Call(kInsertionGateSlot, nullptr) == 0) return;
    // Both paths below need an entry that already exists; the direct one then only links it into
    // the top-level list.
    AnnotationEntry& entry = store_.NewEntry();
    if (executing_) {
      PerformInsertion(entry, position, nullptr, iid, annotation);
      return;
    }
    // The command lasts only for this call; what remains for undo is the inverse that Run records.
    AnnotationsAddAnnotationCommand command(*this, position, nullptr, iid, annotation, entry);
    Run(command);
  });
}

HRESULT CQelAnnotations::BeginTransaction() {
  return MethodFrame([&] { undoStack_.OpenTransaction(true); });
}

HRESULT CQelAnnotations::Add(void** annotation) {
  if (annotation == nullptr) return E_POINTER;
  return Add(IID_DIQelAnnotation, annotation);
}

HRESULT CQelAnnotations::Insert(std::int32_t position, void** annotation) {
  if (annotation == nullptr) return E_POINTER;
  // Position 2 stays 2, while -1 or -5 becomes 0xFFFFFFFF, which lies past the count and so lands
  // at the end.
  const std::uint32_t at = position < 0 ? kAppendPosition : static_cast<std::uint32_t>(position);
  return Insert(at, IID_DIQelAnnotation, annotation);
}

void CQelAnnotations::Run(IAnnotationsCommand& command) {
  std::unique_ptr<IAnnotationsCommand> inverse;
  {
    const ExecutingScope executing(executing_);
    inverse = command.Execute();
  }
  // Reached only after Execute has returned and the scope has restored the flag. A command that
  // answers no inverse leaves the undo stack as it was.
  if (inverse != nullptr) undoStack_.Record(std::move(inverse));
}

void CQelAnnotations::PerformInsertion(AnnotationEntry& entry, std::uint32_t position, std::uint32_t* positionUsed,
                                       InterfaceId iid, void** annotation) {
  // The object is asked for the interface before the list changes, so an
  // interface it lacks fails the insertion without leaving it half made.
  std::unique_ptr<CQelAnnotation> object;
  void* answer = nullptr;
  if (annotation != nullptr) {
    object = NewAnnotationObject(entry);
    ThrowIfFailed(object->QueryInterface(iid, &answer));
  }
  const std::uint32_t used = InsertIntoList(store_.topLevel(), position, entry);
  if (positionUsed != nullptr) *positionUsed = used;
  if (annotation != nullptr && answer != nullptr) {
    *annotation = answer;
    // The caller now owns the object through the interface pointer; without the release,
    // unique_ptr would destroy it on return.
    object.release();
  }
}

// Every call makes a fresh object, so asking twice for one position gives two objects over the
// same entry.
std::unique_ptr<CQelAnnotation> CQelAnnotations::NewAnnotationObject(AnnotationEntry& entry) {
  auto object = std::make_unique<CQelAnnotation>();
  ThrowIfFailed(object->SetParent(static_cast<IUnknown*>(this)));
  // The object receives addresses inside this set, so the store and the entry have to outlive its
  // use of them.
  object->Attach(this, &store_, &entry.second.children);
  return object;
}

void CQelAnnotations::HandOutAnnotation(AnnotationEntry& entry, InterfaceId iid, void** annotation) {
  std::unique_ptr<CQelAnnotation> object = NewAnnotationObject(entry);
  void* answer = nullptr;
  ThrowIfFailed(object->QueryInterface(iid, &answer));
  // A null answer despite success leaves *annotation null, and the unused object is freed here.
  if (answer == nullptr) return;
  *annotation = answer;
  object.release();
}

}  // namespace Annotations

const ClassRegistration<Annotations::CQelAnnotations> kRegisterQelAnnotations(CLSID_Annotations_QelAnnotations);
