#include "diesel/interp/diesel_parser.h"

#include <stdexcept>
#include <utility>

#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_text.h"

namespace Diesel {

DieselNamedState::~DieselNamedState() = default;

// Counts one level of parsing or evaluation for as long as it lives.
class DieselParserBase::NestingGuard {
 public:
  NestingGuard(DieselParserBase& parser, const string_type* macroName) : depth_(parser.depth_) {
    if (depth_ >= kMaxNestingDepth) {
      DieselException error(kDieselNestingTooDeep, string_type(u"Calls nest too deeply"));
      if (macroName) error.AddTrace(*macroName, 0);
      throw error;
    }
    ++depth_;
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  ~NestingGuard() { --depth_; }

 private:
  int& depth_;
};

// Marks an expansion as running; the outermost one starts a fresh budget.
class DieselParserBase::ExpansionScope {
 public:
  explicit ExpansionScope(DieselParserBase& parser) : parser_(parser), outermost_(!parser.expanding_) {
    if (!outermost_) return;
    parser_.budget_.Reset();
    parser_.expanding_ = true;
  }
  ExpansionScope(const ExpansionScope&) = delete;
  ExpansionScope& operator=(const ExpansionScope&) = delete;
  ~ExpansionScope() {
    if (outermost_) parser_.expanding_ = false;
  }

 private:
  DieselParserBase& parser_;
  bool outermost_;
};

DieselParserBase::DieselParserBase(char_type start, char_type open, char_type close, char_type delim)
    : start_(start), open_(open), close_(close), delim_(delim) {}

DieselParserBase::~DieselParserBase() = default;

void DieselParserBase::Report(const string_type&, int) {}

void DieselParserBase::AddMacro(std::unique_ptr<DieselMacroBase> macro) {
  if (!macro) throw std::invalid_argument("null Diesel macro");
  macro->parser_ = this;
  // Assigning drops the table's hold on a replaced macro; a running
  // evaluation keeps its own (see EvalCall).
  string_type key = MacroKey(macro->GetName());
  std::shared_ptr<DieselMacroBase> entry(std::move(macro));
  const auto found = macros_.find(key);
  if (found == macros_.end()) {
    macros_.emplace(std::move(key), std::move(entry));
  } else {
    found->second = std::move(entry);
  }
}

DieselMacroBase* DieselParserBase::FindMacro(const string_type& name) const {
  const auto found = macros_.find(MacroKey(name));
  return found == macros_.end() ? nullptr : found->second.get();
}

bool DieselParserBase::IsMacro(const string_type& name) const { return FindMacro(name) != nullptr; }

std::unique_ptr<DieselCallBase> DieselParserBase::ParseCode(const string_type& text, size_type& pos) {
  const char16_t* units = text.c_str();
  if (pos >= text.size() || units[pos] != start_ || pos + 1 >= text.size() || units[pos + 1] != open_) {
    throw std::invalid_argument("Diesel call must begin at the position");
  }
  return parseCall(text, pos);
}

std::unique_ptr<DieselCallBase> DieselParserBase::parseCall(const string_type& text, size_type& pos) {
  const NestingGuard guard(*this, nullptr);
  const char16_t* const units = text.c_str();
  const size_type size = text.size();

  auto call = std::make_unique<DieselCallBase>();
  // The current argument's code, made only once it holds a nested call: an
  // argument that is a single literal run is held as plain text, so that
  // evaluating it is a copy.
  std::unique_ptr<DieselCodeBase> code;
  pos += 2;
  size_type runStart = pos;
  const auto closeRun = [&] {
    if (pos > runStart) code->AddText(string_type(units + runStart, pos - runStart));
  };
  const auto closeArgument = [&] {
    if (code) {
      closeRun();
      call->AddArg(std::move(code));
    } else if (pos > runStart) {
      call->InsertArg(call->GetArgCount(), string_type(units + runStart, pos - runStart));
    } else {
      call->AddArg(std::make_unique<DieselCodeBase>());  // empty: an empty code
    }
  };

  while (pos < size) {
    const char16_t unit = units[pos];
    if (unit == start_ && pos + 1 < size && units[pos + 1] == open_) {
      if (!code) code = std::make_unique<DieselCodeBase>();
      closeRun();
      code->AddCall(parseCall(text, pos));
      runStart = pos;
    } else if (unit == delim_) {
      closeArgument();
      runStart = ++pos;
    } else if (unit == close_) {
      closeArgument();
      ++pos;
      return call;
    } else {
      ++pos;
    }
  }
  throw DieselException(kDieselUnclosedCall, string_type());
}

void DieselParserBase::EvalCall(const DieselCallBase& call, string_type& out) {
  const ExpansionScope expansion(*this);
  const NestingGuard guard(*this, call.GetArgCode(0) ? nullptr : &call.GetArgText(0));
  budget_.SpendCalls(1);
  string_type name;
  EvalArg(call, 0, name);
  lookupKey_ = name;
  MakeMacroKey(lookupKey_);
  const auto found = macros_.find(lookupKey_);
  if (found == macros_.end()) throw DieselException(kDieselUnknownMacro, std::move(name));
  // Held for the whole evaluation: the macro may be replaced meanwhile
  // ($(If,$(Define,if,x),a)) and must not be freed under itself.
  const std::shared_ptr<DieselMacroBase> macro = found->second;
  if (out.empty()) {
    macro->Evaluate(call, out);
    budget_.SpendUnits(out.size());
  } else {
    string_type result;
    macro->Evaluate(call, result);
    budget_.SpendUnits(result.size());
    out.append(result);
  }
}

void DieselParserBase::EvalArg(const DieselCallBase& call, int index, string_type& out) {
  if (const DieselCodeBase* code = call.GetArgCode(index)) {
    EvalCode(*code, out);
  } else {
    out = call.GetArgText(index);
  }
}

void DieselParserBase::EvalCode(const DieselCodeBase& code, string_type& out) {
  for (int i = 0; i < code.GetCount(); ++i) {
    if (const DieselCallBase* call = code.GetCall(i)) {
      EvalCall(*call, out);
    } else {
      out.append(code.GetText(i));
    }
  }
}

void DieselParserBase::ExpandText(string_type& text) {
  const auto nextCall = [&](size_type from) -> size_type {
    const char16_t* units = text.c_str();
    for (size_type i = from; i + 1 < text.size(); ++i) {
      if (units[i] == start_ && units[i + 1] == open_) return i;
    }
    return string_type::npos;
  };

  size_type callStart = nextCall(0);
  if (callStart == string_type::npos) return;
  const ExpansionScope expansion(*this);

  // The result is built beside the text, which stays unchanged until done
  // or until an error, when the part already expanded replaces its source.
  string_type expanded;
  expanded.reserve(text.size());
  size_type copied = 0;
  while (callStart != string_type::npos) {
    expanded.append(text, copied, callStart - copied);
    const size_type expandedBefore = expanded.size();
    size_type pos = callStart;
    try {
      const std::unique_ptr<DieselCallBase> call = ParseCode(text, pos);
      EvalCall(*call, expanded);
    } catch (...) {
      expanded.resize(expandedBefore);  // drop what the failed call wrote
      expanded.append(text, callStart);
      text = std::move(expanded);
      throw;
    }
    copied = pos;
    callStart = nextCall(pos);
  }
  expanded.append(text, copied);
  text = std::move(expanded);
}

void DieselParserBase::GetVariable(const string_type& name, string_type& out) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) {
    out.clear();
  } else {
    out = found->second;
  }
}

