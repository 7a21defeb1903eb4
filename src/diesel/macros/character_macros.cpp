/*
 * Lets templates produce characters that the call syntax would otherwise consume, since the
 * language has no escape. One table feeds both routes: GetChar looks a name up when it is
 * evaluated, and the flagged entries also become macros without arguments that append their single
 * unit. ExpandText does not search results again, so a produced "$" followed by a produced "("
 * stays plain text.
 */
#include "diesel/macros/character_macros.h"

#include <map>
#include <memory>
#include <utility>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"

namespace Diesel {
namespace {

using string_type = DieselTypedefs::string_type;

// Names must be lower case: GetChar stores them as written but lowers its argument before the
// look-up.
struct NamedCharacter {
  const char16_t* name;
  char16_t unit;
  bool ownMacro;  // also registered as a macro of its own
};

// In the order in which the macros of their own are added.
constexpr NamedCharacter kNamedCharacters[] = {
    {u"plus", u'+', false},    {u"plussign", u'+', true}, {u"lt", u'<', false},      {u"ltsign", u'<', true},
    {u"equals", u'=', false},  {u"equalsign", u'=', true}, {u"gt", u'>', false},     {u"gtsign", u'>', true},
    {u"curren", u'$', false},  {u"dollar", u'$', true},   {u"num", u'#', true},      {u"percnt", u'%', true},
    {u"amp", u'&', true},      {u"ast", u'*', true},      {u"commat", u'@', true},   {u"lsqb", u'[', true},
    {u"bsol", u'\\', true},    {u"rsqb", u']', true},     {u"lcub", u'{', true},     {u"verbar", u'|', true},
    {u"rcub", u'}', true},     {u"brvbar", u'|', true},   {u"excl", u'!', true},     {u"quot", u'"', true},
    {u"apos", u'\'', true},    {u"lpar", u'(', true},     {u"rpar", u')', true},     {u"comma", u',', true},
    {u"lowbar", u'_', true},   {u"hyphen", u'-', true},   {u"period", u'.', true},   {u"sol", u'/', true},
    {u"colon", u':', true},    {u"semi", u';', true},     {u"quest", u'?', true},    {u"dash", u'-', true},
};

class DieselMacroBaseGetChar final : public DieselMacroBase {
 public:
  explicit DieselMacroBaseGetChar(string_type name) : DieselMacroBase(std::move(name)) {
    for (const NamedCharacter& named : kNamedCharacters) table_.emplace(string_type(named.name), named.unit);
  }
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    // $(GetChar,LT) is lowered to "lt" and appends "<"; an unknown name appends nothing and raises
    // no error.
    const auto found = table_.find(MacroKey(ArgValue(call, 1)));
    if (found != table_.end()) out.push_back(found->second);
  }

 private:
  std::map<string_type, char16_t> table_;
};

}  // namespace

DieselMacroBaseCharacter::DieselMacroBaseCharacter(string_type name, char16_t unit)
    : DieselMacroBase(std::move(name)), unit_(unit) {}

void DieselMacroBaseCharacter::Evaluate(const DieselCallBase& call, string_type& out) {
  // Even an empty argument counts: $(comma,) parses to a count of 2 and fails with code 3.
  CheckArgCount(call, 1);
  out.push_back(unit_);
}

void AddDieselCharacterMacros(DieselParserBase& parser) {
  parser.AddMacro<DieselMacroBaseGetChar>(u"GetChar");
  for (const NamedCharacter& named : kNamedCharacters) {
    // Names without the flag, such as "lt", get no macro here and are reached through GetChar.
    if (named.ownMacro) {
      parser.AddMacro(std::make_unique<DieselMacroBaseCharacter>(string_type(named.name), named.unit));
    }
  }
}

}  // namespace Diesel
