#pragma once

// The plug-in manager's two files in the data directory: "/vst_plugins.ini", every
// library file the last scan found with its probe outcome (for a file this host cannot
// use, why, as "<i>_reason"; for a plug-in that took the program down while it opened,
// "<i>_open_crashed = yes"; the file as it was probed, as "<i>_file") and the checksum of
// the file set, and
// "/vst_paths.ini", the search folders. The manager dialog owns one; the host
// object builds one to look a plug-in up by its unique id without showing the dialog.
// GUI thread only.

#include "modules/vsthost/VSTpluginEntry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class qelVSTPluginList {
 public:
  // Shows a box to the user (style as qelMessage).
  using MessageSink = std::function<void(int32_t style, const std::string& text)>;

  static constexpr int32_t kListVersion = 2;
  static constexpr int32_t kMaxPaths = 16;
  static constexpr const char* kListFile = "/vst_plugins.ini";
  static constexpr const char* kPathsFile = "/vst_paths.ini";
  static constexpr const char* kPathsSection = "Paths";

  // dataDir: the folder of both files (the program's data directory).
  explicit qelVSTPluginList(std::string dataDir);

  // Reads the list; with a sink, an outdated list is reported through it (then read anyway).
  void readPluginList(const MessageSink* sink = nullptr);
  // Replaces the list file with the list in memory; the old file stays when writing fails.
  bool writePluginList() const;
  void readSearchPaths();
  void writeSearchPaths() const;
  // Empties the list and deletes the list file; the folders stay.
  void forgetPluginList();

  // Probes one library file: (path, unique id out, name out, reason out) -> usable; the
  // reason says why a plug-in that opened cannot be used.
  using Probe =
      std::function<bool(const std::string& path, uint32_t& uniqueID, std::string& name, std::string& reason)>;
  // Every "*.so" file (any case) under the folders, at any depth, hidden ones included,
  // without following symbolic links to folders; in listing order, each file once (the
  // path it is first found by), however many of the folders hold it.
  static std::vector<std::string> listLibraries(const std::vector<std::string>& folders);
  // Walks the search folders; when the file set's checksum differs from the stored one,
  // or a listed file is no longer the file that was probed (replaced, rewritten, or listed
  // without its file facts), rebuilds the list (known files copied, new and changed ones
  // probed), stores the checksum and writes the list file. Answers whether the list
  // changed: the file set, or what a file probed again holds.
  bool scanForPlugins(const Probe& probe);
  // What tells one file from another at that path: size, modification time, device and
  // inode, as text; empty when the file cannot be looked at.
  static std::string fileFacts(const std::string& path);

  bool findPluginByPath(const std::string& path, VSTpluginEntry& entry) const;
  bool findPluginByID(uint32_t iID, VSTpluginEntry& entry) const;
  // The path to load for a unique id; empty for none and always for the two marker ids.
  std::string getPathByID(uint32_t iID) const;
  bool getPlugin(int32_t index, VSTpluginEntry& entry) const;
  // Marks every entry of that path unusable because the program ended while it opened it
  // (or its editor), with that reason; name gets the first one's name. False when the list
  // holds no such path.
  bool markOpenCrashed(const std::string& path, std::string& name, const char* reason = kOpenCrashedReason);
  // The plug-in at that path opened after all: its entries are usable again. True when
  // one was marked.
  bool clearOpenCrashed(const std::string& path);
  static constexpr const char* kOpenCrashedReason = "it crashed or stopped responding while it opened";
  static constexpr const char* kEditorCrashedReason = "its editor crashed or stopped responding while it opened";
  static constexpr const char* kEditorCloseCrashedReason = "its editor crashed or stopped responding while it closed";

  // Sum over every path and byte position i of i times the byte read as signed; wraps.
  static int32_t checksum(const std::vector<std::string>& paths);
  // Drops control characters, so a name or path can never start a line of its own.
  static std::string stripControls(const std::string& text);
  static bool isMarkerID(uint32_t iID);

  // The last read found the list file over the size bound and left it unread.
  bool tooLarge() const { return m_bTooLarge; }
  // What a lookup of that plug-in in such a list tells the user.
  std::string tooLargeText(const std::string& pluginName) const;

  std::string listFilePath() const { return m_sDataDir + kListFile; }
  std::string pathsFilePath() const { return m_sDataDir + kPathsFile; }

  std::vector<VSTpluginEntry> m_aPlugins;
  int32_t m_iCRC = 0;
  std::vector<std::string> m_aPaths;

 private:
  std::string m_sDataDir;
  bool m_bTooLarge = false;
};
