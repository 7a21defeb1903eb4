// The Dublin Core types and the subject category of a resource, from the
// type and subtype numbers of its title's version record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/unicode/ustring.h"

class CTitle;

namespace HvrUtil {

struct Category {
  unicode::ustring name;
  std::unordered_map<std::uint32_t, unicode::ustring> subcategories;
};

// A fixed table of categories and their subcategories; the derived maps
// decide how a pair of numbers reads.
class CategoryMap {
 public:
  virtual unicode::ustring GetName(std::uint32_t category, std::uint32_t subcategory) const = 0;
  virtual ~CategoryMap() = default;

 protected:
  // Adds a category with its name and its (number, name) subcategories.
  void Add(std::uint32_t category, const char16_t* name,
           std::initializer_list<std::pair<std::uint32_t, const char16_t*>> subcategories = {});
  // The category, or null when the table has none of that number.
  const Category* Find(std::uint32_t category) const;

 private:
  std::unordered_map<std::uint32_t, Category> categories_;
};

// The Dublin Core type: the subcategory's name when it has one, else the
// category's own name; empty for an unknown category.
class DublinCoreTypesMap final : public CategoryMap {
 public:
  DublinCoreTypesMap();
  unicode::ustring GetName(std::uint32_t category, std::uint32_t subcategory) const override;
  // The process-wide table.
  static const DublinCoreTypesMap& Instance();
};

// "Category--Subcategory", or the category alone when the subcategory has no
// name (warned); empty for an unknown category (warned).
class SubjectCategoryMap final : public CategoryMap {
 public:
  SubjectCategoryMap();
  unicode::ustring GetName(std::uint32_t category, std::uint32_t subcategory) const override;
  static const SubjectCategoryMap& Instance();
};

// Appends the title's Dublin Core types (a Bible first gets
// "text.monograph.bible.x-" and its lower-cased abbreviation) and answers how
// many texts `types` then holds. A null title adds nothing and answers 0.
std::size_t GetDublinCoreTypes(const CTitle* title, std::vector<unicode::ustring>& types);
// The title's subject category; empty for a null title.
unicode::ustring GetSubjectCategory(const CTitle* title);

}  // namespace HvrUtil
