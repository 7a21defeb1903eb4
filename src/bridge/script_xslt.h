// The factory pages reach as Application.MSXML (VMSXML) and the XSLT
// template and processor it hands out. A processor keeps its parameters on
// a stylesheet wrapper of its own over the template's shared stylesheet
// document, so processors of one template never see each other's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/script/script_xml.h"
#include "platform/script_value.h"

namespace bridge {

// Scripts see CreateDocument and CreateXSLTemplate.
class VMSXML final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;
};

class VXslProcessor final : public platform::ScriptHostObject {
 public:
  // Holds a copy of the given wrapper (none gives a processor without one).
  explicit VXslProcessor(const std::shared_ptr<VXmlDocument>& stylesheet);
  const platform::ScriptClass& scriptClass() const override;

  const std::shared_ptr<VXmlDocument>& stylesheet() const { return stylesheet_; }
  void setStylesheet(const std::shared_ptr<VXmlDocument>& stylesheet);
  const std::shared_ptr<VXmlDocument>& input() const { return input_; }
  void setInput(std::shared_ptr<VXmlDocument> input) { input_ = std::move(input); }
  const std::optional<std::string>& output() const { return output_; }

  // Fails its parameter check without a stylesheet.
  void addParameter(const std::string& name, const std::string& value);
  // Fails its parameter check without a stylesheet; no input gives none.
  void transform();

 private:
  std::shared_ptr<VXmlDocument> stylesheet_;
  std::shared_ptr<VXmlDocument> input_;
  std::optional<std::string> output_;
};

// Scripts see stylesheet (read and assigned) and createProcessor.
class VXslTemplate final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;

  std::shared_ptr<VXmlDocument> stylesheet;
};

}  // namespace bridge
