// What a module's ".conf" gives the resource's metadata: the About text as
// paragraphs and the copyright, and where they land in "this.metadata.xml".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "swordimport/sample_metadata.h"

namespace swordimport_conf_test {

using vestamar::swordimport::ModuleDescription;
using vestamar::swordimport::ReadModuleConf;

// Feeds literal conf texts to ReadModuleConf, then hands a description built by hand to
// SampleMetadataXml and parses the XML it returns. The two halves meet only in ModuleDescription,
// so a fault in reading and one in writing fail separate tests. Nothing here reads an installed
// module: the second test takes its module from the built-in sample list.
TEST(ModuleConf, AboutBecomesParagraphsAndCopyrightFallsBackToTheLicence) {
  struct Case {
    const char* what;
    const char* conf;
    std::vector<std::string> about;
    std::string copyright;
  };
  const Case cases[] = {
      {"one line",
       "[KJV]\nAbout=King James Version\nCopyright=PUBLIC DOMAIN\nDistributionLicense=Public Domain\n",
       {"King James Version"},
       "PUBLIC DOMAIN"},
      {"paragraph escapes and others dropped",
       "[X]\nAbout=First\\par Second \\qc centred\\pard\\par\\u8212?dash \\\\ done\nDistributionLicense=GPL\n",
       {"First", "Second centred", "dash \\ done"},
       "GPL"},
      {"a value continued on the next line",
       "[X]\r\nAbout=Begins \\\r\nends\\par After\r\nCopyright= Mine \r\n",
       {"Begins \nends", "After"},
       "Mine"},
      {"comments and sections only", "# About=Not this\n[X]\nAboutX=no\n", {}, ""},
      {"an escape at the very end", "About=Text\\", {"Text"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModuleDescription read = ReadModuleConf(c.conf);
    EXPECT_EQ(read.about, c.about);
    EXPECT_EQ(read.copyright, c.copyright);
  }
}

TEST(ModuleConf, TheMetadataHoldsTheAboutAndTheStandardCopyrightEscaped) {
  const auto* kjv = vestamar::swordimport::FindSampleModule("KJV");
  ASSERT_NE(kjv, nullptr);
  ModuleDescription description{{"Text <b>not</b> markup & more", "Second"}, "Public \"Domain\""};
  std::string xml =
      vestamar::swordimport::SampleMetadataXml(*kjv, "en", vestamar::swordimport::kSampleVersion, &description);
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  ASSERT_FALSE(document.IsNull()) << xml;
  const XmlDom::XmlNode about = document.SelectSingleNode("qel-resource/metadata/about");
  ASSERT_FALSE(about.IsNull()) << xml;
  // GetText joins the two paragraphs with nothing between them, hence "moreSecond"; the count of p
  // elements below shows that they are still separate.
  EXPECT_EQ(std::string(about.GetText().chars()), "Text <b>not</b> markup & moreSecond");
  EXPECT_EQ(document.SelectNodes("qel-resource/metadata/about/p").GetLength(), 2u);
  const XmlDom::XmlNode copyright = document.SelectSingleNode("qel-resource/metadata/copyright[@type='standard']");
  ASSERT_FALSE(copyright.IsNull()) << xml;
  EXPECT_EQ(std::string(copyright.GetText().chars()), "Public \"Domain\"");
  // Without a description the metadata has neither.
  xml = vestamar::swordimport::SampleMetadataXml(*kjv, "en");
  // The tag is searched without its closing bracket, so an element with attributes would be found
  // too.
  EXPECT_EQ(xml.find("<about"), std::string::npos);
  EXPECT_EQ(xml.find("<copyright"), std::string::npos);
}

}  // namespace swordimport_conf_test
