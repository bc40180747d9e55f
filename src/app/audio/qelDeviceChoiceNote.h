#pragma once

#include <string>

// Why the start asks for the audio devices again, in the words the devices dialog shows
// over its choices: the stored choice could not be read, the devices it named are gone,
// or its driver technology is not there now.
class qelDeviceChoiceNote {
 public:
  struct Why {
    bool devicesChanged = false;  // a configuration was stored before and is not the one found now
    // The preferences could not be read whole: where they are, and where the file as it
    // was is kept (empty when it could not be kept: the file is then not replaced).
    bool preferencesDamaged = false;
    std::string preferencesPath;
    std::string keptAs;
    // When no file has the preferences' name (a folder, a pipe, a device): that refusal.
    std::string preferencesNoFile;
    // The driver technology stored before, when it is not offered now, and why (empty
    // when no more is known).
    std::string technologyGone;
    std::string technologyWhy;
  };

  // The note, or empty when there is nothing to tell (a first start).
  static std::string compose(const Why& why);
  // Why a stored JACK choice is not offered: no server of the name the program asks for
  // answers, or one answers that the audio library did not reach.
  static std::string jackWhy(const std::string& serverName, bool serverAnswers);
};
