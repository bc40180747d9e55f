#pragma once

// What the XRC handlers of the skinned controls share: creation of the window from the
// node's standard parameters, the parse rules (boolean: exactly "1"; integer: decimal,
// else 0; float: the longest number prefix in the C locale, else 0), the keys several
// controls read, and the notebook background. Each handler names its class, its keys
// in reading order and applies its own keys.

#include <wx/xrc/xmlres.h>

#include <vector>

class qelControl;

class qelControlXmlHandler : public wxXmlResourceHandler {
 public:
  qelControlXmlHandler();

  bool CanHandle(wxXmlNode* node) override;
  wxObject* DoCreateResource() override;

  // The parse rules, public so that every handler and the tests share them.
  static bool parseBool(const wxString& text);
  static long parseLong(const wxString& text);
  static float parseFloat(const wxString& text);
  // MOVEMENT_WEIGHT: the smaller of 1.2 x value and 1.05; NaN gives 1.05.
  static float movementWeight(float value);

 protected:
  virtual const char* xrcClassName() const = 0;
  virtual const std::vector<const char*>& keys() const = 0;
  // The loader's instance, or a new control with its default constructor.
  virtual qelControl* makeControl() = 0;
  // A key of the control's own; the shared keys are applied by the base.
  virtual void applyOwnKey(qelControl*, const wxString&) {}
  // "fValue" also sets the double-click default (the knob family).
  virtual bool valueSetsDefault() const { return false; }
  virtual long extraStyle() const { return 0; }
  virtual bool adoptsNotebook() const { return true; }

  bool readBool(const wxString& key) { return parseBool(GetParamValue(key)); }
  long readLong(const wxString& key) { return parseLong(GetParamValue(key)); }
  float readFloat(const wxString& key) { return parseFloat(GetText(key, false)); }

 private:
  bool applySharedKey(qelControl* control, const wxString& key);
};

// Adds the handlers of the skinned controls to the process-wide XRC resource, in their order.
void qelAddControlXmlHandlers();
