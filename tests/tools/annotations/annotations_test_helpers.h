// Shared by the annotation tests: handing out, reading and calling the slots
// of annotation sets and their objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "core/interfaces/annotations.h"
#include "tools/annotations/qel_annotation.h"
#include "tools/annotations/qel_annotations.h"

namespace vestamar::test {

// The annotation object behind an interface pointer the set handed out.
inline Annotations::CQelAnnotation& AnnotationObject(IQelAnnotation& annotation) {
  return dynamic_cast<Annotations::CQelAnnotation&>(annotation);
}

// Inserts through IQelAnnotations and owns the object handed out.
inline std::unique_ptr<IQelAnnotation> InsertAnnotation(Annotations::CQelAnnotations& set, std::uint32_t position) {
  void* out = nullptr;
  EXPECT_EQ(set.Insert(position, IID_IQelAnnotation, &out), S_OK);
  return std::unique_ptr<IQelAnnotation>(static_cast<IQelAnnotation*>(out));
}

inline std::unique_ptr<IQelAnnotation> AnnotationItem(Annotations::CQelAnnotations& set, std::uint32_t position) {
  void* out = nullptr;
  EXPECT_EQ(set.Item(position, IID_IQelAnnotation, &out), S_OK);
  return std::unique_ptr<IQelAnnotation>(static_cast<IQelAnnotation*>(out));
}

inline std::uint32_t AnnotationCount(Annotations::CQelAnnotations& set) {
  std::uint32_t count = 0xDEADu;
  EXPECT_EQ(set.GetCount(&count), S_OK);
  return count;
}

// The ids of the top-level list, in order, read through Item.
inline std::vector<std::u16string> ItemIds(Annotations::CQelAnnotations& set) {
  std::vector<std::u16string> ids;
  const std::uint32_t count = AnnotationCount(set);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::unique_ptr<IQelAnnotation> item = AnnotationItem(set, i);
    if (item == nullptr) break;
    ids.emplace_back(AnnotationObject(*item).Id().c_str());
  }
  return ids;
}

inline std::u16string IdOf(IQelAnnotation& annotation) {
  return std::u16string(AnnotationObject(annotation).Id().c_str());
}

inline std::u16string AttributeText(IQelAnnotation& annotation, std::uint32_t number) {
  WideStrArrayHolder text;
  EXPECT_EQ(annotation.GetAttribute(number, text.receive()), S_OK) << "attribute " << number;
  return std::u16string(text.view());
}

// One not-provided slot called with a marked argument: the answer, and
// whether the argument was left as it was.
struct SlotAnswer {
  int slot;
  HRESULT result;
  bool argumentUntouched;
};

template <class Interface, int Slot>
SlotAnswer CallSlot(Interface& object) {
  unsigned char argument[32];
  std::memset(argument, 0xA5, sizeof argument);
  unsigned char expected[sizeof argument];
  std::memcpy(expected, argument, sizeof argument);
  const HRESULT result = object.Call(SlotTag<Slot>{}, argument);
  return {Slot, result, std::memcmp(argument, expected, sizeof argument) == 0};
}

template <class Interface, int... Slots>
std::vector<SlotAnswer> CallSlots(Interface& object) {
  return {CallSlot<Interface, Slots>(object)...};
}

inline void ExpectAllNotProvided(const std::vector<SlotAnswer>& answers) {
  for (const SlotAnswer& answer : answers) {
    SCOPED_TRACE(testing::Message() << "slot " << answer.slot);
    EXPECT_EQ(answer.result, E_NOTPROVIDED);
    EXPECT_TRUE(answer.argumentUntouched);
  }
}

}  // namespace vestamar::test
