#include "diesel/macros/user_macros.h"

#include <cstdint>
#include <utility>

#include "core/macro/diesel_policy.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_text.h"
#include "diesel/macros/macro_limits.h"

namespace Diesel {
namespace {

using string_type = DieselTypedefs::string_type;

// Ends a frame marker: the frame's index in decimal, then this unit.
constexpr char16_t kMarkerEnd = u'\u0007';

// ---- Binding a body to its frame ------------------------------------------

void BindCode(DieselCodeBase& code, const string_type& marker, const DieselDefine::CallStack& stack);

void BindCall(DieselCallBase& call, const string_type& marker, const DieselDefine::CallStack& stack) {
  if (call.GetArgCount() > 0 && call.GetArgCode(0) == nullptr) {
    const string_type name = MacroKey(call.GetArgText(0));
    // A nested definition's body is bound when that macro is called.
    if (name == string_type(u"define")) return;
    if (stack.IsFrameMacro(name)) call.InsertArg(1, marker);
  }
  for (int i = 0; i < call.GetArgCount(); ++i) {
    if (DieselCodeBase* code = call.GetArgCode(i)) BindCode(*code, marker, stack);
  }
}

void BindCode(DieselCodeBase& code, const string_type& marker, const DieselDefine::CallStack& stack) {
  for (int i = 0; i < code.GetCount(); ++i) {
    if (DieselCallBase* call = code.GetCall(i)) BindCall(*call, marker, stack);
  }
}

// Keeps a frame on the stack for as long as a user macro's body runs.
class FrameScope {
 public:
  FrameScope(DieselDefine::CallStack& stack, const DieselCallBase& call) : stack_(stack), index_(stack.Push(call)) {}
  ~FrameScope() { stack_.Pop(); }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

  int index() const { return index_; }

 private:
  DieselDefine::CallStack& stack_;
  int index_;
};

int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// ---- Define -----------------------------------------------------------------

class DieselMacroBaseDefine final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCount(call, 3);
    string_type name = ArgValue(call, 1);
    // Replaces any macro of that name, built-in ones too.
    GetParser().AddMacro(std::make_unique<DieselMacroBaseDefinition>(std::move(name), call.CopyArgCode(2)));
  }
};

// ---- Frame macros -------------------------------------------------------------

// Where a frame macro's own arguments are: the frame it works on and the
// index of its first argument after the marker. Calls nested in those
// arguments push and pop frames in pairs, so the frame still exists after
// they are evaluated, and the locals are looked up afresh each time.
struct FrameArguments {
  int frame;
  int first;
};

class DieselMacroBaseFrame : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;

 protected:
  DieselDefine::CallStack& Stack() const { return DieselDefine::CallStack::Of(GetParser()); }

  // A call of markedCount arguments carries a marker as argument 1; any
  // other call works on the bottom frame.
  FrameArguments Locate(const DieselCallBase& call, int markedCount) const {
    if (call.GetArgCount() != markedCount) return {0, 1};
    return {MarkedFrame(ArgValue(call, 1)), 2};
  }

  // The frame a marker names; code 3 when the text is no marker.
  int MarkedFrame(string_type marker) const {
    if (!IsMarker(marker)) Fail(kDieselArgumentCount, 0);
    marker.resize(marker.size() - 1);
    return IntegerOf(marker);
  }

  static bool IsMarker(const string_type& text) { return !text.empty() && text.end()[-1] == kMarkerEnd; }
};

class DieselMacroBaseArgc final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCountRange(call, 1, 2);
    const FrameArguments where = Locate(call, 2);
    const DieselDefine::CallStack& stack = Stack();
    AppendInteger(out, stack.HasFrame(where.frame) ? stack.CallOf(where.frame).GetArgCount() : 0);
  }
};

class DieselMacroBaseArgv final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCountRange(call, 2, 3);
    const FrameArguments where = Locate(call, 3);
    if (!Stack().HasFrame(where.frame)) return;
    const int32_t index = ArgInteger(call, where.first);
    const DieselCallBase& frameCall = Stack().CallOf(where.frame);
    if (index < 0 || index >= frameCall.GetArgCount()) return;
    // Evaluated now, in the caller's code and state: not a copy made at
    // call time.
    string_type value;
    GetParser().EvalArg(frameCall, index, value);
    out.append(value);
  }
};

class DieselMacroBaseGetMy final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCountRange(call, 2, 3);
    const FrameArguments where = Locate(call, 3);
    if (!Stack().HasFrame(where.frame)) return;
    const string_type name = ArgValue(call, where.first);
    const auto& locals = Stack().LocalsOf(where.frame);
    if (const auto found = locals.find(name); found != locals.end()) out.append(found->second);
  }
};

class DieselMacroBaseSetMy final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCountRange(call, 3, 4);
    const FrameArguments where = Locate(call, 4);
    if (!Stack().HasFrame(where.frame)) return;
    string_type name = ArgValue(call, where.first);
    string_type value = ArgValue(call, where.first + 1);
    Stack().LocalsOf(where.frame)[std::move(name)] = std::move(value);
  }
};

class DieselMacroBaseExistsMy final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCountRange(call, 2, 3);
    const FrameArguments where = Locate(call, 3);
    bool exists = false;
    if (Stack().HasFrame(where.frame)) {
      const string_type name = ArgValue(call, where.first);
      exists = Stack().LocalsOf(where.frame).count(name) != 0;
    }
    DieselPolicyWString::SetBool(out, exists);
  }
};

