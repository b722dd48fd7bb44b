// A count of changes to what is drawn that no display object is told of (page pixels, filter settings).
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Display objects raise their own redraw flag up to the stage; a texture page edited in place or a
// filter given new settings does not know which objects show it, so it moves this count on instead,
// and the frame loop draws again when the count moved. Only ever compared for change, never reset.
class DisplayChanges {
public:
    static void note() { count_.fetch_add(1, std::memory_order_relaxed); }
    static uint64_t count() { return count_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> count_{0};
};

}  // namespace engine
