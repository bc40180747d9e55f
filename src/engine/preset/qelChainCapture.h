#pragma once

// A capture of the chain before it is enciphered: the chunk's head (the header and the
// MIDI map, as they were under the engine lock) and each module's record. Enciphering the
// records is the slow part of a capture, and needs nothing of the engine, so seal() may run
// on any thread (the live chain's writer), after the lock and the chain are long gone.
// An engine that cannot hand its records out gives its enciphered chunk in their place.

#include "engine/preset/qelRsaKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class qelChainCapture {
 public:
  // A fresh capture of records to encipher with key, behind head.
  void begin(std::shared_ptr<const qelRsaKey> key, std::vector<uint8_t> head);
  void addRecord(std::string typeName, std::vector<uint8_t> record);
  // A capture made of an enciphered chunk.
  void takeSealed(std::vector<uint8_t> chunk);

  // The chunk getPreset hands out: the head, then each record's head and its enciphered
  // bytes. False (chunk untouched) when a record could not be enciphered or nothing was
  // captured. Reads only this object.
  bool seal(std::vector<uint8_t>& chunk) const;
  // The same chain, record for record (the key the same object).
  bool operator==(const qelChainCapture& other) const = default;

 private:
  struct Record {
    std::string typeName;
    std::vector<uint8_t> bytes;
    bool operator==(const Record&) const = default;
  };
  std::shared_ptr<const qelRsaKey> m_key;
  std::vector<uint8_t> m_head;
  std::vector<Record> m_records;
  std::vector<uint8_t> m_sealed;  // an engine's enciphered chunk, given instead
  bool m_bSealedGiven = false;
};
