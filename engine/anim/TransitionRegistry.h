// The easing curves of one runtime, by name.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// Starts with the standard set of Transitions; a game may add or replace
// curves. Owned by the engine Runtime, reached through Transitions' static
// functions. A curve handed out is a copy, so a tween that resolved its curve
// keeps it whatever the registry does later.
class TransitionRegistry {
public:
    using Function = std::function<float(float)>;

    TransitionRegistry();
    TransitionRegistry(const TransitionRegistry&) = delete;
    TransitionRegistry& operator=(const TransitionRegistry&) = delete;

    // The curve of that name; an unknown name logs once and answers "linear".
    Function get(const std::string& name) const;
    bool has(const std::string& name) const;
    // Adds or replaces a curve; an empty function is ignored.
    void add(const std::string& name, Function curve);

private:
    mutable std::mutex mutex_;
    std::map<std::string, Function> curves_;
};

}  // namespace engine
