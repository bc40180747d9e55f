// Every reader of impulse and reverb names finds its file in the user's data folder or in
// the data shipped beside the program, the user's own file winning; a name found in
// neither is reported with the user's path, once per file and not once per preparation.
// A reverb's 8-bit name is read once, the same way for the check on disk and the load.

#include "qelCabinetTestKit.h"

#include "convolver/qelcFFTConvolver.h"
#include "engine/qelParamCodes.h"
#include "modules/cabinet/convolver.h"
#include "modules/cabinet/qelImpulseName.h"
#include "modules/cabinet/reverb_3.h"
#include "modules/stages/qelcBuiltInReverb.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// A decaying impulse of the given length: lengths tell apart which file was loaded.
std::vector<float> decay(size_t frames) {
  std::vector<float> ir(frames);
  for (size_t n = 0; n < frames; ++n) ir[n] = 0.9f * std::exp(-2.0f * n / frames) * (n % 5 == 0 ? 1.0f : -0.4f);
  return ir;
}

void writeGarbage(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << "RIFF not really a wave file";
}

enum class Place { User, Shipped, Both, Neither };

// The per-user data folder is the test's data directory; the program's folder holds "data".
class ImpulseLookup : public qelCabinetFixture {
 protected:
  void SetUp() override {
    qelCabinetFixture::SetUp();
    program = qelTestMakeTempDir("program");
    qelSetExecutableDir(program);
  }
  std::string user(const std::string& name) const { return qelTestDataDir() + name; }
  std::string shipped(const std::string& name) const { return program + "/data" + name; }

  // The user's file is short, the shipped one long; with both, the shipped one is broken,
  // so only the user's can load.
  void place(Place where, const std::string& name) {
    if (where == Place::User || where == Place::Both) qelWriteTestImpulse(user(name), decay(400), 1, 48000);
    if (where == Place::Shipped) qelWriteTestImpulse(shipped(name), decay(4000), 1, 48000);
    if (where == Place::Both) writeGarbage(shipped(name));
  }

  qelCabinetTestEngine engine;
  std::string program;
};

// What one reader made of a name: the loaded impulse's size (0: none) and its messages.
struct Outcome {
  int32_t size = 0;
  std::vector<std::string> shown;
};

struct Reader {
  const char* what;
  const char* folder;       // where the name lives
  const char* stored;       // the name the module holds
  const char* file;         // the file that exists (the rename search's other name)
  // Loads the stored name twice through the module's preparation.
  std::function<Outcome(qelCabinetTestEngine&, const char*)> run;
};

Outcome cabinetRun(qelCabinetTestEngine& engine, const char* name) {
  convolver<float, 0> m(engine);
  m.setText(qelParamCode::kImpulseName, name);
  m.unprepare();
  m.prepare();
  m.unprepare();
  m.prepare();
  Outcome out;
  out.size = m.impulse() ? m.impulse()->m_iLength : 0;
  for (const auto& s : engine.shown) out.shown.push_back(s.text);
  return out;
}

int32_t partitionsOf(const II_fftconv<float, 0>* conv) {
  const auto* c = dynamic_cast<const qelcFFTConvolver<float, 0, 9, 512>*>(conv);
  return c ? c->partitionCount() : 0;
}

Outcome reverbRun(qelCabinetTestEngine& engine, const char* name) {
  reverb_3<float, 0> m(engine);
  m.setText(qelParamCode::kImpulseName, name);
  m.prepare();
  m.unprepare();
  m.prepare();
  Outcome out;
  out.size = m.fftConvolver() && !m.fftConvolver()->loadFailurePending() ? partitionsOf(m.fftConvolver()) : 0;
  for (const auto& s : engine.shown) out.shown.push_back(s.text);
  return out;
}

Outcome builtInRun(qelCabinetTestEngine& engine, const char* name) {
  qelcBuiltInReverb<float, 0> r;
  qelcFFTConvolverSettings s{};
  std::strncpy(s.szFileName, name, sizeof s.szFileName - 1);
  s.iRelativePath = 2006;
  s.iHalfRate = 2006;
  s.fMix = 5.0f;
  r.prepare(48000.0f, s, engine);
  r.prepare(48000.0f, s, engine);
  Outcome out;
  out.size = r.convolver() && !r.convolver()->loadFailurePending() ? partitionsOf(r.convolver()) : 0;
  for (const auto& m : engine.shown) out.shown.push_back(m.text);
  return out;
}

const Reader kReaders[] = {
    {"cabinet", "/impulses/", "Cab/Default 4x12.ewav", "Cab/Default 4x12.ewav", cabinetRun},
    {"microphone rename", "/impulses/", "Cab/sm57 (b).ewav", "Cab/sx57 (b).ewav", cabinetRun},
    {"convolution reverb", "/reverbs/", "Rooms/Hall.ewav", "Rooms/Hall.ewav", reverbRun},
    {"built-in reverb", "/reverbs/", "Amps/Duskan.ewav", "Amps/Duskan.ewav", builtInRun},
};

}  // namespace

