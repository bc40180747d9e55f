#pragma once

// What the Tweak signal input / output page reaches of a running stage, whatever its
// precision: it applies an edited record (holding the engine lock).

struct qelSignalIOSettings;

class II_qelcSignalIO {
 public:
  virtual void applySettings(const qelSignalIOSettings& settings) = 0;

 protected:
  ~II_qelcSignalIO() = default;
};
