// Values, keys and their stored form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "library/preferences/lenient_base64.h"
#include "library/preferences/preference_tree.h"
#include "preferences_test_support.h"

namespace {

using Preferences::CQelPreferences;
using vestamar::test::SavedText;
using vestamar::test::StreamOf;
using vestamar::test::ValueOf;

// A char16_t pointer converts to the parameter, but a null one must not be passed; the key path
// test puts a label in its place.
std::string Utf8(const std::u16string& text) { return UnicodeRangeToUTF8(text.data(), text.data() + text.size()); }

// Each char becomes one UTF-16 unit, which is right for ASCII only; a multi-byte UTF-8 character
// would turn into several wrong units.
std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Each new element is preceded by a line break and one tab per level, while end tags follow
// directly. The key at level one gets one tab and its value at level two gets two.
TEST(PreferenceDocument, WritesTheFileFormExactly) {
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(u"LibrarySystem", u"RootFolder", u"/x"), S_OK);
  EXPECT_EQ(SavedText(document),
            "<preferences>\n\t<key name=\"LibrarySystem\">\n\t\t<value "
            "name=\"RootFolder\">/x</value></key></preferences>");
}

TEST(PreferenceDocument, AValueAtTheTopLevelIsIndentedOnce) {
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(u"", u"RootFolder", u"/x"), S_OK);
  EXPECT_EQ(SavedText(document), "<preferences>\n\t<value name=\"RootFolder\">/x</value></preferences>");
}

