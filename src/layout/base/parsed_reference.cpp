/*
 * Joins the parts of a reference into strings, built anew on each call.
 */
#include "layout/base/parsed_reference.h"

#include <string>

#include "layout/base/title_interface.h"

namespace HvrUtil {

unicode::ustring ParsedReference::GetTypedReference() const {
  unicode::ustring out(type);
  out.push_back(u'.');
  out.append(text);
  return out;
}

unicode::ustring ParsedReference::GetFieldNames(ITitle* title) const {
  unicode::ustring out;
  for (const unicode::ustring& name : fieldNames) {
    if (name.empty()) continue;
    if (!out.empty()) out.push_back(u' ');
    out.append(name);
  }
  // The title is asked only when there are bits to name. Its names arrive as one string already
  // joined, so a single space is enough, and only when own names stand before it.
  if (title != nullptr && fieldBits != 0) {
    std::string names;
    title->GetFieldNames(fieldBits, names);
    if (!names.empty()) {
      if (!out.empty()) out.push_back(u' ');
      out.append(unicode::ustring(names.c_str(), names.size()));
    }
  }
  return out;
}

}  // namespace HvrUtil
