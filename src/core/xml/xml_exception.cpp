/*
 * Builds the message for a DOM error code and throws it together with the code.
 */
#include "core/xml/xml_exception.h"

namespace XmlDom {

void ThrowDomError(const char* operation, int code, int nodeType) {
  std::string message = operation;
  switch (code) {
    case kHierarchyRequestError:
      message += ": You cannot add an ancestor node to one of its descendants (or to itself).";
      break;
    case kWrongDocumentError:
      message += ": That node is from a different document and cannot be added to this one.";
      break;
    case kNotFoundError:
      message += ": That node cannot be found in this context.";
      break;
    case kNotSupportedError:
      // For a text node, type 3, the message ends in "node type 3".
      message += ": This operation is not supported on node type " + std::to_string(nodeType);
      break;
    case kInUseAttributeError:
      message += ": That node is already an attribute of another element and must be removed or cloned first.";
      break;
    case kInvalidStateError:
      // Assigned rather than appended, so the operation name is dropped.
      message = "XmlDocument is Null.";
      break;
    // An unlisted code is still thrown, with the operation name as its whole message.
    default:
      break;
  }
  throw XmlDomException(message, code);
}

}  // namespace XmlDom
