#pragma once

// The bank and program the lists show, kept over a restart: with each write of the chain
// for the next start (the exit's among them) their numbers go into "options.ini" beside
// the window's other settings, both in one write, and none when the file holds them
// already. The next start shows them again when that program still holds the chain the
// start restored; otherwise it shows none, so that no save lands in a program that does
// not hold what plays. Touches files: GUI thread only.

#include <cstdint>
#include <vector>

class II_miscNativeAccess;

class qelShownProgram {
 public:
  static constexpr const char* kBankKey = "shown bank";
  static constexpr const char* kProgramKey = "shown program";

  // Keeps the bank and program the engine shows now (-1 for none); the file is left alone
  // when it holds them already.
  static void remember(II_miscNativeAccess& engine);
  // Shows the kept bank and program when the stored program is byte for byte the chunk
  // the start restored (chain); none when it differs, is gone, or chain is empty (no chain
  // was restored whole).
  static void restore(II_miscNativeAccess& engine, const std::vector<uint8_t>& chain);
  // True when program of bank is stored byte for byte as chain (a save, a deletion or an
  // edit of the chain after the last save makes it another chain); false for an empty chain.
  static bool holds(II_miscNativeAccess& engine, int32_t bank, int32_t program, const std::vector<uint8_t>& chain);
};
