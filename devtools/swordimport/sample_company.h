// The sample library's company file: our own company document (committed as
// XML text) packed as the library keeps company files, a zlib block file
// holding a volume whose "Index.xml" is the document, into the data root's
// "Common/Companies/<document name>.qelcmp".
#pragma once

#include <filesystem>
#include <ostream>

namespace vestamar::swordimport {

// Packs `document` for `dataRoot`. A file already holding the same bytes is
// left alone (false); otherwise the file is written whole (true). Throws
// kjvimport::ImportError for a document that is not a company document
// (root "qel-company" with a name) or a file that cannot be written.
bool WriteSampleCompany(const std::filesystem::path& document, const std::filesystem::path& dataRoot,
                        std::ostream& log);

}  // namespace vestamar::swordimport
