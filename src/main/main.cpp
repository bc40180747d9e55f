#include "app/audio/qelDenormalMode.h"
#include "app/main/MyApp.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv) {
  // Denormal arithmetic is slow; this protects the GUI thread, the audio
  // thread sets its own mode in its first callback.
  qelSetFlushDenormals();
  return wxEntry(argc, argv);
}
