#pragma once

// How the engine asks the user for a file to export to or import from. The GUI
// installs a chooser built on its file selector; tests install a scripted one.

#include <functional>
#include <string>

class qelGenericGUI;

class qelFileChooser {
 public:
  // Prefix: a name to save under that only begins the names of the files the caller
  // writes; nothing is asked about the chosen file (the caller asks about its own).
  enum class Mode { Save, Open, Prefix };
  virtual ~qelFileChooser() = default;
  // Shows the selector modally over parent, the engine's window (null: none yet); save
  // mode asks before overwriting, open mode lists existing files only. Answers the chosen
  // path; empty when cancelled.
  virtual std::string choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                             const std::string& caption) = 0;
  // Whether the caller takes a chosen name (it asks about the files it would write).
  using NameCheck = std::function<bool(const std::string& path)>;
  // A name of Prefix mode that the caller checks before the choice ends: a name it does
  // not take leaves the choice to go on for another name; the path it took, or empty when
  // cancelled. Here: one Prefix choice after another; a chooser over a window of its own
  // keeps that window, and the typed name, while it asks.
  virtual std::string choosePrefix(qelGenericGUI* parent, const std::string& extension, const std::string& caption,
                                   const NameCheck& mayUse);
};

// The process-wide chooser; null while no user interface exists (every choice is then cancelled).
void qelInstallFileChooser(qelFileChooser* chooser);
qelFileChooser* qelGetFileChooser();
