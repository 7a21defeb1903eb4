// The resource compiler, creator, indexer, creation manager and
// creation-events bridge. Resources are not made on this platform: each
// operation answers a fixed result (resource/tools/tool_results.h); the
// compiler's Stop also writes a trace entry.
#pragma once

#include "core/com/component.h"
#include "resource/tools/tool_results.h"

namespace KardoRes {

class CQelKardoResourceCompiler final
    : public Component<CQelKardoResourceCompiler, DIQelKardoResourceCompiler, IQelKardoResourceCreationEvents>,
      public FixedSlots<CLSID_KardoRes_QelKardoResourceCompiler, DIQelKardoResourceCompiler>,
      public FixedSlots<CLSID_KardoRes_QelKardoResourceCompiler, IQelKardoResourceCreationEvents> {
 public:
  // The twin's fourth operation.
  HRESULT Call(SlotTag<6>, void*) override { return Stop(); }

  // Traces "ResourceCompiler Stopping compile <address>." when the stream
  // logger's debug switch is on; S_OK, E_OUTOFMEMORY or E_FAIL.
  HRESULT Stop();
};

class CQelKardoResourceCreator final
    : public Component<CQelKardoResourceCreator, DIQelResourceCreator, IQelResourceCreationEvents>,
      public NotProvidedSlots<CLSID_KardoRes_QelKardoResourceCreator, DIQelResourceCreator,
                              IQelResourceCreationEvents> {};

class CQelKardoResourceIndexer final
    : public Component<CQelKardoResourceIndexer, DIQelKardoResourceIndexer, IQelKardoResourceCreationEvents>,
      public NotProvidedSlots<CLSID_KardoRes_QelKardoResourceIndexer, DIQelKardoResourceIndexer,
                              IQelKardoResourceCreationEvents> {};

class CQelKardoResourceCreationManager final
    : public Component<CQelKardoResourceCreationManager, DIQelKardoResourceCreationManager>,
      public NotProvidedSlots<CLSID_KardoRes_QelKardoResourceCreationManager, DIQelKardoResourceCreationManager> {};

class CQelKardoResourceCreationEventsBridge final
    : public Component<CQelKardoResourceCreationEventsBridge, DIQelKardoResourceCreationEventsBridge>,
      public FixedSlots<CLSID_KardoRes_QelKardoResourceCreationEventsBridge,
                        DIQelKardoResourceCreationEventsBridge> {};

}  // namespace KardoRes
