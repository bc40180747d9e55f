#include "app/audio/qelAudioDefaults.h"
#include "app/audio/qelHostApiNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const qelHostApiDescription kAlsa{kHostApiAlsa, 12, 7, 8, 44100};
// ALSA's default device is the plug-in onto a JACK server at 48 kHz, which refuses 44.1 kHz.
const qelHostApiDescription kAlsaOnJack48{kHostApiAlsa, 12, 7, 8, 48000};
const qelHostApiDescription kAlsaOddRate{kHostApiAlsa, 12, 7, 8, 22050};
const qelHostApiDescription kJack48{kHostApiJack, 1, 12, 12, 48000};
const qelHostApiDescription kJackOddRate{kHostApiJack, 1, 12, 12, 22050};
const qelHostApiDescription kJackNoDefault{kHostApiJack, 0, -1, -1, 0};

struct DefaultsRow {
  const char* name;
  std::vector<qelHostApiDescription> apis;
  qelAudioDefaults::Choice stored;
  bool firstStart;
  qelAudioDefaults::Choice expected;
};

void PrintTo(const DefaultsRow& row, std::ostream* os) { *os << row.name; }

class AudioDefaults : public ::testing::TestWithParam<DefaultsRow> {};

TEST_P(AudioDefaults, PreSelectTheSystemsDefaultDevices) {
  const DefaultsRow& row = GetParam();
  const qelAudioDefaults::Choice c = qelAudioDefaults::choose(row.apis, row.stored, row.firstStart);
  EXPECT_EQ(c.technology, row.expected.technology);
  EXPECT_EQ(c.deviceIn, row.expected.deviceIn);
  EXPECT_EQ(c.deviceOut, row.expected.deviceOut);
  EXPECT_EQ(c.sampleRate, row.expected.sampleRate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioDefaults,
    ::testing::Values(
        // A running server is meant: its devices at its own rate.
        DefaultsRow{"FirstStartWithJackTakesJackAtItsRate", {kAlsa, kJack48}, {kHostApiAlsa, -1, -1, 44100}, true,
                    {kHostApiJack, 12, 12, 48000}},
        DefaultsRow{"FirstStartWithoutJackTakesTheAlsaDefault", {kAlsa}, {kHostApiAsio, -1, -1, 44100}, true,
                    {kHostApiAlsa, 7, 8, 44100}},
        // The first start falls back to ALSA: its default device's own rate, not a fixed one.
        DefaultsRow{"TheAlsaFallbackTakesTheDevicesOwnRate", {kAlsaOnJack48}, {kHostApiAlsa, -1, -1, 44100}, true,
                    {kHostApiAlsa, 7, 8, 48000}},
        DefaultsRow{"AnAlsaRateOutsideTheListKeepsTheRate", {kAlsaOddRate}, {kHostApiAlsa, -1, -1, 44100}, true,
                    {kHostApiAlsa, 7, 8, 44100}},
        DefaultsRow{"AJackWithoutDevicesIsNoServer", {kAlsa, kJackNoDefault}, {kHostApiAlsa, -1, -1, 44100}, true,
                    {kHostApiAlsa, 7, 8, 44100}},
        // The rate list cannot show 22050: the stored rate stays.
        DefaultsRow{"AServerRateOutsideTheListKeepsTheRate", {kAlsa, kJackOddRate}, {kHostApiAlsa, -1, -1, 44100},
                    true, {kHostApiJack, 12, 12, 44100}},
        // Later starts keep the technology the user chose; only missing devices are filled.
        DefaultsRow{"ALaterStartKeepsTheTechnology", {kAlsa, kJack48}, {kHostApiAlsa, -1, -1, 96000}, false,
                    {kHostApiAlsa, 7, 8, 96000}},
        DefaultsRow{"ALaterStartKeepsTheRate", {kAlsaOnJack48}, {kHostApiAlsa, -1, -1, 44100}, false,
                    {kHostApiAlsa, 7, 8, 44100}},
        DefaultsRow{"ChosenDevicesStay", {kAlsa}, {kHostApiAlsa, 3, 4, 44100}, true, {kHostApiAlsa, 3, 4, 44100}},
        DefaultsRow{"NoTechnologyAtAll", {}, {kHostApiAlsa, -1, -1, 44100}, true, {kHostApiAlsa, -1, -1, 44100}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
