// Another program that drags and drops with XDND, for the X11 tests: a drag
// source that offers text (and may serve it badly, as a hostile program
// would) and a drop target that reads what is dropped on it. Its calls block
// while it waits for answers, so a test runs it in a process of its own
// while our loop runs in the test's. No X11 types here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

class X11DndPeer {
public:
    static std::unique_ptr<X11DndPeer> Open(const std::string& display, std::string* error);
    ~X11DndPeer();
    X11DndPeer(const X11DndPeer&) = delete;
    X11DndPeer& operator=(const X11DndPeer&) = delete;

    // ---- as a drag source
    // How the text is served when the target asks for it.
    enum class Serving {
        Whole,          // in one property
        Silent,         // never answered
        IncrOverLimit,  // an incremental transfer announcing `announced` bytes, then pieces of the text
        IncrEndless,    // an incremental transfer announcing the text's size, then pieces without end
    };
    struct Offer {
        std::vector<std::string> types{"text/plain;charset=utf-8"};
        std::string bytes;
        Serving serving = Serving::Whole;
        unsigned long announced = 0;
    };
    struct Answer {
        int statuses = 0;          // XdndStatus messages received
        std::vector<bool> accepted; // per position, in order
        std::string action;        // of the last status
        int requests = 0;          // conversions of XdndSelection asked for
        bool finished = false;
        bool success = false;
        std::string finishedAction;
    };
    // The window under the point that carries XdndAware, 0 if none.
    unsigned long AwareWindowAt(CPoint screenPt, int* version);
    // Enters the target, moves along `path` (each position waits for its
    // answer) and drops at the end when the last answer accepted; serves the
    // text as `offer` says and waits up to timeoutMs for the end.
    Answer Drag(unsigned long target, const std::vector<CPoint>& path, bool copy, const Offer& offer, int timeoutMs);

    // ---- as a drop target
    struct Received {
        bool entered = false;
        std::vector<std::string> types;
        int positions = 0;
        std::string action;        // asked for in the last position
        bool left = false;         // the source left without dropping
        bool dropped = false;
        std::string type;          // of the text read
        std::string text;
        bool finishedSent = false;
    };
    // Shows a window over `rect` that takes drops.
    bool ShowDropWindow(const CRect& rect);
    unsigned long DropWindow() const;
    // Answers drags over the window (accepting each position) until one is
    // dropped and read, or leaves, or timeoutMs passes.
    Received ReceiveDrop(int timeoutMs);

private:
    X11DndPeer() = default;
    struct State;
    std::unique_ptr<State> m;
};