// Keys of one, two and ten thousand values: every value set, every third
// replaced, every second removed and the first removed one set again. Each
// reads back as set, and the file keeps the form a document edited that way
// has always had (a removed value leaves its line break behind, a value set
// again goes last).
TEST(PreferenceDocument, KeysOfOneTwoAndTenThousandValues) {
  struct Case {
    // The empty path stands for the root, so that case has no key elements around its values.
    const char16_t* key;
    const char* keyXml;  // the key's elements around its values
    const char* keyEnd;
    const char* indent;  // before each value
    int values;
  } cases[] = {
      {u"One", "\n\t<key name=\"One\">", "</key>", "\n\t\t", 1},
      {u"", "", "", "\n\t", 2},
      {u"Options/DataType", "\n\t<key name=\"Options\">\n\t\t<key name=\"DataType\">", "</key></key>", "\n\t\t\t",
       10000},
  };
  const auto name = [](int i) { return u"value" + Utf16(std::to_string(i)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    CQelPreferences document;
    // The temporary string from name(i) lives until the end of the full expression, which is long
    // enough for the call that uses its pointer.
    for (int i = 0; i < c.values; ++i) ASSERT_EQ(document.SetValue(c.key, name(i).c_str(), u"set"), S_OK);
    for (int i = 0; i < c.values; i += 3) ASSERT_EQ(document.SetValue(c.key, name(i).c_str(), u"replaced"), S_OK);
    for (int i = 1; i < c.values; i += 2) ASSERT_EQ(document.DeleteValue(c.key, name(i).c_str()), S_OK);
    // With a single value the removal loop has nothing to do, and there is no value1 to bring
    // back.
    if (c.values > 1) {
      ASSERT_EQ(document.SetValue(c.key, name(1).c_str(), u"again"), S_OK);
    }

    std::string expected = std::string("<preferences>") + c.keyXml;
    for (int i = 0; i < c.values; ++i) {
      // The tests run from the last edit to the first, because a later edit hides an earlier one:
      // 1 was removed and set again, 3 was replaced and then removed, 6 stays replaced, and 2
      // keeps its first text.
      const char16_t* text = i == 1 ? u"again" : i % 2 == 1 ? u"<absent>" : i % 3 == 0 ? u"replaced" : u"set";
      // ASSERT rather than EXPECT, so that a broken lookup stops at the first name instead of
      // reporting thousands.
      ASSERT_EQ(ValueOf(document, c.key, name(i).c_str()), text) << Utf8(name(i));
      // The indent is added for removed values as well. With two values the file holds value0,
      // then the bare line break of the removed value1, then a fresh indent and the new value1 at
      // the end.
      expected += c.indent;
      if (i % 2 == 0) expected += "<value name=\"" + Utf8(name(i)) + "\">" + Utf8(text) + "</value>";
    }
    if (c.values > 1) expected += std::string(c.indent) + "<value name=\"value1\">again</value>";
    expected += std::string(c.keyEnd) + "</preferences>";
    EXPECT_EQ(SavedText(document), expected);
  }
}

// A hand-edited file may repeat a name among one key's children. Each edit
// reaches the first child of the name, and once that one is removed the next
// takes its place: the sibling index must not keep answering with the removed
// node, nor lose the later one.
TEST(PreferenceDocument, RepeatedNamesFromAFileFollowDocumentOrder) {
  CQelPreferences document;
  // The first A holds two values named v and a key B; the second A holds only w. The file has no
  // white space between elements, which matters for the exact text compared further down.
  ASSERT_EQ(document.Load(StreamOf("<preferences><key name=\"A\"><value name=\"v\">1</value>"
                                   "<value name=\"v\">2</value><key name=\"B\"/></key>"
                                   "<key name=\"A\"><value name=\"w\">x</value></key></preferences>")),
            S_OK);
  EXPECT_EQ(ValueOf(document, u"A", u"v"), u"1");
  ASSERT_EQ(document.SetValue(u"A", u"v", u"one"), S_OK);
  // The SetValue before this changed only the first v. Removing that one brings up the second with
  // its text from the file, 2, untouched by the edit.
  ASSERT_EQ(document.DeleteValue(u"A", u"v"), S_OK);
  EXPECT_EQ(ValueOf(document, u"A", u"v"), u"2");
  // The edit has to reach the surviving element. If it went to the removed one, the read below
  // would still give 2.
  ASSERT_EQ(document.SetValue(u"A", u"v", u"two"), S_OK);
  EXPECT_EQ(ValueOf(document, u"A", u"v"), u"two");
  // Keys of the same name are not merged: the lookup goes into the first A and stops there, so w
  // in the second is out of reach.
  EXPECT_EQ(ValueOf(document, u"A", u"w"), u"<absent>");
  EXPECT_EQ(document.KeyExists(u"A/B"), S_OK);

  // Only the first A goes, taking B with it; the second A now answers for the name.
  ASSERT_EQ(document.DeleteKey(u"A"), S_OK);
  EXPECT_EQ(ValueOf(document, u"A", u"w"), u"x");
  EXPECT_EQ(ValueOf(document, u"A", u"v"), u"<absent>");
  EXPECT_EQ(document.KeyExists(u"A/B"), S_FALSE);
  // U+0001 cannot stand in XML text, so it is stored as the base64 of the single byte 01, which is
  // AQ==. The missing key B is created on the way.
  ASSERT_EQ(document.SetValue(u"A/B", u"c", u"\x01"), S_OK);
  ASSERT_EQ(document.DeleteValue(u"A", u"w"), S_OK);
  // The value was removed before, so it is added as a new element behind B instead of keeping its
  // old place.
  ASSERT_EQ(document.SetValue(u"A", u"w", u"again"), S_OK);

  // No stray line break precedes B: the loaded w had none before it, so its removal left nothing
  // behind. The added elements bring their own indents, two tabs for B and w and three for c.
  EXPECT_EQ(SavedText(document),
            "<preferences><key name=\"A\">\n\t\t<key name=\"B\">\n\t\t\t<value name=\"c\" "
            "encoding=\"base64\">AQ==</value></key>\n\t\t<value name=\"w\">again</value></key></preferences>");
  ASSERT_EQ(document.DeleteKey(u"A"), S_OK);
  EXPECT_EQ(SavedText(document), "<preferences/>");
}

TEST(PreferenceDocument, KeyPathsSkipEmptyPieces) {
  // Each pair names the same key in two spellings. The value is written through one and read
  // through the other, then the roles are swapped. A null path, an empty one and one of slashes
  // alone all mean the root.
  struct Case {
    const char16_t* written;
    const char16_t* read;
  };
  const Case cases[] = {
      {u"a//b/", u"a/b"}, {u"a/b", u"/a//b"}, {u"/", u""}, {u"", nullptr}, {nullptr, u"///"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.written ? c.written : u"(null)") + " read as " + Utf8(c.read ? c.read : u"(null)"));
    CQelPreferences document;
    ASSERT_EQ(document.SetValue(c.written, u"v", u"1"), S_OK);
    EXPECT_EQ(ValueOf(document, c.read, u"v"), u"1");
    ASSERT_EQ(document.SetValue(c.read, u"v", u"2"), S_OK);
    std::uint32_t count = 0;
    char16_t** names = nullptr;
    ASSERT_EQ(document.GetValueNames(c.written, &count, &names), S_OK);
    EXPECT_EQ(count, 1u) << "the second write must find the first value";
    // The strings and the array that holds them are separate allocations, and the caller frees
    // both.
    for (std::uint32_t i = 0; i < count; ++i) delete[] names[i];
    delete[] names;
  }
}

