/*
 * Turns a list of articles and a set of options into the bytes of one data type file. The manifest
 * lists all the articles, while entries are made only for those that are stored and named, so the
 * two can be made to disagree.
 */
#include "support/indexed_xml_package_writer.h"

#include <algorithm>

#include "support/data_type_file_writer.h"
#include "support/xml_text.h"

namespace vestamar::test {
std::string packageArticleXml(const PackageArticle& article) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><article>";
  for (const std::string& node : article.nodes) xml += "<p>" + xmlEscaped(node) + "</p>";
  return xml + "</article>";
}

std::string packageDocument(const std::vector<PackageArticle>& articles, const PackageOptions& options) {
  // A replacement document makes this function ignore the articles and the other options.
  if (options.document) return *options.document;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><indexed-xml guid=\"" + xmlEscaped(options.guid) +
                    "\" name=\"" + xmlEscaped(options.name) + "\" creator=\"" + xmlEscaped(options.creator) +
                    "\" owner=\"" + xmlEscaped(options.owner) + "\" version=\"" + xmlEscaped(options.version) + "\">";
  // Without metadata, maxOffset has no effect.
  if (options.metadata) {
    xml += "<metadata><title>" + xmlEscaped(options.name) + "</title><indexed-nodes";
    if (options.maxOffset) xml += " max-offset=\"" + xmlEscaped(*options.maxOffset) + "\"";
    xml += "/></metadata>";
  }
  xml += "<manifest>";
  for (const PackageArticle& article : articles) {
    xml += article.nameAttribute ? "<file name=\"" + xmlEscaped(article.name) + "\"/>" : "<file/>";
  }
  return xml + "</manifest></indexed-xml>";
}

std::vector<std::uint8_t> writeIndexedXmlPackage(const std::vector<PackageArticle>& articles,
                                                 const PackageOptions& options) {
  // This name has to equal the ref passed to writeDataTypeFile() below.
  std::vector<DataFileEntry> entries{{"package.xml", packageDocument(articles, options)}};
  std::vector<std::string> stored;
  for (const PackageArticle& article : articles) {
    // Articles skipped here do not claim their name, so a later stored article with the same name
    // still gets the entry.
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
