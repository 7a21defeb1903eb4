#pragma once

#include "core/macro/diesel_policy.h"

namespace Diesel {

// The types every interpreter class shares: the language is written over
// one string policy, on 16-bit engine text.
class DieselTypedefs {
 public:
  using policy_type = DieselPolicyWString;
  using string_type = policy_type::String;
  using char_type = policy_type::Char;
  using size_type = string_type::size_type;
};

}  // namespace Diesel
