// How the driver links a search worker it made: the worker's class lives on
// a higher floor and is made by ProgID, so the driver finds this side of it
// by a type test.
#pragma once

class IQelLibrarian;

namespace KardoRes {

class CKardoResourceDriver;

class ISearchThreadLinks {
 public:
  // The driver that made the worker (it opens the resources of the results)
  // and the librarian the worker's runs hand their own drivers to; either
  // may be null.
  virtual void LinkToDriver(CKardoResourceDriver* driver, IQelLibrarian* librarian) = 0;

 protected:
  ISearchThreadLinks() = default;
  ~ISearchThreadLinks() = default;
};

}  // namespace KardoRes
