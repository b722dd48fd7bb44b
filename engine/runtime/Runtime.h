// The one owner of the engine's run-wide state: services, fonts, transitions and the report-once log lines.
#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/TransitionRegistry.h"
#include "engine/services/Services.h"
#include "engine/text/FontRegistry.h"

namespace engine {

// Everything the engine shares across a run lives here instead of in hidden
// globals, so a test builds a fresh runtime and throws it away, and a
// program's teardown is this object's destructor. The static façades
// (services(), FontRegistry::shared(), Transitions::get, logOnce) are one-line
// forwards to the current runtime; reaching one while none is installed stops
// the program with a line saying so.
//
//     engine::Runtime runtime;                  // null services, empty registries
//     engine::Runtime::Scope current(runtime);  // the façades reach it until `current` ends
//
// Scopes nest and end in reverse order; the previous runtime (or none) is
// current again afterwards. A runtime tears itself down as the current one,
// so whatever its members touch while they die still finds it.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Services& services() { return services_; }
    FontRegistry& fonts() { return fonts_; }
    TransitionRegistry& transitions() { return transitions_; }
    // True the first time `line` is reported in this runtime (see logOnce).
    bool firstReport(std::string_view line);

    // The installed runtime; stops the program when there is none.
    static Runtime& current();
    // The installed runtime, or nullptr.
    static Runtime* installed();

    // Makes a runtime current for its lifetime (install it on the frame
    // thread, before any worker starts). Scope(nullptr) installs none, for
    // checking that a path needs no runtime.
    class Scope {
    public:
        explicit Scope(Runtime& runtime);
        explicit Scope(std::nullptr_t);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Runtime* mine_;
        Runtime* previous_;
    };

private:
    // Declared first so it dies last: puts the runtime current before the
    // teardown back as it was.
    struct TeardownGuard {
        Runtime* restore = nullptr;
        bool armed = false;
        ~TeardownGuard();
    };

    TeardownGuard teardown_;
    int scopes_ = 0;
    std::mutex reportMutex_;
    std::set<std::string, std::less<>> reported_;
    TransitionRegistry transitions_;
    FontRegistry fonts_;
    // Last, so it goes first: HTTP workers and audio callbacks stop before
    // anything they might report to.
    Services services_;
};

}  // namespace engine
