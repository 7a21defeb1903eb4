// Loading, saving, XML exchange and the component's answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/library.h"
#include "core/xml/xml_dom.h"
#include "library/preferences/preference_tree.h"
#include "preferences_test_support.h"

namespace {

using Preferences::CQelPreferences;
using vestamar::test::SavedText;
using vestamar::test::StreamOf;
using vestamar::test::ValueOf;

// The text is a by-value parameter that is gone once the function returns, so the tests count on
// the document holding its own content. The length is passed along, so the parser does not depend
// on a terminating NUL.
XmlDom::XmlDocument Parse(std::string text) {
  return XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
}

// Load gives three answers by the root element: the exact lower-case name is S_OK, the two other
// spellings are S_FALSE, and a foreign root is E_FAIL. E_FAIL alone therefore does not mean that
// the document is empty.
TEST(PreferenceLoad, AnswersByTheRootName) {
  struct Case {
    const char* file;
    HRESULT answer;
  };
  const Case cases[] = {
      {"<preferences><value name=\"v\">1</value></preferences>", S_OK},
      {"<Preferences><value name=\"v\">1</value></Preferences>", S_FALSE},
      {"<qel-Preferences><value name=\"v\">1</value></qel-Preferences>", S_FALSE},
      {"<settings><value name=\"v\">1</value></settings>", E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CQelPreferences document;
    EXPECT_EQ(document.Load(StreamOf(c.file)), c.answer);
    EXPECT_EQ(ValueOf(document, u"", u"v"), u"1") << "the tree is loaded whatever the answer";
    // Loading counts as the new clean state, even when the answer is E_FAIL.
    EXPECT_EQ(document.IsDirty(), S_FALSE);
  }
}

TEST(PreferenceLoad, IgnoresEverythingAfterANulByte) {
  CQelPreferences document;
  // The explicit length is what keeps the NUL in the string; without it the constructor would stop
  // there. The XML is 52 bytes, then come the NUL and five bytes of junk, and the literal's own
  // terminator makes 59. The open bracket in the junk would break the parse if it were read.
  const std::string file("<preferences><value name=\"v\">1</value></preferences>\0junk<", 59);
  EXPECT_EQ(document.Load(StreamOf(file)), S_OK);
  EXPECT_EQ(ValueOf(document, u"", u"v"), u"1");
}

TEST(PreferenceLoad, ALoadReplacesEarlierContent) {
  CQelPreferences document;
  // This edit also makes the document dirty, so the last check shows that Load clears the flag as
  // well as the content.
  ASSERT_EQ(document.SetValue(u"", u"old", u"1"), S_OK);
  ASSERT_EQ(document.Load(StreamOf("<preferences/>")), S_OK);
  EXPECT_EQ(ValueOf(document, u"", u"old"), u"<absent>");
  EXPECT_EQ(document.IsDirty(), S_FALSE);
}

// A file that is not XML leaves no tree: every tree operation fails until the
// document is started again, and nothing reaches a missing node.
TEST(PreferenceLoad, MalformedTextFailsEveryOperationUntilReset) {
  // The four texts fail in different ways: nothing at all, an element left open, no markup, and an
  // end tag that does not match.
  for (const char* file : {"", "<preferences>", "not xml", "<a></b>"}) {
    SCOPED_TRACE(file);
    CQelPreferences document;
    EXPECT_EQ(document.Load(StreamOf(file)), E_FAIL);

    WideStrArrayHolder text;
    std::uint32_t count = 0;
    char16_t** names = nullptr;
    void* element = nullptr;
    // Without a tree even the queries answer E_FAIL instead of S_FALSE, so a caller can tell a
    // document that failed to load from a name that is absent.
    EXPECT_EQ(document.GetValue(u"", u"v", text.receive()), E_FAIL);
    EXPECT_EQ(document.SetValue(u"", u"v", u"1"), E_FAIL);
    EXPECT_EQ(document.CreateKey(u"k"), E_FAIL);
    EXPECT_EQ(document.ValueExists(u"", u"v"), E_FAIL);
    EXPECT_EQ(document.KeyExists(u""), E_FAIL);
    EXPECT_EQ(document.DeleteValue(u"", u"v"), E_FAIL);
    EXPECT_EQ(document.DeleteKey(u""), E_FAIL);
    EXPECT_EQ(document.GetValueNames(u"", &count, &names), E_FAIL);
    EXPECT_EQ(document.GetKeyXml(u"", nullptr, IID_IUnknown, &element), E_FAIL);
    char* buffer = nullptr;
    std::size_t size = 0;
    // No pointer to the stream is kept here, so closing it is left to Save. The buffer of a memory
    // stream belongs to the code that opened it and is released with free, not delete.
    EXPECT_EQ(document.Save(open_memstream(&buffer, &size), true), E_FAIL);
    free(buffer);
    EXPECT_EQ(document.IsDirty(), S_FALSE);

    // There are two ways out of the failed state: InitNew, and a later Load that parses. The
    // failed Load between them takes the document back into that state, so the second way is
    // tested on its own.
    EXPECT_EQ(document.InitNew(), S_OK);
    EXPECT_EQ(document.SetValue(u"", u"v", u"1"), S_OK);
    EXPECT_EQ(document.Load(StreamOf(file)), E_FAIL);
    EXPECT_EQ(document.Load(StreamOf("<preferences/>")), S_OK);
    EXPECT_EQ(document.KeyExists(u""), S_OK);
  }
}

TEST(PreferenceSave, AFailedWriteKeepsTheDocumentDirty) {
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(u"k", u"v", u"1"), S_OK);
  // A stream opened for reading refuses every write.
  std::FILE* readOnly = std::tmpfile();
  ASSERT_NE(readOnly, nullptr);
  // tmpfile opens for reading and writing; reopening with a null name keeps the file and changes
  // only the mode.
  std::FILE* reopened = std::freopen(nullptr, "r", readOnly);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(document.Save(reopened, true), E_FAIL);
  // The true passed to Save asks for the flag to be cleared, but that may happen only after a
  // write that succeeded. Otherwise the edits would be lost at the next save, which would see
  // nothing to do.
  EXPECT_EQ(document.IsDirty(), S_OK);

  // Writes to this device fail for lack of space, but short output first lands in the stream's
  // buffer. Save must therefore check the flush or close too. The device does not exist on every
  // system, hence the null check.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full != nullptr) {
    EXPECT_EQ(document.Save(full, true), E_FAIL) << "the error shows only at flush or close";
    EXPECT_EQ(document.IsDirty(), S_OK);
  }
  EXPECT_EQ(document.Save(nullptr, true), E_FAIL);
}

