#include "gui/controls/qelControlXmlHandler.h"
#include "gui/controls/perspectivebutton/qelPerspectiveButtonXmlHandler.h"
#include "gui/controls/pushbutton/qelPushButtonXmlHandler.h"

void qelAddControlXmlHandlers() {
  wxXmlResource* resource = wxXmlResource::Get();
  resource->AddHandler(new qelPushButtonXmlHandler);
  resource->AddHandler(new qelPerspectiveButtonXmlHandler);
}
