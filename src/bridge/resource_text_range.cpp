/*
 * Carries out a page's operations on a text range by passing the wrapped engine range to the
 * engine resource that made it. The script tables check a page's arguments and call the range's
 * methods, which funnel moves, unit positions and comparisons through three private helpers. Any
 * engine result other than S_OK is logged and turned into a neutral answer, so callers can't tell
 * a failure from a real 0 or empty text. Larger operations such as expand, move and next are built
 * from these steps, and their order matters because each step changes the range the next one
 * reads. New ranges come from WrapEngineRange and share the same parent and engine pointers.
 */
#include "bridge/resource_text_range.h"

#include <exception>
#include <utility>

#include "bridge/engine_calls.h"
#include "bridge/resource_impl.h"
#include "bridge/resource_text_ranges.h"
#include "core/com/wide_str.h"
#include "core/interfaces/text_range_element_array.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace bridge {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// Engine end points and move kinds.
constexpr std::int32_t kStart = 1;
constexpr std::int32_t kEnd = 2;
// The only kind sent with a count that matters; the other kinds go out with a count of 0.
constexpr std::int32_t kByCount = 0;
constexpr std::int32_t kToLast = 1;
constexpr std::int32_t kToFirst = 2;
constexpr std::int32_t kToUnitStart = 3;
constexpr std::int32_t kToUnitEnd = 4;
// Sent with a null unit; the end point passed along with it picks the end on which the range
// closes.
constexpr std::int32_t kCollapse = 5;
// Counts at or past these move to the bounds.
constexpr std::int32_t kToBoundCount = 2000000000;

void LogError(const char* message) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Resource", "%s", message);
}


// The interfaces of the engine resource, by name (the resource object
// derives from several classes with like-named members).
IQelResourceTextRangeRelative& Relative(KardoRes::CKardoResource& engine) { return engine; }

// The cast is unchecked. It holds because the tables using it are handed out only by
// VResourceTextRange::scriptClass, so another class must not return them.
VResourceTextRange& Self(ScriptHostObject& self) { return static_cast<VResourceTextRange&>(self); }

const std::string& Unit(Arguments arguments) { return script::RequiredText(arguments, 0, "unit != nil"); }

// The reference points at the object held by the page's argument, so it is meant for use within
// the call and not for keeping.
VResourceTextRange& OtherRange(Arguments arguments, std::size_t index, const char* condition) {
  VResourceTextRange* other = VResourceTextRange::from(arguments[index]);
  script::CheckParameter(other != nullptr, condition);
  return *other;
}

// A truth value as a page passes it: true, a number other than 0, or text.
bool Flag(const ScriptValue& value) {
  // The type decides how the value is read: the number 0 gives false, but the text "0" gives true
  // because text counts by being non-empty. Null and other kinds of value fall through to false.
  if (value.isNumber()) return value.asBoolean();
  if (value.isString()) return !value.asString().empty();
  return false;
}

ScriptValue RangeOrNull(std::shared_ptr<VResourceTextRange> range) {
  return range ? ScriptValue::hostObject(std::move(range)) : ScriptValue::null();
}

// Turns the engine's elements into script objects. The downcast of each range needs no check,
// because getElements fills that field only with VResourceTextRange objects or null. Text and
// fields are moved out, so the temporary list is spent after the loop.
std::shared_ptr<VResourceTextElements> Elements(VResourceTextRange& range, const std::string* options) {
  std::vector<std::shared_ptr<VResourceTextElement>> elements;
  for (TextRangeObject::Element& element : range.getElements(options)) {
    elements.push_back(std::make_shared<VResourceTextElement>(
        std::move(element.reference), std::static_pointer_cast<VResourceTextRange>(element.range),
        std::move(element.fields)));
  }
  return std::make_shared<VResourceTextElements>(std::move(elements));
}

