// The spring reverb's name comes from presets (256 bytes, any content): through Lorimer
// blocks copied into the amplifier and the preamp, a name is read up to its field, never
// cut, refused with "..", opened only as a regular file, and a failure is reported once,
// after the engine lock, while the model plays on dry.

#include "qelLorimerTestKit.h"

#include "modules/lorimer/pre_brennixLorimer.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

template <template <typename, int> class M>
struct Case {
  using Rig = qelLorimerRig<float, 0, M>;
};

template <typename C>
class LorimerReverbName : public ::testing::Test {};

using Models = ::testing::Types<Case<amp_brennixLorimer>, Case<pre_brennixLorimer>>;
TYPED_TEST_SUITE(LorimerReverbName, Models);

// A default block with the name field (all 256 bytes) replaced, as a preset brings it.
std::vector<uint8_t> presetNaming(const std::string& name, size_t fill = 0, bool relative = true) {
  typename Case<amp_brennixLorimer>::Rig source;
  qelLorimerParams block = source.state();
  std::memset(block.reverb.szFileName, 0, sizeof block.reverb.szFileName);
  if (fill > 0) std::memset(block.reverb.szFileName, 'a', fill);
  std::memcpy(block.reverb.szFileName, name.data(), std::min(name.size(), sizeof block.reverb.szFileName));
  block.reverb.iRelativePath = relative ? 2006 : 0;
  block.reverb.fMix = 5.0f;
  std::vector<uint8_t> bytes(sizeof block);
  std::memcpy(bytes.data(), &block, sizeof block);
  return bytes;
}

}  // namespace

TYPED_TEST(LorimerReverbName, RefusedAndMissingNamesReportOnceAfterTheLock) {
  qelLorimerDataDir data;
  const std::string reverbs = qelDataFilePath("/reverbs/");
  std::filesystem::create_directories(reverbs + "Amps/folder.ewav");
  mkfifo((reverbs + "Amps/fifo.ewav").c_str(), 0600);
  const std::string longName = "Amps/" + std::string(250, 'b');  // 255 bytes: fits with its terminator
  struct Row {
    std::vector<uint8_t> preset;
    const char* what;
    std::string reported;  // a part of the report: the name is never cut
  };
  const Row rows[] = {
      {presetNaming("Amps/Missing.ewav"), "missing file", "Amps/Missing.ewav"},
      {presetNaming("../reverbs/Amps/Lorimer spring.ewav"), "parent component", "Lorimer spring.ewav"},
      {presetNaming("Amps/../Amps/Lorimer spring.ewav"), "inner parent component", "Lorimer spring.ewav"},
      {presetNaming("Amps/folder.ewav"), "a folder", "folder.ewav"},
      {presetNaming("Amps/fifo.ewav"), "a FIFO", "fifo.ewav"},
      {presetNaming(longName), "a long name", longName},
      {presetNaming("", 256), "no terminator", std::string(256, 'a')},
      {presetNaming(""), "empty", "Could not load file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    typename TypeParam::Rig r;
    ASSERT_EQ(r.model->OnSetPreset(row.preset.data(), static_cast<int32_t>(row.preset.size())), 1);
    r.model->prepare();
    const size_t reports = r.engine.shown.size();
    EXPECT_GE(reports, 1u);
    EXPECT_LE(reports, 2u);
    r.model->unprepare();
    r.model->prepare();
    EXPECT_EQ(r.engine.shown.size(), reports) << "the same name is not reported again";
    bool named = false;
    for (const auto& m : r.engine.shown) {
      EXPECT_FALSE(m.underLock);
      named = named || m.text.find(row.reported) != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(r.model->reverb().loads(), 0);
    const std::vector<float> out = r.play(qelPluckedStringDI(22050, 44100.0));
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(qelRms(out), 1e-4) << "plays on dry";
  }
}

// Good names load: the shipped name, and a complete path with the relative switch off
// (opening a named file is then the job).
TYPED_TEST(LorimerReverbName, GoodNamesLoad) {
  qelLorimerDataDir data;
  const std::string absolute = qelDataFilePath("/reverbs/") + "Amps/Lorimer spring.ewav";
  for (const std::vector<uint8_t>& preset :
       {presetNaming("Amps/Lorimer spring.ewav"), presetNaming(absolute, 0, false)}) {
    typename TypeParam::Rig r;
    r.model->OnSetPreset(preset.data(), static_cast<int32_t>(preset.size()));
    r.model->prepare();
    EXPECT_TRUE(r.engine.shown.empty());
    EXPECT_EQ(r.model->reverb().loads(), 1);
    ASSERT_NE(r.model->reverb().convolver(), nullptr);
    EXPECT_TRUE(r.model->reverb().convolver()->isEnabled());
  }
}
