#pragma once

// Hosts one VST 2 plug-in library: loads it by path, opens the effect, feeds it audio
// blocks and MIDI, reads and writes its programs and state, answers its callbacks, and
// unloads it again. The owning chain module is its only caller; loading and state calls
// run on the GUI thread under the engine lock, processReplacing on the audio thread.

#include "framework/qelMessagePresenter.h"
#include "platform/qelVstAbi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class qelVSTEditorProxy;

struct qelVSTMidiMessage {
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
};

class qelVSThost {
 public:
  // Unique ids that mark failed probes in the plug-in list.
  static constexpr uint32_t kIdNoPlugin = 0xFFFFFFFEu;
  static constexpr uint32_t kIdCrashed = 0xFFFFFFFFu;
  // Messages waiting for the next block; more are dropped.
  static constexpr int32_t kMidiQueueCapacity = 1024;
  // Text buffers handed to the plug-in: far above the 64 bytes plug-ins are allowed.
  static constexpr int32_t kTextBufferSize = 512;
  // Plug-ins with more inputs or outputs than this are refused: the probe lists them as
  // unusable and a load closes them again, each saying why.
  static constexpr int32_t kMaxPorts = 64;

  qelVSThost();
  virtual ~qelVSThost();
  qelVSThost(const qelVSThost&) = delete;
  qelVSThost& operator=(const qelVSThost&) = delete;

  // Shows a box to the user (style as qelMessage). The chain module posts them to the
  // engine, which shows them once its lock is released.
  using MessageSink = std::function<void(int32_t style, const std::string& text)>;
  // Runs the plug-in manager modally over parent and answers the path chosen there
  // (empty for none); the GUI installs it. Without one no manager can be shown.
  using ManagerRunner = std::function<std::string(qelWindowHandle parent, bool* autoScan)>;
  // Shows that a load is under way (a busy cursor) until the object it answers goes; the
  // GUI installs it. Without one a load shows nothing.
  using BusyIndicator = std::function<std::shared_ptr<void>()>;

