/*
 * Keeps named text values under a tree of keys in an XML document held in memory, and moves that
 * document to and from streams. The key and value operations check the root with RequireRoot, walk
 * to the key with FindKey and, for a value, go on with FindChild. A value lookup or a delete that
 * finds nothing answers S_FALSE, while failures are thrown inside MethodFrame and come back as
 * failed results. The document shares its state with the child indexes, the dirty flag and the
 * change count, so a change to the tree concerns them too. LoadXml, Load and InitNew first reset a
 * document that is already in use.
 */
#include "library/preferences/qel_preferences.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "library/preferences/preference_tree.h"

namespace Preferences {
namespace {

constexpr char kRootTag[] = "preferences";
// Root names of files written by earlier versions; still read.
constexpr const char* kOlderRootTags[] = {"Preferences", "qel-Preferences"};

}  // namespace

// The reset gives a new object a document with a root, so it can be read and edited before any
// load. It also raises the change count from 0 to 1.
CQelPreferences::CQelPreferences() {
  AddEventInterface(IID_IQelPreferencesEvents);
  ResetToEmpty();
}

// The change count goes up instead of back to 0, so a reader holding a number from before the
// reset still sees a difference. The indexes describe elements of the old tree and must be dropped
// along with it.
void CQelPreferences::ResetToEmpty() {
  m_document = NewPreferencesDocument();
  m_initialized = false;
  m_dirty = false;
  ++m_changeCount;
  m_indexes.Clear();
}

ChildIndexes* CQelPreferences::Indexes() { return &m_indexes; }

// Several callers ignore the returned element and call this just for the check, before they hand
// m_document to FindKey.
XmlDom::XmlElement CQelPreferences::RequireRoot() const {
  if (m_document.IsNull()) ThrowResult(E_FAIL);
  XmlDom::XmlElement root = m_document.GetDocumentElement();
  if (root.IsNull()) ThrowResult(E_FAIL);
  return root;
}

// --- values and keys ---

HRESULT CQelPreferences::GetValue(const char16_t* keyPath, const char16_t* valueName,
                                  char16_t** text) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(text);
    RequireRoot();
    // The false argument makes this a pure lookup. SetValue and CreateKey pass true, which adds
    // the missing parts of the path.
    const XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), false, Indexes());
    if (key.IsNull()) return S_FALSE;
    const XmlDom::XmlElement value = FindChild(key, ChildKind::kValue, WideStrView(valueName), false, Indexes());
    if (value.IsNull()) return S_FALSE;
    *text = WideStrDupOrThrow(ReadValueText(value).c_str());
    return S_OK;
  });
}

HRESULT CQelPreferences::GetValue(const char16_t* keyPath, const char16_t* valueName,
                                  const char16_t* defaultText, char16_t** text) {
  // The three-argument form does the lookup, and its S_FALSE is kept as the result even though
  // text is then supplied. A caller can so tell a default from a stored value: a missing value
  // with the default u"10" gives the text "10" and S_FALSE, a stored "10" gives the same text and
  // S_OK. A null default becomes the empty text.
  return MethodFrame([&]() -> HRESULT {
    const HRESULT hr = GetValue(keyPath, valueName, text);
    ThrowIfFailed(hr);
    if (hr == S_FALSE) *text = WideStrDupOrThrow(defaultText != nullptr ? defaultText : u"");
    return hr;
  });
}

HRESULT CQelPreferences::SetValue(const char16_t* keyPath, const char16_t* valueName,
                                  const char16_t* text) {
  return MethodFrame([&] {
    RequireRoot();
    // With true the key and the value are added when absent, so neither result is tested for null
    // here.
    const XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), true, Indexes());
    XmlDom::XmlElement value = FindChild(key, ChildKind::kValue, WideStrView(valueName), true, Indexes());
    StoreValueText(value, WideStrView(text));
    Indexes()->Accept(value);
    // The old text is not compared with the new, so storing an equal text also makes the document
    // dirty and raises the change count.
    MarkEdited();
  });
}