TEST(PreferenceXml, KeySubtreeTravelsToAnotherDocument) {
  CQelPreferences source;
  ASSERT_EQ(source.SetValue(u"opts/a", u"x", u"1"), S_OK);
  ASSERT_EQ(source.SetValue(u"opts", u"y", u" two "), S_OK);

  void* out = nullptr;
  ASSERT_EQ(source.GetKeyXml(u"opts", nullptr, IID_IUnknown, &out), S_OK);
  ASSERT_NE(out, nullptr);
  // The out pointer is an XmlElement although IID_IUnknown was asked for, and the caller owns it.
  // It must be cast back to exactly that type before it is deleted.
  std::unique_ptr<XmlDom::XmlElement> element(static_cast<XmlDom::XmlElement*>(out));
  EXPECT_EQ(element->GetTagName(), "key");
  EXPECT_TRUE(element->GetParentNode().IsNull()) << "handed out detached";

  // SetKeyXml takes a document, not an element. Going through text also makes sure that the target
  // shares no node with the source.
  XmlDom::XmlDocument carrier = Parse(std::string(element->GetXml().chars()));
  ASSERT_FALSE(carrier.IsNull());
  CQelPreferences target;
  ASSERT_EQ(target.SetValue(u"copy", u"stale", u"gone"), S_OK);
  // Saving with true clears the dirty flag left by the SetValue above; otherwise the later check
  // could not show that SetKeyXml leaves the flag alone. The element returned here is not needed
  // and is deleted at once.
  ASSERT_EQ(target.SaveXml(nullptr, true, IID_IUnknown, &out), S_OK);
  delete static_cast<XmlDom::XmlElement*>(out);
  ASSERT_EQ(target.SetKeyXml(u"copy", &carrier), S_OK);

  // The content lands under the key named in the call, not under the name the element carries:
  // opts/a from the source is read as copy/a. The old content of the key is replaced, not merged,
  // so the stale value is gone.
  EXPECT_EQ(ValueOf(target, u"copy/a", u"x"), u"1");
  EXPECT_EQ(ValueOf(target, u"copy", u"y"), u" two ");
  EXPECT_EQ(ValueOf(target, u"copy", u"stale"), u"<absent>");
  EXPECT_EQ(target.IsDirty(), S_FALSE) << "taking XML in is not an edit";
  // The caller keeps its document as it was.
  EXPECT_FALSE(carrier.GetDocumentElement().SelectSingleNode("key[@name='a']").IsNull());

  // An absent key is no error here: the answer is S_OK with a null element, so callers must test
  // the pointer.
  EXPECT_EQ(source.GetKeyXml(u"absent", nullptr, IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(target.SetKeyXml(u"copy", nullptr), E_FAIL);
  // A document without a root element is refused just like a null pointer.
  XmlDom::XmlDocument empty = XmlDom::XmlDocument::CreateNew();
  EXPECT_EQ(target.SetKeyXml(u"copy", &empty), E_FAIL);
  EXPECT_EQ(ValueOf(target, u"copy/a", u"x"), u"1") << "a refused call changes nothing";
}

// LoadXml works on the caller's tree instead of a copy, so an edit made through the preferences
// shows up in the caller's document.
TEST(PreferenceXml, LoadXmlSharesTheCallersDocument) {
  XmlDom::XmlDocument shared = Parse("<preferences><value name=\"v\">1</value></preferences>");
  CQelPreferences document;
  ASSERT_EQ(document.LoadXml(&shared), S_OK);
  ASSERT_EQ(document.SetValue(u"", u"w", u"2"), S_OK);
  EXPECT_FALSE(shared.GetDocumentElement().SelectSingleNode("value[@name='w']").IsNull());

  // LoadXml is stricter than Load: this spelling of the root earns S_FALSE from Load but E_FAIL
  // here, and the previous content is already dropped by then.
  XmlDom::XmlDocument other = Parse("<Preferences/>");
  EXPECT_EQ(document.LoadXml(&other), E_FAIL);
  EXPECT_EQ(ValueOf(document, u"", u"v"), u"<absent>") << "reset before the check";
  EXPECT_EQ(document.LoadXml(nullptr), E_FAIL);
}

TEST(PreferenceComponent, AnswersItsInterfaces) {
  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_Preferences_QelPreferences));
  ASSERT_NE(object, nullptr);
  for (InterfaceId iid :
       {IID_DIQelPreferences, IID_IQelPreferences, IID_IQelPreferencesAdvise, IID_IQelAdvise,
        IID_IQelHasApplication, IID_IQelHasParent, IID_IQelHasParentInit, IID_IQelCycleChild,
        IID_IPersistStreamInit}) {
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << iid;
    EXPECT_NE(out, nullptr) << iid;
  }
  // The pointer starts as its own address, so a null afterwards can only come from the call. S_OK
  // with a null pointer is a valid answer for this interface, while one that is not offered gives
  // E_NOINTERFACE.
  void* out = &out;
  EXPECT_EQ(object->QueryInterface(IID_IQelCycleChildAgent, &out), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(object->QueryInterface(IID_IQelHasOwner, &out), E_NOINTERFACE);
}

TEST(PreferenceComponent, AdviseFiltersFollowRegistrations) {
  CQelPreferences document;
  CQelPreferences sink;  // any object serves as a sink
  std::uint32_t cookie = 0;
  EXPECT_EQ(document.AdviseFilter(&sink, IID_IQelPreferencesEvents, u"k", u"v", &cookie), S_OK);
  EXPECT_EQ(cookie, 1u);
  // Only the events interface is accepted as a filter here, and a null sink is refused. Null names
  // are accepted, as the last registration shows.
  EXPECT_EQ(document.AdviseFilter(&sink, IID_IQelHasParent, u"k", u"v", &cookie), E_FAIL);
  EXPECT_EQ(document.AdviseFilter(nullptr, IID_IQelPreferencesEvents, u"", u"", &cookie), E_FAIL);
  EXPECT_EQ(document.UnadviseFilter(&sink, 1), S_OK);
  EXPECT_EQ(document.AdviseFilter(&sink, IID_IQelPreferencesEvents, nullptr, nullptr, &cookie),
            S_OK);
  EXPECT_EQ(cookie, 1u) << "the freed cookie is reused";
}

TEST(PreferenceComponent, ScriptLinksAnswerThroughTheMixIns) {
  CQelPreferences document;
  CQelPreferences parent;
  DIQelPreferences& script = document;
  IUnknown* out = nullptr;
  EXPECT_EQ(script.GetParent(&out), E_GENERALFAILURE);
  // The object has several IUnknown bases, so the route of the cast decides the address. The
  // comparison below takes the same route through IQelPreferences; another one could give a
  // different pointer for the same object.
  ASSERT_EQ(document.SetParent(static_cast<IQelPreferences*>(&parent)), S_OK);
  EXPECT_EQ(script.GetParent(&out), S_OK);
  EXPECT_EQ(out, static_cast<IUnknown*>(static_cast<IQelPreferences*>(&parent)));
  // A missing application is S_OK with null, unlike a missing parent, which is a failure.
  EXPECT_EQ(script.GetApplication(&out), S_OK);
  EXPECT_EQ(out, nullptr);
}

TEST(PreferenceBridges, AnswerAsStubs) {
  std::unique_ptr<IUnknown> persist(
      CreateObjectByName(GetClassRegistry(), CLSID_Preferences_QelPersistPreferencesBridge));
  std::unique_ptr<IUnknown> events(
      CreateObjectByName(GetClassRegistry(), CLSID_Preferences_QelPreferencesEventsBridge));
  ASSERT_NE(persist, nullptr);
  ASSERT_NE(events, nullptr);
  // The cast yields a second pointer to the same object; persist stays the owner, so the bridge
  // must not be deleted.
  auto* bridge = InterfaceCast<DIQelPersistPreferencesBridge>(persist.get());
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->Initialize(), S_OK);
  EXPECT_EQ(bridge->Load(persist.get()), S_OK);
  // S_OK even for null means that the answer of this bridge does not show that anything was
  // stored.
  EXPECT_EQ(bridge->Save(nullptr), S_OK);
  std::uint8_t dirty = 0;
  EXPECT_EQ(bridge->IsDirty(&dirty), E_NOTPROVIDED);
  auto* eventsBridge = InterfaceCast<DIQelPreferencesEventsBridge>(events.get());
  ASSERT_NE(eventsBridge, nullptr);
  EXPECT_EQ(eventsBridge->Advise(persist.get()), E_NOTPROVIDED);
  EXPECT_EQ(eventsBridge->Unadvise(), E_NOTPROVIDED);
}