// The number beside each name is the count of arguments its handler works with. Handlers check
// what the page passed before calling the range, so the methods below can take references and
// plain integers.
const platform::ScriptMethod kResourceTextRangeMethods[] = {
    {"Duplicate", 0, [](ScriptHostObject& self, Arguments) { return RangeOrNull(Self(self).duplicate()); }},
    {"Expand", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(Self(self).expand(Unit(arguments)));
     }},
    {"Collapse", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::number(Self(self).collapse(Flag(arguments[0])));
     }},
    {"MoveStart", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // The unit is read in a statement of its own because C++ leaves the order of evaluating
       // call arguments open. This way the unit is checked before the count is converted.
       const std::string& unit = Unit(arguments);
       return ScriptValue::number(Self(self).moveStart(unit, script::ClampedInt32(arguments[1])));
     }},
    {"MoveEnd", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& unit = Unit(arguments);
       return ScriptValue::number(Self(self).moveEnd(unit, script::ClampedInt32(arguments[1])));
     }},
    {"CompareEndPoints", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::int32_t type = script::IntegerArgument(arguments[0]);
       // 0 names no pair of ends, so it is refused before the other range is looked at.
       script::CheckParameter(type != 0, "comparisonType != 0");
       return ScriptValue::number(Self(self).compareEndPoints(type, OtherRange(arguments, 1, "otherRange != nil")));
     }},
    {"SetEndPoint", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::int32_t type = script::IntegerArgument(arguments[0]);
       script::CheckParameter(type != 0, "comparisonType != 0");
       Self(self).setEndPoint(type, OtherRange(arguments, 1, "otherRange != nil"));
       return ScriptValue();
     }},
    {"Text", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(Self(self).text(script::RequiredText(arguments, 0, "format != nil")));
     }},
    {"IsEmpty", 0, [](ScriptHostObject& self, Arguments) { return ScriptValue::boolean(Self(self).isEmpty()); }},
    {"Move", 1,
     [](ScriptHostObject& self, Arguments arguments) { return ScriptValue::number(Self(self).move(Unit(arguments))); }},
    {"GetElements", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       // Null asks for the default options; a left-out argument is no text.
       script::CheckParameter(arguments[0].isNull() || arguments[0].isString(), "options is a string or null");
       // A null pointer and an empty string are different requests: getElements passes the first
       // to the engine as a null pointer and the second as a pointer to empty text.
       const std::string* options = arguments[0].isString() ? &arguments[0].asString() : nullptr;
       return ScriptValue::hostObject(Elements(Self(self), options));
     }},
    {"IsEqualTo", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(Self(self).isEqualTo(OtherRange(arguments, 0, "otherRange != nil")));
     }},
    {"InRange", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(Self(self).inRange(OtherRange(arguments, 0, "otherRange != nil")));
     }},
    {"Next", 1,
     [](ScriptHostObject& self, Arguments arguments) { return RangeOrNull(Self(self).next(Unit(arguments))); }},
};
// Reading Elements asks the engine again with default options and builds new objects, so two reads
// give two separate lists. A page that loops should keep the list it got.
const platform::ScriptProperty kResourceTextRangeProperties[] = {
    {"Parent",
     [](ScriptHostObject& self) {
       const auto& parent = Self(self).parent();
       return parent ? ScriptValue::hostObject(parent) : ScriptValue::null();
     }},
    {"Elements", [](ScriptHostObject& self) { return ScriptValue::hostObject(Elements(Self(self), nullptr)); }},
    {"Fields", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).fields()); }},
};
const platform::ScriptClass kResourceTextRangeClass{"VResourceTextRange", kResourceTextRangeMethods,
                                                    kResourceTextRangeProperties};

VResourceTextElement& Element(ScriptHostObject& self) { return static_cast<VResourceTextElement&>(self); }

const platform::ScriptProperty kElementProperties[] = {
    {"Reference", [](ScriptHostObject& self) { return ScriptValue::string(Element(self).reference()); }},
    {"Range", [](ScriptHostObject& self) { return RangeOrNull(Element(self).range()); }},
    {"Fields", [](ScriptHostObject& self) { return ScriptValue::string(Element(self).fields()); }},
};
const platform::ScriptClass kElementClass{"VResourceTextElement", {}, kElementProperties};

const platform::ScriptMethod kElementsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::hostObject(
           static_cast<VResourceTextElements&>(self).item(script::IntegerArgument(arguments[0])));
     }},
};
const platform::ScriptProperty kElementsProperties[] = {
    {"Count",
     [](ScriptHostObject& self) {
       return ScriptValue::number(static_cast<double>(static_cast<VResourceTextElements&>(self).count()));
     }},
};
const platform::ScriptClass kElementsClass{"VResourceTextElements", kElementsMethods, kElementsProperties};

}  // namespace

