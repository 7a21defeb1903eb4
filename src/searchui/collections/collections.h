// The store of the user's collections (`VCollections`): read once at start-up
// from the collection files of its folder, one file per collection
// (collection_file.h), written on every change, the file deleted with the
// collection. Every change posts kCollectionsChangedNotification. Failures
// are logged under "Collections" and shown in an alert; the operation then
// answers false. The program makes one and registers it as
// searchui::Collections. Main thread only.
//
//   VCollections store({toolkit, notifications, Folders::userData() / "Collections"});
//   store.addCollection("Gospels", {john, mark});  // writes Gospels.qelcol
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frontend/searchui.h"

namespace platform {
class NotificationCenter;
}
namespace platform::ui {
class Toolkit;
}

namespace searchui {

struct CollectionsServices {
  platform::ui::Toolkit& toolkit;  // alerts
  platform::NotificationCenter& notifications;
  std::filesystem::path collectionsPath;
};

class VCollections final : public Collections {
 public:
  // Reads every collection file of the folder (a missing folder gives an
  // empty store; it is made at the first write).
  explicit VCollections(CollectionsServices services);
  VCollections(const VCollections&) = delete;
  VCollections& operator=(const VCollections&) = delete;

  std::vector<std::string> userDefinedCollectionsList() const override;
  std::size_t userDefinedCollectionCount() const override { return collections_.size(); }
  std::optional<std::vector<std::string>> resourceIDsInCollection(const std::string& name) const override;
  // Through the registered catalogue (none registered: nothing).
  Resources resourcesInCollection(const std::string& name) const override;
  std::string resourceNameInCollection(const std::string& name, int index) const override;
  std::string resourceIDInCollection(const std::string& name, int index) const override;
  bool collectionNameExists(const std::string& name) const override;
  std::optional<std::string> collectionOwningFileOf(const std::string& name) const override;

  // Refuses, with nothing written, stored or posted, the two reserved names
  // and names that cannot be written to a file (empty, or holding NUL or
  // another character XML cannot hold). Resources without an ID are left
  // out. A failed write still stores the collection and posts.
  bool addCollection(const std::string& name, const Resources& resources) override;
  // Removes the old file, then adds under the new name; posts twice. A new
  // name that addCollection would refuse is refused first, so nothing is
  // lost; a failed removal keeps the old collection and posts nothing.
  bool modifyCollection(const std::string& oldName, const std::string& newName, const Resources& resources) override;
  bool replaceCaseInsensitiveCollection(const std::string& name, const Resources& resources) override;
  bool removeCollection(const std::string& name) override;
  bool removeCaseInsensitiveCollection(const std::string& name) override;

  // Reads one collection file into the store (start-up does it for each);
  // a file the reader refuses changes nothing.
  void loadCollectionFromFile(const std::filesystem::path& file);

  const std::filesystem::path& collectionsPath() const { return services_.collectionsPath; }

 private:
  // The name's file in the folder; empty for a name that has none.
  std::filesystem::path fileFor(const std::string& name) const;
  // The first stored name equal to `name` ignoring case, in key order.
  const std::string* findIgnoringCase(const std::string& name) const;
  // Removes the name's file; a failure is logged and shown (the message
  // for deleting or for modifying). A missing file counts as removed.
  bool removeFile(const std::string& name, bool deleting);
  void alert(const std::string& identifier, const std::string& message, const std::string& information);
  void postChanged();

  CollectionsServices services_;
  std::map<std::string, std::vector<std::string>> collections_;
};

}  // namespace searchui
