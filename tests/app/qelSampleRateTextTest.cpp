// How rates are spoken of: whole hertz, and, when the stream refuses a rate, which rate a
// JACK server runs at and what to do about it.

#include "app/audio/qelHostApiNames.h"
#include "app/audio/qelSampleRateText.h"

#include <gtest/gtest.h>

namespace {

// The expected text is the bare number with its unit, without a thousands separator or a kHz form,
// so 44100 gives "44100 Hz".
TEST(SampleRateText, RatesAreWholeHertz) {
  for (const auto& [rate, label] : {std::pair{32000, "32000 Hz"}, std::pair{44100, "44100 Hz"},
                                    std::pair{48000, "48000 Hz"}, std::pair{88200, "88200 Hz"},
                                    std::pair{96000, "96000 Hz"}})
    EXPECT_EQ(qelSampleRateText::label(rate), label);
}

// Zero and negative rates both count as unknown. They give an empty note, not a sentence naming a
// rate of 0 or -1.
TEST(SampleRateText, TheServersRateIsNamedWhenKnown) {
  EXPECT_EQ(qelSampleRateText::serverNote(48000), "The JACK server runs at 48000 Hz: choose that rate.");
  EXPECT_EQ(qelSampleRateText::serverNote(0), "");
  EXPECT_EQ(qelSampleRateText::serverNote(-1), "");
}

TEST(SampleRateText, ARefusedRateSaysWhatWouldOpen) {
  struct Case {
    const char* what;
    int32_t technology, asked, device;
    const char* text;
  };
  // The server's rate is named only for JACK, with a known rate that differs from the one asked.
  // The ALSA row also has differing rates, 96000 against 48000, yet gets the general text, so the
  // technology decides too. Asking JACK for its own 48000 must not advise choosing 48000.
  const Case cases[] = {
      {"JACK at another rate", kHostApiJack, 44100, 48000,
       "The JACK server runs at 48000 Hz, so the audio cannot run at 44100 Hz.\nChoose 48000 Hz under File > Audio "
       "devices, or start the JACK server at 44100 Hz."},
      {"JACK, rate unknown", kHostApiJack, 44100, 0,
       "The audio device does not take 44100 Hz.\nChoose another rate under File > Audio devices."},
      {"JACK at the same rate", kHostApiJack, 48000, 48000,
       "The audio device does not take 48000 Hz.\nChoose another rate under File > Audio devices."},
      {"ALSA", kHostApiAlsa, 96000, 48000,
       "The audio device does not take 96000 Hz.\nChoose another rate under File > Audio devices."},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, as all rows share one expectation.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(qelSampleRateText::refused(c.technology, c.asked, c.device), c.text);
  }
}

}  // namespace
