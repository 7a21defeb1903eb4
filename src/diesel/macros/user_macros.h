#pragma once

// User macros: Define makes a macro whose body is Diesel code, evaluated at
// each call in a frame of its own; Argc and Argv read the call's arguments,
// GetMy, SetMy and the rest its local variables.
//
// Frame macros written in a body find their frame through a marker (the
// frame's index and U+0007) inserted as their first argument when the body
// is bound at call time. Outside any user macro they work on the bottom
// frame, whose locals persist in the parser.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_parser.h"

namespace Diesel {

// A macro defined by a template.
class DieselMacroBaseDefinition final : public DieselMacroBase {
 public:
  // body null: an empty body.
  DieselMacroBaseDefinition(string_type name, std::unique_ptr<DieselCodeBase> body);
  ~DieselMacroBaseDefinition() override;

  // Runs the body in a new frame; fails with kDieselNestingTooDeep when
  // kMaxUserMacroFrames calls are already running.
  void Evaluate(const DieselCallBase& call, string_type& out) override;

 private:
  std::unique_ptr<DieselCodeBase> body_;
};

namespace DieselDefine {

// The running user-macro calls of one parser, innermost last, each with its
// local variables; frame 0 is the bottom, standing for "outside any user
// macro" (a call without arguments).
class CallStack final : public DieselNamedState {
 public:
  static constexpr const char* kKey = "DieselDefine::CallStack";
  using string_type = DieselTypedefs::string_type;
  using Locals = std::map<string_type, string_type>;

  static CallStack& Of(DieselParserBase& parser) { return parser.GetNamedState<CallStack>(kKey); }

  CallStack();
  ~CallStack() override;

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  bool HasFrame(int index) const { return index >= 0 && index < FrameCount(); }
  // index must satisfy HasFrame.
  const DieselCallBase& CallOf(int index) const { return *frames_[static_cast<size_t>(index)].call; }
  Locals& LocalsOf(int index) { return *frames_[static_cast<size_t>(index)].locals; }

  // Pushes a frame with empty locals for call (which must outlive it);
  // answers its index.
  int Push(const DieselCallBase& call);
  // Pops the innermost frame; the bottom frame stays.
  void Pop();

  // Whether a lower-case macro name is one of the nine frame macros.
  bool IsFrameMacro(const string_type& lowerName) const { return frameMacros_.count(lowerName) != 0; }

 private:
  struct Frame {
    const DieselCallBase* call;
    // Held apart, so a reference stays valid while frames are pushed.
    std::unique_ptr<Locals> locals;
  };

  DieselCallBase bottomCall_;
  std::vector<Frame> frames_;
  std::set<string_type> frameMacros_;
};

}  // namespace DieselDefine

// Define, Argc, Argv, GetMy, SetMy, ExistsMy, DeleteMy, IncrMy, DecrMy and
// AppendMy.
void AddDieselDefineMacros(DieselParserBase& parser);

}  // namespace Diesel
