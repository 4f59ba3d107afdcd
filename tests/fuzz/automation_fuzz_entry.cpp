// Any bytes as a run of bus traffic for the automation server's call table:
// calls from a few connections (and from none), connections leaving the bus,
// the ends of message-loop turns and watches that cannot be set up. The first
// byte chooses a table serving one creation (even) or any number (odd).
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell/automation_objects.h"
#include "tests/fuzz/fuzz_entries.h"

namespace {

using namespace automation;

// Sender picks one of these three names or, on the extra index, an empty sender.
constexpr int kClients = 3;

// Reads the input a byte at a time; zeros once it is used up.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return size_ == 0; }
    std::uint8_t Next() {
        // Zeros once the bytes run out keep later reads defined. Each of these zeros makes Step
        // choose a call.
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    std::string Text(size_t longest) {
        // The length is one byte modulo longest + 1, capped at the bytes remaining. With longest
        // 12 and a byte of 30, the text is 4 characters.
        std::string text(std::min<size_t>(Next() % (longest + 1), size_), '\0');
        for (char& c : text) c = char(Next());
        return text;
    }

private:
    const std::uint8_t* data_;
    size_t size_;
};

// What the program's objects and the bus's watches do, counted.
struct Traffic {
    // Each of these counters is changed only through the global traffic pointer, by FuzzObject,
    // FuzzWatch and the callbacks set in Run and FuzzAutomationCalls.
    long liveObjects = 0;
    std::vector<std::pair<std::string, std::string>> watches;   // client, path
    bool watchFails = false;
    int creations = 0;
    int releaseAllCalls = 0;
    bool reachedZero = false;
};
// Set only while FuzzAutomationCalls runs. FuzzObject and FuzzWatch dereference it in their
// constructors and destructors.
Traffic* traffic = nullptr;

class FuzzObject : public CAutomationObject {
public:
    FuzzObject() {
        // Each live object holds one app lock. The destructor gives it back and records when the
        // lock count reaches zero, which End compares with releaseAllCalls.
        LockApp();
        ++traffic->liveObjects;
    }
    ~FuzzObject() override {
        --traffic->liveObjects;
        UnlockApp();
        if (LockCount() == 0) traffic->reachedZero = true;
    }
};

class FuzzWatch : public ClientWatch {
public:
    FuzzWatch(std::string client, std::string path) : entry_{std::move(client), std::move(path)} {
        traffic->watches.push_back(entry_);
    }
    ~FuzzWatch() override {
        auto& w = traffic->watches;
        // Removes the first equal client and path entry.
        w.erase(std::find(w.begin(), w.end(), entry_));
    }

private:
    std::pair<std::string, std::string> entry_;
};

// What the table should hold: each object's holder and whether it is on its
// way out.
struct Expected {
    std::string holder;
    bool releasing = false;
};

class Run {
public:
    explicit Run(bool oneCreation)
        : oneCreation_(oneCreation),
          table_([] { return std::make_unique<FuzzObject>(); },
                 [](const std::string& client, const std::string& path) -> std::unique_ptr<ClientWatch> {
                     // Toggling watchFails makes every watch request fail, and Created checks that
                     // no creation then succeeds.
                     if (traffic->watchFails) return nullptr;
                     return std::make_unique<FuzzWatch>(client, path);
                 },
                 [] { ++traffic->creations; }, oneCreation) {
        // Every client gets a fresh bus name before the first step.
        for (int k = 0; k < kClients; ++k) Reconnect(k);
    }

    void Step(ByteReader& in) {
        // Three of the six choices are calls, and the rest are a client leaving, a turn ending or
        // watch failure toggling. The counts are checked after every step.
        switch (in.Next() % 6) {
            case 0: case 1: case 2: Call(in); break;
            case 3: Leave(in.Next() % kClients); break;
            case 4: EndTurn(); break;
            case 5: traffic->watchFails = !traffic->watchFails; break;
        }
        CheckCounts();
    }

