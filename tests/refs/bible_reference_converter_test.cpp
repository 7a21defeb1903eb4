// Bible data-type texts between versification maps and to position keys,
// over the shipped "Default" and "Synodal" maps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "reference_data_fixture.h"
#include "refs/convert/bible_data_type_reference_converter.h"
#include "refs/ref/ref.h"

namespace refs::testing {
namespace {

using KardoRes::CKardoBibleDataTypeReferenceConverter;
using KardoRes::DecodeReferenceKey;

// Widens byte by byte, which is right only for ASCII text; a UTF-8 name would fall apart into one
// unit per byte. The references used here are ASCII, so Narrow can reverse it without loss.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The text handed out, freed; "(none)" for none.
std::string Take(char16_t* text) {
  // The holder takes over the buffer and lives until the return value has been built, so the text
  // is copied out before it is freed. The null check keeps view() from being read when no text was
  // handed out.
  const WideStrArrayHolder holder(text);
  return text == nullptr ? "(none)" : Narrow(std::u16string(holder.view()));
}

// The key of one exact verse: each ordinal has a slot of seven keys, and remainder 3 marks an
// exact verse. Ordinal 100 gives 7 * 101 + 3 = 710, the literal used in the tests below.
uint32_t Exact(RefNumber ordinal) { return 7u * (ordinal + 1u) + 3u; }

class BibleReferenceConverterTest : public ReferenceDataTest {
 protected:
  struct Keys {
    HRESULT result;
    uint32_t start;
    uint32_t end;
  };
  Keys keys(const std::string& reference) {
    // Zeroed first, so a conversion that writes no keys reads as 0 and not as stray memory.
    Keys keys{};
    const std::u16string text = Wide(reference);
    keys.result = converter_.ConvertReferenceToKeys(text.c_str(), &keys.start, &keys.end);
    return keys;
  }
  // A wrong result code is reported but does not stop the helper: the text is still taken over and
  // freed, and the caller's own comparison runs as well.
  std::string reference(const char16_t* map, uint32_t start, uint32_t end, HRESULT expected = S_OK) {
    char16_t* text = nullptr;
    EXPECT_EQ(converter_.ConvertKeysToReference(map, start, end, &text), expected);
    return Take(text);
  }
  std::string convert(const std::string& source, const std::string& target, HRESULT expected = S_OK) {
    char16_t* text = nullptr;
    // The two temporary wide strings last until the whole call expression ends, so their c_str()
    // pointers hold for the length of the conversion.
    EXPECT_EQ(converter_.ConvertBibleReference(Wide(source).c_str(), Wide(target).c_str(), &text), expected)
        << source << " into " << target;
    return Take(text);
  }

