/*
 * Collects a chain in plain form and turns it into one chunk on request. begin starts a capture
 * and addRecord appends modules in order, or takeSealed stores a finished chunk instead; seal then
 * builds the result without changing the capture, so it can be called again.
 */
#include "engine/preset/qelChainCapture.h"

#include "engine/preset/qelPresetChunkRecords.h"
#include "engine/preset/qelRSA.h"
#include "framework/qelLog.h"

#include <cstring>

void qelChainCapture::begin(std::shared_ptr<const qelRsaKey> key, std::vector<uint8_t> head) {
  m_key = std::move(key);
  m_head = std::move(head);
  m_records.clear();
  m_sealed.clear();
  m_bSealedGiven = false;
}

void qelChainCapture::addRecord(std::string typeName, std::vector<uint8_t> record) {
  m_records.push_back(Record{std::move(typeName), std::move(record)});
}

void qelChainCapture::takeSealed(std::vector<uint8_t> chunk) {
  // Drops the key, head and records of an earlier capture. The flag, not the size of m_sealed,
  // then tells seal which form is held.
  begin(nullptr, {});
  m_sealed = std::move(chunk);
  m_bSealedGiven = true;
}

bool qelChainCapture::seal(std::vector<uint8_t>& chunk) const {
  if (m_bSealedGiven) {
    chunk = m_sealed;
    return true;
  }
  if (!m_key || m_head.empty()) return false;
  qelRSA rsa;
  rsa.setPrivateKey(m_key);
  // The length is worked out beforehand both to reserve once and to check the result: a 1000-byte
  // head without records must give exactly 1000 bytes.
  int64_t total = static_cast<int64_t>(m_head.size());
  for (const Record& r : m_records)
    total += static_cast<int64_t>(sizeof(qelPresetModuleHead)) + rsa.encipheredLength(static_cast<int>(r.bytes.size()));
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(total));
  out.insert(out.end(), m_head.begin(), m_head.end());
  for (const Record& r : m_records) {
    qelPresetModuleHead head{};
    // The head starts zeroed and one byte is held back, so a name that is too long is cut and
    // still ends in zero.
    std::strncpy(head.typeName, r.typeName.c_str(), sizeof head.typeName - 1);
    // The stored plain length is the record actually enciphered.
    head.plainLength = static_cast<int32_t>(r.bytes.size());
    const std::vector<uint8_t> sealed = rsa.encipherBlocks(r.bytes.data(), head.plainLength);
    head.cipherLength = static_cast<int32_t>(sealed.size());
    const auto* p = reinterpret_cast<const uint8_t*>(&head);
    out.insert(out.end(), p, p + sizeof head);
    out.insert(out.end(), sealed.begin(), sealed.end());
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Total preset size generated was %d bytes", static_cast<int32_t>(out.size()));
  // A record that failed to encipher would leave the chunk shorter than its heads
  // promise; such a chunk is not handed out.
  if (static_cast<int64_t>(out.size()) != total) {
    QEL_LOG(QEL_LOG_ERROR, "Enciphering a module record failed; no preset generated");
    return false;
  }
  chunk.swap(out);
  return true;
}
