/*
 * Runs the JavaScript of one data type and turns what its functions return into HRESULTs and
 * copied strings. The ScriptSite functions at the end take a holder cell, pass through
 * OnMainThread and reach the methods of VScriptSite. Initialization builds the script context,
 * sets the globals and then evaluates the data type's scripts; each request checks that its
 * function can be called, converts the arguments, calls it and copies the result out. The context,
 * the resolved data type and the load failure flag are the state that ties the two phases
 * together, so requests made before initialization answer E_FAIL.
 */
#include "datatypes/script/script_site.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/data_type_script_host.h"
#include "core/interfaces/datatypes.h"
#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "core/xml/xml_dom.h"
#include "datatypes/manager/qel_data_type.h"
#include "datatypes/script/script_objects.h"
#include "files/dtp/data_type_file.h"
#include "platform/main_thread.h"
#include "platform/engine_backends.h"

namespace DataTypeStockImpl {

using platform::ScriptValue;

namespace {

constexpr const char* kFacility = "ScriptSite";
// A script file larger than this is not loaded: data type scripts are small.
constexpr std::uint64_t kMaxScriptBytes = 4 * 1024 * 1024;

// The function looks up PrivateMacDataElement when it is called, not when it is defined, so it can
// be evaluated before that global is set.
constexpr const char* kDataElementDefinition =
    "function DataElement (strLang) { return PrivateMacDataElement.GetDataElement(strLang); }";
// Scripts may write "new ActiveXObject(name)": in JavaScript a constructor that returns an object
// yields that object instead of the newly made one, so the host's object comes through.
constexpr const char* kActiveXDefinition =
    "function ActiveXObject(strObject) { return DataTypeManager.Parent.CreateActiveXObject(strObject); }";

template <class... Args>
void Log(int level, const char* facility, const char* format, Args... args) {
  // The level test saves only the formatting. The arguments are evaluated by the caller whatever
  // the level is.
  if (LogLevelEnabled(level)) LogMessage(level, facility, format, args...);
}

// Inline scripts written for another engine test unmatched groups against "".
void RewriteUnmatchedGroupTests(std::string& script) {
  // In JavaScript an unmatched group is undefined, and undefined != "" is true, so the original
  // test would take a missing group for a present one. After the change, astrMatchLeft[3] !=
  // undefined is false for a missing group. Only this exact spelling, spaces and double quotes
  // included, is replaced.
  for (const char* side : {"astrMatchLeft[3] != ", "astrMatchRight[3] != "}) {
    const std::string from = std::string(side) + "\"\"";
    const std::string to = std::string(side) + "undefined";
    // The search goes on behind the inserted text, so each replacement is passed over once and the
    // loop ends.
    for (std::size_t at = script.find(from); at != std::string::npos; at = script.find(from, at + to.size())) {
      script.replace(at, from.size(), to);
    }
  }
}

// A copy of the element in a document of the site's own, so that the site
// never shares the manager's document across threads.
XmlDom::XmlElement CopyElement(const XmlDom::XmlElement& element) {
  // The element is written out as XML text and parsed again, which gives nodes that belong to a
  // new document.
  const XmlDom::XmlString xml = element.GetXml();
  std::string text = xml.c_str() ? reinterpret_cast<const char*>(xml.c_str()) : "";
  const XmlDom::XmlDocument document =
      XmlDom::ParseXmlMemoryKeepBlanks(text.data(), static_cast<int>(text.size()), 0);
  // Text that does not parse gives a null element, which initializeForDataType then treats like an
  // element that was not given.
  return document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
}

}  // namespace

// One data type's script context with the objects its scripts see. A new site is empty until
// initializeForDataType has run. The request methods write their outputs without testing the
// pointers and leave them untouched on failure, so the pointers must be checked before the call
// and the values cleared by the caller.
class VScriptSite {
 public:
  void initializeForDataType(IUnknown* dataType, const XmlDom::XmlElement* element);

