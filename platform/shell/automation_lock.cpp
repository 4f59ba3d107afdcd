// The program's automation lock count and who is in control of the program.
// One user-interface thread changes them, so plain counters serve.
#include <cassert>
#include <utility>

#include "platform/shell/automation.h"

namespace automation {
namespace {

struct LockState {
    long count = 0;
    bool userControl = true;   // a start by a client turns it off
    std::function<void()> releaseAll;
};

LockState& State() {
    static LockState state;
    return state;
}

}  // namespace

void LockApp() { ++State().count; }

void UnlockApp() {
    LockState& s = State();
    assert(s.count > 0 && "unlock without a lock");
    if (s.count <= 0) return;
    if (--s.count > 0 || s.userControl) return;
    // The client that started us has let go: from now on the program is the
    // user's, whatever the handler decides about the window.
    s.userControl = true;
    if (s.releaseAll) {
        std::function<void()> handler = s.releaseAll;   // it may replace itself
        handler();
    }
}

long LockCount() { return State().count; }
bool UserControl() { return State().userControl; }
void SetUserControl(bool userControl) { State().userControl = userControl; }
void SetReleaseAllHandler(std::function<void()> handler) { State().releaseAll = std::move(handler); }

}  // namespace automation