HRESULT CQelPreferences::CreateKey(const char16_t* keyPath) {
  // A key that already exists is left as it is, but the document is still marked as edited. The
  // preferences manager relies on this: it calls CreateKey with a null path to make a document
  // dirty again after a failed save.
  return MethodFrame([&] {
    RequireRoot();
    FindKey(m_document, WideStrView(keyPath), true, Indexes());
    MarkEdited();
  });
}

HRESULT CQelPreferences::ValueExists(const char16_t* keyPath, const char16_t* valueName) {
  return MethodFrame([&]() -> HRESULT {
    RequireRoot();
    const XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), false, Indexes());
    if (key.IsNull()) return S_FALSE;
    return FindChild(key, ChildKind::kValue, WideStrView(valueName), false, Indexes()).IsNull() ? S_FALSE : S_OK;
  });
}

HRESULT CQelPreferences::KeyExists(const char16_t* keyPath) {
  return MethodFrame([&]() -> HRESULT {
    RequireRoot();
    return FindKey(m_document, WideStrView(keyPath), false, Indexes()).IsNull() ? S_FALSE : S_OK;
  });
}

HRESULT CQelPreferences::ValueExists(const char16_t* keyPath, const char16_t* valueName,
                                     std::uint8_t* exists) {
  if (exists == nullptr) return E_POINTER;
  // The flag becomes 1 for S_OK and 0 for everything else, failures included. Only the returned
  // result tells a missing value (S_FALSE) from a lookup that failed.
  const HRESULT hr = ValueExists(keyPath, valueName);
  *exists = hr == S_OK;
  return hr;
}

HRESULT CQelPreferences::KeyExists(const char16_t* keyPath, std::uint8_t* exists) {
  if (exists == nullptr) return E_POINTER;
  // As with ValueExists, 0 covers both a missing key and a failure, and the result tells them
  // apart.
  const HRESULT hr = KeyExists(keyPath);
  *exists = hr == S_OK;
  return hr;
}

HRESULT CQelPreferences::DeleteValue(const char16_t* keyPath, const char16_t* valueName) {
  return MethodFrame([&]() -> HRESULT {
    RequireRoot();
    XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), false, Indexes());
    if (key.IsNull()) return S_FALSE;
    const XmlDom::XmlElement value = FindChild(key, ChildKind::kValue, WideStrView(valueName), false, Indexes());
    if (value.IsNull()) return S_FALSE;
    // The element leaves the tree first and the indexes are told afterwards. Both handles were
    // fetched before the removal because Removed needs the parent as well as the child.
    key.RemoveChild(value);
    Indexes()->Removed(ChildKind::kValue, key, value);
    MarkEdited();
    return S_OK;
  });
}

HRESULT CQelPreferences::DeleteKey(const char16_t* keyPath) {
  return MethodFrame([&]() -> HRESULT {
    const XmlDom::XmlElement root = RequireRoot();
    const XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), false, Indexes());
    if (key.IsNull()) return S_FALSE;
    // A path without any parts, such as a null or empty one, means the root itself.
    if (SplitKeyPath(WideStrView(keyPath)).empty()) {
      // The document keeps a root: deleting the top level empties it.
      m_document.RemoveChild(root);
      // RequireRoot throws when the document has no root, so without this new element the next
      // operation would fail.
      m_document.AppendChild(m_document.CreateElement(kRootTag));
    } else {
      // The path has at least one part here, so the key lies below the root and its parent is an
      // element.
      XmlDom::XmlElement parent(key.GetParentNode());
      parent.RemoveChild(key);
      Indexes()->Removed(ChildKind::kKey, parent, key);
    }
    MarkEdited();
    return S_OK;
  });
}

// --- name lists ---