  // Loading and lifetime.
  bool loadPlugin(const std::string& path);
  // Loads the plug-in the stored list holds for that unique id (a preset names it so);
  // name is only shown in messages. An id of 0 or a marker id loads nothing; nor does a
  // file that opens a plug-in of another id (closed again, said once).
  bool loadPlugin(uint32_t uniqueID, const std::string& name, qelWindowHandle parent);
  // At start, before any chain is read: when the last run ended while it opened a plug-in
  // or while the plug-in's own editor opened or closed, marks that plug-in unusable in the list (chains then open
  // without it, keeping their record of it) and says so in one box. True when it did. A
  // note that names no listed plug-in (damaged, or a file the list no longer holds) goes
  // with a log line alone.
  static bool recoverInterruptedOpen();
  // Once the chain the program starts with has been read: says in one box which plug-in
  // (or which plug-in's editor) the last run ended in, and whether that chain held it (then
  // it opens without it and keeps its record) or not. True when there was one to tell of.
  static bool tellInterruptedOpen();
  // While the program starts (the chain it opens with is read and prepared), the app
  // says so: a chain's plug-in is then not opened when the note that survives a plug-in
  // crashing while it opens cannot be written (a full disk, an unwritable data folder),
  // since such a plug-in would crash every start. The program says so once; the module
  // keeps its record and does not try again by itself (heldBack()).
  static void setOpeningAtStart(bool starting);
  static bool openingAtStart();
  bool heldBack() const { return m_bHeldBack; }
  // A new record for the module: its plug-in may be tried again.
  void clearHeldBack() { m_bHeldBack = false; }
  // Opens the manager; with load, loads the plug-in chosen there. Answers its path.
  std::string managePlugins(qelWindowHandle parent, bool load);
  void setMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }
  static void setManagerRunner(ManagerRunner runner);
  // Writes the chain for the next start exactly as the exit does; true when it was
  // written, else failure receives the file and the system's reason and nothing is shown.
  // The application installs it; it runs before a plug-in that crashed before (its probe,
  // or an opening that ended the program) is opened again.
  using ChainSaveRunner = std::function<bool(std::string& failure)>;
  static void setChainSaveRunner(ChainSaveRunner runner);
  static bool hasChainSaveRunner();
  // Whether the stored plug-in list marks the file as one that crashed before; name gets
  // the name the list gives it.
  static bool crashedBefore(const std::string& path, std::string* name = nullptr);
  static void setBusyIndicator(BusyIndicator indicator);
  // Whether the GUI has installed them (and the editor hooks below).
  static bool hasManagerRunner();
  static bool hasBusyIndicator();
  static bool hasEditorHooks();
  void setAutoScanFlag(bool* flag) { m_pbAutoScanVSTs = flag; }

  // The editor window lives in the GUI, which installs how it is opened and destroyed.
  // The window registers itself in the slot it is given and clears it when it lets go.
  // resize answers the plug-in's request for a new editor size; true when the window took it.
  // reclaimHandlers runs once a plug-in has closed: a process-wide handler of the GUI's
  // that the plug-in's code replaced and left in place is put back.
  struct EditorHooks {
    std::function<void(qelWindowHandle parent, qelVSTEditorProxy** slot, AEffect* effect, qelVSThost* host)> open;
    std::function<void(qelVSTEditorProxy* editor)> destroy;
    std::function<bool(qelVSTEditorProxy* editor, int32_t width, int32_t height)> resize;
    std::function<void()> reclaimHandlers;
  };
  static void setEditorHooks(EditorHooks hooks);
  // Opens the editor window once; answers true. Before a plug-in's own editor opens, the
  // chain is written for the next start and the opening note names the plug-in until the
  // window has opened (and again while it closes, closeGUI), so a crash in the editor loses nothing and the next start says which
  // plug-in it was; where the chain cannot be written, one box says so and the window
  // shows the simple editor.
  bool openGUI(qelWindowHandle parent);
  // Closes an open editor window; answers true. The plug-in's own editor runs the
  // plug-in's code while it closes as well: the note names it until it has closed, and a
  // close the user asked for (the window's close box, the panel's editor button) writes
  // the chain first, with what was edited in the editor, and says nothing when it cannot.
  bool closeGUI();
  // The user closes the window.
  bool closeGUIAsked();
  bool toggleGUI(qelWindowHandle parent);
  // False (and the log says why) when the plug-in's own editor cannot run in this
  // process: a library built on GTK 2, which cannot share the process with this
  // program's GTK 3; or, while the window opens, when the chain could not be written
  // first. The editor window then shows the simple editor.
  bool mayOpenOwnEditor() const;
  // The GTK 2 library a plug-in library names among the libraries it needs (its ELF
  // dynamic section); empty when it names none or the file is no readable ELF library.
  static std::string gtk2LibraryOf(const std::string& path);
  bool isEditorOpen() const { return m_pEditor != nullptr; }
  // The plug-in asks for a new editor size (audioMasterSizeWindow); true when the open
  // window took it.
  bool resizeEditor(int32_t width, int32_t height);
  void unloadPlugin();
  bool isLoaded() const { return m_pEffect != nullptr; }
  uint32_t getUniqueID() const;
  const std::string& name() const { return m_sName; }
  void askName(const std::string& path);
  // With reason, says why a file that does not load is no library of use. With keepMapped
  // the library stays mapped for the life of the process, whoever closes it (see
  // qelPluginCode); the probe, which ends its process after one file, needs no such thing.
  static void* openModule(const std::string& path, std::string* reason = nullptr, bool keepMapped = false);
  static qelVstMainEntry getMainEntry(void* handle);
  // Why an open library that has no entry function is no VST 2 plug-in.
  static std::string noEntryReason(void* handle);
  static void closeModule(void* handle);
  // The file name without folder and extension.
  static std::string baseName(const std::string& path);

  // Sizes every buffer processing needs for blocks up to maxFrames; longer blocks are
  // processed in slices. Not real-time safe.
  void prepare(int32_t maxFrames);

  // Processing.
  void suspend();
  void resume();
  void processReplacing(float** channels, int32_t frames, int32_t channelCount, float sampleRate);
  void queueMidiEvent(uint8_t status, uint8_t data1, uint8_t data2);
  void processMidiEventQueue();
  bool acceptsMidi() const { return m_bAcceptsMidi; }
  double samplePos() const { return m_dSamplePos; }

  // Programs and state.
  bool loadPreset(int32_t program);
  std::string getProgramName(int32_t index);
  std::unique_ptr<uint8_t[]> getChunk(int32_t& size);
  bool setChunk(const void* data, int32_t size);
  std::unique_ptr<float[]> getParams(int32_t& count);
  bool setParams(const float* values, int32_t count);

  // The host callback every plug-in receives.
  static intptr_t HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  // Probes one file in this process, without a guard. A plug-in that opens but cannot be
  // used answers false with its id and name, and why it cannot in reason; so does a file
  // that is no plug-in, with kIdNoPlugin and no name.
  static bool queryFileTry(const std::string& path, uint32_t& uniqueID, std::string& name,
                           std::string* reason = nullptr);
  // Probes one file in the helper process beside the program's executable. A crash, a
  // signal or no answer within the timeout gives (false, kIdCrashed, the base name).
  static bool queryFile(const std::string& path, uint32_t& uniqueID, std::string& name,
                        int32_t timeoutMs = kProbeTimeoutMs, std::string* reason = nullptr);
  static constexpr int32_t kProbeTimeoutMs = 10000;
  static constexpr const char* kProbeHelperName = "tessaron-jyx-vstprobe";
  static std::string probeHelperPath();
  // The helper's reply for one outcome (what the helper writes, what queryFile reads).
  static std::string probeReply(bool answer, uint32_t uniqueID, const std::string& name,
                                const std::string& reason = std::string());
  // Why this host cannot run the effect ("2 inputs and 98 outputs; ..."); empty when it can.
  static std::string unusableReason(const AEffect* effect);

 private:
  intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  // loadPlugin(path); a chain's plug-in at start is held back when its opening cannot be noted.
  bool load(const std::string& path, bool chainAtStart);
  // Says once which plug-in a chain names whose file is gone; true when the file is gone.
  bool tellMissingFile(const std::string& name, const std::string& path);
  // The file the list gives for a record's unique id opened another plug-in (m_sName):
  // says so, naming both, and notes it so that it is neither opened nor told again.
  void tellOtherPlugin(const std::string& wanted, uint32_t uniqueID, const std::string& path);
  // Says once per unique id that the plug-in list does not hold the plug-in a chain names.
  void tellUnlistedOnce(uint32_t uniqueID, const std::string& text);
  static void tellHeldBackOnce(qelVSThost& host, const std::string& note, const std::string& failure);
  // Before a plug-in that crashed before opens: the chain is written for the next start.
  // False (and the user told) when it could not be, and the plug-in is then not opened.
  bool keepChainBeforeRiskyOpen(const std::string& path);
  // Likewise before the plug-in's own editor opens; false (and the user told) when the
  // chain could not be written, and the window then shows the simple editor.
  bool keepChainBeforeOwnEditor();
  // Closes the window; with asked, the chain is written first.
  void closeWindow(bool asked);
  // Writes the chain through the installed writer (what names the risk and moment the step
  // it comes before, "opens" or "closes", for the log); true when it was written or there
  // is no writer, else failure says why.
  static bool writeChainFirst(const std::string& path, const char* what, const char* moment, std::string& failure);
  // Whether the plug-in's own editor is wanted: it has one, and it can run in this process.
  bool wantsOwnEditor() const;
  static void reclaimHandlers();
  // This host's record asks for the plug-in the last run ended in (refused as marked): the
  // start's box says that the chain holds it while such a host lives. A host that goes,
  // or is asked for another plug-in, no longer holds it (the first program's chain is
  // replaced by the last one).
  void holdInterruptedOpen(const std::string& path);
  void releaseInterruptedOpen();
  // Opens the library and its effect; a refusal leaves nothing loaded and says why in refusal.
  bool openEffect(const std::string& path, std::string& refusal);
  void processSlice(float** channels, int32_t frames, int32_t channelCount, float sampleRate);
  void reconfigure(int32_t frames, int32_t channelCount, float sampleRate);
  void allocateChannels();
  void clearMidiQueue();
  const VstTimeInfo* fillTimeInfo();
  // A plug-in's text as UTF-8 (Latin-1 when it is not UTF-8), read up to its terminator.
  static std::string pluginText(const char* buffer);
  static std::string askText(AEffect* effect, int32_t opcode, int32_t index = 0);
  static int32_t portCount(const AEffect* effect);
  // False when the helper could not run, crashed, timed out or answered nonsense.
  static bool runProbeHelper(const std::string& path, int32_t timeoutMs, bool& answer, uint32_t& uniqueID,
                             std::string& name, std::string& reason);

  void showMessage(int32_t style, const std::string& text);
  // A plug-in marked for a crash while it opened has opened now: the mark goes.
  static void forgiveOpenCrash(const std::string& path);

  MessageSink m_messageSink;
  qelVSTEditorProxy* m_pEditor = nullptr;
  bool* m_pbAutoScanVSTs = nullptr;
  void* m_hModule = nullptr;
  qelVstMainEntry m_pMainEntry = nullptr;
  AEffect* m_pEffect = nullptr;
  std::mutex m_csMidiQueue;
  bool m_bAcceptsMidi = false;
  std::array<qelVSTMidiMessage, kMidiQueueCapacity> m_aMidiQueue{};
  std::atomic<int32_t> m_iMidiQueued{0};
  bool m_bDuplicateMono = false;
  std::vector<float> m_aMonoCopy;
  std::vector<float> m_aScratch;          // one zeroed slice per port beyond the chain's channels
  std::vector<float*> m_aChannelArray;    // ports, then a final null
  int32_t m_iMaxFrames = 0;
  double m_dSamplePos = 0.0;
  int32_t m_iBlockSize = 0;
  int32_t m_iChannels = 0;
  float m_fSampleRate = 0.0f;
  std::string m_sName;
  std::string m_sPath;           // the loaded library
  std::string m_sGtk2Library;    // the GTK 2 library it needs, if any
  bool m_bHeldBack = false;
  uint32_t m_iHoldsInterrupted = 0;  // the start whose interrupted plug-in this host asks for, or 0
  bool m_bOwnEditorHeldBack = false;  // while the window opens: the chain could not be written first
  bool m_bOwnEditorShown = false;     // the open window shows the plug-in's own editor
  std::string m_sToldMissing;    // the missing file the user was told of
  uint32_t m_iToldUnlisted = 0;  // the unique id the list did not hold, once told
  std::string m_sOtherPluginPath;  // a file that opened another plug-in than the record's,
  uint32_t m_iOtherPluginFor = 0;  // for this unique id
  bool m_bResumed = false;
  VstTimeInfo m_TimeInfo{};
};