    void End() {
        EndTurn();
        CheckCounts();
        table_.Clear();
        // After the final turn, Clear must drop every object, lock and watch.
        FuzzCheck(table_.Count() == 0 && traffic->liveObjects == 0 && LockCount() == 0 && traffic->watches.empty(),
                  "clearing leaves no object, lock or watch");
        FuzzCheck(traffic->releaseAllCalls == (traffic->reachedZero ? 1 : 0),
                  "the program is let go once, when its last object goes");
    }

private:
    // The names run ":1.1", ":1.2" and so on, and nextName_ only grows, so no name is ever reused.
    void Reconnect(int k) { names_[k] = ":1." + std::to_string(nextName_++); }

    std::string Sender(ByteReader& in) {
        const int k = in.Next() % (kClients + 1);
        return k == kClients ? std::string() : names_[k];
    }

    // The paths of objects made in this run (held or released) and one
    // that never was.
    std::string ObjectPath(ByteReader& in) {
        // made_ keeps released paths too, so calls also reach objects that are gone. The extra
        // index gives an "/Object0" path, which Created never records.
        const size_t k = in.Next() % (made_.size() + 1);
        return k < made_.size() ? made_[k] : std::string(kFactoryPath) + "/Object0";
    }

    std::string Path(ByteReader& in) {
        switch (in.Next() % 8) {
            case 0: case 1: return kFactoryPath;
            case 2: case 3: return ObjectPath(in);
            case 4: return std::string(kFactoryPath) + "/" + in.Text(12);
            case 5: return "/";
            case 6: return ObjectPath(in) + "/x";
            default: return in.Text(40);
        }
    }

    template <size_t N>
    static std::string Pick(ByteReader& in, const char* const (&choices)[N], size_t longest) {
        // The extra index beyond the listed choices gives random text of up to longest bytes.
        const size_t k = in.Next() % (N + 1);
        return k < N ? std::string(choices[k]) : in.Text(longest);
    }

    void Call(ByteReader& in) {
        IncomingCall call;
        call.sender = Sender(in);
        call.path = Path(in);
        static const char* const interfaces[] = {kFactoryInterface, kPropertiesInterface, kIntrospectableInterface,
                                                 "", "org.freedesktop.DBus.Peer"};
        static const char* const members[] = {"CreateObject", "Release", "Get", "GetAll", "Set", "Introspect"};
        static const char* const signatures[] = {"", "o", "s", "ss", "oo"};
        call.interface = Pick(in, interfaces, 40);
        call.member = Pick(in, members, 20);
        call.signature = Pick(in, signatures, 4);
        // Three in four arguments name a made object or "/Object0", and the rest are any path.
        if (call.signature == "o") call.argument = in.Next() % 4 ? ObjectPath(in) : Path(in);

        const size_t countBefore = table_.Count();
        const int creationsBefore = traffic->creations;
        const Answer answer = table_.Handle(call);
        CheckAnswer(call, answer);
        if (!answer.ok()) {
            FuzzCheck(table_.Count() == countBefore && traffic->creations == creationsBefore,
                      "a refused call creates nothing");
            return;
        }
        // An accepted call either created an object, released one through the factory, or returned
        // the introspection text.
        if (answer.valueType == 'o') Created(call, answer);
        else if (call.member == "Release" && call.interface == kFactoryInterface) Released(call);
        else FuzzCheck(answer.valueType == 's' && call.member == "Introspect", "only the factory's description answers");
    }

    void CheckAnswer(const IncomingCall& call, const Answer& answer) {
        const std::string objectPrefix = std::string(kFactoryPath) + "/";
        // The path must be strictly longer than the prefix and start with it, so kFactoryPath +
        // "/x" counts and kFactoryPath + "/" does not.
        const bool onObject = call.path.size() > objectPrefix.size() && call.path.rfind(objectPrefix, 0) == 0;
        if (!onObject) return;
        auto it = expected_.find(call.path);
        // A caller holds the object when the path is known, the sender is non-empty and matches
        // its holder, and the object is not being released.
        const bool holder = it != expected_.end() && !call.sender.empty() && it->second.holder == call.sender &&
                            !it->second.releasing;
        FuzzCheck(!answer.ok(), "an object answers no call");
        FuzzCheck((answer.error == kUnknownObject) == !holder,
                  "only the holder reaches its object; to anyone else it is not there");
    }

