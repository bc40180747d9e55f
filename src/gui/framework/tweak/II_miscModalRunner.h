#pragma once

// Runs a built dialog's modal loop. The program shows it; tests install a runner that
// records the dialog and calls its handlers instead of waiting for a user.

class wxDialog;

class II_miscModalRunner {
 public:
  virtual ~II_miscModalRunner() = default;
  // Returns the modal result.
  virtual int runModal(wxDialog& dialog) = 0;
};

// The program's runner: the toolkit's own modal loop.
class qelShowModalRunner : public II_miscModalRunner {
 public:
  int runModal(wxDialog& dialog) override;
};
