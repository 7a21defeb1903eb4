// Changes to an annotation set as commands: running one performs the change
// and yields its inverse, which the set records in its newest transaction.
// Transactions lie on the set's undo stack, oldest first. Nothing on this
// platform runs the recorded inverses (undo and redo are not provided).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/com/component.h"
#include "core/unicode/ustring.h"
#include "tools/annotations/annotations_data.h"

namespace Annotations {

class CQelAnnotations;

// QueryInterface answers IUnknown only.
class IAnnotationsCommand : public virtual IUnknown {
 public:
  // Performs the command and answers its inverse. Failures are thrown; a
  // failed command has changed nothing that it reports.
  virtual std::unique_ptr<IAnnotationsCommand> Execute() = 0;
};

// Inserts an entry of the set's store into its top-level list; the inverse
// removes it again from the position used.
class AnnotationsAddAnnotationCommand final : public Component<AnnotationsAddAnnotationCommand>,
                                              public IAnnotationsCommand {
 public:
  // `positionUsed` and `annotation` may be null: the position used is then
  // not reported and no annotation object is made for the caller.
  AnnotationsAddAnnotationCommand(CQelAnnotations& set, std::uint32_t position, std::uint32_t* positionUsed,
                                  InterfaceId iid, void** annotation, AnnotationEntry& entry);

  std::unique_ptr<IAnnotationsCommand> Execute() override;

  std::uint32_t position() const { return position_; }
  const AnnotationEntry& entry() const { return *entry_; }

 private:
  CQelAnnotations* set_;
  std::uint32_t position_;
  std::uint32_t* positionUsed_;
  InterfaceId iid_;
  void** annotation_;
  AnnotationEntry* entry_;
};

// Removes the entry at a position of the set's top-level list through the
// set's RemoveAnnotation, which this platform does not provide: Execute
// throws its -1.
class AnnotationsRemoveAnnotationCommand final : public Component<AnnotationsRemoveAnnotationCommand>,
                                                 public IAnnotationsCommand {
 public:
  AnnotationsRemoveAnnotationCommand(CQelAnnotations& set, std::uint32_t position, AnnotationEntry& entry);

  std::unique_ptr<IAnnotationsCommand> Execute() override;

  std::uint32_t position() const { return position_; }
  const AnnotationEntry& entry() const { return *entry_; }

 private:
  CQelAnnotations* set_;
  std::uint32_t position_;
  AnnotationEntry* entry_;
};

// Sets one attribute of the annotation of an id; the inverse sets the value
// it had before. An id the set does not hold changes nothing, and the
// inverse is answered all the same.
template <class Value>
class AnnotationSetAttributeDataCommand final : public Component<AnnotationSetAttributeDataCommand<Value>>,
                                                public IAnnotationsCommand {
 public:
  AnnotationSetAttributeDataCommand(CQelAnnotations& set, unicode::ustring id, std::uint32_t number,
                                    Value previousValue, Value value);

  std::unique_ptr<IAnnotationsCommand> Execute() override;

  const unicode::ustring& id() const { return id_; }
  std::uint32_t number() const { return number_; }
  const Value& previousValue() const { return previousValue_; }
  const Value& value() const { return value_; }

 private:
  CQelAnnotations* set_;
  unicode::ustring id_;
  std::uint32_t number_;
  Value previousValue_;
  Value value_;
};

extern template class AnnotationSetAttributeDataCommand<unicode::ustring>;

// The inverse commands recorded between two calls of BeginTransaction.
class AnnotationsTransaction {
 public:
  explicit AnnotationsTransaction(bool isExplicit) : explicit_(isExplicit) {}

  // Marks the transaction closed. Closing one that is not open changes
  // nothing and logs a warning.
  void Close();
  void Append(std::unique_ptr<IAnnotationsCommand> command) { commands_.push_back(std::move(command)); }

  // Opened by BeginTransaction, not for a change made outside any.
  bool isExplicit() const { return explicit_; }
  bool isOpen() const { return open_; }
  // Oldest first.
  const std::vector<std::unique_ptr<IAnnotationsCommand>>& commands() const { return commands_; }

 private:
  std::vector<std::unique_ptr<IAnnotationsCommand>> commands_;
  bool explicit_;
  bool open_ = true;
};

class AnnotationsUndoStack {
 public:
  // Closes the newest transaction when it is open (an open explicit one is
  // noted in the stream log first) and pushes a new open one.
  void OpenTransaction(bool isExplicit);
  // Appends `inverse` to the newest transaction, first opening one that is
  // not explicit when there is none or the newest is closed.
  void Record(std::unique_ptr<IAnnotationsCommand> inverse);

  // Oldest first.
  const std::deque<AnnotationsTransaction>& transactions() const { return transactions_; }

 private:
  std::deque<AnnotationsTransaction> transactions_;
};

}  // namespace Annotations
