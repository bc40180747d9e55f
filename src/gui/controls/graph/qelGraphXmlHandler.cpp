/*
 * Builds or fills in a graph control from an XRC node and reads the two alinearity keys into axis
 * set 0.
 */
#include "gui/controls/graph/qelGraphXmlHandler.h"

#include "gui/controls/graph/qelGraph.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelGraphXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelGraphXmlHandler::keys() const {
  static const std::vector<const char*> order = {"BITMAP_PATH", "TYPE", "ALINEARITY_X", "ALINEARITY_Y"};
  return order;
}

qelControl* qelGraphXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelGraph) : new qelGraph;
}

// The path and type keys fall through to the return, so only a changed alinearity marks the layout
// dirty.
void qelGraphXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  auto* graph = static_cast<qelGraph*>(control);
  if (key == "ALINEARITY_X")
    graph->m_fAlinearityX[0] = readFloat(key);
  else if (key == "ALINEARITY_Y")
    graph->m_fAlinearityY[0] = readFloat(key);
  else
    return;
  graph->m_bLayoutDirty = true;
}
