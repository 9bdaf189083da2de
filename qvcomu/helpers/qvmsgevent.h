// A window's private messages as typed wx events. Each message is a struct
// with its number and its arguments (platform/typedmsg.h):
//
//   struct CClearPlaceholderMsg {
//     static constexpr uint32_t kId = plt::WM_APP + 0x5B4;
//     NODE* node = nullptr;
//   };
//
// and reaches its window as a CQVMsgEvent<CClearPlaceholderMsg>, whose id is
// the message's number and whose Args() are the struct:
//
//   m_msgs.Bind<CClearPlaceholderMsg>(this, &CMyWnd::OnClearPlaceholder);
//   void CMyWnd::OnClearPlaceholder(CQVMsgEvent<CClearPlaceholderMsg>& ev) { ... ev.Args().node ... }
//
// Workers and the engine post such messages by window id (plt::Post); a
// window that is also a plt::Window hands what arrives to its router
// (CQVMsgRouter::Dispatch in its OnMessage), which turns each typed message
// it was told about into its event and has the window handle it. Between
// windows of the window layer QVPostMsg queues the event itself and
// QVSendMsg handles it at once. A message the router was not told about,
// or one whose arguments are of another type, is not handled.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"

template <class T>
class CQVMsgEvent : public wxEvent {
 public:
  static wxEventTypeTag<CQVMsgEvent> EventType() {
    static const wxEventTypeTag<CQVMsgEvent> type(wxNewEventType());
    return type;
  }

  explicit CQVMsgEvent(T args) : wxEvent(int(T::kId), EventType()), m_args(std::move(args)) {}
  wxEvent* Clone() const override { return new CQVMsgEvent(*this); }

  static constexpr uint32_t GetMsg() { return T::kId; }
  const T& Args() const { return m_args; }
  // The answer of a sent message.
  void SetResult(intptr_t result) { m_nResult = result; }
  intptr_t GetResult() const { return m_nResult; }

 private:
  T m_args;
  intptr_t m_nResult = 0;
};

// Turns the typed messages a window takes into its events.
class CQVMsgRouter {
 public:
  explicit CQVMsgRouter(wxEvtHandler* owner) : m_pOwner(owner) {}
  CQVMsgRouter(const CQVMsgRouter&) = delete;
  CQVMsgRouter& operator=(const CQVMsgRouter&) = delete;

  // The window takes T, handled by its method.
  template <class T, class W>
  void Bind(W* wnd, void (W::*handler)(CQVMsgEvent<T>&)) {
    m_pOwner->Bind(CQVMsgEvent<T>::EventType(), handler, wnd);
    m_routes[T::kId] = [this](const plt::Message& m) -> std::optional<intptr_t> {
      const T* args = plt::ArgsOf<T>(m);
      if (!args) return std::nullopt;
      CQVMsgEvent<T> ev(*args);
      ev.SetEventObject(m_pOwner);
      m_pOwner->ProcessEvent(ev);
      return ev.GetResult();
    };
  }

  // The answer when the message is one the window takes, with arguments of
  // its type; nothing otherwise.
  std::optional<intptr_t> Dispatch(const plt::Message& m) const {
    auto it = m_routes.find(m.message);
    if (it == m_routes.end()) return std::nullopt;
    return it->second(m);
  }

 private:
  wxEvtHandler* m_pOwner;
  std::map<uint32_t, std::function<std::optional<intptr_t>(const plt::Message&)>> m_routes;
};

// Queues the message's event for the window's next event pass.
template <class T>
void QVPostMsg(wxEvtHandler* wnd, T args) {
  if (wnd) wxQueueEvent(wnd, new CQVMsgEvent<T>(std::move(args)));
}

// Handles the message's event now and gives the answer (0 when unhandled).
template <class T>
intptr_t QVSendMsg(wxEvtHandler* wnd, T args) {
  if (!wnd) return 0;
  CQVMsgEvent<T> ev(std::move(args));
  ev.SetEventObject(wnd);
  wnd->ProcessEvent(ev);
  return ev.GetResult();
}
