// The stored block of the plug-in host module and its plug-in list: any bytes restore
// without reading outside the block (a compressed chunk inflates within its cap), the
// module prepares on them, and a capture gives a whole block again; any list file reads.
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/qelVSTStateCodec.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelFuzzTarget.h"

#include <cstring>
#include <mutex>

namespace {

// What the module needs of an engine: a lock, a rate, and messages that go nowhere.
class VstFuzzEngine : public II_miscEngineServices {
 public:
  void lockEngine() override { m_lock.lock(); }
  void unlockEngine() override { m_lock.unlock(); }
  void doSkipProcessing(bool, bool) override {}
  void dontSkipProcessing() override {}
  float getInternalSampleRate() override { return 44100.0f; }
  void postMessage(int32_t, const std::string&) override {}

 private:
  std::recursive_mutex m_lock;
};

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  qelVSTHostSettings s{};
  std::vector<std::string> seeds = {qelFuzzBytesOf(s)};
  const std::string chunk(3000, 'q');
  const std::vector<uint8_t> packed =
      qelVSTStateCodec::compress(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
  s.iUniqueID = 42;
  s.iCompressed = 1;
  s.iDataSize = static_cast<int32_t>(packed.size());
  std::memcpy(s.data, packed.data(), packed.size());
  seeds.push_back(qelFuzzBytesOf(s));
  s.iCompressed = 0;
  s.iParamCount = 12;
  s.iDataSize = 48;
  seeds.push_back(qelFuzzBytesOf(s));
  seeds.push_back("0_id = 4294967295\r\n0_name = x\r\n0_path = /p.so\r\n0_enabled = yes\r\nCRC = -5\r\nVersion = 2\r\n");
  return seeds;
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > INT32_MAX) return 0;
  VstFuzzEngine engine;
  vsthost<float, 0> module(engine);
  module.OnSetPreset(data, static_cast<int32_t>(size));
  if (module.hasPendingData()) QEL_FUZZ_CHECK(module.pendingData().size() <= qelVSTStateCodec::kMaxInflatedBytes);
  module.prepare();
  QEL_FUZZ_CHECK(module.OnGetPreset().size() == sizeof(qelVSTHostSettings));

  qelFuzzWriteFile("vst_plugins.ini", data, size);
  qelVSTPluginList list(qelFuzzTempDir());
  list.readPluginList();
  for (const VSTpluginEntry& e : list.m_aPlugins)
    if (qelVSTPluginList::isMarkerID(e.iID)) QEL_FUZZ_CHECK(list.getPathByID(e.iID).empty());
  return 0;
}