// Stores the raw range pointer without adding a reference, so the caller must not release it
// afterwards. WrapEngineRange does the null and type checks before it gets here.
VResourceTextRange::VResourceTextRange(std::shared_ptr<VResourceImpl> parent,
                                       std::shared_ptr<KardoRes::CKardoResource> engine, IUnknown* range)
    : parent_(std::move(parent)), engine_(std::move(engine)), range_(range) {}

// The destructor body runs before the members are destroyed, so the range goes while engine_ still
// holds the resource. Moving this release into a member declared before engine_ would turn that
// order round.
VResourceTextRange::~VResourceTextRange() { delete range_; }

const platform::ScriptClass& VResourceTextRange::scriptClass() const { return kResourceTextRangeClass; }

VResourceTextRange* VResourceTextRange::from(const platform::ScriptValue& value) {
  return value.hostObjectAs<VResourceTextRange>();
}

std::shared_ptr<ResourceObject> VResourceTextRange::parentResource() const { return parent_; }

// All moves of an end point pass through here. A null unit reaches the engine as a null pointer
// and not as empty text. The wide copy is a local outside the lambda so that its buffer lives
// through the call, and moved is cleared first so that it has a defined value if the engine leaves
// it alone.
bool VResourceTextRange::moveEndPoint(std::int32_t endPoint, const std::string* unit, std::int32_t kind,
                                      std::int32_t count, std::int32_t& moved, const char* failure) {
  moved = 0;
  const unicode::ustring wide = unit != nullptr ? Wide(*unit) : unicode::ustring();
  const HRESULT result = Guarded([&] {
    return Relative(*engine_).Move(range_, endPoint, unit != nullptr ? wide.c_str() : nullptr, kind, count, 0,
                                   &moved);
  });
  if (result != S_OK) {
    LogError(failure);
    return false;
  }
  return true;
}

// Answers 0 on failure whatever the engine wrote. Callers look for the codes 1 and 3, so a failure
// sends them down the path that goes on to move the end point.
std::int32_t VResourceTextRange::unitPosition(std::int32_t endPoint, const std::string& unit, const char* failure) {
  std::int32_t position = 0;
  const unicode::ustring wide = Wide(unit);
  const HRESULT result =
      Guarded([&] { return Relative(*engine_).GetPositionInfo(range_, endPoint, wide.c_str(), 0, &position); });
  if (result != S_OK) {
    LogError(failure);
    return 0;
  }
  return position;
}

// A failed comparison answers 0, the same as equal ends. isEqualTo and inRange therefore treat a
// failing pair of ends as matching.
std::int32_t VResourceTextRange::compare(VResourceTextRange& other, std::uint32_t which, const char* failure) {
  std::int32_t comparison = 0;
  const HRESULT result = Guarded(
      [&] { return Relative(*engine_).CompareEndPoints(range_, other.range_, which, 0, &comparison); });
  if (result != S_OK) {
    LogError(failure);
    return 0;
  }
  return comparison;
}

// With extend the end stays where it is and the range grows or shrinks at its start; without it
// the range closes on the new start. A failed move returns before the collapse, leaving the range
// open.
bool VResourceTextRange::startOf(const std::string& unit, bool extend) {
  std::int32_t moved = 0;
  if (!moveEndPoint(kStart, &unit, kToUnitStart, 0, moved, "VResourceTextRange unable to call MoveRangeEndPoint"))
    return false;
  if (!extend) collapse(true);
  return true;
}

void VResourceTextRange::endOf(const std::string& unit, bool extend) {
  // An empty range skips the position check and always has its end moved. next() relies on this:
  // it calls here with an empty copy that must be stretched to the end of its unit.
  const bool empty = isEmpty();
  const std::int32_t position =
      empty ? 0 : unitPosition(kEnd, unit, "VResourceTextRange unable to call GetEndPointUnitPosition");
  // With code 1 or 3 the end is left in place, so expanding a range whose end already has such a
  // code does not push it on to a further unit.
  if (!empty && (position == 1 || position == 3)) return;
  std::int32_t moved = 0;
  moveEndPoint(kEnd, &unit, kToUnitEnd, 0, moved, "VResourceTextRange unable to call MoveRangeEndPoint");
  if (!extend) collapse(false);
}

// The start moves first, then the end, and endOf judges emptiness by the range as the first step
// left it. The end is tried even if the start failed, and the result speaks for the start alone.
bool VResourceTextRange::expand(const std::string& unit) {
  const bool moved = startOf(unit, true);
  endOf(unit, true);
  return moved;
}

