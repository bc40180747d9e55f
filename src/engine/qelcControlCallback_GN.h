#pragma once

// The engine's listener on every skinned control: a press closes any automation
// gesture left open, a release ends the gesture at the host.

#include "framework/qelControlCallback.h"

template <typename T, int P>
class qelcGenericNative;

template <typename T, int P>
class qelcControlCallback_GN : public qelControlCallback {
 public:
  explicit qelcControlCallback_GN(qelcGenericNative<T, P>& engine) : m_engine(engine) {}
  void OnControlMouseDown() override;
  void OnControlMouseUp() override;
  void OnControlMotion() override {}

 private:
  qelcGenericNative<T, P>& m_engine;
};

extern template class qelcControlCallback_GN<float, 0>;
extern template class qelcControlCallback_GN<double, 1>;