  HRESULT compare(const char16_t* left, const char16_t* right, std::uint32_t flags, std::uint32_t* relations);
  HRESULT parse(const char16_t* dataType, const char16_t* input, const char16_t* language, char16_t** reference,
                std::int32_t* score);
  HRESULT render(const char16_t* reference, const char16_t* language, const char16_t* style, char16_t** text);
  HRESULT multiParse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                     std::uint32_t* count, char16_t*** references, std::int32_t* score);
  HRESULT multiRender(std::uint32_t count, const char16_t* const* references, const char16_t* language,
                      const char16_t* style, char16_t** text);

 private:
  void evaluate(const std::string& script, const std::string& sourceName);
  // E_NOTIMPL or E_FAIL when `function` cannot be called now (logged), else 0.
  HRESULT checkCallable(const char* function);
  // The call's result, or null after logging its failure.
  std::optional<ScriptValue> call(const char* function, std::span<const ScriptValue> arguments);

  // Null until initializeForDataType, which is how checkCallable recognises a site that was not
  // initialized.
  std::unique_ptr<platform::ScriptEngine> context_;
  // Used to look up the data type and to label log lines and script sources. It stays empty when
  // the object gives no name.
  std::string name_;
  // Null when the lookup by name found nothing. Every request then answers E_FAIL, even if the
  // scripts loaded.
  std::shared_ptr<VDataType> dataType_;
  // The site's own copy. Its address is given to the object behind PrivateMacDataElement, so the
  // member is filled before that object is made.
  XmlDom::XmlElement element_;
  // Set by evaluate when a script fails and not reset afterwards. It decides whether a missing
  // function means E_FAIL or E_NOTIMPL.
  bool loadFailed_ = false;
};

