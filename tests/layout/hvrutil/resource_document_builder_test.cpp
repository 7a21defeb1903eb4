/*
 * Builds a small title in memory, opens it and prints the resource document made from it as XML.
 * Open copies the BuiltTitle fields into the title's version and data records, Build turns the
 * opened title into an XML root, and Xml flattens that root to a string. The only check is that
 * the root is not null; the printed text is not compared with anything.
 */
#include "layout/hvrutil/resource_document_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "hvr_title_fixture.h"
#include "layout/resource_document/qel_resource_document.h"

namespace {

struct BuiltTitle {
  std::uint16_t type = 1;
  std::uint16_t subtype = 0;
  std::uint16_t date = 0;
  std::uint32_t options = 0;
  std::string resourceName = "KJV";
  std::u16string title = u"the king james version";
  std::u16string abbreviation = u"KJV";
  std::u16string copyright;
  std::u16string author;
  std::u16string subtitle;
};

std::unique_ptr<title_testing::TitleFiles> Open(const BuiltTitle& built) {
  using namespace vestamar::test;
  TitleFileSpec titleFile = title_testing::TitleWith({title_testing::TextArticle(u"text")});
  TitleVersionFields version;
  version.type = built.type;
  version.subtype = built.subtype;
  version.date = built.date;
  titleFile.version = version;
  titleFile.titleData->resourceName = built.resourceName;
  titleFile.titleData->options = built.options;
  titleFile.titleData->title = built.title;
  titleFile.titleData->abbreviation = built.abbreviation;
  titleFile.titleData->texts[1] = built.copyright;
  titleFile.titleData->texts[2] = built.author;
  titleFile.titleData->texts[3] = built.subtitle;
  auto files = title_testing::TitleFiles::Make(titleFile);
  files->object->Open();
  return files;
}

std::string Xml(const XmlDom::XmlElement& element) {
  const auto xml = element.GetXml();
  // A std::string must not be built from a null pointer, so XML without a buffer becomes an empty
  // string.
  return xml.c_str() == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(xml.c_str()));
}

std::string Build(const BuiltTitle& built, const std::vector<unicode::ustring>* dataTypes) {
  auto files = Open(built);
  const XmlDom::XmlElement root = HvrUtil::BuildResourceDocument(files->object.get(), dataTypes);
  EXPECT_FALSE(root.IsNull());
  // EXPECT_FALSE does not leave the function, so a null root has to return here before Xml uses
  // it.
  if (root.IsNull()) return {};
  return Xml(root);
}

TEST(ResourceDocumentBuilderTest, Dump) {
  std::vector<unicode::ustring> names{unicode::ustring(u"bible+x"), unicode::ustring(u"bible"),
                                      unicode::ustring(u"text+topics"), unicode::ustring(u"strongs")};
  BuiltTitle built;
  built.options = 0x000A;
  built.copyright = u"Copyright 1988 Zondervan";
  built.author = u"Various";
  std::printf("%s\n", Build(built, &names).c_str());
}

}  // namespace