void DieselParserBase::SetVariable(const string_type& name, const string_type& value) {
  variables_[name] = value;
}

bool DieselParserBase::HasVariable(const string_type& name) const { return variables_.count(name) != 0; }

void DieselParserBase::DeleteVariable(const string_type& name) { variables_.erase(name); }

void DieselParserBase::UnparseCall(const DieselCallBase& call, string_type& out) const {
  out.push_back(start_);
  out.push_back(open_);
  for (int i = 0; i < call.GetArgCount(); ++i) {
    if (i > 0) out.push_back(delim_);
    if (const DieselCodeBase* code = call.GetArgCode(i)) {
      UnparseCode(*code, out);
    } else {
      out.append(call.GetArgText(i));
    }
  }
  out.push_back(close_);
}

void DieselParserBase::UnparseCode(const DieselCodeBase& code, string_type& out) const {
  for (int i = 0; i < code.GetCount(); ++i) {
    if (const DieselCallBase* call = code.GetCall(i)) {
      UnparseCall(*call, out);
    } else {
      out.append(code.GetText(i));
    }
  }
}

void DieselParserBase::GetArgSource(const DieselCallBase& call, int index, string_type& out) const {
  if (const DieselCodeBase* code = call.GetArgCode(index)) {
    UnparseCode(*code, out);
  } else {
    out = call.GetArgText(index);
  }
}

}  // namespace Diesel
