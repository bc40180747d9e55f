/*
 * Checks the list that qelImpulseList builds from folder trees, and the name that a pick resolves
 * to. FakeLister turns path strings into an in-memory tree rooted at "/imp/", and TwoTrees puts
 * two of those behind "/user/" and "/ship/" so that merging can be tested. One test runs the plain
 * qelDirectoryLister over a temporary folder, because a link loop needs a real file system.
 * Expected results are compared as pairs of shown text and relative path, which rows() extracts
 * from the built items, so order matters in each comparison.
 */
#include "gui/panels/effects/qelDirectoryLister.h"
#include "gui/panels/effects/qelImpulseList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

// A folder tree given as "path/" (folder), "path" (file) and "path@" (link to a folder).
class FakeLister : public qelDirectoryLister {
 public:
  // Files each path under its parent: "Sub/Plate.ewav" becomes the entry "Plate.ewav" of
  // "/imp/Sub/". Parents are not created from their children, so "Sub/" must be given as well, or
  // the listing of "/imp/" would not mention it. A path must not be empty, since its last
  // character is read.
  explicit FakeLister(std::vector<std::string> paths) {
    for (std::string p : paths) {
      Entry e;
      if (p.back() == '/') {
        e.isDirectory = true;
        // The marker goes before the split below; with it left on, "Sub/" would split into the
        // parent "Sub/" and an empty name.
        p.pop_back();
      } else if (p.back() == '@') {
        e.isDirectory = true;
        e.isLink = true;
        p.pop_back();
      }
      const size_t slash = p.rfind('/');
      const std::string parent = slash == std::string::npos ? "" : p.substr(0, slash + 1);
      e.name = p.substr(slash == std::string::npos ? 0 : slash + 1);
      tree_["/imp/" + parent].push_back(e);
    }
  }
  // Keys end in a slash, so a folder asked for without one finds nothing. The call is counted
  // before the lookup, which means that unknown folders are counted too.
  std::vector<Entry> list(const std::string& folder) const override {
    ++calls_[folder];
    auto it = tree_.find(folder);
    if (it == tree_.end()) return {};
    std::vector<Entry> reversed(it->second.rbegin(), it->second.rend());  // the order must not matter
    return reversed;
  }
  // Mutable because list() is const; a test reads it to prove that a folder was never asked for.
  mutable std::map<std::string, int> calls_;

 private:
  std::map<std::string, std::vector<Entry>> tree_;
};

std::vector<std::pair<std::string, std::string>> rows(const std::vector<qelImpulseList::Item>& items) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& i : items) out.emplace_back(i.text.utf8_string(), i.extra.utf8_string());
  return out;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

TEST(ImpulseList, SubFoldersFirstThenFilesEwavBeforeWav) {
  FakeLister lister({"Hall.ewav", "Room.wav", "Sub/", "Sub/Plate.ewav"});
  EXPECT_EQ(rows(qelImpulseList::build("/imp", lister)),
            (Rows{{"Sub | Plate", "Sub/Plate.ewav"}, {"Hall", "Hall.ewav"}, {"Room.wav", "Room.wav"}}));
  // A trailing separator changes nothing.
  EXPECT_EQ(qelImpulseList::build("/imp/", lister).size(), 3u);
}

TEST(ImpulseList, ExtensionsInAnyCaseTextKeepsThem) {
  // The last four must drop out: a text file, a name without a dot, a bare extension with no stem,
  // and a name whose last extension is "bak". The two kept show their full names, whereas a
  // lower-case ".ewav" is cut from the text, as with "Hall.ewav" above.
  FakeLister lister({"Big.EWAV", "Small.WaV", "notes.txt", "wav", ".ewav", "x.ewav.bak"});
  EXPECT_EQ(rows(qelImpulseList::build("/imp", lister)), (Rows{{"Big.EWAV", "Big.EWAV"}, {"Small.WaV", "Small.WaV"}}));
}

TEST(ImpulseList, EachLevelSortedByNameHiddenIncluded) {
  // The input is deliberately unsorted. Folders come before files inside each folder as well, so
  // "a/deep/d.wav" precedes "a/c.wav" although "c" sorts before "deep".
  FakeLister lister({"b/", "b/z.wav", "b/a.wav", "a/", "a/deep/", "a/deep/d.wav", "a/c.wav", ".h/", ".h/h.wav",
                     ".hidden.wav", "m.wav"});
  EXPECT_EQ(rows(qelImpulseList::build("/imp", lister)),
            (Rows{{".h | h.wav", ".h/h.wav"},
                  {"a | deep | d.wav", "a/deep/d.wav"},
                  {"a | c.wav", "a/c.wav"},
                  {"b | a.wav", "b/a.wav"},
                  {"b | z.wav", "b/z.wav"},
                  {".hidden.wav", ".hidden.wav"},
                  {"m.wav", "m.wav"}}));
}

