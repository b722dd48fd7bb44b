// The window size and fullscreen choice, remembered between runs in the local store.
#pragma once

#include <optional>
#include <string>

namespace engine {

class KeyValueStore;

// Stored as a small JSON record. Values that make no sense (a tiny, huge or
// negative size, wrong types) are dropped on load, so a damaged record
// only costs the remembered size.
struct WindowPrefs {
    static constexpr const char* kRecord = "td_window";
    static constexpr int kMinSize = 320;
    static constexpr int kMaxSize = 16384;

    int width = 0;   // windowed size in window units; 0 = not remembered
    int height = 0;
    bool fullscreen = false;

    bool hasSize() const { return width > 0 && height > 0; }

    static WindowPrefs load(KeyValueStore& store, const std::string& record = kRecord);
    // False (with one log line) when the store refuses.
    bool save(KeyValueStore& store, const std::string& record = kRecord) const;

    friend bool operator==(const WindowPrefs&, const WindowPrefs&) = default;
};

}  // namespace engine