TEST_F(ImpulseLookup, EveryReaderFindsTheFileInEitherPlaceTheUsersFirst) {
  struct PlaceRow {
    Place where;
    const char* what;
  };
  const PlaceRow places[] = {{Place::User, "user's folder only"},
                             {Place::Shipped, "shipped data only"},
                             {Place::Both, "both: the user's wins"}};
  int32_t sizes[4][3] = {};
  for (size_t r = 0; r < std::size(kReaders); ++r) {
    const Reader& reader = kReaders[r];
    for (size_t p = 0; p < std::size(places); ++p) {
      SCOPED_TRACE(std::string(reader.what) + ", " + places[p].what);
      std::filesystem::remove_all(qelTestDataDir() + reader.folder);
      std::filesystem::remove_all(program + "/data");
      place(places[p].where, std::string(reader.folder) + reader.file);
      qelCabinetTestEngine fresh;
      const Outcome out = reader.run(fresh, reader.stored);
      EXPECT_TRUE(out.shown.empty()) << out.shown.front();
      EXPECT_GT(out.size, 0);
      sizes[r][p] = out.size;
    }
    EXPECT_NE(sizes[r][0], sizes[r][1]) << reader.what << ": the two files differ in length";
    EXPECT_EQ(sizes[r][2], sizes[r][0]) << reader.what << ": with both, the user's file is the one loaded";
  }
}

TEST_F(ImpulseLookup, ANameInNeitherPlaceIsReportedOnceWithTheUsersPath) {
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.what);
    std::filesystem::remove_all(qelTestDataDir() + reader.folder);
    std::filesystem::remove_all(program + "/data");
    std::filesystem::create_directories(shipped(reader.folder));
    qelCabinetTestEngine fresh;
    const Outcome out = reader.run(fresh, reader.stored);
    EXPECT_EQ(out.size, 0);
    ASSERT_FALSE(out.shown.empty());
    // The Part's texts: the reason, then (reverbs) "Could not load file"; never once per prepare.
    const std::string path = user(std::string(reader.folder) + reader.stored);
    EXPECT_LE(out.shown.size(), 2u);
    EXPECT_NE(out.shown.front().find("The file " + path + "\ndoes not seem to exist."), std::string::npos)
        << out.shown.front();
  }
}

TEST_F(ImpulseLookup, ABadCabinetImpulseGivesOneBoxPerFileAndLoad) {
  const std::string fifo = user("/impulses/Fault fifo.ewav");
  std::filesystem::create_directories(user("/impulses"));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  writeGarbage(user("/impulses/Fault random.ewav"));
  {
    std::vector<float> none;
    qelWriteTestImpulse(user("/impulses/Fault header.ewav"), none, 1, 48000);
  }
  for (const char* name : {"Fault fifo.ewav", "Fault random.ewav", "Fault header.ewav", "Fault missing.ewav"}) {
    SCOPED_TRACE(name);
    qelCabinetTestEngine fresh;
    convolver<float, 0> m(fresh);
    m.setText(qelParamCode::kImpulseName, name);
    m.prepare();
    m.unprepare();
    m.prepare();
    // An empty data chunk leaves no impulse: a failed load like the others.
    ASSERT_EQ(fresh.shown.size(), 1u) << "the load and two preparations of one file";
    m.setText(qelParamCode::kImpulseName, name);
    EXPECT_EQ(fresh.shown.size(), 2u) << "picking it again is a new load";
  }
}

TEST_F(ImpulseLookup, AReverbNameWithAByteAbove127LoadsFromItsEightBitField) {
  // "Hallé" on disk, as every Linux tool names it (UTF-8).
  const std::string utf8Name = "Rooms/Hall\xC3\xA9.ewav";
  qelWriteTestImpulse(user("/reverbs/" + utf8Name), decay(1200), 1, 48000);
  struct Row {
    const char* what;
    std::string field;
  };
  const Row rows[] = {{"UTF-8 name", utf8Name}, {"single-byte (Latin-1) name", "Rooms/Hall\xE9.ewav"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    qelCabinetTestEngine forReverb, forBuiltIn;
    const Outcome reverb = reverbRun(forReverb, row.field.c_str());
    EXPECT_TRUE(reverb.shown.empty()) << reverb.shown.front();
    EXPECT_GT(reverb.size, 0);
    const Outcome builtIn = builtInRun(forBuiltIn, row.field.c_str());
    EXPECT_TRUE(builtIn.shown.empty()) << builtIn.shown.front();
    EXPECT_GT(builtIn.size, 0);
  }
  qelcFFTConvolverSettings record{};
  std::strcpy(record.szFileName, "Rooms/Hall\xE9.ewav");
  record.iRelativePath = 2006;
  const qelReverbImpulseTarget target = qelLocateReverbImpulse(record);
  EXPECT_EQ(target.name, utf8Name);
  EXPECT_EQ(target.path, user("/reverbs/" + utf8Name));
  EXPECT_EQ(target.folder + target.name, target.path);
  EXPECT_STREQ(target.settings.szFileName, utf8Name.c_str());
}
