#pragma once

// The Diesel interpreter. A template is literal text with calls among it:
// the start and open characters, the macro name, each argument after a
// delimiter, and the close character ("$(Cat,a,b)"). There is no quoting
// and no escape; a literal "," or ")" is produced by a macro. Hosts derive
// from the parser, add the macro sets and their own macros, then expand
// their templates with ExpandText.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "diesel/interp/diesel_budget.h"
#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_typedefs.h"

namespace Diesel {

// Per-parser state that a macro set attaches under a key on first use; it
// lives as long as the parser.
class DieselNamedState {
 public:
  virtual ~DieselNamedState();
};

class DieselParserBase : public DieselTypedefs {
 public:
  // Calls being parsed and evaluated at one time, nested calls and
  // re-entry through Eval (or user macros) together. Deeper templates fail
  // with kDieselNestingTooDeep instead of exhausting the stack.
  static constexpr int kMaxNestingDepth = 500;

  explicit DieselParserBase(char_type start = u'$', char_type open = u'(', char_type close = u')',
                            char_type delim = u',');
  DieselParserBase(const DieselParserBase&) = delete;
  DieselParserBase& operator=(const DieselParserBase&) = delete;

  // Messages of the Message, Warning and Error macros: level 0 message,
  // 1 warning, 2 error. The base ignores them.
  virtual void Report(const string_type& text, int level);
  virtual ~DieselParserBase();

  char_type GetStartChar() const noexcept { return start_; }
  char_type GetOpenChar() const noexcept { return open_; }
  char_type GetCloseChar() const noexcept { return close_; }
  char_type GetDelimChar() const noexcept { return delim_; }

  // Registers the macro under its lower-cased name, replacing (and freeing)
  // any macro already there. A macro replaced while it runs stays alive
  // until its evaluation returns.
  void AddMacro(std::unique_ptr<DieselMacroBase> macro);
  // Registers a new Macro named `name`.
  template <class Macro>
  void AddMacro(const char16_t* name) {
    AddMacro(std::make_unique<Macro>(string_type(name)));
  }
  DieselMacroBase* FindMacro(const string_type& name) const;

  // Keeps the macros registered so far as the parser's library, for Reset.
  void KeepMacroLibrary();
  // Forgets what evaluations left behind: variables, the macro sets' state,
  // parsed templates, and macros defined or replaced since
  // KeepMacroLibrary (all of them when it never ran). A host that expands unrelated texts one after another
  // starts each from the same parser this way instead of building its
  // library again. Not during an expansion (std::logic_error).
  void Reset();
  bool IsMacro(const string_type& name) const;

  // Parses the call whose start character is at pos (followed by the open
  // character); pos ends behind its close character. Throws code 1 when the
  // text ends first.
  std::unique_ptr<DieselCallBase> ParseCode(const string_type& text, size_type& pos);
  // Evaluates the name, runs the macro, appends its result to out. Throws
  // code 2 for an unknown name.
  void EvalCall(const DieselCallBase& call, string_type& out);
  // A literal argument is assigned to out; code is evaluated and appended.
  void EvalArg(const DieselCallBase& call, int index, string_type& out);
  // The value of an argument to be looked at and dropped: a literal as it
  // stands, code evaluated into a buffer the parser keeps for the current
  // nesting level. Valid until the next such call at the same level.
  const string_type& EvalArgTransient(const DieselCallBase& call, int index);
  void EvalCode(const DieselCodeBase& code, string_type& out);
  // Replaces every call in text by its result. Results are not searched
  // again. On an error the calls before the failing one stay replaced.
  //
  // A host expands the same few templates again and again, so the
  // outermost expansion keeps what it parsed, keyed by the text: up to
  // kMaxParsedTemplates templates of at most kMaxParsedTemplateUnits
  // units each, the least recently used one dropped first. Templates that
  // do not parse are parsed call by call every time, as errors require.
  void ExpandText(string_type& text);
  static constexpr size_t kMaxParsedTemplates = 64;
  static constexpr size_type kMaxParsedTemplateUnits = 1u << 16;

  // The work budget of the expansion running now (DieselExpansionBudget):
  // the outermost ExpandText or EvalCall starts a fresh one, and everything
  // it runs, Eval and user macros included, shares it. Each call spends one
  // call and the units of its result; loops and rewrites spend more.
  DieselExpansionBudget& GetBudget() noexcept { return budget_; }