    void Created(const IncomingCall& call, const Answer& answer) {
        FuzzCheck(call.path == kFactoryPath && call.interface == kFactoryInterface && call.member == "CreateObject" &&
                      call.signature.empty() && !call.sender.empty() && !traffic->watchFails,
                  "only CreateObject() from a sender that can be watched creates");
        FuzzCheck(!expected_.count(answer.value), "a new object gets a path of its own");
        FuzzCheck(!oneCreation_ || made_.empty(), "a copy serving one creation makes one object");
        FuzzCheck(table_.HolderOf(answer.value) == call.sender, "the creator holds the new object");
        // Later checks compare the table against this record of the new object.
        expected_[answer.value] = Expected{call.sender, false};
        made_.push_back(answer.value);
    }

    void Released(const IncomingCall& call) {
        auto it = expected_.find(call.argument);
        FuzzCheck(call.path == kFactoryPath && call.signature == "o" && it != expected_.end() &&
                      it->second.holder == call.sender && !it->second.releasing,
                  "only the holder releases an object, once");
        // The object stays in expected_ until EndTurn and is only marked as releasing here.
        it->second.releasing = true;
    }

    void Leave(int k) {
        // The paths are copied first, so table_.ClientGone is never called while this loop is
        // still reading traffic->watches, which FuzzWatch destructors erase from.
        std::vector<std::string> paths;
        for (const auto& [client, path] : traffic->watches)
            if (client == names_[k]) paths.push_back(path);
        for (const std::string& path : paths) table_.ClientGone(path);
        for (auto& [path, e] : expected_)
            if (e.holder == names_[k]) e.releasing = true;
        Reconnect(k);   // a name on the bus is never given again
    }

    // Every object is checked as a turn ends, not after every step: that made
    // a run quadratic in its objects. A call that wrongly changed an object is
    // still caught within its turn.
    void EndTurn() {
        CheckObjects();
        // Objects marked as releasing must still be present before ReleaseWaiting. Afterwards, the
        // ones that remain must match expected_ with those objects removed.
        table_.ReleaseWaiting();
        std::erase_if(expected_, [](const auto& entry) { return entry.second.releasing; });
        CheckObjects();
    }

    void CheckCounts() {
        FuzzCheck(table_.Count() == expected_.size(), "objects come only from creations and go only when released");
        // A single count, expected_.size(), must equal the live objects, the app lock count and
        // the watches.
        FuzzCheck(traffic->liveObjects == long(expected_.size()) && LockCount() == long(expected_.size()),
                  "each object held locks the program once");
        FuzzCheck(traffic->watches.size() == expected_.size(), "each object held has one watch on its holder");
    }

    void CheckObjects() {
        for (const auto& [path, e] : expected_) {
            FuzzCheck(table_.HolderOf(path) == e.holder, "an object keeps its holder");
            FuzzCheck(table_.IsReleasing(path) == e.releasing, "an object goes only when released");
        }
    }

    bool oneCreation_;
    CObjectTable table_;
    std::string names_[kClients];
    unsigned nextName_ = 1;
    std::vector<std::string> made_;
    // Keyed by object path and holding only objects not yet removed, unlike made_.
    std::map<std::string, Expected> expected_;
};

}  // namespace

int FuzzAutomationCalls(const std::uint8_t* data, size_t size) {
    Traffic counts;
    traffic = &counts;
    SetUserControl(false);   // as when a client started the program
    SetReleaseAllHandler([] { ++traffic->releaseAllCalls; });
    {
        ByteReader in(data, size);
        Run run(in.Next() % 2 == 0);   // as the program: one creation per copy
        while (!in.Empty()) run.Step(in);
        run.End();
    }
    SetReleaseAllHandler(nullptr);
    SetUserControl(true);
    traffic = nullptr;
    return 0;
}