TEST(PreferenceConversion, NewWideStringFromUtf8) {
  // The two bytes C3 A9 become the single unit U+00E9. The function returns a new array that the
  // holder owns.
  WideStrArrayHolder text(Preferences::NewWideStringFromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(text.view(), u"caf\u00E9");
  // Null input gives a new empty string, so callers can use the result without a null check.
  text.reset(Preferences::NewWideStringFromUtf8(nullptr));
  ASSERT_NE(text.get(), nullptr);
  EXPECT_EQ(text.view(), u"");
  int value = 5;
  Preferences::ClearOutValue(&value);
  EXPECT_EQ(value, 0);
  // A bare nullptr gives the template no type to deduce, so it is spelled out. A null pointer is
  // ignored.
  Preferences::ClearOutValue<int>(nullptr);
}

}  // namespace

namespace {

// The XML reader refuses elements nested more than 256 deep: keys stop short
// of that, so every saved file loads again.
TEST(PreferenceSave, KeysStopShortOfTheReadersDepthLimit) {
  std::u16string deepest;
  // Each round adds one level. The slash at the end is an empty piece and adds none, so the path
  // is exactly kMaxKeyDepth keys deep.
  for (std::size_t i = 0; i < Preferences::kMaxKeyDepth; ++i) deepest += u"k/";
  CQelPreferences document;
  ASSERT_EQ(document.SetValue(deepest.c_str(), u"v", u"1"), S_OK);
  CQelPreferences reloaded;
  EXPECT_EQ(reloaded.Load(StreamOf(SavedText(document))), S_OK);
  EXPECT_EQ(ValueOf(reloaded, deepest.c_str(), u"v"), u"1");

  // The path already ends in a slash, so this one letter is one key too many.
  const std::u16string tooDeep = deepest + u"k";
  ASSERT_EQ(document.SetValue(u"", u"x", u"1"), S_OK);
  EXPECT_EQ(document.SetValue(tooDeep.c_str(), u"v", u"1"), E_FAIL);
  EXPECT_EQ(document.CreateKey(tooDeep.c_str()), E_FAIL);
  EXPECT_EQ(document.KeyExists(tooDeep.c_str()), S_FALSE);
  // The refused calls must not leave part of the long chain behind, or the saved file could pass
  // the reader's limit.
  EXPECT_EQ(reloaded.Load(StreamOf(SavedText(document))), S_OK);
}

}  // namespace
