#include "support/company_file_writer.h"

#include "support/data_type_file_writer.h"
#include "support/efs_writer.h"
#include "support/vzcs_writer.h"

namespace vestamar::test {
namespace {

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string LangAttribute(const std::string& language) {
  return language.empty() ? std::string() : " lang=\"" + language + "\"";
}

const std::vector<std::uint8_t> kLogo = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

std::string companyDocument(const std::string& name, const std::vector<CompanyLanguage>& languages) {
  std::string header, metadata;
  for (const CompanyLanguage& entry : languages) {
    const std::string lang = LangAttribute(entry.language);
    header += "<legal" + lang + ">Fixture</legal>";
    if (!entry.title.empty()) metadata += "<title" + lang + ">" + entry.title + "</title>";
    if (!entry.about.empty()) metadata += "<about" + lang + ">" + entry.about + "</about>";
    if (!entry.contact.empty())
      metadata += "<contact-list><contact" + lang + ">" + entry.contact + "</contact></contact-list>";
    if (!entry.news.empty()) metadata += "<news" + lang + " url=\"" + entry.news + "\"/>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel-company name=\"" + name + "\">\n  <header>" + header +
         "</header>\n  <metadata>" + metadata + "</metadata>\n</qel-company>\n";
}

std::vector<std::uint8_t> packedLibraryFile(const std::string& document) {
  return writeDataTypeFile(kLibraryFileHeader,
                           {{"Index.xml", document}, {"logo.png", std::string(kLogo.begin(), kLogo.end())}});
}

const std::vector<BrokenLibraryFile>& allBrokenLibraryFiles() {
  static const std::vector<BrokenLibraryFile> kinds = {
      BrokenLibraryFile::kPackedOtherThanVolume,
      BrokenLibraryFile::kVolumeWithoutIndex,
      BrokenLibraryFile::kOtherRoot,
      BrokenLibraryFile::kNotXml,
      BrokenLibraryFile::kDamagedPacking,
      BrokenLibraryFile::kDamagedVolume,
      BrokenLibraryFile::kEmpty,
      BrokenLibraryFile::kOneByte,
      BrokenLibraryFile::kThreeBytes,
      BrokenLibraryFile::kOtherSignature,
  };
  return kinds;
}

const char* describe(BrokenLibraryFile kind) {
  switch (kind) {
    case BrokenLibraryFile::kPackedOtherThanVolume:
      return "packed, not a volume";
    case BrokenLibraryFile::kVolumeWithoutIndex:
      return "volume without Index.xml";
    case BrokenLibraryFile::kOtherRoot:
      return "another root";
    case BrokenLibraryFile::kNotXml:
      return "Index.xml not XML";
    case BrokenLibraryFile::kDamagedPacking:
      return "damaged packing";
    case BrokenLibraryFile::kDamagedVolume:
      return "damaged volume";
    case BrokenLibraryFile::kEmpty:
      return "0 bytes";
    case BrokenLibraryFile::kOneByte:
      return "1 byte";
    case BrokenLibraryFile::kThreeBytes:
      return "3 bytes";
    case BrokenLibraryFile::kOtherSignature:
      return "other signature";
  }
  return "?";
}

std::vector<std::uint8_t> brokenLibraryFile(BrokenLibraryFile kind) {
  switch (kind) {
    case BrokenLibraryFile::kPackedOtherThanVolume:
      return writeVzcs(TextBytes("RIFF and not a volume at all"));
    case BrokenLibraryFile::kVolumeWithoutIndex:
      return writeVzcs(EfsWriter().file("logo.png", kLogo).build());
    case BrokenLibraryFile::kOtherRoot:
      return packedLibraryFile(
          "<qel-publisher name=\"other\"><metadata><title lang=\"en\">Other</title></metadata>"
          "</qel-publisher>");
    case BrokenLibraryFile::kNotXml:
      return packedLibraryFile("<qel-company name=\"broken\"><metadata>");
    case BrokenLibraryFile::kDamagedPacking:
      return TextBytes(std::string("VZCS") + std::string(40, '\xFF'));
    case BrokenLibraryFile::kDamagedVolume:
      return writeVzcs(TextBytes(std::string("VEFS") + std::string(60, '\xEE')));
    case BrokenLibraryFile::kEmpty:
      return {};
    case BrokenLibraryFile::kOneByte:
      return TextBytes("V");
    case BrokenLibraryFile::kThreeBytes:
      return TextBytes("VZC");
    case BrokenLibraryFile::kOtherSignature:
      return TextBytes("JUNK and some more bytes");
  }
  return {};
}

}  // namespace vestamar::test
