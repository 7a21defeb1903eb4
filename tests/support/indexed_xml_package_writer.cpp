#include "support/indexed_xml_package_writer.h"

#include <algorithm>

#include "support/data_type_file_writer.h"

namespace vestamar::test {

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string packageArticleXml(const PackageArticle& article) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><article>";
  for (const std::string& node : article.nodes) xml += "<p>" + Escaped(node) + "</p>";
  return xml + "</article>";
}

std::string packageDocument(const std::vector<PackageArticle>& articles, const PackageOptions& options) {
  if (options.document) return *options.document;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><indexed-xml guid=\"" + Escaped(options.guid) +
                    "\" name=\"" + Escaped(options.name) + "\" creator=\"" + Escaped(options.creator) +
                    "\" owner=\"" + Escaped(options.owner) + "\" version=\"" + Escaped(options.version) + "\">";
  if (options.metadata) {
    xml += "<metadata><title>" + Escaped(options.name) + "</title><indexed-nodes";
    if (options.maxOffset) xml += " max-offset=\"" + Escaped(*options.maxOffset) + "\"";
    xml += "/></metadata>";
  }
  xml += "<manifest>";
  for (const PackageArticle& article : articles) {
    xml += article.nameAttribute ? "<file name=\"" + Escaped(article.name) + "\"/>" : "<file/>";
  }
  return xml + "</manifest></indexed-xml>";
}

std::vector<std::uint8_t> writeIndexedXmlPackage(const std::vector<PackageArticle>& articles,
                                                 const PackageOptions& options) {
  std::vector<DataFileEntry> entries{{"package.xml", packageDocument(articles, options)}};
  std::vector<std::string> stored;
  for (const PackageArticle& article : articles) {
    if (!article.stored || !article.nameAttribute) continue;
    // A repeated name is one entry, the first article's.
    if (std::find(stored.begin(), stored.end(), article.name) != stored.end()) continue;
    stored.push_back(article.name);
    entries.push_back({article.name, article.entry ? *article.entry : packageArticleXml(article)});
  }
  if (options.index) entries.push_back({"index.dat", *options.index});
  return writeDataTypeFile(R"(<dtf ref="package.xml"/>)", entries);
}

}  // namespace vestamar::test
