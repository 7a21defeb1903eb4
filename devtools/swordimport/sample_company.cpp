/*
 * Packs an XML company document into a one-entry block file and puts it in the data root's
 * companies folder. The text is read, checked for its root and name, and packed in memory first,
 * so a document that fails the check changes nothing on disk. The packed bytes are then compared
 * with the file already there, and only a difference leads to a write. Failures to read, check or
 * write reach the caller as ImportError.
 */
#include "swordimport/sample_company.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kjvimport/kjv_text.h"
#include "support/company_file_writer.h"
#include "support/data_type_file_writer.h"
#include "support/files.h"

namespace vestamar::swordimport {
namespace {

struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

void CheckCompanyDocument(const std::string& text, const std::filesystem::path& path) {
  std::unique_ptr<xmlDoc, DocumentFree> document(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR));
  // A failed parse leaves the document null and so the root too: the one test below covers broken
  // XML as well as a missing root.
  const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (root == nullptr) throw kjvimport::ImportError(path.string() + " is not an XML document");
  // xmlGetProp hands back a copy that the caller owns, to be released with xmlFree.
  std::unique_ptr<xmlChar, decltype(xmlFree)> name(xmlGetProp(root, BAD_CAST "name"), xmlFree);
  if (xmlStrcmp(root->name, BAD_CAST "qel-company") != 0 || name == nullptr || name.get()[0] == 0)
    throw kjvimport::ImportError(path.string() + " is not a company document (a named qel-company)");
}

}  // namespace

bool WriteSampleCompany(const std::filesystem::path& document, const std::filesystem::path& dataRoot,
                        std::ostream& log) {
  namespace fs = std::filesystem;
  std::string text;
  try {
    text = vestamar::test::readFileText(document);
  } catch (const std::exception& error) {
    throw kjvimport::ImportError("cannot read " + document.string() + ": " + error.what());
  }
  CheckCompanyDocument(text, document);
  const std::vector<std::uint8_t> packed =
      vestamar::test::writeDataTypeFile(vestamar::test::kLibraryFileHeader, {{"Index.xml", text}});
  const fs::path target = dataRoot / "Common" / "Companies" / (document.stem().string() + ".qelcmp");
  std::error_code error;
  if (fs::is_regular_file(target, error)) {
    std::ifstream in(target, std::ios::binary);
    const std::vector<std::uint8_t> held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The comparison is of packed bytes, so a file is left alone only while packing gives the same
    // bytes for the same text.
    if (held == packed) {
      log << "company " << document.stem().string() << ": up to date, nothing written\n";
      return false;
    }
  }
  // Whole or not at all: written beside the target, then moved over it.
  const fs::path partial = target.string() + ".partial";
  try {
    vestamar::test::writeFile(partial, packed);
    fs::rename(partial, target);
  } catch (const std::exception& failure) {
    // The overload with an error code does not throw, so the failure reported is the one that
    // stopped the write.
    fs::remove(partial, error);
    throw kjvimport::ImportError("cannot write " + target.string() + ": " + failure.what());
  }
  log << "company " << document.stem().string() << ": wrote " << target.string() << "\n";
  return true;
}

}  // namespace vestamar::swordimport
