/*
 * Fills the process-wide XRC resource with one handler for each skinned control class, so that
 * layouts loaded afterwards can name those classes. It has to run before the first such layout is
 * loaded, and once is enough, since each call would add a complete new set.
 */
#include "gui/controls/dropdown/qelDropDownXmlHandler.h"
#include "gui/controls/filmstrip/qelFilmStripControl2XmlHandler.h"
#include "gui/controls/filmstrip/qelFilmStripControlXmlHandler.h"
#include "gui/controls/graph/qelGraphXmlHandler.h"
#include "gui/controls/knob/qelKnobXmlHandler.h"
#include "gui/controls/perspectivebutton/qelPerspectiveButtonXmlHandler.h"
#include "gui/controls/progress/qelSimpleProgressXmlHandler.h"
#include "gui/controls/pushbutton/qelPushButtonXmlHandler.h"
#include "gui/controls/qelControlXmlHandler.h"
#include "gui/controls/slider/qelSliderXmlHandler.h"
#include "gui/controls/statics/qelStaticBitmapXmlHandler.h"
#include "gui/controls/statics/qelStaticTextXmlHandler.h"
#include "gui/controls/textdisplay/qelTextDisplayXmlHandler.h"

void qelAddControlXmlHandlers() {
  // The order in which the main window registers them; each class name has one handler.
  wxXmlResource* resource = wxXmlResource::Get();
  // The resource takes ownership of each handler and deletes it itself, so no pointer is kept
  // here. For a node it asks its handlers in turn through CanHandle and lets the first that
  // accepts create the object.
  resource->AddHandler(new qelSliderXmlHandler);
  resource->AddHandler(new qelKnobXmlHandler);
  resource->AddHandler(new qelStaticTextXmlHandler);
  resource->AddHandler(new qelPushButtonXmlHandler);
  resource->AddHandler(new qelGraphXmlHandler);
  resource->AddHandler(new qelTextDisplayXmlHandler);
  resource->AddHandler(new qelStaticBitmapXmlHandler);
  resource->AddHandler(new qelSimpleProgressXmlHandler);
  resource->AddHandler(new qelDropDownXmlHandler);
  resource->AddHandler(new qelFilmStripControlXmlHandler);
  resource->AddHandler(new qelPerspectiveButtonXmlHandler);
  resource->AddHandler(new qelFilmStripControl2XmlHandler);
}
