#pragma once

// The tree a call is parsed into. A call is a list of arguments (argument 0
// is the macro name); an argument is either plain literal text or a code,
// a sequence of literal runs and nested calls. Deleting a node deletes
// everything below it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "diesel/interp/diesel_typedefs.h"

namespace Diesel {

class DieselCodeBase;
class DieselMacroBase;

class DieselCallBase : public DieselTypedefs {
 public:
  DieselCallBase() = default;
  DieselCallBase(const DieselCallBase&) = delete;
  DieselCallBase& operator=(const DieselCallBase&) = delete;
  virtual ~DieselCallBase();

  // The number of arguments, the name included.
  int GetArgCount() const noexcept { return static_cast<int>(args_.size()); }
  // Null for a literal argument. An index outside the list throws
  // std::out_of_range (as GetArgText does).
  const DieselCodeBase* GetArgCode(int index) const { return at(index).code.get(); }
  DieselCodeBase* GetArgCode(int index) { return at(index).code.get(); }
  const string_type& GetArgText(int index) const { return at(index).text; }

  // Appends an argument with an empty text and the given code (may be null).
  void AddArg(std::unique_ptr<DieselCodeBase> code);
  // Inserts a literal argument before index (0 to the count).
  void InsertArg(int index, string_type text);

  // The key the macro is looked up by (its lower-case name) when the name
  // is literal text, worked out once by the parser; empty when the name is
  // computed or the call was built another way. Changing argument 0 drops it.
  const string_type& GetMacroKey() const noexcept { return macroKey_; }
  void SetMacroKey(string_type key) {
    macroKey_ = std::move(key);
    found_ = {};
  }

  // The macro the key last led to in a parser's table, and the parser's
  // count of table changes then: the parser looks the key up again once
  // its table has changed (DieselParserBase::EvalCall). The weak pointer
  // only tells whether the macro still lives; `found` is what runs, so
  // that a call takes no reference count.
  struct FoundMacro {
    std::weak_ptr<DieselMacroBase> macro;
    DieselMacroBase* found = nullptr;
    uint64_t tableChanges = 0;
  };
  FoundMacro& foundMacro() const noexcept { return found_; }

  std::unique_ptr<DieselCallBase> Clone() const;
  // A new code for the argument: a clone of its code, or one literal run of
  // its text; null for an index outside the list.
  std::unique_ptr<DieselCodeBase> CopyArgCode(int index) const;

 private:
  struct Argument {
    string_type text;
    std::unique_ptr<DieselCodeBase> code;
  };
  const Argument& at(int index) const {
    if (index < 0 || index >= GetArgCount()) throwBadIndex();
    return args_[static_cast<size_t>(index)];
  }
  [[noreturn]] static void throwBadIndex();

  std::vector<Argument> args_;
  string_type macroKey_;
  mutable FoundMacro found_;
};

class DieselCodeBase : public DieselTypedefs {
 public:
  DieselCodeBase() = default;
  DieselCodeBase(const DieselCodeBase&) = delete;
  DieselCodeBase& operator=(const DieselCodeBase&) = delete;
  virtual ~DieselCodeBase();

  // Append a literal run or a nested call; answer the element's index.
  int AddText(string_type text);
  int AddCall(std::unique_ptr<DieselCallBase> call);

  int GetCount() const noexcept { return static_cast<int>(elements_.size()); }
  // Empty for a call element. Out-of-range indexes throw std::out_of_range.
  const string_type& GetText(int index) const { return at(index).text; }
  // Null for a literal run.
  const DieselCallBase* GetCall(int index) const { return at(index).call.get(); }
  DieselCallBase* GetCall(int index) { return at(index).call.get(); }

  std::unique_ptr<DieselCodeBase> Clone() const;

 private:
  struct Element {
    string_type text;
    std::unique_ptr<DieselCallBase> call;
  };
  const Element& at(int index) const {
    if (index < 0 || index >= GetCount()) throwBadIndex();
    return elements_[static_cast<size_t>(index)];
  }
  [[noreturn]] static void throwBadIndex();

  std::vector<Element> elements_;
};

}  // namespace Diesel
