// Every slider of the Tweak editors draws a thumb of the shipped skin: a slider that names
// a thumb the skin has none of shows its track alone, and the user cannot see where the
// value stands.

#include "../controls/qelControlTestKit.h"
#include "../qelShippedSkin.h"
#include "framework/qelAppPaths.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/TweakModuleCabinetBox.h"
#include "gui/tweak/editors/TweakModuleDB.h"
#include "gui/tweak/editors/TweakModuleGenfilter.h"
#include "gui/tweak/editors/TweakModuleMiking.h"
#include "gui/tweak/editors/TweakModuleNFB.h"
#include "gui/tweak/editors/TweakModulePowerSupply.h"
#include "gui/tweak/editors/TweakModuleSignalIO.h"
#include "gui/tweak/editors/TweakModuleTransformer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every slider inside window, however deep.
void collectSliders(wxWindow& window, std::vector<qelSlider*>& out) {
  // Walks the window tree depth first and adds to out without clearing it, so the caller passes an
  // empty vector. Sliders nested in panels are found because each child is searched too, whether
  // or not it is a slider.
  for (wxWindow* child : window.GetChildren()) {
    if (auto* slider = dynamic_cast<qelSlider*>(child)) out.push_back(slider);
    collectSliders(*child, out);
  }
}

class TweakSliderThumbs : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    // A skip in the base SetUp returns here like any other call, so it has to be checked before
    // the data directory is used.
    if (IsSkipped()) return;
    // This overload throws if the link cannot be made, for example when the data directory already
    // has an entry named skins.
    std::filesystem::create_symlink(qelShippedSkinDir(), qelDataDir() + "/skins");
  }
};

TEST_F(TweakSliderThumbs, EveryEditorsSlidersDrawAThumbOfTheShippedSkin) {
  // Each make function returns a window created under the given parent; the loop releases it with
  // Destroy, as wxWidgets windows require, not with delete.
  struct Case {
    const char* editor;
    std::function<wxWindow*(wxWindow*)> make;
  };
  const Case cases[] = {
      {"filter", [](wxWindow* p) { return new TweakModuleGenfilter(p); }},
      {"level", [](wxWindow* p) { return new TweakModuleDB(p); }},
      {"cabinet size", [](wxWindow* p) { return new TweakModuleCabinetBox(p); }},
      {"microphone", [](wxWindow* p) { return new TweakModuleMiking(p); }},
      {"feedback loop", [](wxWindow* p) { return new TweakModuleNFB(p); }},
      {"power supply", [](wxWindow* p) { return new TweakModulePowerSupply(p); }},
      {"input and output shaping", [](wxWindow* p) { return new TweakModuleSignalIO(p); }},
      {"transformer", [](wxWindow* p) { return new TweakModuleTransformer(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    wxWindow* editor = c.make(frame);
    std::vector<qelSlider*> sliders;
    collectSliders(*editor, sliders);
    for (qelSlider* slider : sliders) {
      SCOPED_TRACE(slider->m_sLabel.utf8_string());
      // Sets the slider to the value it already has, so the check leaves its position alone. The
      // image sizes are read only after composeIfDirty has reported a drawing, and the assertion
      // ends the test if it did not.
      slider->setValue(slider->getValue());
      ASSERT_TRUE(slider->composeIfDirty());
      EXPECT_GT(slider->m_iImageWidth, 0) << "no thumb of its kind in the skin";
      EXPECT_GT(slider->m_iImageHeight, 0) << "no thumb of its kind in the skin";
      // Label and thumb are stacked, so the control must be at least as tall as both together; a
      // shorter one would cut off the thumb.
      EXPECT_GE(slider->GetSize().y, qelSlider::kTextSize + slider->m_iImageHeight) << "the whole thumb below the label";
    }
    // An editor in which no slider was found would pass the loop above without a single check, so
    // an empty list counts as a failure.
    EXPECT_FALSE(sliders.empty());
    editor->Destroy();
  }
}

}  // namespace
