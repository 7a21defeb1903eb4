// The collection file (".qelcol"): one user collection, a name and its
// resource IDs, as small XML. The writer produces exactly this text, UTF-8
// without a byte-order mark, every line ended by CR LF, indented by one TAB
// per level (two blanks here):
//
//   <?xml version="1.0"?>
//   <qel-resource-collection name="Gospels &amp; Acts" category="Collections">
//     <resource-filter>
//       <or>
//         <resource resource-id="LLS:1.0.30"/>
//         <resource resource-id="LLS:1.0.31"/>
//       </or>
//     </resource-filter>
//   </qel-resource-collection>
//
// A collection without resources has, in place of the "or" element,
//
//       <not>
//         <or/>
//       </not>
//
// The reader takes the root "qel-resource-collection" with category
// "Collections" and a name; as its first child "resource-filter"; inside it
// either "or" holding "resource" elements with a "resource-id", or "not"
// followed by "or" with nothing further. Any other element in any other place
// leaves the whole file unread; text, comments and end tags are ignored.
// Element names compare exactly, prefix and all. An ID met twice is kept
// once. A root alone with its name, or a "resource-filter" without children,
// is an empty collection.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace searchui {

struct CollectionFile {
  std::string name;
  std::vector<std::string> resourceIDs;

  bool operator==(const CollectionFile&) const = default;
};

// Files larger than this are not read: a collection of every resource a
// library could hold is far smaller.
inline constexpr std::size_t kLargestCollectionFile = std::size_t{16} << 20;

// Whether the text can stand in the file and read back unchanged: valid
// UTF-8 holding only characters XML allows (so no NUL and no control
// character other than TAB, LF and CR).
bool IsWritableCollectionText(std::string_view text);

// The collection's file name: the file-safe form of the name and ".qelcol";
// nothing for a name that is empty or holds NUL, which has no file.
std::optional<std::string> CollectionFileName(std::string_view name);

// The file's text. The name and the IDs are escaped for XML ("&", "<", ">",
// the double quote, the apostrophe, and TAB, LF and CR as character
// references, which attribute values would otherwise turn into blanks);
// texts that are not writable must be left out by the caller.
std::string WriteCollectionFile(std::string_view name, const std::vector<std::string>& resourceIDs);

// The collection the file's bytes hold, or nothing when the reader's rules
// leave the file unread (malformed XML, another root or category, no name,
// an element out of place, a file over kLargestCollectionFile).
std::optional<CollectionFile> ReadCollectionFile(std::string_view bytes);

}  // namespace searchui
