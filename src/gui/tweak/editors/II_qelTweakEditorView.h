#pragma once

// What an editor's logic reaches of its window, by control id: the dialogs implement
// it over their child windows, tests over plain value models. Keeping the logic behind
// it lets every binding, repair and write be checked without a display.

#include <cstdint>
#include <string>

class qelControlValue;

class II_qelTweakEditorView {
 public:
  virtual ~II_qelTweakEditorView() = default;

  // The value model of a slider, for binding and reading.
  virtual qelControlValue& slider(int32_t id) = 0;
  // Sets a slider as its own setValue does: sanitised, clamped, written through, redrawn.
  virtual void setSliderValue(int32_t id, float value) = 0;
  // Replaces a slider's read-out format and redraws it at once.
  virtual void setSliderFormat(int32_t id, const std::string& format) = 0;
  virtual void enable(int32_t id, bool on) = 0;
  // Selects an entry of a list without an event; -1 or an index outside the list selects nothing.
  virtual void select(int32_t id, int32_t index) = 0;
  // The selected entry of a list, -1 for none.
  virtual int32_t selection(int32_t id) = 0;
  virtual void check(int32_t id, bool on) = 0;
  virtual bool isChecked(int32_t id) = 0;
  virtual std::string label(int32_t id) = 0;
  virtual void setLabel(int32_t id, const std::string& text) = 0;
  // The dark red (150, 0, 0) of controller marks.
  virtual void setDarkRed(int32_t id) = 0;
  virtual void endModal(int32_t code) = 0;
};