  CKardoBibleDataTypeReferenceConverter converter_;
};

TEST_F(BibleReferenceConverterTest, KeysOfExactAndPlacedVerses) {
  // The text comes from the library instead of a literal, so the check ties ordinal 100 to key 710
  // whichever verse that ordinal stands for.
  const std::string verse100 = CRef(100).GetDataTypeReference();
  EXPECT_EQ(keys(verse100).start, 710u);
  EXPECT_EQ(keys(verse100).end, 710u);
  EXPECT_EQ(DecodeReferenceKey(710), 100);
  EXPECT_EQ(reference(u"", 710, 710), verse100);

  const RefNumber john3v16 = numberOf(kjv(), 64, 3, 16);
  const RefNumber john3v36 = numberOf(kjv(), 64, 3, 36);  // the chapter's last verse
  const RefNumber john1v1 = numberOf(kjv(), 64, 1, 1);
  const RefNumber john3v1 = numberOf(kjv(), 64, 3, 1);
  const RefNumber john4v54 = numberOf(kjv(), 64, 4, 54);
  const RefNumber john21v25 = numberOf(kjv(), 64, 21, 25);
  // Besides exact verses, a key can mark an edge, and the remainder by 7 tells which: 1 a book's
  // start, 2 a chapter's start, 4 a chapter's end, 5 a book's end. Starts count from 7n and ends
  // from 7(n + 2). If ordinal 100 opened a book and its chapter, the starts would be 701 and 702;
  // if it closed them, the ends would be 718 and 719.
  const struct {
    const char* text;
    uint32_t start;
    uint32_t end;
  } cases[] = {
      {"bible.64.3.16", Exact(john3v16), Exact(john3v16)},
      {"bible.64.3.99", 7u * (john3v36 + 2u) + 4u, 7u * (john3v36 + 2u) + 4u},  // past the chapter's end
      {"bible.64", 7u * john1v1 + 1u, 7u * (john21v25 + 2u) + 5u},            // a book alone
      {"bible.64.3", 7u * john3v1 + 2u, 7u * (john3v36 + 2u) + 4u},            // a chapter to its last verse
      {"bible.64.3.16-64.3.36", Exact(john3v16), Exact(john3v36)},
      {"bible.64.3.16-64.4", Exact(john3v16), 7u * (john4v54 + 2u) + 4u},     // the end completed
      {"bible.64.3.08", Exact(numberOf(kjv(), 64, 3, 8)), Exact(numberOf(kjv(), 64, 3, 8))},  // decimal
      {"BIBLE+nonesuch.64.3.16", Exact(john3v16), Exact(john3v16)},           // an unknown map is the default
      {"bible+Synodal.19.9.39", Exact(numberOf(synodal(), 19, 9, 39)), Exact(numberOf(synodal(), 19, 9, 39))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Keys got = keys(c.text);
    EXPECT_EQ(got.result, S_OK);
    EXPECT_EQ(got.start, c.start);
    EXPECT_EQ(got.end, c.end);
  }
  // End keys lie two slots up, yet decode to the last verse itself: for ordinal 100, both 718 and
  // 719 must give 100 and not 101.
  EXPECT_EQ(DecodeReferenceKey(7u * (john3v36 + 2u) + 4u), john3v36);
  EXPECT_EQ(DecodeReferenceKey(7u * (john21v25 + 2u) + 5u), john21v25);
  // Dividing the largest key by 7 gives over 613 million, far outside a 16-bit ordinal, so the
  // result has to be capped and not cut to its low bits.
  EXPECT_EQ(DecodeReferenceKey(0xFFFFFFFFu), 0xFFFF) << "keys beyond the ordinals stay within them";
}

TEST_F(BibleReferenceConverterTest, TextsThatAreNoBibleReference) {
  // Each text breaks one rule: a wrong or longer type name, no book at all, a part that is not a
  // number, an empty part, or a number too large for 32 bits. The answer is S_FALSE with both keys
  // 0, not an error code.
  for (const char* text : {"strongs.64.3.16", "bibles.1.2.3", "bible", "bible+synodal", "bible.x.3", "bible.64..16",
                           "", "bible.12345678901234567890"}) {
    SCOPED_TRACE(text);
    const Keys got = keys(text);
    EXPECT_EQ(got.result, S_FALSE);
    EXPECT_EQ(got.start, 0u);
    EXPECT_EQ(got.end, 0u);
  }
  // The texts and keys are valid here, so the null output pointer alone causes E_FAIL. That keeps
  // a caller's mistake apart from S_FALSE, which means the text has no answer.
  uint32_t key = 0;
  EXPECT_EQ(converter_.ConvertReferenceToKeys(u"bible.1.1.1", &key, nullptr), E_FAIL);
  EXPECT_EQ(converter_.ConvertReferenceToKeys(u"bible.1.1.1", nullptr, &key), E_FAIL);
  EXPECT_EQ(converter_.ConvertKeysToReference(u"", 710, 710, nullptr), E_FAIL);
  EXPECT_EQ(converter_.ConvertBibleReference(u"bible.1.1.1", u"bible", nullptr), E_FAIL);
}

TEST_F(BibleReferenceConverterTest, KeysToReferenceInAMap) {
  const RefNumber john3v16 = numberOf(kjv(), 64, 3, 16);
  const RefNumber john3v18 = numberOf(kjv(), 64, 3, 18);
  EXPECT_EQ(reference(u"", Exact(john3v16), Exact(john3v16)), "bible.64.3.16");
  EXPECT_EQ(reference(u"", Exact(john3v16), Exact(john3v18)), "bible.64.3.16-64.3.18");
  EXPECT_EQ(reference(u"", Exact(john3v18), Exact(john3v16)), "bible.64.3.18") << "an end below the start is dropped";
  // An unknown map name is kept in the text although the verse is looked up in the default map; an
  // empty name gives plain "bible".
  EXPECT_EQ(reference(u"nonesuch", Exact(john3v16), Exact(john3v16)), "bible+nonesuch.64.3.16");
  // The same ordinal in another map is that map's verse.
  const RefNumber psalm = numberOf(synodal(), 19, 9, 39);
  EXPECT_EQ(reference(u"Synodal", Exact(psalm), Exact(psalm)), "bible+Synodal.19.9.39");
  // A key between verses snaps to the nearest verse.
  EXPECT_EQ(reference(u"", 7u * (numberOf(kjv(), 64, 3, 36) + 2u) + 4u, 0), "bible.64.3.36");
  EXPECT_EQ(reference(u"Test-Map", Exact(1), Exact(2)), "bible+Test-Map.64.1.1-64.1.2");
}

TEST_F(BibleReferenceConverterTest, ReferencesBetweenMaps) {
  const RefNumber psalm = numberOf(synodal(), 19, 9, 39);
  // The ordinal is the link between maps: a source text is resolved to its ordinal in the source
  // map, then written as the verse with that ordinal in the target map.
  const std::string inDefault = CRef(psalm).GetDataTypeReference();
  EXPECT_NE(inDefault, "bible.19.9.39") << "the maps number this verse differently";
  EXPECT_EQ(convert(inDefault, "bible+Synodal"), "bible+Synodal.19.9.39");
  // Only the map of the target counts; its own book, chapter and verse are ignored.
  EXPECT_EQ(convert(inDefault, "bible+Synodal.1.1.1"), "bible+Synodal.19.9.39");
  EXPECT_EQ(convert("bible+Synodal.19.9.39", "bible"), inDefault);
  // The maps order books differently: the same verses sit elsewhere.
  EXPECT_EQ(convert("bible.64.3.16-64.3.18", "bible+Synodal"), "bible+Synodal.46.1.54-46.1.56");
  EXPECT_EQ(convert("bible+Synodal.46.1.54-46.1.56", "bible"), "bible.64.3.16-64.3.18");
  // The test map holds nine verses: John 3:16 has no place in it.
  EXPECT_EQ(convert("bible.64.3.16", "bible+Test-Map", S_FALSE), "(none)");
  const std::string first = CRef(1).GetDataTypeReference();
  EXPECT_EQ(convert(first, "bible+Test-Map"), "bible+Test-Map.64.1.1");
  // The start alone would fit, as the line above shows, but a range is converted whole or not at
  // all.
  EXPECT_EQ(convert(first + "-64.3.16", "bible+Test-Map", S_FALSE), "(none)") << "the end cannot be placed";
  EXPECT_EQ(convert("strongs.1", "bible", S_FALSE), "(none)");
  EXPECT_EQ(convert("bible.1.1.1", "strongs+h", S_FALSE), "(none)");
}

TEST_F(BibleReferenceConverterTest, CreatedByProgId) {
  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoBibleDataTypeReferenceConverter));
  ASSERT_NE(object, nullptr);
  void* out = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IKardoBibleDataTypeReferenceConvert, &out), S_OK);
  EXPECT_EQ(object->QueryInterface(IID_DIKardoBibleDataTypeReferenceConverter, &out), S_OK);
  EXPECT_EQ(object->QueryInterface("IQelDataTypeCompare", &out), E_NOINTERFACE);
}