// Every text reads back unchanged, before and after a save and load; the
// table also fixes which texts are stored as base64.
TEST(PreferenceDocument, TextsReadBackUnchangedInBothForms) {
  struct Case {
    const char* label;
    std::u16string text;
    bool base64;
  };
  // Base64 is chosen for two reasons: the text has a unit that XML cannot carry, such as U+0001,
  // U+FFFF or half of a surrogate pair, or it has white space at either end, which plain text
  // would lose when it is trimmed on reading. White space inside stays plain. That includes the
  // carriage return, although an XML parser turns a raw one into a line feed.
  const Case cases[] = {
      {"tab inside", u"a\tb", false},
      {"line feed inside", u"a\nb", false},
      {"carriage return inside", u"a\rb", false},
      {"empty", u"", false},
      {"U+0001", u"a\u0001b", true},
      {"U+001F", u"a\u001Fb", true},
      {"U+FFFE", u"a\uFFFEb", true},
      {"U+FFFF", u"a\uFFFFb", true},
      {"e acute as text", u"caf\u00E9", false},
      {"CJK as text", u"\u4E2D\u6587", false},
      {"e acute in base64", u"\u00E9\u0001", true},
      {"CJK in base64", u"\u4E2D\u0002", true},
      {"padded with blanks", u" padded ", true},
      {"leading tab", u"\tx", true},
      {"trailing line feed", u"x\n", true},
      {"trailing carriage return", u"x\r", true},
      {"only a blank", u" ", true},
      {"pair of surrogates", u"\U0001D11E", false},
      {"lone high surrogate", std::u16string(1, char16_t(0xD834)) + u"x", true},
      {"markup characters", u"<a href=\"x\">&amp;</a>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CQelPreferences document;
    ASSERT_EQ(document.SetValue(u"k", u"v", c.text.c_str()), S_OK);
    EXPECT_EQ(ValueOf(document, u"k", u"v"), c.text);
    const std::string saved = SavedText(document);
    EXPECT_EQ(saved.find("encoding=\"base64\"") != std::string::npos, c.base64) << saved;

    // A second document proves that the file alone carries the text, with no help from what the
    // first still has in memory.
    CQelPreferences reloaded;
    ASSERT_EQ(reloaded.Load(StreamOf(saved)), S_OK);
    EXPECT_EQ(ValueOf(reloaded, u"k", u"v"), c.text);
  }
}

TEST(PreferenceDocument, PlainTextOverBase64DropsTheEncoding) {
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(u"k", u"v", u"\u0001"), S_OK);
  // Overwriting has to remove the encoding attribute too, or the plain text would be decoded as
  // base64 on the next read.
  ASSERT_EQ(document.SetValue(u"k", u"v", u"plain"), S_OK);
  const std::string saved = SavedText(document);
  EXPECT_EQ(saved.find("encoding"), std::string::npos) << saved;
  EXPECT_EQ(ValueOf(document, u"k", u"v"), u"plain");
}

