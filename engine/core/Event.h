#pragma once
// A multicast event. Subscribing returns a token to unsubscribe with; handlers may subscribe or
// unsubscribe (themselves or others) while the event is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionToken Subscribe(Handler handler) {
    SubscriptionToken t = ++_next;
    _handlers.push_back({t, std::move(handler)});
    return t;
  }
  void Unsubscribe(SubscriptionToken token) {
    for (auto& h : _handlers)
      if (h.token == token) h.token = 0;  // removed after the current raise, if any
    if (_raising == 0) Compact();
  }
  void Invoke(Args... args) {
    ++_raising;
    // Handlers added during this raise are not called until the next one.
    size_t n = _handlers.size();
    for (size_t i = 0; i < n; ++i) {
      if (_handlers[i].token == 0) continue;
      Handler h = _handlers[i].fn;  // the vector may grow inside the call
      h(args...);
    }
    --_raising;
    if (_raising == 0) Compact();
  }
  void Clear() {
    for (auto& h : _handlers) h.token = 0;
    if (_raising == 0) Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& h : _handlers) n += h.token != 0;
    return n;
  }

 private:
  struct Entry {
    SubscriptionToken token;
    Handler fn;
  };
  void Compact() {
    std::erase_if(_handlers, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> _handlers;
  SubscriptionToken _next = 0;
  int _raising = 0;
};

}  // namespace engine
