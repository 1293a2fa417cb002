// Whether the program is in the middle of something that work arriving from outside (a file
// handed over by a second start) must not cut into: a command of the menus or the toolbar (an
// import, a search, a conversion, printing ...), a modal question or dialog, the reopening of
// files at start. Such work waits until the program is idle again.
#pragma once

#include <functional>

namespace trovel::gui {

class BusyState {
public:
    // Keeps the program busy while it lives; scopes nest. A null state makes it do nothing.
    class Scope {
    public:
        explicit Scope(BusyState* state) : state_(state)
        {
            if (state_) ++state_->depth_;
        }
        ~Scope()
        {
            if (state_ && --state_->depth_ == 0 && state_->onIdle) state_->onIdle();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyState* state_;
    };

    bool busy() const { return depth_ > 0; }

    // Called each time the last scope ends.
    std::function<void()> onIdle;

private:
    int depth_ = 0;
};

}  // namespace trovel::gui
