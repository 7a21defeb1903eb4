// Company files and library data files for tests: the document as entry
// "Index.xml" of an EFS volume inside a zlib block file, beside a picture
// entry, and the broken forms readers must survive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vestamar::test {

// One language's entries of a company document.
struct CompanyLanguage {
  std::string language;  // "" writes no lang attribute
  std::string title;     // "" writes no title
  std::string about;     // the markup inside <about>; "" writes none
  std::string contact;   // the markup inside <contact>; "" writes none
  std::string news;      // the news address; "" writes none
};

// The company document: root "qel-company" named `name`, a header, and one
// metadata entry of each kind per language.
std::string companyDocument(const std::string& name, const std::vector<CompanyLanguage>& languages);

// The volume header of a packed library file: the file manager, which
// catalogues every folder of the data root, reads the main entry it names.
inline constexpr const char* kLibraryFileHeader = "<qel-data-file ref=\"Index.xml\"/>";

// The packed file: "Index.xml" holding `document` and "logo.png" holding a
// few bytes, under kLibraryFileHeader.
std::vector<std::uint8_t> packedLibraryFile(const std::string& document);

enum class BrokenLibraryFile {
  kPackedOtherThanVolume,  // a zlib block file whose content is not a volume
  kVolumeWithoutIndex,     // a volume holding only "logo.png"
  kOtherRoot,              // a document whose root is not "qel-company"
  kNotXml,                 // "Index.xml" that does not parse
  kDamagedPacking,         // "VZCS" followed by a header that cannot be
  kDamagedVolume,          // a zlib block file holding "VEFS" and garbage
  kEmpty,                  // 0 bytes
  kOneByte,                // "V"
  kThreeBytes,             // "VZC"
  kOtherSignature,         // "JUNK" and more
};

// Every broken form, for tables of cases.
const std::vector<BrokenLibraryFile>& allBrokenLibraryFiles();
const char* describe(BrokenLibraryFile kind);
std::vector<std::uint8_t> brokenLibraryFile(BrokenLibraryFile kind);

}  // namespace vestamar::test
