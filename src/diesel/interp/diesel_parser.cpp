#include "diesel/interp/diesel_parser.h"

#include <stdexcept>
#include <utility>
#include <vector>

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
    if (!outermost_) return;
    parser_.expanding_ = false;
    parser_.retired_.clear();
    parser_.trimLevelBuffers();
  }

 private:
  DieselParserBase& parser_;
  bool outermost_;
};

// Counts one evaluation of a macro for as long as it lives.
class DieselParserBase::RunningMacro {
 public:
  explicit RunningMacro(DieselMacroBase& macro) : macro_(macro) { ++macro_.running_; }
  RunningMacro(const RunningMacro&) = delete;
  RunningMacro& operator=(const RunningMacro&) = delete;
  ~RunningMacro() { --macro_.running_; }

 private:
  DieselMacroBase& macro_;
};

// A template split into literal runs and parsed calls, each with its
// place in the source text.
struct DieselParserBase::ParsedTemplate {
  struct Piece {
    size_type start;
    size_type end;
    std::unique_ptr<DieselCallBase> call;  // null for a literal run
  };
  std::vector<Piece> pieces;
};

namespace {

// After an expansion that produced more units than this, the level buffers
// are freed, so one large result does not stay claimed for the parser's
// lifetime; smaller ones keep them for the next expansion.
constexpr uint64_t kKeptBufferUnits = 1u << 16;

}  // namespace

DieselParserBase::DieselParserBase(char_type start, char_type open, char_type close, char_type delim)
    : start_(start), open_(open), close_(close), delim_(delim) {}

DieselParserBase::~DieselParserBase() = default;

void DieselParserBase::Report(const string_type&, int) {}

void DieselParserBase::AddMacro(std::unique_ptr<DieselMacroBase> macro) {
  if (!macro) throw std::invalid_argument("null Diesel macro");
  macro->parser_ = this;
  string_type key = MacroKey(macro->GetName());
  std::shared_ptr<DieselMacroBase> entry(std::move(macro));
  const auto found = macros_.find(key);
  if (found == macros_.end()) {
    macros_.emplace(std::move(key), std::move(entry));
  } else {
    // A macro replaced while it runs must outlive its evaluation.
    if (found->second->running_ > 0) retired_.push_back(std::move(found->second));
    found->second = std::move(entry);
  }
  macrosChanged_ = true;
  ++macroTableChanges_;
}

void DieselParserBase::KeepMacroLibrary() {
  library_ = macros_;
  macrosChanged_ = false;
}