void VScriptSite::initializeForDataType(IUnknown* dataType, const XmlDom::XmlElement* element) {
  // The context comes first because every global and script below goes into it.
  context_ = platform::Backends().makeScriptContext();
  IUnknown* manager = nullptr;
  std::string dataTypeFile;
  if (auto* scriptFace = InterfaceCast<DIQelDataType>(dataType)) {
    WideStrArrayHolder name;
    if (scriptFace->Name(name.receive()) == S_OK) name_ = ScriptText(name.get());
  }
  // The stock definition class tells both its manager and the file it came from, which is needed
  // for scripts named by a path. For another kind of object only the parent can be asked, and
  // dataTypeFile stays empty.
  if (auto* definition = dynamic_cast<DataTypeManager::CQelDataType*>(dataType)) {
    manager = definition->ParentObject();
    dataTypeFile = ScriptText(definition->DefinitionPath().c_str());
  } else if (auto* child = dynamic_cast<IQelHasParent*>(dataType)) {
    void* parent = nullptr;
    if (child->GetParent(IID_IUnknown, &parent) == S_OK) manager = static_cast<IUnknown*>(parent);
  }
  // With the front end's host the scripts get its shared manager, script
  // utilities and log; the manager's Parent is never the application, only
  // the maker of the value classes (a definition from a library file must
  // not reach commands through it).
  IDataTypeScriptHost* host = GetDataTypeScriptHost();
  // The capture makes one parent object when the lambda is created, so every call wraps that same
  // object rather than a new one.
  const auto restrictedParent = [parent = std::make_shared<VDataTypeScriptParent>()] {
    return ScriptValue::hostObject(parent);
  };
  std::shared_ptr<VDataTypeManager> shared;
  // A host whose manager is of another class gives null here, and the site then builds its own
  // manager as if there were no host.
  if (host != nullptr) shared = std::dynamic_pointer_cast<VDataTypeManager>(host->dataTypeManager());
  std::shared_ptr<VDataTypeManager> managerObject;
  if (shared) {
    managerObject = shared->withParent(restrictedParent);
    if (!name_.empty()) dataType_ = managerObject->getDataType(name_);
  } else {
    // Without a shared manager the site wraps the definition's own parent and asks that parent for
    // the data type by name.
    managerObject = std::make_shared<VDataTypeManager>(manager, VDataTypeManager::Hooks{restrictedParent, {}, nullptr});
    if (auto* managerFace = InterfaceCast<IQelDataTypeManager>(manager); managerFace && !name_.empty()) {
      void* out = nullptr;
      if (managerFace->GetDataType(EngineText(name_).c_str(), IID_DIQelDataType, &out) >= 0 && out != nullptr) {
        dataType_ = std::make_shared<VDataType>(static_cast<DIQelDataType*>(out));
      }
    }
  }
  // This does not stop the loading: the globals are still set and the scripts still run, but
  // checkCallable turns every later request down.
  if (!dataType_) Log(kLogNotice, kFacility, "VScriptSite cannot create data type for %s", name_.c_str());

  ScriptValue scriptUtil = host != nullptr ? host->scriptUtil() : ScriptValue::null();
  ScriptValue scriptLog = host != nullptr ? host->scriptLog() : ScriptValue::null();
  // ScriptLog gets a log object of the site's own when the host offers none, so scripts can write
  // to it without a test. ScriptUtil has no such substitute and is null without a host.
  if (scriptLog.isNull() || scriptLog.isUndefined())
    scriptLog = ScriptValue::hostObject(std::make_shared<VScriptLog>());
  // The globals are set before the data type's scripts are evaluated, because code at the top
  // level of a script runs at once and may already use them.
  context_->setGlobal("DataTypeManager", ScriptValue::hostObject(managerObject));
  context_->setGlobal("DataType", ScriptValue::hostObject(dataType_));
  context_->setGlobal("ScriptUtil", std::move(scriptUtil));
  context_->setGlobal("ScriptLog", std::move(scriptLog));
  context_->setGlobal("Constants", ScriptValue::hostObject(managerObject->constants()));
  evaluate(kDataElementDefinition, "DataElement");
  // The copy has to be made before the next step, which passes either the address of element_ or
  // null, depending on whether the copy is null.
  if (element != nullptr && !element->IsNull()) element_ = CopyElement(*element);
  context_->setGlobal(
      "PrivateMacDataElement",
      ScriptValue::hostObject(std::make_shared<VDataTypeDataElement>(element_.IsNull() ? nullptr : &element_)));
  evaluate(kActiveXDefinition, "ActiveXObject");

  // Covers a missing element as well as a copy that did not parse. The context exists by now but
  // holds no functions of the data type, so later requests fail in checkCallable and not here.
  if (element_.IsNull()) {
    Log(kLogWarning, kFacility, "VScriptSite given a nil implementation element: %s", name_.c_str());
    return;
  }
  int index = 0;
  // All scripts share one context and run in document order, so a later script can use what an
  // earlier one defined, or replace it.
  for (XmlDom::XmlNode child = element_.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    const XmlDom::XmlElement script(child);
    if (script.IsNull() || std::string(reinterpret_cast<const char*>(script.GetTagName().c_str())) != "script") continue;
    // Counts the script children from 1, those with a path included. If the first has a path and
    // the second is inline, the inline one is called "<name> script 2" in the log.
    ++index;
    const XmlDom::XmlString pathText = script.GetAttribute("path");
    const std::string path = pathText.c_str() ? reinterpret_cast<const char*>(pathText.c_str()) : "";
    if (path.empty()) {
      const XmlDom::XmlString text = script.GetRawText();
      std::string source = text.c_str() ? reinterpret_cast<const char*>(text.c_str()) : "";
      if (source.empty()) {
        Log(kLogError, kFacility, "VScriptSite cannot find content for inline script: %s", name_.c_str());
        continue;
      }
      // Only inline text is rewritten. Scripts read from the data type file are evaluated as they
      // are.
      RewriteUnmatchedGroupTests(source);
      evaluate(source, name_ + " script " + std::to_string(index));
      continue;
    }
    // The entry is looked up in the file the definition was loaded from, with kMaxScriptBytes as
    // the upper limit for its size.
    const DataTypeEntryText source = ReadDataTypeEntry(dataTypeFile, path, kMaxScriptBytes);
    if (!source.text) {
      Log(kLogError, kFacility, "VScriptSite cannot find script to import: %s:%s", name_.c_str(), path.c_str());
      continue;
    }
    evaluate(*source.text, name_ + ":" + path);
  }
}

