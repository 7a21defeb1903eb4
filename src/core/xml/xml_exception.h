// Errors of the XML document model. The codes are the W3C DOM exception codes.
#pragma once

#include <stdexcept>
#include <string>

namespace XmlDom {

class XmlDomException : public std::runtime_error {
 public:
  XmlDomException(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int code() const noexcept { return code_; }

 private:
  int code_;
};

class InvalidCastException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// W3C DOM codes raised by the handles.
enum DomErrorCode : int {
  kHierarchyRequestError = 3,
  kWrongDocumentError = 4,
  kNotFoundError = 8,
  kNotSupportedError = 9,
  kInUseAttributeError = 10,
  kInvalidStateError = 11,
};

// Throws the exception for `code` with the operation's name in front of the
// standard text ("XmlNode::RemoveChild: That node cannot be found ...").
// `nodeType` completes the text of code 9.
[[noreturn]] void ThrowDomError(const char* operation, int code, int nodeType = 0);

}  // namespace XmlDom
