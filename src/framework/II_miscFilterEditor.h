#pragma once

// The stand-alone filter editor a panel opens; the module binds it to one of its
// filters in setupFilterTweak. The dialog implements it; tests record the binding.

#include <cstdint>

struct qelFilterSettings;
template <typename T, int P>
class qelcGenfilter;

class II_miscFilterEditor {
 public:
  virtual ~II_miscFilterEditor() = default;
  // Binds the editor to a record and count consecutive filters; options disable or mark controls.
  virtual void set(qelFilterSettings* settings, qelcGenfilter<float, 0>* filters, int32_t count, int32_t options) = 0;
  virtual void set(qelFilterSettings* settings, qelcGenfilter<double, 1>* filters, int32_t count, int32_t options) = 0;
};