// Without a map named "Default" there is nothing to fall back to: no text,
// and a warning for a name no map has.
TEST(BibleReferenceConverterWithoutDefaultMap, AnswersNothing) {
  vestamar::test::TempHome home;
  const std::filesystem::path folder = home.root() / "QWSystem";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(BibleDataFolder() / "Default.BNM", folder / "Default.BNM");
  // The folder holds one small map of three verses, and it is not named "Default".
  vestamar::test::writeFile(folder / "other.VMP",
                            vestamar::test::refMapFile(vestamar::test::contiguousRefMap("Other", 1, {{3}})));
  ASSERT_TRUE(LoadBibleReferenceData(folder));
  // FindMap without a name looks for the default map; the checks below depend on its absence.
  ASSERT_EQ(TheRefMaps().FindMap(), nullptr);
  CKardoBibleDataTypeReferenceConverter converter;
  for (const char16_t* map : {u"", u"nonesuch"}) {
    char16_t* text = nullptr;
    EXPECT_EQ(converter.ConvertKeysToReference(map, 710, 710, &text), S_FALSE);
    EXPECT_EQ(text, nullptr);
  }
  char16_t* text = nullptr;
  // A map asked for by its own name works without a default one.
  EXPECT_EQ(converter.ConvertKeysToReference(u"Other", Exact(1), Exact(2), &text), S_OK);
  EXPECT_EQ(Take(text), "bible+Other.1.1.1-1.1.2");
  // The loaded maps are shared by the whole process, so the data is loaded again from its usual
  // place before other tests use it.
  LoadBibleReferenceData();
}

}  // namespace
}  // namespace refs::testing
