#pragma once

// The one open MIDI map dialog of the process. While it is open the engine hands
// every incoming message to it alone; the lock keeps the dialog alive while the MIDI
// thread offers it a message.

#include <cstdint>
#include <functional>

class II_miscNativeAccess;
class autoParamMidiMap;
class wxWindow;

class qelMidiLearner {
 public:
  // Builds, runs and destroys the dialog (GUI thread); returns 1.
  static int32_t openMidiMap(wxWindow* parent, II_miscNativeAccess* engine, int32_t module, int32_t parameter);
  static bool isOpen();
  // Any thread: the open dialog's learnMidiMessage; false when none is open.
  static bool offer(int32_t status, int32_t data1, int32_t data2);
  static autoParamMidiMap* openDialog();

  // Whether the program has a MIDI input open, asked by the dialog (GUI thread) before it
  // waits for a message; the host that opens the input sets it. Without one an input is
  // taken to be open.
  static void setInputOpenQuery(std::function<bool()> query);
  static bool inputOpen();
};
