// An explorer page whose node's root closes gives way to a page that shows
// nothing, so that the closing root's items go with it.
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

int32_t COstrelAppFcd::ReplaceBrowserNA(IOstrelItemWnd* page) {
  if (!page || !page->IsBrowser() || !page->GetNode() || !m_pTabs) return 0;
  tagOpenKey key;
  tagOpenVal val;
  m_lockOpen.AcquireWriteLock();
  auto it = m_mapOpen.begin();
  while (it != m_mapOpen.end() && !(it->first.m_bBrowser && it->second.m_pWnd == page)) ++it;
  if (it != m_mapOpen.end()) {
    key = it->first;
    val = it->second;
    m_mapOpen.erase(it);
  }
  m_lockOpen.ReleaseWriteLock();
  if (!val.m_pWnd) return 0;
  page->SetBrowser(false);
  // The new page is made without the node: an item of the closing root
  // would hold the root's facade open.
  IOstrelItemWnd* blank = AcquireWnd(nullptr, key);
  if (!blank || !m_pTabs->ReplaceTabpg(page, blank)) {
    if (blank) Close(blank);
    // The old page stays where it was, as it was.
    page->SetBrowser(true);
    m_lockOpen.AcquireWriteLock();
    m_mapOpen[key] = val;
    m_lockOpen.ReleaseWriteLock();
    return 0;
  }
  tagDeleteVal old;
  old.m_pItem = val.m_pItem;
  old.m_pWnd = page;
  AddToClose(old);
  return 1;
}
