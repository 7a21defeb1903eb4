// How constraint elements write their numbers and lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"

namespace XmlDom {
class XmlElement;
}

namespace SearchUtil {

// The largest value a constraint attribute holds.
inline constexpr std::uint32_t kConstraintNumberLimit = 0x7FFFFFFF;

// The decimal digits at the start of the attribute, held at
// kConstraintNumberLimit; the first other character ends the number, so a
// sign or an empty text gives 0. Nothing when the attribute is absent.
std::optional<std::uint32_t> ReadConstraintNumber(const XmlDom::XmlElement& element, const char* name);
// The attribute's pieces between spaces, without empty ones. Nothing when
// the attribute is absent.
std::optional<std::vector<std::string>> ReadConstraintWords(const XmlDom::XmlElement& element, const char* name);
std::optional<std::vector<unicode::ustring>> ReadConstraintNames(const XmlDom::XmlElement& element, const char* name);
// The attribute's text; nothing when it is absent.
std::optional<std::string> ReadConstraintText(const XmlDom::XmlElement& element, const char* name);

}  // namespace SearchUtil