std::int32_t VResourceTextRange::collapse(bool start) {
  std::int32_t moved = 0;
  moveEndPoint(start ? kStart : kEnd, nullptr, kCollapse, 0, moved,
               "VResourceTextRange unable to call MoveRangeEndPoint");
  return moved;
}

namespace {

// The engine's kind and count for a page's count.
std::pair<std::int32_t, std::int32_t> MoveOfCount(std::int32_t count) {
  // 2000000000 becomes {kToLast, 0}, -2000000000 becomes {kToFirst, 0} and 5 stays {kByCount, 5}.
  // The limit and its negative both fit in 32 bits, so a count clamped to either end of the
  // integer range lands in one of the first two cases.
  if (count >= kToBoundCount) return {kToLast, 0};
  if (count <= -kToBoundCount) return {kToFirst, 0};
  return {kByCount, count};
}

}  // namespace

std::int32_t VResourceTextRange::moveStart(const std::string& unit, std::int32_t count) {
  const auto [kind, engineCount] = MoveOfCount(count);
  std::int32_t moved = 0;
  moveEndPoint(kStart, &unit, kind, engineCount, moved, "VResourceTextRange unable to call MoveRangeEndPoint");
  return moved;
}

std::int32_t VResourceTextRange::moveEnd(const std::string& unit, std::int32_t count) {
  const auto [kind, engineCount] = MoveOfCount(count);
  std::int32_t moved = 0;
  moveEndPoint(kEnd, &unit, kind, engineCount, moved, "VResourceTextRange unable to call MoveRangeEndPoint");
  return moved;
}

// The script constant goes to the engine unchanged here, while setEndPoint has to swap two of its
// bits. Don't share one conversion between them.
std::int32_t VResourceTextRange::compareEndPoints(std::int32_t type, VResourceTextRange& other) {
  return compare(other, static_cast<std::uint32_t>(type), "VResourceTextRange unable to call CompareRanges");
}

void VResourceTextRange::setEndPoint(std::int32_t type, VResourceTextRange& other) {
  // The engine's 2 copies the other's start into this end and its 4 the
  // other's end into this start: the script constants mean the reverse.
  const auto bits = static_cast<std::uint32_t>(type);
  // Swaps bits 2 and 4 and keeps the rest: type 2 gives 0 | 4 | 0 = 4, type 4 gives 0 | 0 | 2 = 2,
  // and 1 and 8 pass through as they are.
  const std::uint32_t engineBits = (bits & ~0x6u) | ((bits & 0x2u) << 1) | ((bits & 0x4u) >> 1);
  const HRESULT result = Guarded([&] { return Relative(*engine_).SetEndPoint(range_, other.range_, engineBits); });
  if (result != S_OK) LogError("VResourceTextRange unable to call CopyRangeEndPoints");
}

// Compares the range with itself, its start against its end, so 0 means that both ends meet. If
// the call fails and leaves comparison untouched, the range counts as empty.
bool VResourceTextRange::isEmpty() {
  std::int32_t comparison = 0;
  const HRESULT result =
      Guarded([&] { return Relative(*engine_).CompareEndPoints(range_, range_, 2, 0, &comparison); });
  if (result != S_OK) LogError("VResourceTextRange unable to call CompareRanges");
  return comparison == 0;
}

std::int32_t VResourceTextRange::move(const std::string& unit) {
  if (!isEmpty()) {
    // The position must be read before the collapse, which changes the range being asked about.
    const std::int32_t position =
        unitPosition(kEnd, unit, "VResourceTextRange unable to call GetEndPointUnitPosition in move:");
    collapse(false);
    // Closing on an end with code 1 or 3 already counts as the step of one unit, so no engine move
    // follows. Otherwise the start is moved by one below and the range closed on it, leaving it
    // empty at the new place.
    if (position == 1 || position == 3) return 1;
  }
  std::int32_t moved = 0;
  moveEndPoint(kStart, &unit, kByCount, 1, moved, "VResourceTextRange unable to call MoveRangeEndPoint in move:");
  collapse(true);
  return moved;
}

bool VResourceTextRange::isEqualTo(VResourceTextRange& other) {
  if (&other == this || other.range_ == range_) return true;
  // Type 1 compares the starts and type 8 the ends; both must give 0. The ends are not asked about
  // once the starts differ.
  if (compare(other, 1, "VResourceTextRange unable to call CompareRanges (isEqualTo 1)") != 0) return false;
  return compare(other, 8, "VResourceTextRange unable to call CompareRanges (isEqualTo 2)") == 0;
}

