/*
 * Builds, edits and deep-copies the tree of calls and codes. Cloning alternates between the two
 * classes until it reaches literal text, so a copy shares no nodes with its source. A call's macro
 * key and remembered lookup belong to argument 0, and the methods that put a new argument there
 * reset both.
 */
#include "diesel/interp/diesel_code.h"

#include <stdexcept>

namespace Diesel {

// Defined where DieselCodeBase is complete, since destroying the arguments deletes their codes.
DieselCallBase::~DieselCallBase() = default;

void DieselCallBase::throwBadIndex() { throw std::out_of_range("Diesel argument index out of range"); }

// Most calls have a name and up to three arguments.
constexpr size_t kUsualArgCount = 4;

void DieselCallBase::AddArg(std::unique_ptr<DieselCodeBase> code) {
  // With an empty list the new argument becomes the name, so a key set earlier no longer applies.
  if (args_.empty()) {
    args_.reserve(kUsualArgCount);
    macroKey_.clear();
    found_ = {};
  }
  args_.push_back(Argument{string_type(), std::move(code)});
}

void DieselCallBase::InsertArg(int index, string_type text) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > GetArgCount()) throw std::out_of_range("Diesel argument index out of range");
  if (args_.empty()) args_.reserve(kUsualArgCount);
  // The old name moves to argument 1, so the key must go with it.
  if (index == 0) {
    macroKey_.clear();
    found_ = {};
  }
  args_.insert(args_.begin() + index, Argument{std::move(text), nullptr});
}

std::unique_ptr<DieselCallBase> DieselCallBase::Clone() const {
  auto copy = std::make_unique<DieselCallBase>();
  copy->args_.reserve(args_.size());
  for (const Argument& arg : args_) {
    copy->args_.push_back(Argument{arg.text, arg.code ? arg.code->Clone() : nullptr});
  }
  // The name is the same, so the key stays right; the remembered macro is not copied, and the
  // clone starts without one.
  copy->macroKey_ = macroKey_;
  return copy;
}

std::unique_ptr<DieselCodeBase> DieselCallBase::CopyArgCode(int index) const {
  if (index < 0 || index >= GetArgCount()) return nullptr;
  const Argument& arg = args_[static_cast<size_t>(index)];
  if (arg.code) return arg.code->Clone();
  auto code = std::make_unique<DieselCodeBase>();
  code->AddText(arg.text);
  return code;
}

DieselCodeBase::~DieselCodeBase() = default;

void DieselCodeBase::throwBadIndex() { throw std::out_of_range("Diesel code element index out of range"); }

int DieselCodeBase::AddText(string_type text) {
  elements_.push_back(Element{std::move(text), nullptr});
  return GetCount() - 1;
}

int DieselCodeBase::AddCall(std::unique_ptr<DieselCallBase> call) {
  elements_.push_back(Element{string_type(), std::move(call)});
  return GetCount() - 1;
}

std::unique_ptr<DieselCodeBase> DieselCodeBase::Clone() const {
  auto copy = std::make_unique<DieselCodeBase>();
  copy->elements_.reserve(elements_.size());
  for (const Element& element : elements_) {
    copy->elements_.push_back(Element{element.text, element.call ? element.call->Clone() : nullptr});
  }
  return copy;
}

}  // namespace Diesel