HRESULT CQelPreferences::ListNames(const char16_t* keyPath, bool keys, std::uint32_t* count,
                                   char16_t*** names) {
  return MethodFrame([&]() -> HRESULT {
    // The outputs are cleared before anything can fail. A missing key then gives S_FALSE, while a
    // key without children of the wanted kind gives S_OK with the outputs still cleared.
    ClearOutParams(names, count);
    RequireRoot();
    const XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), false, Indexes());
    if (key.IsNull()) return S_FALSE;
    const std::vector<std::u16string> found =
        ChildNames(key, keys ? ChildKind::kKey : ChildKind::kValue);
    if (found.empty()) return S_OK;
    // The count is handed out as 32 bits, so a longer list is refused instead of being cut by the
    // cast.
    if (found.size() > UINT32_MAX) ThrowResult(E_FAIL);
    // The holder owns the array until release. If copying the third of five names throws, the two
    // finished copies are still in its care and not yet visible to the caller.
    WideStrListHolder array(static_cast<std::uint32_t>(found.size()));
    for (std::uint32_t i = 0; i < array.size(); ++i) array[i] = WideStrDupOrThrow(found[i].c_str());
    *count = static_cast<std::uint32_t>(found.size());
    *names = array.release();
    return S_OK;
  });
}

HRESULT CQelPreferences::GetValueNames(const char16_t* keyPath, std::uint32_t* count,
                                       char16_t*** names) {
  return ListNames(keyPath, false, count, names);
}

HRESULT CQelPreferences::GetKeyNames(const char16_t* keyPath, std::uint32_t* count,
                                     char16_t*** names) {
  return ListNames(keyPath, true, count, names);
}

HRESULT CQelPreferences::ListNamesAsStrings(const char16_t* keyPath, bool keys,
                                            DIQelStrings** names) {
  return MethodFrame([&] {
    InitOutPointer(names);
    std::uint32_t count = 0;
    char16_t** found = nullptr;
    // ThrowIfFailed lets S_FALSE pass, so a missing key gives a list without names here, just as
    // an empty key does. Callers that must tell them apart need the array form.
    ThrowIfFailed(ListNames(keyPath, keys, &count, &found));
    // Takes over the array and its texts, so they are released on each way out, including the
    // throws below.
    const WideStrListHolder received(found, count);

    std::unique_ptr<IUnknown> list(CreateObjectByName(GetClassRegistry(), CLSID_Utility_QelStrings));
    IQelStrings* strings = InterfaceCast<IQelStrings>(list.get());
    if (strings == nullptr) ThrowResult(E_FAIL);
    std::uint32_t existing = 0;
    ThrowIfFailed(strings->GetCount(&existing));
    ThrowIfFailed(strings->SetStrings(0, existing, count, found));
    // The script interface is fetched while the smart pointer still owns the object, so a failure
    // here destroys it. After the release the pointer given to the caller stands for that
    // ownership.
    DIQelStrings* script = InterfaceCast<DIQelStrings>(list.get());
    if (script == nullptr) ThrowResult(E_FAIL);
    list.release();
    *names = script;
  });
}

HRESULT CQelPreferences::GetValueNames(const char16_t* keyPath, DIQelStrings** names) {
  return ListNamesAsStrings(keyPath, false, names);
}

HRESULT CQelPreferences::GetKeyNames(const char16_t* keyPath, DIQelStrings** names) {
  return ListNamesAsStrings(keyPath, true, names);
}

// --- key subtrees ---

HRESULT CQelPreferences::SetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document) {
  return MethodFrame([&] {
    CheckArgument(document != nullptr && !document->IsNull());
    const XmlDom::XmlElement source = document->GetDocumentElement();
    CheckArgument(!source.IsNull());
    RequireRoot();
    // Copies are made in the caller's document before the key is touched, so
    // the caller keeps its tree and a failure leaves ours as it was.
    XmlDom::XmlNode copies = document->CreateDocumentFragment();
    // The children of the source root are copied, but its own tag name and attributes are not.
    // They become the children of the key, whatever the source root is called.
    for (XmlDom::XmlNode child = source.GetFirstChild(); !child.IsNull();
         child = child.GetNextSibling()) {
      copies.AppendChild(child.CloneNode(true));
    }
    XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), true, Indexes());
    key.RemoveChildren();
    key.AppendChild(copies);
    m_initialized = true;
    ++m_changeCount;
  });
}