void DieselParserBase::Reset() {
  if (expanding_ || depth_ != 0) throw std::logic_error("Diesel parser reset during an expansion");
  if (macrosChanged_) {
    macros_ = library_;
    macrosChanged_ = false;
    ++macroTableChanges_;
  }
  parsedTemplates_.clear();
  templateUses_ = 0;
  variables_.clear();
  namedStates_.clear();
  trimLevelBuffers();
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
      if (!call->GetArgCode(0)) call->SetMacroKey(MacroKey(call->GetArgText(0)));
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
  const string_type* key = &call.GetMacroKey();
  string_type computedName;
  if (key->empty()) {
    EvalArg(call, 0, computedName);
    lookupKey_ = computedName;
    MakeMacroKey(lookupKey_);
    key = &lookupKey_;
  }
  DieselMacroBase* macro = nullptr;
  DieselCallBase::FoundMacro* kept = key == &call.GetMacroKey() ? &call.foundMacro() : nullptr;
  // A macro still alive and of this parser, found since the table last
  // changed, is what the look-up would find.
  if (kept != nullptr && kept->tableChanges == macroTableChanges_ && !kept->macro.expired() &&
      kept->found->parser_ == this) {
    macro = kept->found;
  }
  if (macro == nullptr) {
    const auto found = macros_.find(*key);
    if (found == macros_.end()) {
      throw DieselException(kDieselUnknownMacro, call.GetArgCode(0) ? std::move(computedName) : call.GetArgText(0));
    }
    macro = found->second.get();
    if (kept != nullptr) *kept = {found->second, macro, macroTableChanges_};
  }
  // Counted for the whole evaluation: the macro may be replaced meanwhile
  // and is then kept (AddMacro).
  const RunningMacro running(*macro);
  if (out.empty()) {
    macro->Evaluate(call, out);
    budget_.SpendUnits(out.size());
  } else {
    string_type& result = levelBuffer(resultBuffers_);
    result.clear();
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

const DieselParserBase::string_type& DieselParserBase::EvalArgTransient(const DieselCallBase& call, int index) {
  const DieselCodeBase* code = call.GetArgCode(index);
  if (!code) return call.GetArgText(index);
  string_type& value = levelBuffer(transientBuffers_);
  value.clear();
  EvalCode(*code, value);
  return value;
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

DieselParserBase::string_type& DieselParserBase::levelBuffer(std::deque<string_type>& pool) {
  // Only one evaluation runs at each level at a time, and a deque keeps
  // the buffers in place as it grows.
  const auto level = static_cast<size_t>(depth_);
  while (pool.size() <= level) pool.emplace_back();
  return pool[level];
}

void DieselParserBase::trimLevelBuffers() {
  // No buffer can have grown much beyond what the expansion produced plus
  // its templates' literal text.
  if (budget_.GetUnitsSpent() <= kKeptBufferUnits) return;
  resultBuffers_.clear();
  transientBuffers_.clear();
}

DieselParserBase::size_type DieselParserBase::nextCall(const string_type& text, size_type from) const {
  const char16_t* units = text.c_str();
  for (size_type i = from; i + 1 < text.size(); ++i) {
    if (units[i] == start_ && units[i + 1] == open_) return i;
  }
  return string_type::npos;
}

void DieselParserBase::ExpandText(string_type& text) {
  const size_type callStart = nextCall(text, 0);
  if (callStart == string_type::npos) return;
  const ExpansionScope expansion(*this);
  // Only the outermost level: what Eval expands is made as it runs, and
  // parsing deeper down may meet the nesting limit sooner.
  if (depth_ == 0) {
    if (const std::shared_ptr<const ParsedTemplate> parsed = parsedTemplate(text)) {
      expandParsed(text, *parsed);
      return;
    }
  }
  expandCallByCall(text, callStart);
}

std::shared_ptr<const DieselParserBase::ParsedTemplate> DieselParserBase::parsedTemplate(const string_type& text) {
  if (text.size() > kMaxParsedTemplateUnits) return nullptr;
  const auto found = parsedTemplates_.find(text);
  if (found != parsedTemplates_.end()) {
    found->second.lastUse = ++templateUses_;
    return found->second.parsed;
  }
  auto parsed = std::make_shared<ParsedTemplate>();
  size_type copied = 0;
  try {
    for (size_type callStart = nextCall(text, 0); callStart != string_type::npos;
         callStart = nextCall(text, copied)) {
      if (callStart > copied) parsed->pieces.push_back({copied, callStart, nullptr});
      size_type pos = callStart;
      std::unique_ptr<DieselCallBase> call = ParseCode(text, pos);
      parsed->pieces.push_back({callStart, pos, std::move(call)});
      copied = pos;
    }
  } catch (const DieselException&) {
    return nullptr;  // the error must come after the calls before it have run
  }
  if (copied < text.size()) parsed->pieces.push_back({copied, text.size(), nullptr});
  if (parsedTemplates_.size() >= kMaxParsedTemplates) {
    auto oldest = parsedTemplates_.begin();
    for (auto entry = parsedTemplates_.begin(); entry != parsedTemplates_.end(); ++entry) {
      if (entry->second.lastUse < oldest->second.lastUse) oldest = entry;
    }
    parsedTemplates_.erase(oldest);
  }
  CachedTemplate& entry = parsedTemplates_[text];
  entry.parsed = std::move(parsed);
  entry.lastUse = ++templateUses_;
  return entry.parsed;
}

void DieselParserBase::expandParsed(string_type& text, const ParsedTemplate& parsed) {
  // The result is built beside the text, which stays unchanged until done
  // or until an error, when the part already expanded replaces its source.
  string_type expanded;
  expanded.reserve(text.size());
  for (const ParsedTemplate::Piece& piece : parsed.pieces) {
    if (!piece.call) {
      expanded.append(text, piece.start, piece.end - piece.start);
      continue;
    }
    const size_type expandedBefore = expanded.size();
    try {
      EvalCall(*piece.call, expanded);
    } catch (...) {
      expanded.resize(expandedBefore);  // drop what the failed call wrote
      expanded.append(text, piece.start);
      text = std::move(expanded);
      throw;
    }
  }
  text = std::move(expanded);
}

void DieselParserBase::expandCallByCall(string_type& text, size_type callStart) {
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
    callStart = nextCall(text, pos);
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
