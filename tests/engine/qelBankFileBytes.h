/*
 * Builds a bank file's bytes in memory: one header, then for each program a record head followed
 * directly by its data.
 */
#pragma once

// Bank files written byte by byte for the store's tests.

#include "engine/preset/qelBankRecords.h"
#include "framework/qelUtf32Field.h"

#include <cstdint>
#include <string>
#include <vector>

struct qelBankProgram {
  int32_t index;
  std::string name;
  std::string data;
};

// Programs are written in the order given and nothing is checked, so tests can build duplicate
// numbers, numbers outside the bank and records without data.
inline std::string qelBankBytes(const std::string& name, const std::vector<qelBankProgram>& programs,
                                int32_t version = QEL_BANK_VERSION) {
  qelBankHeader h{};
  h.version = version;
  h.bankId = 99;
  qelStringToUtf32Buffer(name, h.name, sizeof h.name);
  h.reserved[0] = 'R';
  std::string out(reinterpret_cast<const char*>(&h), sizeof h);
  for (const auto& p : programs) {
    qelProgramRecordHead r{};
    r.programIndex = p.index;
    qelStringToUtf32Buffer(p.name, r.name, sizeof r.name);
    r.dataSize = static_cast<int32_t>(p.data.size());
    out.append(reinterpret_cast<const char*>(&r), sizeof r);
    out += p.data;
  }
  return out;
}
