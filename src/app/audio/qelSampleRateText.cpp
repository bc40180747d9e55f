/*
 * Builds the texts about sample rates from plain numbers, with one spelling of a rate shared by
 * the notes and the lists.
 */
#include "app/audio/qelSampleRateText.h"

#include "app/audio/qelHostApiNames.h"

std::string qelSampleRateText::label(int32_t rate) { return std::to_string(rate) + " Hz"; }

std::string qelSampleRateText::serverNote(int32_t serverRate) {
  if (serverRate <= 0) return std::string();
  return "The JACK server runs at " + label(serverRate) + ": choose that rate.";
}

std::string qelSampleRateText::refused(int32_t technology, int32_t askedRate, int32_t deviceRate) {
  // An unknown server rate, or one equal to the rate asked, explains nothing, so both fall through
  // to the general text.
  if (technology == kHostApiJack && deviceRate > 0 && deviceRate != askedRate)
    return "The JACK server runs at " + label(deviceRate) + ", so the audio cannot run at " + label(askedRate) +
           ".\nChoose " + label(deviceRate) + " under File > Audio devices, or start the JACK server at " +
           label(askedRate) + ".";
  return "The audio device does not take " + label(askedRate) +
         ".\nChoose another rate under File > Audio devices.";
}