TEST(ImpulseList, LinkedFoldersAreNotFollowed) {
  // The link has a file behind it, so following it would add a row for "loop/x.wav".
  FakeLister lister({"loop@", "loop/x.wav", "real/", "real/y.wav"});
  EXPECT_EQ(rows(qelImpulseList::build("/imp", lister)), (Rows{{"real | y.wav", "real/y.wav"}}));
  // The row check alone would also pass if the folder were read and its content dropped; this
  // shows it was not even listed.
  EXPECT_EQ(lister.calls_.count("/imp/loop/"), 0u);
}

TEST(ImpulseList, MissingFolderGivesNothing) {
  FakeLister lister({});
  EXPECT_TRUE(qelImpulseList::build("/nowhere", lister).empty());
}

TEST(ImpulseList, RealFolderWithALinkLoop) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("qel_impulses_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Sub");
  std::ofstream(root / "Hall.ewav") << "x";
  std::ofstream(root / "Sub" / "Plate.ewav") << "x";
  fs::create_directory_symlink(root, root / "Sub" / "again");  // would recurse for ever
  const auto items = qelImpulseList::build(root.string(), qelDirectoryLister());
  // Removed before the comparison, so that a mismatch leaves nothing behind. The items are already
  // built by now, and remove_all deletes the link itself without following it.
  fs::remove_all(root);
  EXPECT_EQ(rows(items), (Rows{{"Sub | Plate", "Sub/Plate.ewav"}, {"Hall", "Hall.ewav"}}));
}

TEST(ImpulseList, PickSendsTheListedItemOrThePickedFileOrNothing) {
  // A listed item wins over the selector's file when both are given.
  EXPECT_EQ(qelImpulseList::pickedName("Sub/Plate.ewav", "New.wav"), "Sub/Plate.ewav");
  // Copied in after the panel was built: not listed, but picked in the selector.
  EXPECT_EQ(qelImpulseList::pickedName("", "New.wav"), "New.wav");
  EXPECT_EQ(qelImpulseList::pickedName("", ""), "");
  // A picked name that climbs out of its folder yields the same empty answer as no pick.
  EXPECT_EQ(qelImpulseList::pickedName("", "../../etc/x.wav"), "");
}

}  // namespace

namespace {
// The user's tree under "/user/", the shipped one under "/ship/".
class TwoTrees : public qelDirectoryLister {
 public:
  TwoTrees(std::vector<std::string> user, std::vector<std::string> shipped) : user_(user), shipped_(shipped) {}
  std::vector<Entry> list(const std::string& folder) const override {
    // Swaps the root for the one FakeLister uses: "/ship/Collection/" is looked up as
    // "/imp/Collection/" in the shipped tree. A folder under neither root lists as empty.
    for (auto [prefix, tree] : {std::pair{"/user/", &user_}, std::pair{"/ship/", &shipped_}})
      if (folder.rfind(prefix, 0) == 0) return tree->list("/imp/" + folder.substr(std::string(prefix).size()));
    return {};
  }

 private:
  FakeLister user_, shipped_;
};
}  // namespace

TEST(ImpulseList, TheUsersAndTheShippedTreesMergeIntoOneSortedList) {
  // "Default 4x12.ewav" and "Collection/Duskan/" stand in both trees: the file must give one row,
  // and the folder must show the files of both sides together.
  TwoTrees trees({"Mine.wav", "Default 4x12.ewav", "Collection/", "Collection/Duskan/", "Collection/Duskan/Own.ewav"},
                 {"Default 4x12.ewav", "Collection/", "Collection/Duskan/", "Collection/Duskan/sm57 (b).ewav",
                  "Collection/Tarn/", "Collection/Tarn/u87.ewav"});
  EXPECT_EQ(rows(qelImpulseList::build(std::vector<std::string>{"/user", "/ship"}, trees)),
            (Rows{{"Collection | Duskan | Own", "Collection/Duskan/Own.ewav"},
                  {"Collection | Duskan | sm57 (b)", "Collection/Duskan/sm57 (b).ewav"},
                  {"Collection | Tarn | u87", "Collection/Tarn/u87.ewav"},
                  {"Default 4x12", "Default 4x12.ewav"},
                  {"Mine.wav", "Mine.wav"}}))
      << "each relative path once, folders merged level by level";
}

TEST(ImpulseList, ASameNamedEntryOfTheUsersTreeDecidesWhatItIs) {
  // The user's "Cab" is a file, the shipped one a folder: the user's entry stands.
  TwoTrees trees({"Cab.wav"}, {"Cab.wav/", "Cab.wav/inner.wav"});
  // The user's root is passed first. No row for "Cab.wav/inner.wav" may appear, since the name is
  // already settled as a file.
  EXPECT_EQ(rows(qelImpulseList::build(std::vector<std::string>{"/user", "/ship"}, trees)),
            (Rows{{"Cab.wav", "Cab.wav"}}));
}