void VScriptSite::evaluate(const std::string& script, const std::string& sourceName) {
  const platform::ScriptResult result = context_->evaluate(script, sourceName);
  if (!result.failed()) return;
  // Loading goes on with the next script after a failure. Functions that did get defined can still
  // be called, because checkCallable looks for the function first and consults this flag only when
  // it is missing.
  loadFailed_ = true;
  Log(kLogError, kFacility, "VScriptSite script %s failed to load at line %u: %s", sourceName.c_str(),
      result.failure().line, result.failure().message.c_str());
}

HRESULT VScriptSite::checkCallable(const char* function) {
  // This test must come first, since GlobalIsFunction below dereferences the context.
  if (!context_) {
    Log(kLogError, kFacility, "VScriptSite not initialized for datatype: %s", name_.c_str());
    return E_FAIL;
  }
  if (!dataType_) {
    Log(kLogError, kFacility, "m_DataType not initialized");
    return E_FAIL;
  }
  if (platform::GlobalIsFunction(*context_, function)) return S_OK;
  Log(kLogError, kFacility, "VScriptSite has no %s implementation for datatype: %s", function, name_.c_str());
  // A function missing because a script broke is a failure, not a request the
  // data type declines.
  return loadFailed_ ? E_FAIL : E_NOTIMPL;
}

std::optional<ScriptValue> VScriptSite::call(const char* function, std::span<const ScriptValue> arguments) {
  platform::ScriptResult result = context_->call(function, arguments);
  // A script that returns null or undefined still gives a value here. Callers tell "ran" from
  // "failed" by the optional itself, and then check the kind of value separately.
  if (!result.failed()) return result.value();
  Log(kLogError, kFacility, "VScriptSite %s failed for datatype: %s at line %u: %s", function, name_.c_str(),
      result.failure().line, result.failure().message.c_str());
  return std::nullopt;
}

HRESULT VScriptSite::compare(const char16_t* left, const char16_t* right, std::uint32_t flags,
                             std::uint32_t* relations) {
  // Anything but S_OK goes straight back to the caller, so E_NOTIMPL for a function the data type
  // does not define stays distinct from E_FAIL.
  if (const HRESULT hr = checkCallable("Compare"); hr != S_OK) return hr;
  const std::string leftText = ScriptText(left);
  const std::string rightText = ScriptText(right);
  const ScriptValue arguments[] = {ScriptValue::string(leftText), ScriptValue::string(rightText),
                                   ScriptValue::number(flags)};
  const auto value = call("Compare", arguments);
  if (!value) return E_FAIL;
  // NaN is the one number that differs from itself, and it gives 0. Other numbers go through a
  // signed 64-bit integer, because converting a negative double straight to an unsigned type is
  // undefined in C++: -1 becomes 0xffffffff, 4294967297 becomes 1 and 5.7 becomes 5.
  if (value->isNumber()) {
    // Relations are bits: the number's low 32 bits as an unsigned value.
    const double number = value->asNumber();
    *relations = number == number ? static_cast<std::uint32_t>(static_cast<std::int64_t>(number)) : 0;
  } else {
    // The output is not written on this path and the call still returns S_OK, so the caller sees
    // the value it put there before the call.
    Log(kLogError, kFacility, "VScriptSite Compare failed for datatype: %s (%s; %s; %x)", name_.c_str(),
        leftText.c_str(), rightText.c_str(), flags);
  }
  return S_OK;
}

HRESULT VScriptSite::parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                           char16_t** reference, std::int32_t* score) {
  if (const HRESULT hr = checkCallable("Parse"); hr != S_OK) return hr;
  // The script answers by filling this object, its fourth argument, and what the function returns
  // is ignored. The shared pointer held here keeps the object alive after the call so that its
  // fields can be read.
  auto result = std::make_shared<VDataTypeParseResult>();
  const ScriptValue arguments[] = {ScriptValue::string(ScriptText(dataType)), ScriptValue::string(ScriptText(input)),
                                   ScriptValue::string(ScriptText(language)), ScriptValue::hostObject(result)};
  if (!call("Parse", arguments)) return E_FAIL;
  *reference = WideStrDupOrThrow(EngineText(result->reference).c_str());
  *score = result->score;
  return S_OK;
}