// True when this range lies within the other, shared ends included. With a negative result meaning
// "before", a range 5 to 8 against 3 to 10 gives a positive start and a negative end comparison,
// which passes; 2 to 8 fails at the start.
bool VResourceTextRange::inRange(VResourceTextRange& other) {
  if (&other == this || other.range_ == range_) return true;
  if (compare(other, 1, "VResourceTextRange unable to call CompareRanges (inRange 1)") < 0) return false;
  return compare(other, 8, "VResourceTextRange unable to call CompareRanges (inRange 2)") <= 0;
}

// Works on a copy, so this range stays put. The copy is moved to an empty place one unit on and
// then stretched to that unit's end; any move result other than 1 gives null and drops the copy.
std::shared_ptr<VResourceTextRange> VResourceTextRange::next(const std::string& unit) {
  std::shared_ptr<VResourceTextRange> copy = duplicate();
  if (!copy || copy->move(unit) != 1) return nullptr;
  copy->endOf(unit, true);
  return copy;
}

std::shared_ptr<VResourceTextRange> VResourceTextRange::duplicate() {
  IUnknown* made = nullptr;
  const HRESULT result = Guarded([&] {
    return static_cast<IQelResourceTextRangeDuplicate&>(*engine_).Duplicate(range_, 0, &made);
  });
  if (result != S_OK) {
    // Releases whatever the engine may have stored before it failed; deleting a null pointer does
    // nothing.
    delete made;
    LogError("VResourceTextRange unable to call DuplicateRange");
    return nullptr;
  }
  return WrapEngineRange(parent_, engine_, made);
}

std::string VResourceTextRange::fields() {
  WideStrArrayHolder names;
  const HRESULT result = Guarded([&] {
    return static_cast<IQelResourceTextRangeFields&>(*engine_).GetFields(range_, 0, names.receive());
  });
  if (result != S_OK) {
    LogError("VResourceTextRange unable to call GetFieldsFromRange");
    return {};
  }
  return Narrow(names.get());
}

std::string VResourceTextRange::text(const std::string& format) {
  WideStrArrayHolder text;
  const unicode::ustring wide = Wide(format);
  const HRESULT result = Guarded([&] {
    return static_cast<IQelResourceTextRangeText&>(*engine_).GetText(range_, wide.c_str(), 0, text.receive());
  });
  if (result != S_OK) {
    LogError("VResourceTextRange unable to call GetText");
    return {};
  }
  return Narrow(text.get());
}

std::vector<TextRangeObject::Element> VResourceTextRange::getElements(const std::string* options) {
  TextRangeElementArray records;
  const unicode::ustring wide = options != nullptr ? Wide(*options) : unicode::ustring();
  const HRESULT result = Guarded([&] {
    return static_cast<IQelResourceTextRangeElementsAll&>(*engine_).GetElements(
        range_, options != nullptr ? wide.c_str() : nullptr, 0, records.countSlot(), records.elementsSlot());
  });
  std::vector<Element> elements;
  if (result != S_OK) {
    LogError("VResourceTextRange unable to call GetRangeElementInfoAll");
    return elements;
  }
  // An element without a usable range is kept with a null range, so the list still has one entry
  // for each engine record. The exchange empties the record's pointer, which keeps the array from
  // releasing a range the wrapper now owns.
  for (TextRangeElement& record : records) {
    // The wrapper takes the element's range over.
    std::shared_ptr<VResourceTextRange> range = WrapEngineRange(parent_, engine_, std::exchange(record.range, nullptr));
    elements.push_back({Narrow(record.text), std::move(range), Narrow(record.fields)});
  }
  return elements;
}

const platform::ScriptClass& VResourceTextElement::scriptClass() const { return kElementClass; }

const platform::ScriptClass& VResourceTextElements::scriptClass() const { return kElementsClass; }

const std::shared_ptr<VResourceTextElement>& VResourceTextElements::item(std::int32_t index) const {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. With three elements 0 to 2 pass and 3 fails.
  script::CheckParameter(index >= 0 && static_cast<std::size_t>(index) < elements_.size(),
                         "(unsigned)nIndex < [m_elementArray count]");
  return elements_[static_cast<std::size_t>(index)];
}

}  // namespace bridge