TEST(PreferenceDocument, HandEditedTextIsReadTrimmed) {
  CQelPreferences document;
  // Plain text loses the white space at both ends, which is why SetValue stores such texts as
  // base64. In base64 white space is skipped anywhere: SG, a line break and k= still give the two
  // bytes of Hi.
  ASSERT_EQ(document.Load(StreamOf("<preferences><value name=\"v\">  spaced \n</value>"
                                   "<value name=\"b\" encoding=\"base64\"> SG\nk= </value></preferences>")),
            S_OK);
  EXPECT_EQ(ValueOf(document, u"", u"v"), u"spaced");
  EXPECT_EQ(ValueOf(document, u"", u"b"), u"Hi");
}

// Names are compared, never put into a query: quotes are ordinary units.
TEST(PreferenceDocument, NamesWithApostrophesAreOrdinaryNames) {
  // Put between apostrophes in a query, the first name would become a condition that holds for
  // every element, and O'Brien would end the quoted text early. Each name serves as key and value
  // name at once, so both lookups are covered.
  for (const char16_t* name : {u"x' or '1'='1", u"O'Brien", u"a\"b", u"]"}) {
    SCOPED_TRACE(Utf8(name));
    CQelPreferences document;
    ASSERT_EQ(document.SetValue(name, name, u"1"), S_OK);
    ASSERT_EQ(document.SetValue(name, name, u"2"), S_OK);
    EXPECT_EQ(ValueOf(document, name, name), u"2");
    std::uint32_t count = 0;
    char16_t** names = nullptr;
    ASSERT_EQ(document.GetValueNames(name, &count, &names), S_OK);
    // Two writes and one entry: the second write found the first value despite the quotes.
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::u16string(names[0]), name);
    delete[] names[0];
    delete[] names;
    EXPECT_EQ(document.DeleteValue(name, name), S_OK);
    EXPECT_EQ(document.ValueExists(name, name), S_FALSE);
    EXPECT_EQ(document.DeleteKey(name), S_OK);
    EXPECT_EQ(document.KeyExists(name), S_FALSE);
    EXPECT_EQ(document.KeyExists(u"x"), S_FALSE) << "the quote must not widen the match";
  }
}

// Lookups go by the kind of element as well as the name. Matching on the name alone would mix up
// the value and the key that sit side by side here.
TEST(PreferenceDocument, AKeyAndAValueMayShareAName) {
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(u"", u"same", u"value"), S_OK);
  ASSERT_EQ(document.SetValue(u"same", u"inner", u"x"), S_OK);
  EXPECT_EQ(ValueOf(document, u"", u"same"), u"value");
  EXPECT_EQ(ValueOf(document, u"same", u"inner"), u"x");
}

TEST(PreferenceDocument, DeletingKeysAndValues) {
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(u"a/b", u"v", u"1"), S_OK);
  ASSERT_EQ(document.SetValue(u"", u"top", u"1"), S_OK);

  // Deleting what is not there is S_FALSE, whether the value or the key on its path is missing.
  EXPECT_EQ(document.DeleteValue(u"a/b", u"missing"), S_FALSE);
  EXPECT_EQ(document.DeleteValue(u"a/missing", u"v"), S_FALSE);
  EXPECT_EQ(document.DeleteKey(u"a/missing"), S_FALSE);
  EXPECT_EQ(document.DeleteKey(u"a/b"), S_OK);
  // A key that has lost its last child stays; only the named key is removed.
  EXPECT_EQ(document.KeyExists(u"a"), S_OK);
  EXPECT_EQ(document.KeyExists(u"a/b"), S_FALSE);

  // The empty path deletes everything, top-level values included, and leaves an empty root in
  // place.
  EXPECT_EQ(document.DeleteKey(u""), S_OK);
  EXPECT_EQ(SavedText(document), "<preferences/>");
  EXPECT_EQ(document.SetValue(u"", u"again", u"1"), S_OK) << "the new root must be usable";
}

