#pragma once

// What the chain header's logic asks of its windows: the drop-downs' selections, their
// refill and in-place editors, the questions before stored work is deleted or replaced and
// the normalise buttons.
// The chain header panel implements it; tests script it.

#include <cstdint>
#include <string>

struct qelListSelection {
  bool exists = false;    // the skin has the drop-down
  bool selected = false;  // an item is selected
  std::string text;       // empty when nothing is selected
  int32_t value = 0;      // 0 when nothing is selected
};

class qelChainHeaderView {
 public:
  virtual ~qelChainHeaderView() = default;
  virtual qelListSelection bankSelection() = 0;
  virtual qelListSelection programSelection() = 0;
  virtual void refillProgramLists() = 0;
  // Selects the program in the list and opens the list's in-place editor on it.
  virtual void selectProgramAndEdit(int32_t id) = 0;
  // Opens the bank list's rename field on the selected bank. True when the user confirmed
  // the name as it stands (Enter or "Done"); a changed name comes back as a rename.
  virtual bool editSelectedBank() = 0;
  // Asks a question before stored work is deleted or replaced (No, which keeps it, is the
  // default key); true only on Yes.
  virtual bool confirm(const std::string& question) = 0;
  // Says that no bank is shown, so there is none to delete.
  virtual void tellNoBankToDelete() = 0;
  // Says that a rename to an empty name kept the name (the text is shown as it stands).
  virtual void tellNameKept(const std::string& text) = 0;
  // Releases the normalise button as a click would (its handler then runs).
  virtual void releaseNormalizeButton(bool input) = 0;
  virtual bool isNormalizePressed(bool input) = 0;
};
