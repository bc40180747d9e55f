#pragma once

// A line's preamp built on its amplifier class: the amplifier's record, hook and
// stages, answering with the preamp's type name, category and (no) cabinet, and
// registered under its own name. Traits as qelPreampTraits gives them, plus kTypeName. The
// amplifier's traits describe the stage records the preamp holds.

#include "framework/MODULE_CORE_INFO.h"
#include "modules/qelModuleParamTables.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

template <typename Amp, typename Traits>
class qelcPreampModel : public Amp {
 public:
  const char* getTypeName() override { return Traits::kTypeName; }
  int32_t getCategory() override { return Traits::kCategory; }
  std::string getDefaultCabinet() override { return Traits::kDefaultCabinet; }

  // Registers the amplifier's table unless rows are given (the amplifier's traits name
  // the table the preamp answers from).
  template <template <typename, int> class M>
  static void registerModel(std::vector<MODULE_CORE_INFO>& cores,
                            std::span<const qelParamRow> rows = Amp::traitsParamRows()) {
    cores.push_back(qelMakeModuleCoreInfo<M>(Traits::kTypeName, Traits::kRegistryCategory));
    if (!rows.empty()) qelAddParamTable(Traits::kTypeName, rows);
    if (!Amp::traitsHeldRecords().empty()) qelAddHeldRecords(Traits::kTypeName, Amp::traitsHeldRecords());
  }

 protected:
  using Amp::Amp;
};