TEST(PreferenceDocument, NameListsOfKeys) {
  CQelPreferences document;
  ASSERT_EQ(document.CreateKey(u"leaf"), S_OK);
  ASSERT_EQ(document.SetValue(u"k/one", u"x", u"1"), S_OK);
  ASSERT_EQ(document.CreateKey(u"k/two"), S_OK);
  ASSERT_EQ(document.SetValue(u"k", u"v", u"1"), S_OK);

  // Both outputs start with values that no correct answer would leave, so the zero and the null
  // below must come from the call. The pointer is only compared, not followed.
  std::uint32_t count = 7;
  char16_t** names = reinterpret_cast<char16_t**>(&count);
  EXPECT_EQ(document.GetKeyNames(u"leaf", &count, &names), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(names, nullptr);
  // S_FALSE separates an absent key from the existing key above, which has no subkeys and answers
  // S_OK with a count of zero.
  EXPECT_EQ(document.GetKeyNames(u"absent", &count, &names), S_FALSE);

  // Only direct subkeys are listed, in the order they were made; the value v in the same key is
  // left out.
  ASSERT_EQ(document.GetKeyNames(u"k", &count, &names), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(std::u16string(names[0]), u"one");
  EXPECT_EQ(std::u16string(names[1]), u"two");
  for (std::uint32_t i = 0; i < count; ++i) delete[] names[i];
  delete[] names;

  // After the deletes names still holds the old address, so the null below shows that the call
  // clears this output even when it refuses the other one.
  EXPECT_EQ(document.GetKeyNames(u"k", nullptr, &names), E_FAIL);
  EXPECT_EQ(names, nullptr);
}

TEST(PreferenceDocument, ScriptFormsOfReadsAndLists) {
  CQelPreferences document;
  // The script forms share their names with the native ones but differ in their parameters; the
  // reference picks them.
  DIQelPreferences& script = document;
  ASSERT_EQ(document.SetValue(u"k", u"v", u"set"), S_OK);

  WideStrArrayHolder text;
  EXPECT_EQ(script.GetValue(u"k", u"v", u"default", text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"set");
  // The default comes back as the text, and S_FALSE tells the caller that it is not a stored
  // value.
  EXPECT_EQ(script.GetValue(u"k", u"missing", u"default", text.receive()), S_FALSE);
  EXPECT_EQ(text.view(), u"default");
  // A null default still yields an allocated empty string, so the script side has no null to
  // handle.
  EXPECT_EQ(script.GetValue(u"k", u"missing", nullptr, text.receive()), S_FALSE);
  ASSERT_NE(text.get(), nullptr);
  EXPECT_EQ(text.view(), u"");

  std::uint8_t exists = 9;
  EXPECT_EQ(script.ValueExists(u"k", u"v", &exists), S_OK);
  EXPECT_EQ(exists, 1);
  // The answer is given twice, as the result and as a byte of 0 or 1. The byte starts at 9 to show
  // that it is written in both cases.
  EXPECT_EQ(script.KeyExists(u"nope", &exists), S_FALSE);
  EXPECT_EQ(exists, 0);
  EXPECT_EQ(script.KeyExists(u"k", nullptr), E_POINTER);

  for (const char16_t* key : {u"k", u"absent"}) {
    SCOPED_TRACE(Utf8(key));
    DIQelStrings* list = nullptr;
    // An absent key gives an empty list and S_OK, unlike the native list call, which answers
    // S_FALSE. The caller owns the list in both cases.
    ASSERT_EQ(script.GetValueNames(key, &list), S_OK);
    ASSERT_NE(list, nullptr);
    std::uint32_t count = 0;
    EXPECT_EQ(list->Count(&count), S_OK);
    // The view makes this a comparison of text; two plain pointers would be compared by address.
    EXPECT_EQ(count, key == std::u16string_view(u"k") ? 1u : 0u);
    delete list;
  }
}

TEST(PreferenceDocument, DirtyFlagFollowsEditsAndSaves) {
  CQelPreferences document;
  EXPECT_EQ(document.IsDirty(), S_FALSE);
  ASSERT_EQ(document.SetValue(u"k", u"v", u"1"), S_OK);
  // With true the save clears the flag, with false it leaves it alone, so a copy can be written
  // while the changes still count as unsaved.
  SavedText(document, true);
  EXPECT_EQ(document.IsDirty(), S_FALSE);

  ASSERT_EQ(document.CreateKey(u"k"), S_OK);
  EXPECT_EQ(document.IsDirty(), S_OK) << "creating an existing key still counts";
  SavedText(document, false);
  EXPECT_EQ(document.IsDirty(), S_OK);

  // The flag is cleared first, so that the check below can show that a deletion without effect
  // does not set it.
  SavedText(document, true);
  EXPECT_EQ(document.DeleteValue(u"k", u"missing"), S_FALSE);
  EXPECT_EQ(document.IsDirty(), S_FALSE) << "nothing was removed";
}

TEST(LenientBase64, ReadsWhatItCanAndStopsAtForeignCharacters) {
  struct Case {
    const char16_t* text;
    const char* bytes;
  };
  // White space is skipped and padding is optional. SG!k stops at the exclamation mark with two
  // characters, 18 and 6, which make twelve bits: the first eight are 72, the letter H, and the
  // last four are dropped. With the foreign character in front, nothing is read at all.
  const Case cases[] = {
      {u"SGk=", "Hi"},
      {u"SGk", "Hi"},
      {u"S Gk", "Hi"},
      {u"S\tG\r\nk", "Hi"},
      {u"SG!k", "H"},
      {u"", ""},
      {u"!SGk", ""},
      {u"SGVsbG8=", "Hello"},
      // One leftover character still gives a byte: "S" is 18, and 18 << 2 is "H".
      {u"S", "H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    EXPECT_EQ(Preferences::DecodeBase64Lenient(c.text), c.bytes);
  }
}

}  // namespace

namespace {

// Readers of a document (the librarian's hidden list) tell by the change
// count whether what they derived from it is still current.
TEST(PreferenceDocument, EveryChangeOfContentMovesTheChangeCount) {
  CQelPreferences document;
  struct Step {
    const char* name;
    bool changes;
    std::function<void()> run;
  };
  char16_t* text = nullptr;
  std::uint32_t count = 0;
  char16_t** names = nullptr;
  XmlDom::XmlDocument source = XmlDom::XmlDocument::CreateNew();
  // The source needs a root element for SetKeyXml to accept it, and this root name for LoadXml to
  // accept it.
  source.AppendChild(source.CreateElement(reinterpret_cast<const XmlDom::XChar*>("preferences")));
  // The steps run in order on one document. The read and the delete need the value set by the
  // first step, and LoadXml comes last because from then on the document shares the source's tree.
  const std::vector<Step> steps = {
      {"a value set", true, [&] { document.SetValue(u"Key", u"Name", u"x"); }},
      {"a value read", false, [&] { document.GetValue(u"Key", u"Name", &text); }},
      {"names listed", false, [&] { document.GetValueNames(u"Key", &count, &names); }},
      {"a missing value deleted", false, [&] { document.DeleteValue(u"Key", u"Other"); }},
      {"a value deleted", true, [&] { document.DeleteValue(u"Key", u"Name"); }},
      {"a key replaced from XML", true, [&] { document.SetKeyXml(u"Key", &source); }},
      {"a new document", true, [&] { document.InitNew(); }},
      {"a document loaded", true, [&] { document.Load(StreamOf("<preferences/>")); }},
      {"a document taken over", true, [&] { document.LoadXml(&source); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::uint64_t before = document.ChangeCount();
    step.run();
    // Only a difference counts, not its size: one call may move the count by more than one, so
    // readers should compare for equality.
    EXPECT_EQ(document.ChangeCount() != before, step.changes);
    // Most steps leave these variables alone, and deleting a null pointer does nothing. The count
    // goes back to zero with the array, or the loop after the next step would walk through a null
    // pointer.
    delete[] text;
    text = nullptr;
    for (std::uint32_t i = 0; i < count; ++i) delete[] names[i];
    delete[] names;
    names = nullptr;
    count = 0;
  }
}

}  // namespace
