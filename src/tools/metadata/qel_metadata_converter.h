// "MetadataConverter.QelMetadataConverter": converts a resource's
// bibliographic metadata between named forms. It keeps no state; each
// conversion is built from its input alone and handed out only when whole.
#pragma once

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/metadata_converter.h"

namespace MetadataConverter {

class CQelMetadataConverter final : public Component<CQelMetadataConverter, DIQelMetadataConverter,
                                                     IQelMetadataConverter, IQelHasParent, IQelHasApplication>,
                                    public IQelHasApplicationImplParent,
                                    public IQelHasParentImpl {
 public:
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT IsSupported(const char16_t* fromForm, const char16_t* toForm, bool* supported) override;
  HRESULT Convert(const char16_t* fromForm, const void* input, const char16_t* toForm, const char16_t* sensitivity,
                  void** result) override;
  HRESULT TestConversion(const char16_t* fromForm, const char16_t* toForm) override;
};

}  // namespace MetadataConverter
