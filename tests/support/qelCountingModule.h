/*
 * Stands in for a real module by answering its interface with fixed values and recording the calls
 * that bracket a change. Prepare, unprepare, the skip pair, the lock pair and the binders append
 * to one shared log, so a test can check order across them, for instance lock, unprepare, prepare,
 * unlock. Plain setters and getters return 0 and change nothing. A derived module that overrides a
 * recorded call has to call the base version to keep the log and counts going.
 */
#pragma once

// A module for the Tweak dialogs' tests: counts prepare, unprepare and the engine lock,
// keeps a call log in order, and answers addTweakPages and the three binders through
// functions a test sets.

#include "framework/II_miscCoreAccess.h"

#include <functional>
#include <string>
#include <vector>

class qelCountingModule : public II_miscCoreAccess {
 public:
  const char* getTypeName() override { return "counting_module"; }
  int32_t getCategory() override { return 6; }
  int32_t getChainRole() override { return 0; }
  // Follows the prepared flag, so the module reads as inactive between unprepare and the next
  // prepare.
  bool isActive() override { return prepared; }
  void setEnabled(bool) override {}
  int32_t setText(int32_t, const std::string&) override { return 0; }
  int32_t setBool(int32_t, bool) override { return 0; }
  int32_t setInt(int32_t, int32_t) override { return 0; }
  int32_t setFloat(int32_t, float) override { return 0; }
  // The getters leave the output argument unwritten, so whatever the caller put there before the
  // call survives.
  int32_t getSamples(int32_t, float*, int32_t) override { return 0; }
  int32_t getText(int32_t, std::string*) override { return 0; }
  int32_t getBool(int32_t, bool*) override { return 0; }
  int32_t getInt(int32_t, int32_t*) override { return 0; }
  int32_t getFloat(int32_t, float*) override { return 0; }
  int32_t getPresetSize(int32_t) override { return 0; }
  std::vector<uint8_t> getPreset(int32_t) override { return {}; }
  int32_t resetPreset() override { return 0; }
  int32_t setPreset(const uint8_t*, int32_t, int32_t) override { return 0; }

  void prepare() override {
    ++prepares;
    calls.push_back("prepare");
    prepared = true;
  }
  void unprepare() override {
    ++unprepares;
    calls.push_back("unprepare");
    prepared = false;
  }
  bool isPrepared() override { return prepared; }
  void detachGUI() override {}
  int32_t getChannels() override { return 2; }
  void setChannels(int32_t) override {}

  // Returns 1 whenever a function is set, even if that function adds no page. The call itself is
  // not logged.
  int32_t addTweakPages(II_miscTweakPages* pages) override {
    if (!tweakPages) return 0;
    tweakPages(*pages);
    return 1;
  }
  void setupTonestackTweak(II_miscTonestackEditor* editor, int32_t index) override {
    // Logged before the binder runs, so the entry, such as "setupTonestackTweak 2", comes ahead of
    // anything the binder causes and appears even when no binder is set.
    calls.push_back("setupTonestackTweak " + std::to_string(index));
    if (tonestackBinder) tonestackBinder(editor, index);
  }
  void setupTubeTweak(II_miscTubeEditor* editor, int32_t index) override {
    calls.push_back("setupTubeTweak " + std::to_string(index));
    if (tubeBinder) tubeBinder(editor, index);
  }
  void setupFilterTweak(II_miscFilterEditor* editor, int32_t index) override {
    calls.push_back("setupFilterTweak " + std::to_string(index));
    if (filterBinder) filterBinder(editor, index);
  }

  float getSampleRate() override { return 44100.0f; }
  // The skip pair has no counter; its balance can be read from the log alone.
  void beginSkipProcessing() override { calls.push_back("beginSkip"); }
  void endSkipProcessing() override { calls.push_back("endSkip"); }
  // Takes no mutex, so it never blocks. Two locks and one unlock leave locks 2, unlocks 1 and
  // lockDepth 1.
  void lockEngine() override {
    ++locks;
    ++lockDepth;
    calls.push_back("lock");
  }
  void unlockEngine() override {
    ++unlocks;
    --lockDepth;
    calls.push_back("unlock");
  }
  // Buffers stay as they came, so processing in place passes the input through.
  void processFloat(float**, int32_t, int32_t) override {}
  void processDouble(double**, int32_t, int32_t) override {}
  std::string getDefaultCabinet() override { return {}; }
  bool canLoadCabinet() override { return false; }
  void loadDefaultCabinet(const std::string&) override {}
  void refreshGUI() override {}
  void setDebugFlag(bool) override {}
  bool getDebugFlag() override { return false; }
  void setTweakAdjust(float) override {}
  float getTweakAdjust() override { return 0.0f; }

  // Starts true, so a fresh module counts as prepared while prepares is still 0.
  bool prepared = true;
  // A lockDepth of 0 after the code under test has run means that locks and unlocks balanced.
  int prepares = 0, unprepares = 0, locks = 0, unlocks = 0, lockDepth = 0;
  std::vector<std::string> calls;
  std::function<void(II_miscTweakPages&)> tweakPages;  // unset: the module adds no page
  std::function<void(II_miscTonestackEditor*, int32_t)> tonestackBinder;
  std::function<void(II_miscTubeEditor*, int32_t)> tubeBinder;
  std::function<void(II_miscFilterEditor*, int32_t)> filterBinder;
};
