// What a comparison kind asks of the application that registers every open
// item: find or build the item under a key, give a use back, and the owner
// the facades a kind builds are handed. The application facade answers;
// the kinds sit below it and reach it only here.
#pragma once

#include <cstdint>
#include <functional>

class COstrelAppFcd;
class COstrelBase;
class NODE;
struct tagOpenKey;

class IOpenItemHost {
 public:
  virtual ~IOpenItemHost() = default;

  // The process-wide host, made on first use (the application facade).
  static IOpenItemHost* Get();

  // The item registered under the key, found with one more use or built by
  // `create` and entered with one.
  virtual COstrelBase* AcquireOpenItem(const tagOpenKey& key, NODE* node, COstrelBase* requester,
                                       const std::function<COstrelBase*(NODE*)>& create) = 0;
  // Gives back a use of the item.
  virtual int32_t Close(COstrelBase* item, COstrelBase* other, uint32_t flags) = 0;
  // The owner of the facades the kinds build.
  virtual COstrelAppFcd* GetItemOwner() = 0;
};
