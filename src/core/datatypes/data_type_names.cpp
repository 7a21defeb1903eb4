/*
 * Cuts keys out of names and references at the first '.' or '+'; the returned texts are views into
 * the caller's text and must not outlive it.
 */
#include "core/datatypes/data_type_names.h"

std::u16string_view DataTypeBaseName(std::u16string_view name) {
  // Without a '.', find gives npos and substr stops at the end, so the whole name comes back.
  return name.substr(0, name.find(u'.'));
}

std::u16string_view DataTypeImplementationKey(std::u16string_view name) {
  const std::u16string_view base = DataTypeBaseName(name);
  return base.substr(0, base.find(u'+'));
}

bool IsBibleDataType(std::u16string_view nameOrReference) {
  return DataTypeImplementationKey(nameOrReference) == u"bible";
}

bool IsBibleDataType(std::string_view nameOrReference) {
  const std::string_view base = nameOrReference.substr(0, nameOrReference.find('.'));
  return base.substr(0, base.find('+')) == "bible";
}

std::u16string_view DataTypeOfReference(std::u16string_view reference) {
  const size_t dot = reference.find(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : reference.substr(0, dot);
}