HRESULT CQelPreferences::GetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* /*document*/,
                                   InterfaceId /*iid*/, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    RequireRoot();
    const XmlDom::XmlElement key = FindKey(m_document, WideStrView(keyPath), false, Indexes());
    // A missing key is no failure here: the method ends normally without making an element.
    if (key.IsNull()) return;
    // A separate document, so the caller's element never reaches into ours.
    const XmlDom::XmlString xml = key.GetXml();
    if (xml.IsNull()) ThrowResult(E_FAIL);
    std::string bytes(xml.chars());
    // The parser takes its length as an int, so a longer text has to be refused before the cast.
    if (bytes.size() > INT_MAX) ThrowResult(E_FAIL);
    XmlDom::XmlDocument copy =
        XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
    if (copy.IsNull()) ThrowResult(E_FAIL);
    XmlDom::XmlElement element = copy.GetDocumentElement();
    // The element is detached so that the caller receives it on its own, without the temporary
    // document as its parent. What goes out is a new XmlElement handle on the heap, whatever
    // interface id was asked for.
    copy.RemoveChild(element);
    *out = new XmlDom::XmlElement(element);
  });
}

HRESULT CQelPreferences::GetKeyXml(const char16_t* keyPath, XmlDom::XmlDocument* document,
                                   void** out) {
  return GetKeyXml(keyPath, document, IID_IUnknown, out);
}

// --- links ---

HRESULT CQelPreferences::GetApplication(IUnknown** application) {
  return MethodFrame([&] {
    return IQelHasApplicationImplT<CQelPreferences>::GetApplication(
        IID_IUnknown, reinterpret_cast<void**>(application));
  });
}

HRESULT CQelPreferences::GetParent(IUnknown** parent) {
  return MethodFrame([&] {
    return IQelHasParentImpl::GetParent(IID_IUnknown, reinterpret_cast<void**>(parent));
  });
}

// --- advise filters ---

HRESULT CQelPreferences::AdviseFilter(IUnknown* sink, InterfaceId iid, const char16_t* keyPath,
                                      const char16_t* valueName, std::uint32_t* cookie) {
  return MethodFrame([&] {
    InitOutValue(cookie);
    if (IQelAdviseImpl::Advise(iid, sink, cookie) < 0) ThrowResult(E_FAIL);
    // A filter is recorded when at least one of the two names is given. With both empty the sink
    // is advised and its cookie has no entry in the map.
    if (!WideStrView(keyPath).empty() || !WideStrView(valueName).empty())
      m_adviseFilters[*cookie] = {std::u16string(WideStrView(keyPath)), std::u16string(WideStrView(valueName))};
  });
}

HRESULT CQelPreferences::Unadvise(InterfaceId eventInterface, std::uint32_t cookie) {
  return MethodFrame([&] {
    if (IQelAdviseImpl::Unadvise(eventInterface, cookie) < 0) ThrowResult(E_FAIL);
    // The filter goes after the sink was removed, so a refused cookie keeps its entry. Erasing a
    // cookie that had no filter does nothing.
    m_adviseFilters.erase(cookie);
  });
}

HRESULT CQelPreferences::UnadviseFilter(IUnknown* /*sink*/, std::uint32_t cookie) {
  return Unadvise(IID_IQelPreferencesEvents, cookie);
}

// --- persistence ---

HRESULT CQelPreferences::LoadXml(XmlDom::XmlDocument* document) {
  return MethodFrame([&] {
    // This comes before the argument checks, so a refused document leaves a used object empty
    // instead of with its former content. Skipping the reset loses no dirty flag, as MarkEdited
    // sets m_initialized and m_dirty together.
    if (m_initialized) ResetToEmpty();
    CheckArgument(document != nullptr && !document->IsNull());
    const XmlDom::XmlElement root = document->GetDocumentElement();
    if (root.IsNull() || root.GetTagName() != kRootTag) ThrowResult(E_FAIL);
    m_document = *document;
    ++m_changeCount;
    m_indexes.Clear();
    m_initialized = true;
  });
}

HRESULT CQelPreferences::SaveXml(XmlDom::XmlDocument* document, bool clearDirty,
                                 InterfaceId iid, void** out) {
  // The null path selects the root, so the whole document is copied. Any failure is reported as
  // E_FAIL, and the dirty flag is then left alone.
  if (GetKeyXml(nullptr, document, iid, out) < 0) return E_FAIL;
  if (clearDirty) m_dirty = false;
  return S_OK;
}