HRESULT VScriptSite::render(const char16_t* reference, const char16_t* language, const char16_t* style,
                            char16_t** text) {
  if (const HRESULT hr = checkCallable("Render"); hr != S_OK) return hr;
  const ScriptValue arguments[] = {ScriptValue::string(ScriptText(reference)),
                                   ScriptValue::string(ScriptText(language)), ScriptValue::string(ScriptText(style))};
  const auto value = call("Render", arguments);
  if (!value) return E_FAIL;
  // Only a string counts as rendered text. Numbers and other values are not converted but logged,
  // and *text stays as the caller left it.
  if (value->isString()) {
    *text = WideStrDupOrThrow(EngineText(value->asString()).c_str());
  } else {
    Log(kLogError, "VScriptSite", "VScriptSite Render failed for datatype: %s (%s; %s; %s)", name_.c_str(),
        arguments[0].asString().c_str(), arguments[1].asString().c_str(), arguments[2].asString().c_str());
  }
  return S_OK;
}

HRESULT VScriptSite::multiParse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                                std::uint32_t* count, char16_t*** references, std::int32_t* score) {
  if (const HRESULT hr = checkCallable("MultiParse"); hr != S_OK) return hr;
  // As in parse, the script fills this object. It collects any number of references but carries a
  // single score for all of them.
  auto result = std::make_shared<VDataTypeMultiParseResult>();
  const ScriptValue arguments[] = {ScriptValue::string(ScriptText(dataType)), ScriptValue::string(ScriptText(input)),
                                   ScriptValue::string(ScriptText(language)), ScriptValue::hostObject(result)};
  if (!call("MultiParse", arguments)) return E_FAIL;
  // This refers to the list inside result, which stays alive to the end of the method.
  const std::vector<std::string>& items = result->references->items;
  // Every copy is made before any output is written.
  auto array = std::make_unique<char16_t*[]>(items.size());
  std::vector<WideStrArrayHolder> copies;
  copies.reserve(items.size());
  // If an allocation throws part of the way, the holders free the copies made so far.
  for (const std::string& item : items) copies.emplace_back(WideStrDupOrThrow(EngineText(item).c_str()));
  // This loop only hands over pointers and cannot run out of memory. The array has exactly one
  // slot per string and no null at its end, so the caller must go by *count; with no items
  // *references is still a non-null pointer and *count is 0.
  for (std::size_t i = 0; i < copies.size(); ++i) array[i] = copies[i].release();
  *count = static_cast<std::uint32_t>(items.size());
  *references = array.release();
  *score = result->score;
  return S_OK;
}

HRESULT VScriptSite::multiRender(std::uint32_t count, const char16_t* const* references, const char16_t* language,
                                 const char16_t* style, char16_t** text) {
  if (const HRESULT hr = checkCallable("MultiRender"); hr != S_OK) return hr;
  auto list = std::make_shared<VStrings>();
  // A null array is taken as an empty list whatever the count says, and the script is still
  // called.
  for (std::uint32_t i = 0; i < count && references != nullptr; ++i) list->items.push_back(ScriptText(references[i]));
  const ScriptValue arguments[] = {ScriptValue::hostObject(list), ScriptValue::string(ScriptText(language)),
                                   ScriptValue::string(ScriptText(style))};
  const auto value = call("MultiRender", arguments);
  if (!value) return E_FAIL;
  if (value->isString()) {
    *text = WideStrDupOrThrow(EngineText(value->asString()).c_str());
  } else {
    // Joined for the log line only: "a" and "b" become "a; b".
    std::string joined;
    for (const std::string& item : list->items) joined += (joined.empty() ? "" : "; ") + item;
    Log(kLogError, kFacility, "VScriptSite MultiRender failed for datatype: %s (%s; %s; %s)", name_.c_str(),
        joined.c_str(), arguments[1].asString().c_str(), arguments[2].asString().c_str());
  }
  return S_OK;
}

