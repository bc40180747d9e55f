#include "app/audio/qelDeviceChoiceNote.h"

#include "engine/preset/qelKeptAside.h"

std::string qelDeviceChoiceNote::compose(const Why& why) {
  std::string lines;
  if (why.preferencesDamaged && !why.preferencesNoFile.empty()) {
    lines += "\nThe audio choices stored before could not be read: " + why.preferencesNoFile +
             "\nThe choice made here is not kept while it is in the file's place.";
  } else if (why.preferencesDamaged) {
    lines += "\nThe audio choices stored before could not be read: the file that holds them is damaged";
    // The file it was kept under, as the bank and chain boxes name theirs.
    if (why.keptAs.empty())
      lines += ":\n" + why.preferencesPath +
               "\nIt could not be kept aside, so it is not replaced: the choices made now are not kept for the next "
               "start.";
    else
      lines += ". It is kept as\n" + why.keptAs +
               qelKeptAside::earlierStays(why.preferencesPath, why.keptAs, "preferences file");
  }
  if (!why.technologyGone.empty()) {
    lines += "\nThe driver technology chosen before, " + why.technologyGone + ", is not there now";
    if (!why.technologyWhy.empty()) lines += " (" + why.technologyWhy + ")";
    lines += ": the dialog offers what this machine has.";
  } else if (why.devicesChanged) {
    lines += "\nThe number of available devices has changed.";
  }
  if (lines.empty()) return {};
  return "Please select a device for audio input and output." + lines + "\n ";
}

std::string qelDeviceChoiceNote::jackWhy(const std::string& serverName, bool serverAnswers) {
  if (serverAnswers) return "the JACK server \"" + serverName + "\" answers, but the audio library did not reach it";
  return "no JACK server named \"" + serverName + "\" answers";
}
