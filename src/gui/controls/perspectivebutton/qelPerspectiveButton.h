#pragma once

// A push button whose picture follows its horizontal place in the parent, so that a
// row of them shares one perspective: a frame of a shape strip chosen (and blended)
// by the position, one half of the strip for each state, under the on or off face,
// which the skin stores at four times the control's size.

#include "gui/controls/pushbutton/qelPushButton.h"

#include <memory>

class qelPerspectiveButton : public qelPushButton {
 public:
  // Which two strip frames show for a position, and the weight of the first.
  struct FrameMix {
    int rowA = 0;
    int rowB = 0;
    float t = 1.0f;
  };

  qelPerspectiveButton();
  qelPerspectiveButton(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelPerspectiveButton() override;

  // Frames for a left edge x in a parent pw wide, with N frames per state; false for a
  // strip with no frame per state.
  static bool frameMix(float x, float pw, int framesPerState, bool pressed, FrameMix& mix);
  // Sideways shift of the pressed face, in face pixels, towards the parent's middle.
  static int faceShift(int controlWidth, float x, float pw);
  // The face drawn at (shift, 0) and reduced to a quarter of its size; null when narrower than 5.
  static std::shared_ptr<qelBitmap> reduceFace(const qelBitmap* face, int shift);

  bool loadBitmaps() override;
  bool OnDoComposeBitmap() override;

  int m_iShapeId = -1;                          // shape strip number; -1: none
  qelBitmap* m_pShapeStrip = nullptr;           // from the shared-bitmap cache, one reference held
  std::shared_ptr<qelBitmap> m_pPressedFace;    // made once, at the first composition
  std::shared_ptr<qelBitmap> m_pReleasedFace;

 private:
  // The left edge's share of the parent's width.
  static float placeRatio(float x, float pw);

  wxDECLARE_DYNAMIC_CLASS(qelPerspectiveButton);
};
