// The class registry: one process-wide map from ProgID ("Utility.QelStrings")
// to the function that creates an object of that class. It is filled by
// static initialisers (ClassRegistration below) before main runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

class IUnknown;

// Allocates one new object with ordinary (throwing) new and returns its
// IUnknown.
using ClassCreator = IUnknown* (*)();

class ClassRegistry {
 public:
  ClassRegistry();
  ~ClassRegistry();
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

 private:
  friend bool RegisterClassName(ClassRegistry&, const char*, ClassCreator);
  friend IUnknown* CreateObjectByName(ClassRegistry&, const char*);
  friend std::vector<std::string> RegisteredProgIds(const ClassRegistry&);

  struct Table;
  std::unique_ptr<Table> table_;
};

// The process-wide registry, made on first use, so registration works from
// any static initialiser whatever the order of initialisation.
ClassRegistry& GetClassRegistry();

// Adds `progId` with `creator`. False when the name is already registered
// (the first creator stays) or when either argument is null.
bool RegisterClassName(ClassRegistry& registry, const char* progId, ClassCreator creator);

// A new object of the class registered under `progId` (compared byte by byte,
// letter case included), owned by the caller; null for an unknown name. An
// allocation failure in the creator propagates as std::bad_alloc.
IUnknown* CreateObjectByName(ClassRegistry& registry, const char* progId);

// Every registered ProgID, in byte order.
std::vector<std::string> RegisteredProgIds(const ClassRegistry& registry);

template <class T>
IUnknown* CreateInstance() {
  return new T;
}

// The one registration line of a component, at namespace scope in its .cpp:
//   const ClassRegistration<CQelThing> kRegisterThing(CLSID_Utility_QelThing);
template <class T>
class ClassRegistration {
 public:
  explicit ClassRegistration(const char* progId)
      : added_(RegisterClassName(GetClassRegistry(), progId, &CreateInstance<T>)) {}
  // False when the name was taken already, so this class is not the one made.
  bool added() const { return added_; }

 private:
  bool added_;
};
