#include "framework/qelMessage.h"

// No presenter is installed yet: nothing is shown.
int32_t qelMessage(int32_t, const char*, ...) { return 0; }
