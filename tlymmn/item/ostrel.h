// The notification interface that every comparison item and the application
// facade implement: the events an item raises while it works. Every event is
// empty here; the facade passes each to the items registered for the
// raiser's kind and node.
#pragma once

#include <cstdint>

#include "qvcom/base/qvobject.h"
#include "tlymcom/vocab/syncvocab.h"

// Forward declarations are enough because the events take these types only by pointer or
// reference; an implementer includes the full headers itself.
class COstrelBase;
class CQVThread;
class NODE;
struct tagRetParam;

// What a save-updates-as run tells the notifications: which kind of output it
// writes. The writers extend it.
struct SAVEUPDATES_AS {
  // Points to a shared vocabulary object and does not own it. It is never null by default, which
  // GetType relies on when it dereferences it.
  const UPDATESTYPE* m_pType = &UPDATESTYPE::Pending;
  // Lets an extended parameter object be destroyed through this base, and makes the type
  // polymorphic so that a receiver can dynamic_cast to the writer's own type.
  virtual ~SAVEUPDATES_AS() = default;
  const UPDATESTYPE& GetType() const { return *m_pType; }
};

// Because each body is empty, an implementer overrides just the events it cares about. Begin
// events name the node the work starts on; the Ending events leave it out and carry the result
// code instead. A changed signature in a derived class without the override keyword would compile
// as a new function and never be called.
class COstrel : public CQVObject {
 public:
  ~COstrel() override = default;

  // The one event with a result; the default 0 is what an implementer that ignores the connection
  // reports.
  virtual int32_t OnRepositoryConnect() { return 0; }
  virtual void OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) {}
  virtual void OnClearComparison(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnClearSettings(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  // This name is overloaded by a protected form further down. A derived class that overrides one
  // form hides the other from lookup by name in that class, unless it adds a using declaration.
  virtual void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) {}
  virtual void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  virtual void OnRecompareBegin(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnRecompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  virtual void OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnRecompareColEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  virtual void OnGenerateSyncScriptBegin(COstrelBase* item, NODE* node, CQVThread* thread,
                                         const SAVEUPDATES_AS* saveAs) {}
  virtual void OnGenerateSyncScriptEnding(COstrelBase* item, CQVThread* thread, int32_t rc,
                                          const SAVEUPDATES_AS* saveAs) {}
  virtual void OnSaveBegin(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnSaveEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  // Has the same parameters as OnSaveEnding but is a separate event, so overriding one does not
  // catch the other.
  virtual void OnSaveEndingNA(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  virtual void OnSyncItemsBegin(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnSyncItemsEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  virtual void OnUnsyncItemsBegin(COstrelBase* item, NODE* node, CQVThread* thread) {}
  virtual void OnUnsyncItemsEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {}
  virtual void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) {}
  virtual void OnFirstDifference(COstrelBase* item, CQVThread* thread) {}
  virtual void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) {}
  virtual void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) {}
  // The four update events also carry the update type, so a receiver has to tell them apart by
  // side and type together, not by side alone.
  virtual void OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {}
  virtual void OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {}
  virtual void OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {}
  virtual void OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {}

 protected:
  // These forms carry no item and are protected, so code outside the class hierarchy cannot raise
  // them through a COstrel pointer.
  virtual void OnCompareBegin(CQVThread* thread, const tagRetParam& param) {}
  virtual void OnCompareEnding(CQVThread* thread, const tagRetParam& param, int32_t rc) {}
  virtual void OnRecompareEnding(CQVThread* thread, int32_t rc) {}
};
