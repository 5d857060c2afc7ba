#pragma once
// A notification without arguments: a list of callbacks with subscribe and unsubscribe.
#include <functional>
#include <utility>
#include <vector>

namespace kk {

class Event {
  public:
    using Id = int;
    Id subscribe(std::function<void()> f) {
        listeners_.emplace_back(next_, std::move(f));
        return next_++;
    }
    void unsubscribe(Id id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    /// Calls every listener subscribed when the call began.
    void raise() {
        auto copy = listeners_;
        for (auto& l : copy) l.second();
    }

  private:
    std::vector<std::pair<Id, std::function<void()>>> listeners_;
    Id next_ = 1;
};

}  // namespace kk
