#pragma once

// What every model built on qelcModelFrame has in common whatever its traits: the
// parameter rows it answers from. A module made by its type's factory is reached here
// as the model it is, so a test over every registered type reads a module's rows and can
// hand it others: the defaults writer's test moves one row's start at a time, which tells
// a field the writer takes from its row from a field it also writes by hand (the two
// read alike while their values agree).

#include "framework/qelcModuleCore.h"
#include "modules/qelParamTable.h"

#include <span>

template <typename T, int P>
class qelcParamRowModel : public qelcModuleCore<T, P> {
 public:
  // The rows the module answers from, its defaults are written from and its holds read:
  // its own, or those it was handed in their place.
  virtual std::span<const qelParamRow> paramRows() const = 0;
  // From now on the module answers from rows in place of its own (none: its own again).
  // They keep its own rows' codes, places and order; the caller keeps them alive.
  virtual void answerFromRows(std::span<const qelParamRow> rows) = 0;

 protected:
  using qelcModuleCore<T, P>::qelcModuleCore;
};
