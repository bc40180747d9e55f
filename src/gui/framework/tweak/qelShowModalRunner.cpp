#include "gui/framework/tweak/II_miscModalRunner.h"

#include <wx/dialog.h>

int qelShowModalRunner::runModal(wxDialog& dialog) { return dialog.ShowModal(); }
