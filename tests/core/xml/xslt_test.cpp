/*
 * Transforms small documents with XSLT stylesheets and checks the resulting text, the null result
 * of a failed run, and that a stylesheet can neither read nor write local files. Source and
 * stylesheet are both parsed into ordinary documents first, and TransformNode on the source takes
 * the stylesheet and optional parameters. The sandbox tests build a stylesheet around a short
 * body, run it, and then look at the output text or at the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

namespace {

using namespace XmlDom;
using xmltest::Parse;
using xmltest::Str;

const char kStylesheet[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:output method='xml' omit-xml-declaration='yes'/>"
    "<xsl:param name='label' select=\"'none'\"/>"
    "<xsl:template match='/list'><ul title='{$label}'><xsl:apply-templates/></ul></xsl:template>"
    "<xsl:template match='item'><li><xsl:value-of select='.'/></li></xsl:template>"
    "</xsl:stylesheet>";

TEST(XmlTransform, AppliesAStylesheetWithParameters) {
  XmlDocument source = Parse("<list><item>a</item><item>b</item></list>");
  XmlDocument stylesheet = Parse(kStylesheet);
  ASSERT_FALSE(stylesheet.IsNull());
  XmlString result = source.TransformNode(stylesheet);
  // No parameters are passed, so the title comes from the default of the "label" parameter, the
  // string 'none'.
  EXPECT_EQ(Str(result), "<ul title=\"none\"><li>a</li><li>b</li></ul>\n");
  // Names and values alternate and a null pointer ends the list. A value is an XPath expression,
  // hence the inner quotes: 'Books' is a string, while a bare Books would select elements of that
  // name.
  const char* parameters[] = {"label", "'Books'", nullptr};
  EXPECT_EQ(Str(source.TransformNode(stylesheet, parameters)), "<ul title=\"Books\"><li>a</li><li>b</li></ul>\n");
  // The stylesheet document and the source are untouched and still usable.
  EXPECT_EQ(Str(stylesheet.GetDocumentElement().GetTagName()), "stylesheet");
  // The four children are the output element, the parameter and the two templates; a transform
  // that consumed or changed the stylesheet document would show here.
  EXPECT_EQ(stylesheet.GetDocumentElement().GetChildNodes().GetLength(), 4u);
  EXPECT_EQ(Str(source.GetDocumentElement().GetText()), "ab");
}

TEST(XmlTransform, BadStylesheetGivesANullString) {
  XmlDocument source = Parse("<list/>");
  // One sheet for each stage of failure: a root that is no stylesheet, a select expression that
  // does not compile, and a run that stops itself with terminate='yes'.
  const char* sheets[] = {
      "<notxsl/>",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:template match='/'><xsl:value-of select='(('/></xsl:template></xsl:stylesheet>",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:template match='/'><xsl:message terminate='yes'>stop</xsl:message></xsl:template></xsl:stylesheet>",
  };
  for (const char* sheet : sheets) {
    // The failures may print messages; capturing them keeps the test output readable, and their
    // text is not checked.
    testing::internal::CaptureStderr();
    XmlString result = source.TransformNode(Parse(sheet));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(result.IsNull()) << sheet;
  }
  EXPECT_TRUE(source.TransformNode(XmlDocument()).IsNull());
}

// Gives each test its own temporary folder with a file holding a known word, and removes the
// folder with all its contents afterwards.
class XsltSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address goes into the name, so that two fixtures alive at once in a process do
    // not share a folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("vestamar-xslt-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the test body runs.
    std::ofstream(folder_ / "secret.xml") << "<s>TOPSECRET</s>";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Puts the body into a template for the root, runs it over a one-element source and returns the
  // output as text. A run that fails is not reported here, so callers must check for the effect
  // they want to rule out.
  std::string Run(const std::string& body, const char* version = "1.0") {
    const std::string sheet = std::string("<xsl:stylesheet version='") + version +
                              "' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                              "<xsl:template match='/'><out>" +
                              body + "</out></xsl:template></xsl:stylesheet>";
    testing::internal::CaptureStderr();
    XmlString result = Parse("<in/>").TransformNode(Parse(sheet));
    testing::internal::GetCapturedStderr();
    return Str(result);
  }

  std::filesystem::path folder_;
};

TEST_F(XsltSandbox, StylesheetsCannotReadLocalFiles) {
  const std::string path = (folder_ / "secret.xml").string();
  // Tried as a file URL here and as a plain path below. Searching for the word passes whether the
  // run fails or just yields nothing.
  EXPECT_EQ(Run("<xsl:value-of select=\"document('file://" + path + "')\"/>").find("TOPSECRET"), std::string::npos);
  EXPECT_EQ(Run("<xsl:value-of select=\"document('" + path + "')\"/>").find("TOPSECRET"), std::string::npos);
}

TEST_F(XsltSandbox, StylesheetsCannotWriteFilesOrFolders) {
  // One target lies in a folder that exists, the other in one that would have to be made first, so
  // creating folders is covered as well.
  for (const std::filesystem::path& target : {folder_ / "out.xml", folder_ / "made" / "out.xml"}) {
    // xsl:document belongs to XSLT 1.1, so the sheet declares that version.
    Run("<xsl:document href='" + target.string() + "'><x/></xsl:document>", "1.1");
    EXPECT_FALSE(std::filesystem::exists(target)) << target;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "made"));
}

}  // namespace