  // Variables: names are case-sensitive; a missing one reads as empty.
  void GetVariable(const string_type& name, string_type& out) const;
  void SetVariable(const string_type& name, const string_type& value);
  bool HasVariable(const string_type& name) const;
  void DeleteVariable(const string_type& name);

  // Source text: a call rebuilt from its parts, as written.
  void UnparseCall(const DieselCallBase& call, string_type& out) const;
  void UnparseCode(const DieselCodeBase& code, string_type& out) const;
  // Appends an argument's unparsed code, or assigns its literal text.
  void GetArgSource(const DieselCallBase& call, int index, string_type& out) const;

  // The state stored under key, made on first request.
  template <class State>
  State& GetNamedState(const std::string& key) {
    std::unique_ptr<DieselNamedState>& slot = namedStates_[key];
    if (!slot) slot = std::make_unique<State>();
    auto* state = dynamic_cast<State*>(slot.get());
    if (!state) throw std::logic_error("Diesel named state " + key + " has another type");
    return *state;
  }

 private:
  class NestingGuard;
  class ExpansionScope;
  class RunningMacro;
  struct ParsedTemplate;

  std::unique_ptr<DieselCallBase> parseCall(const string_type& text, size_type& pos);
  size_type nextCall(const string_type& text, size_type from) const;
  // The cached parse of text, parsing it on first use; null when it does
  // not parse or is too long to keep.
  std::shared_ptr<const ParsedTemplate> parsedTemplate(const string_type& text);
  void expandParsed(string_type& text, const ParsedTemplate& parsed);
  void expandCallByCall(string_type& text, size_type callStart);
  // The buffer of the current nesting level in pool.
  string_type& levelBuffer(std::deque<string_type>& pool);
  // Drops the level buffers after an expansion that may have left them big.
  void trimLevelBuffers();

  // Orders keys by length, then by their bytes: far cheaper than the
  // alphabetical order on long template texts, and these maps are only
  // looked up, never listed.
  // Names are short: they are compared unit by unit inline, where calling
  // memcmp would cost more than the comparison; long texts (templates) by
  // memcmp. Either way one size always takes the same way, so the order
  // is strict.
  struct KeyOrder {
    bool operator()(const string_type& a, const string_type& b) const noexcept {
      if (a.size() != b.size()) return a.size() < b.size();
      const char_type* x = a.c_str();
      const char_type* y = b.c_str();
      if (a.size() > kShortKeyUnits) return std::memcmp(x, y, a.size() * sizeof(char_type)) < 0;
      for (size_type i = 0; i < a.size(); ++i) {
        if (x[i] != y[i]) return x[i] < y[i];
      }
      return false;
    }
  };
  static constexpr size_type kShortKeyUnits = 32;

  char_type start_;
  char_type open_;
  char_type close_;
  char_type delim_;
  int depth_ = 0;
  bool expanding_ = false;
  DieselExpansionBudget budget_;
  // Keyed by the lower-case name; shared with the kept library.
  std::map<string_type, std::shared_ptr<DieselMacroBase>, KeyOrder> macros_;
  // Macros replaced while they ran ($(If,$(Define,if,x),a)), kept until the
  // outermost expansion ends so that none is freed under itself: at most
  // one per running call.
  std::vector<std::shared_ptr<DieselMacroBase>> retired_;
  // What KeepMacroLibrary kept, and whether macros_ has changed since.
  std::map<string_type, std::shared_ptr<DieselMacroBase>, KeyOrder> library_;
  bool macrosChanged_ = false;
  // Counts every change of macros_, from 1, so that a call's kept macro
  // (DieselCallBase::foundMacro) is known stale.
  uint64_t macroTableChanges_ = 1;
  // Reused for the computed name of a call, to spare an allocation.
  string_type lookupKey_;
  // Per nesting level: a macro's result when the caller's text is not
  // empty, and the value EvalArgTransient evaluates. Reused so that
  // evaluation allocates little once warm.
  std::deque<string_type> resultBuffers_;
  std::deque<string_type> transientBuffers_;
  struct CachedTemplate {
    std::shared_ptr<const ParsedTemplate> parsed;
    uint64_t lastUse = 0;
  };
  std::map<string_type, CachedTemplate, KeyOrder> parsedTemplates_;
  uint64_t templateUses_ = 0;
  std::map<string_type, string_type, KeyOrder> variables_;
  std::map<std::string, std::unique_ptr<DieselNamedState>> namedStates_;
};

}  // namespace Diesel