HRESULT CQelPreferences::IsDirty() { return m_dirty ? S_OK : S_FALSE; }

HRESULT CQelPreferences::Load(std::FILE* stream) {
  // The stream is ours to close whatever happens.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(stream, &std::fclose);
  return MethodFrame([&]() -> HRESULT {
    // A null stream is accepted: the object keeps its empty document, counts as initialized and
    // answers S_OK.
    if (m_initialized) ResetToEmpty();
    if (owned != nullptr) {
      std::string bytes;
      char chunk[8192];
      std::size_t read = 0;
      while ((read = std::fread(chunk, 1, sizeof chunk, owned.get())) > 0) {
        bytes.append(chunk, read);
        // Checked after every chunk, so reading stops soon after the limit is passed, and the cast
        // to int below cannot overflow.
        if (bytes.size() > INT_MAX) ThrowResult(E_FAIL);
      }
      // fread returns 0 both at the end and on an error, and ferror tells which. It has to be
      // asked before the stream is closed.
      const bool readFailed = std::ferror(owned.get()) != 0;
      owned.reset();
      if (readFailed) ThrowResult(E_FAIL);
      // Text after a NUL byte is not part of the document.
      bytes.resize(std::strlen(bytes.c_str()));
      m_document = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
      ++m_changeCount;
      m_indexes.Clear();
    }
    // Set before the result is judged, so a failed load also counts as use. The next Load, LoadXml
    // or InitNew then resets the object and gives it a root again.
    m_initialized = true;
    if (m_document.IsNull()) return E_FAIL;
    const XmlDom::XmlElement root = m_document.GetDocumentElement();
    if (root.IsNull()) return E_FAIL;
    if (root.GetTagName() == kRootTag) return S_OK;
    for (const char* older : kOlderRootTags) {
      if (root.GetTagName() == older) return S_FALSE;
    }
    // The tree stays in place under an unknown root name, so the other operations go on working on
    // it despite this answer. After the two earlier returns there is no root, and RequireRoot
    // throws.
    return E_FAIL;
  });
}

HRESULT CQelPreferences::Save(std::FILE* stream, bool clearDirty) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(stream, &std::fclose);
  return MethodFrame([&]() -> HRESULT {
    if (owned == nullptr) return E_FAIL;
    const XmlDom::XmlString xml = RequireRoot().GetXml();
    if (xml.IsNull()) return E_FAIL;
    const std::size_t length = std::strlen(xml.chars());
    bool written = std::fwrite(xml.chars(), 1, length, owned.get()) == length;
    // The call stands left of && so that it runs even after a short write. The close below follows
    // the same pattern, and release keeps the smart pointer from closing the stream a second time.
    written = std::fflush(owned.get()) == 0 && written;
    // A failed close can lose buffered bytes too, so it counts as a failed write.
    written = std::fclose(owned.release()) == 0 && written;
    if (!written) return E_FAIL;
    if (clearDirty) m_dirty = false;
    return S_OK;
  });
}

HRESULT CQelPreferences::GetSizeMax(std::uint64_t* size) {
  return MethodFrame([&] {
    if (size == nullptr) ThrowResult(E_POINTER);
    *size = 0;
    // The size is that of the text Save would write now, in bytes and without the closing NUL.
    const XmlDom::XmlString xml = RequireRoot().GetXml();
    if (!xml.IsNull()) *size = std::strlen(xml.chars());
  });
}

HRESULT CQelPreferences::InitNew() {
  return MethodFrame([&] {
    // A fresh object already has its empty document from the constructor, so setting the flag is
    // enough.
    if (m_initialized) ResetToEmpty();
    m_initialized = true;
  });
}

char16_t* NewWideStringFromUtf8(const char* text) { return ConvertUtf8ToNewWideString(text); }

// Registers the class under its id, by which the preferences manager creates its documents.
const ClassRegistration<CQelPreferences> kRegisterPreferences(CLSID_Preferences_QelPreferences);

}  // namespace Preferences
