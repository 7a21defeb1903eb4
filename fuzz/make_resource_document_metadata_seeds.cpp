// Writes metadata documents into <folder>/resource_document_metadata as the
// starting corpus of fuzz_resource_document_metadata: written resource
// documents with fields and a base64 MARC record, fields the built-in
// descriptions know in part, and names with quotes or of 1023 bytes.
#include <filesystem>
#include <iostream>
#include <string>

#include "core/xml/xml_dom.h"
#include "entry_points.h"
#include "layout/resource_document/qel_resource_document.h"
#include "support/files.h"
#include "support/marc_writer.h"

namespace {

// Produces metadata documents in two ways: some are built through CQelResourceDocument and turned
// into text by Written, others are literal XML for forms chosen by hand. Written takes the XML of
// the root element and gives an empty string when that is null, so no string is made from a null
// result. Both built documents carry the same MARC record.
std::string Written(QelUtil::CQelResourceDocument& document) {
  const XmlDom::XmlString xml = document.GetRootElement().GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_resource_document_metadata_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds make_resource_document_metadata_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "resource_document_metadata";
  // Field 8 is plain text whose blanks count, since its meaning goes by position: the language
  // code eng starts at offset 35 of 40. The others have two indicators and lettered subfields; the
  // '4' in 245 is the length of "The ", skipped when titles are sorted.
  const std::string record = WriteMarcRecord({
      {8, "850101s1998    enk           000 0 eng d"},
      {100, MarcDataField('1', ' ', {{'a', "Smith, John,"}})},
      {245, MarcDataField('1', '4', {{'a', "The Holy Bible :"}, {'b', "a new translation /"}})},
      {260, MarcDataField(' ', ' ', {{'a', "Oxford :"}, {'b', "Clarendon Press,"}, {'c', "c1998."}})},
  });

  QelUtil::CQelResourceDocument full;
  full.SetName(u"sample");
  full.SetMarcRecord(record.c_str());
  for (const char16_t* name : {u"surface", u"strongs", u"words-of-christ", u"bible", u"footnote"}) {
    full.AddField(name);
  }
  writeFile(folder / "resource_document", Written(full));

  // A fresh document, so that the record is written without the name and fields set above.
  QelUtil::CQelResourceDocument bare;
  bare.SetMarcRecord(record.c_str());
  writeFile(folder / "without_fields", Written(bare));

  // The surface field comes twice, the second time empty, followed by a field with no name
  // attribute and one with an empty name.
  writeFile(folder / "fields_in_part",
            std::string("<metadata><fields><field name=\"surface\"><title xml:lang=\"en\">Surface Text</title>"
                        "<alias>Surface</alias><desc xml:lang=\"de\"> padded </desc></field>"
                        "<field name=\"gloss\"><!-- note --><title xml:lang=\"en\">Gloss</title></field>"
                        "<field name=\"surface\"/><field/><field name=\"\"/></fields>"
                        "<marc-record scheme=\"base64\">bm90IGEgcmVjb3Jk</marc-record></metadata>"));
  // With &quot; decoded, the first name holds both kinds of quote, so no single XPath 1.0 string
  // literal can contain it.
  writeFile(folder / "quoted_names",
            "<metadata><fields><field name=\"O'Brien&quot;s\"/><field name=\"" + std::string(1023, 'n') +
                "\"/></fields><marc-record>no scheme</marc-record></metadata>");
  return 0;
}