class DieselMacroBaseDeleteMy final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCountRange(call, 2, 3);
    const FrameArguments where = Locate(call, 3);
    if (!Stack().HasFrame(where.frame)) return;
    const string_type name = ArgValue(call, where.first);
    Stack().LocalsOf(where.frame).erase(name);
  }
};

// IncrMy and DecrMy: name; marker and name, or name and step; marker, name
// and step.
class DieselMacroBaseStepMy : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;

 protected:
  void Step(const DieselCallBase& call, bool increment) {
    CheckArgCountRange(call, 2, 4);
    int frame = 0;
    int nameIndex = 1;
    int stepIndex = 0;  // none: a step of 1
    if (call.GetArgCount() == 4) {
      frame = MarkedFrame(ArgValue(call, 1));
      nameIndex = 2;
      stepIndex = 3;
    } else if (call.GetArgCount() == 3) {
      string_type first = ArgValue(call, 1);
      if (IsMarker(first)) {
        frame = MarkedFrame(std::move(first));
        nameIndex = 2;
      } else {
        // Name and step on the bottom frame; the name is evaluated again.
        stepIndex = 2;
      }
    }
    if (!Stack().HasFrame(frame)) return;
    string_type name = ArgValue(call, nameIndex);
    const int32_t step = stepIndex != 0 ? ArgInteger(call, stepIndex) : 1;
    string_type& value = Stack().LocalsOf(frame)[std::move(name)];
    const int32_t current = IntegerOf(value);
    value.clear();
    AppendInteger(value, increment ? WrappingAdd(current, step) : WrappingSubtract(current, step));
  }
};

class DieselMacroBaseIncrMy final : public DieselMacroBaseStepMy {
 public:
  using DieselMacroBaseStepMy::DieselMacroBaseStepMy;
  void Evaluate(const DieselCallBase& call, string_type&) override { Step(call, true); }
};

class DieselMacroBaseDecrMy final : public DieselMacroBaseStepMy {
 public:
  using DieselMacroBaseStepMy::DieselMacroBaseStepMy;
  void Evaluate(const DieselCallBase& call, string_type&) override { Step(call, false); }
};

class DieselMacroBaseAppendMy final : public DieselMacroBaseFrame {
 public:
  using DieselMacroBaseFrame::DieselMacroBaseFrame;
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCountRange(call, 3, 4);
    const FrameArguments where = Locate(call, 4);
    if (!Stack().HasFrame(where.frame)) return;
    string_type name = ArgValue(call, where.first);
    const string_type tail = ArgValue(call, where.first + 1);
    Stack().LocalsOf(where.frame)[std::move(name)].append(tail);
  }
};

}  // namespace

// ---- The definition ---------------------------------------------------------

DieselMacroBaseDefinition::DieselMacroBaseDefinition(string_type name, std::unique_ptr<DieselCodeBase> body)
    : DieselMacroBase(std::move(name)), body_(std::move(body)) {}

DieselMacroBaseDefinition::~DieselMacroBaseDefinition() = default;

void DieselMacroBaseDefinition::Evaluate(const DieselCallBase& call, string_type& out) {
  DieselDefine::CallStack& stack = DieselDefine::CallStack::Of(GetParser());
  // The bottom frame is no call: FrameCount() - 1 calls are running.
  if (stack.FrameCount() > kMaxUserMacroFrames) Fail(kDieselNestingTooDeep, 0);
  const FrameScope frame(stack, call);

  string_type marker;
  AppendInteger(marker, frame.index());
  marker.push_back(kMarkerEnd);

  // A fresh copy per call: the marker differs with the depth of the call.
  const std::unique_ptr<DieselCodeBase> bound = body_ ? body_->Clone() : std::make_unique<DieselCodeBase>();
  BindCode(*bound, marker, stack);
  GetParser().EvalCode(*bound, out);
}

// ---- The call stack ---------------------------------------------------------

namespace DieselDefine {

CallStack::CallStack()
    : frameMacros_{u"argc",     u"argv",   u"getmy",  u"setmy",   u"existsmy",
                   u"deletemy", u"incrmy", u"decrmy", u"appendmy"} {
  frames_.push_back({&bottomCall_, std::make_unique<Locals>()});
}

CallStack::~CallStack() = default;

int CallStack::Push(const DieselCallBase& call) {
  frames_.push_back({&call, std::make_unique<Locals>()});
  return FrameCount() - 1;
}

void CallStack::Pop() {
  if (frames_.size() > 1) frames_.pop_back();
}

}  // namespace DieselDefine

void AddDieselDefineMacros(DieselParserBase& parser) {
  parser.AddMacro<DieselMacroBaseDefine>(u"Define");
  parser.AddMacro<DieselMacroBaseArgc>(u"Argc");
  parser.AddMacro<DieselMacroBaseArgv>(u"Argv");
  parser.AddMacro<DieselMacroBaseGetMy>(u"GetMy");
  parser.AddMacro<DieselMacroBaseSetMy>(u"SetMy");
  parser.AddMacro<DieselMacroBaseExistsMy>(u"ExistsMy");
  parser.AddMacro<DieselMacroBaseDeleteMy>(u"DeleteMy");
  parser.AddMacro<DieselMacroBaseIncrMy>(u"IncrMy");
  parser.AddMacro<DieselMacroBaseDecrMy>(u"DecrMy");
  parser.AddMacro<DieselMacroBaseAppendMy>(u"AppendMy");
}

}  // namespace Diesel
