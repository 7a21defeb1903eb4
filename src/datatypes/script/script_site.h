// The script site of a data type written in JavaScript: a script context of
// its own on the main thread, loaded with the scripts of the data type's
// implementation element, whose functions Compare, Parse, Render, MultiParse
// and MultiRender answer the data type's requests.
//
// The implementation object keeps a holder cell for its site. Create and
// destroy run on the calling thread; every other entry point runs its work on
// the main thread (platform::MainThread) and waits. Each answers:
//   0           the script function ran (a Compare, Render or MultiRender
//               that returned the wrong kind of value leaves its output
//               cleared, and is logged);
//   E_NOTIMPL   the scripts define no function of that name (logged);
//   E_FAIL      anything else: the script threw, ran past its time limit, a
//               script of the data type failed to load, the site was never
//               initialised or no main thread serves it. Logged with the
//               script's message and line; outputs stay cleared.
// Scripts come only from the installed definition: the element's inline
// "script" children and entries of the data type file named by their "path",
// read by the rule of every name from outside (ReadDataTypeEntry,
// files/dtp/data_type_file.h). The globals the scripts see come from the
// front end's host when one is registered (core/interfaces/
// data_type_script_host.h); their manager's Parent only makes value classes.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

namespace XmlDom {
class XmlElement;
}

namespace DataTypeStockImpl {

class VScriptSite;

// Stores a new, empty site in the cell.
HRESULT ScriptSiteCreate(VScriptSite** holder);
// Destroys the site in the cell, if any, and nulls the cell.
void ScriptSiteDestroy(VScriptSite** holder);
// `dataType` is the definition object (used during the call only); `element`
// the implementation element, or null. The site keeps a copy of the element.
void ScriptSiteInitialize(VScriptSite** holder, IUnknown* dataType, const XmlDom::XmlElement* element);

HRESULT ScriptSiteCompare(VScriptSite** holder, const char16_t* left, const char16_t* right, std::uint32_t flags,
                          std::uint32_t* relations);
HRESULT ScriptSiteParse(VScriptSite** holder, const char16_t* dataType, const char16_t* input,
                        const char16_t* language, char16_t** reference, std::int32_t* score);
HRESULT ScriptSiteRender(VScriptSite** holder, const char16_t* reference, const char16_t* language,
                         const char16_t* style, char16_t** text);
HRESULT ScriptSiteMultiParse(VScriptSite** holder, const char16_t* dataType, const char16_t* input,
                             const char16_t* language, std::uint32_t* count, char16_t*** references,
                             std::int32_t* score);
HRESULT ScriptSiteMultiRender(VScriptSite** holder, std::uint32_t count, const char16_t* const* references,
                              const char16_t* language, const char16_t* style, char16_t** text);

}  // namespace DataTypeStockImpl
