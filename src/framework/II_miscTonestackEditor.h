#pragma once

// The tone-stack editor a panel opens; the module binds it to its control record in
// setupTonestackTweak. The dialog implements it; tests record the binding.

struct qelTonestackSettings;

class II_miscTonestackEditor {
 public:
  virtual ~II_miscTonestackEditor() = default;
  virtual void set(qelTonestackSettings* record) = 0;
};
