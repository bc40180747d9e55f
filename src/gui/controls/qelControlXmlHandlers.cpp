#include "gui/controls/dropdown/qelDropDownXmlHandler.h"
#include "gui/controls/perspectivebutton/qelPerspectiveButtonXmlHandler.h"
#include "gui/controls/pushbutton/qelPushButtonXmlHandler.h"
#include "gui/controls/qelControlXmlHandler.h"

void qelAddControlXmlHandlers() {
  wxXmlResource* resource = wxXmlResource::Get();
  resource->AddHandler(new qelPushButtonXmlHandler);
  resource->AddHandler(new qelDropDownXmlHandler);
  resource->AddHandler(new qelPerspectiveButtonXmlHandler);
}
