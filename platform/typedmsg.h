// Typed messages over the posted-message queue. A message is a struct that
// names its number and its arguments:
//
//   struct CLoadRootMsg {
//     static constexpr uint32_t kId = plt::WM_APP + 0x52D;
//     NODE* root = nullptr;
//   };
//
// posted with plt::Post(hwnd, CLoadRootMsg{root}) (or sent with plt::Send),
// and read in the window's OnMessage with
//
//   if (const auto* m = plt::ArgsOf<CLoadRootMsg>(msg)) Load(m->root);
//
// The arguments travel as their own type: a message whose number matches but
// whose arguments are of another type reads as null, never as a misread
// pointer. The arguments live until the message has been handled or dropped,
// so a struct may hold what the handler reads (shared pointers included).
//
// A poster that waits for the handler gives the message an Ack: the handler
// calls Done(), and a message dropped unhandled (its window closed) releases
// the poster the same way, when its arguments go.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/msgqueue.h"
#include "platform/waitable.h"

namespace plt {

template <class T>
struct TypedArgs final : MessageArgs {
  explicit TypedArgs(T v) : value(std::move(v)) {}
  T value;
};

template <class T>
Message MakeMessage(WindowId hwnd, T args) {
  Message m;
  m.hwnd = hwnd;
  m.message = T::kId;
  m.args = std::make_shared<const TypedArgs<T>>(std::move(args));
  return m;
}

// Queues the message; false when the window is gone.
template <class T>
bool Post(WindowId hwnd, T args) {
  return PostMessage(MakeMessage(hwnd, std::move(args)));
}

// Handles the message at once on the window's thread, or queues it there and
// waits for its answer (0 when the window is gone or drops it).
template <class T>
intptr_t Send(WindowId hwnd, T args) {
  return SendMessage(MakeMessage(hwnd, std::move(args)));
}

// The message's arguments when it is a T, otherwise null.
template <class T>
const T* ArgsOf(const Message& m) {
  if (m.message != T::kId || !m.args) return nullptr;
  const auto* a = dynamic_cast<const TypedArgs<T>*>(m.args.get());
  return a ? &a->value : nullptr;
}

// A message of a given number with arguments of type T: for the
// notifications whose number the caller chooses (IQVNotifyHolder's), where
// one type of arguments serves many numbers.
template <class T>
Message MakeMessage(WindowId hwnd, uint32_t message, T args) {
  Message m;
  m.hwnd = hwnd;
  m.message = message;
  m.args = std::make_shared<const TypedArgs<T>>(std::move(args));
  return m;
}

// The message's arguments when they are a T, whatever its number; otherwise null.
template <class T>
const T* ArgsAs(const Message& m) {
  if (!m.args) return nullptr;
  const auto* a = dynamic_cast<const TypedArgs<T>*>(m.args.get());
  return a ? &a->value : nullptr;
}

// The acknowledgement a waiting poster gets: Done() from the handler, or the
// last copy of it going (the message handled without a word, or dropped).
class Ack {
 public:
  Ack() = default;
  // An acknowledgement and the event it sets. The poster keeps only the
  // event: a copy of the Ack it kept would hold its own wait open.
  static std::pair<Ack, EventPtr> Make() {
    auto ev = std::make_shared<Event>(true, false);
    Ack a;
    a.m_token = std::make_shared<Token>(ev);
    return {std::move(a), ev};
  }
  // Whether the poster has stopped waiting (the handler may then skip its work).
  bool IsWithdrawn() const { return !m_token || m_token->ev->IsSet(); }
  void Done() const {
    if (m_token) m_token->ev->Set();
  }

 private:
  struct Token {
    explicit Token(EventPtr e) : ev(std::move(e)) {}
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() { ev->Set(); }
    EventPtr ev;
  };
  std::shared_ptr<Token> m_token;
};

// The arguments of a numbered notification whose poster waits for the
// handler: the number it carries (also in the message's lParam) and the
// acknowledgement. The number is data (a code, a side, a flag), never a
// pointer: what a handler reads through a pointer travels in a typed message
// of its own.
struct WaitArgs {
  intptr_t lParam = 0;
  Ack ack;
};

}  // namespace plt