namespace {

// Runs a site method on the main thread; E_FAIL (logged) when there is no
// site, an output pointer is null, or the main thread cannot be reached.
template <class Body>
HRESULT OnMainThread(VScriptSite** holder, bool outputsGiven, Body&& body) {
  // Checked on the calling thread, before any work is handed over. The site methods rely on this
  // and do not test their output pointers again.
  if (holder == nullptr || *holder == nullptr || !outputsGiven) return E_FAIL;
  try {
    // The lambda refers to the caller's arguments. That works because run gives back the body's
    // result, so this frame is still there while the body executes.
    return platform::MainThread::run([&] { return body(**holder); });
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, its base class, or running out
    // of memory would be reported as E_FAIL.
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    Log(kLogError, kFacility, "VScriptSite call failed: %s", util::DescribeCurrentException().c_str());
  } catch (...) {
    Log(kLogError, kFacility, "VScriptSite call failed");
  }
  return E_FAIL;
}

}  // namespace

HRESULT ScriptSiteCreate(VScriptSite** holder) {
  // The new pointer overwrites whatever the cell holds without deleting it, so the cell must not
  // already own a site. The script context is not made here but in ScriptSiteInitialize.
  if (holder == nullptr) return E_POINTER;
  *holder = new VScriptSite();
  return S_OK;
}

void ScriptSiteDestroy(VScriptSite** holder) {
  if (holder == nullptr || *holder == nullptr) return;
  // The cell is nulled before the site is destroyed, so a second destroy of the same cell finds
  // nothing to do.
  std::unique_ptr<VScriptSite> site(std::exchange(*holder, nullptr));
  // The script context and the site's objects belong to the main thread.
  if (!platform::MainThread::isMainThread() && platform::MainThread::isSetUp()) {
    try {
      // The reset happens inside the call, so the site is gone when run returns. If run throws
      // before that, the pointer still owns the site.
      platform::MainThread::run([&] { site.reset(); });
      return;
    } catch (...) {
      // No main thread any more: nothing else runs scripts; release here.
    }
  }
  // Reached on the main thread itself, when no main thread is set up, or after run threw. If the
  // site is already gone this does nothing.
  site.reset();
}

void ScriptSiteInitialize(VScriptSite** holder, IUnknown* dataType, const XmlDom::XmlElement* element) {
  // The result is dropped because the function returns nothing, so a failed initialization shows
  // only in the log and in the answers to later requests.
  OnMainThread(holder, true, [&](VScriptSite& site) {
    site.initializeForDataType(dataType, element);
    return S_OK;
  });
}

HRESULT ScriptSiteCompare(VScriptSite** holder, const char16_t* left, const char16_t* right, std::uint32_t flags,
                          std::uint32_t* relations) {
  return OnMainThread(holder, relations != nullptr,
                      [&](VScriptSite& site) { return site.compare(left, right, flags, relations); });
}

HRESULT ScriptSiteParse(VScriptSite** holder, const char16_t* dataType, const char16_t* input,
                        const char16_t* language, char16_t** reference, std::int32_t* score) {
  return OnMainThread(holder, reference != nullptr && score != nullptr, [&](VScriptSite& site) {
    return site.parse(dataType, input, language, reference, score);
  });
}

HRESULT ScriptSiteRender(VScriptSite** holder, const char16_t* reference, const char16_t* language,
                         const char16_t* style, char16_t** text) {
  return OnMainThread(holder, text != nullptr,
                      [&](VScriptSite& site) { return site.render(reference, language, style, text); });
}

HRESULT ScriptSiteMultiParse(VScriptSite** holder, const char16_t* dataType, const char16_t* input,
                             const char16_t* language, std::uint32_t* count, char16_t*** references,
                             std::int32_t* score) {
  return OnMainThread(holder, count != nullptr && references != nullptr && score != nullptr, [&](VScriptSite& site) {
    return site.multiParse(dataType, input, language, count, references, score);
  });
}

HRESULT ScriptSiteMultiRender(VScriptSite** holder, std::uint32_t count, const char16_t* const* references,
                              const char16_t* language, const char16_t* style, char16_t** text) {
  // Only text is required. A null references array is allowed and handled in multiRender.
  return OnMainThread(holder, text != nullptr, [&](VScriptSite& site) {
    return site.multiRender(count, references, language, style, text);
  });
}

}  // namespace DataTypeStockImpl
