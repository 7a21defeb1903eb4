// The actions that build the parse tree of the advanced query language: one
// per production of docs/query-language.md, each reading the symbols of the
// production being reduced and answering the node of its left-hand symbol.
#pragma once

#include <span>
#include <string>
#include <utility>

#include "core/xml/xml_dom.h"
#include "searchui/query/advanced_query_text.h"
#include "searchui/query/query_lexer.h"

namespace searchui {

// One symbol of a production: the node built for a nonterminal, or the
// lexeme of a token (whose node stays empty).
struct AdvancedQueryParserStackElement {
  XmlDom::XmlNode node;
  const Lexeme* token = nullptr;

  void SetNode(const XmlDom::XmlNode& value) { node = value; }
};

class AdvancedQueryParserYaccClass {
 public:
  // Nodes are made in a new XML 1.0 document; `query` is the decoded text the
  // tokens came from, read for the languages of their bytes.
  explicit AdvancedQueryParserYaccClass(const AdvancedQueryText& query);

  // The reduce action of `production` over its symbols, counted from 0: the
  // new stack element, without a node for productions that have no action.
  AdvancedQueryParserStackElement Reduce(int production, std::span<const AdvancedQueryParserStackElement> symbols);

  XmlDom::XmlDocument& document() { return document_; }

 private:
  // The actions by family; each answers false for a production not its own.
  bool ReduceTerm(int production);
  bool ReduceModifier(int production);
  bool ReduceOperator(int production);
  bool ReduceProximity(int production);
  bool ReduceQuantifier(int production);
  bool ReducePassThrough(int production);

  // The operations the actions are written in; `node_` is the new element's node.
  void PassNode(int i);
  void MakeElement(const char* name);
  void MakeElement(const char* name, int i);
  void MakeElement(const char* name, int i, int j);
  void MergeElements(const char* name, int i, int j);
  void MakeTerm(int i);
  void MakeQuantifier(const char* name, int i, int j, int k, int l = -1);
  void MakeProximityRange(int i, int j);
  void SetFlag(const char* name);
  void SetAttributeFromSymbol(const char* name, int i);
  void AddCountedAttribute(const std::string& name, int i);
  void CopyProximityRange(int i, int j);
  void AppendNodes(int i, int j);
  void WrapNode(const char* name);
  void SetSpan(int i);
  void SetSpan(int i, int j);

  const AdvancedQueryParserStackElement& Symbol(int i) const;
  std::string SymbolText(int i) const;
  std::pair<int, int> SymbolSpan(int i) const;
  XmlDom::XmlElement NodeElement() const;
  void WriteSpan(int offset, int length);

  XmlDom::XmlDocument document_;
  const AdvancedQueryText& query_;
  std::span<const AdvancedQueryParserStackElement> symbols_;
  XmlDom::XmlNode node_;
};

// The decimal integer at the start of an attribute's text; 0 when there is
// none (missing, empty or not a number).
int ReadDecimalAttribute(const XmlDom::XmlElement& element, const char* name);

}  // namespace searchui
