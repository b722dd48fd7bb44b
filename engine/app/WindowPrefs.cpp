// Reading and writing the remembered window state.
#include "engine/app/WindowPrefs.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

// Turns the window state into a JSON record and back. load() starts from the defaults and
// overwrites only what passes its checks, so one bad field does not cost the others. save() leaves
// the size out when none is known, which load() reads as not remembered.
WindowPrefs WindowPrefs::load(KeyValueStore& store, const std::string& record) {
    WindowPrefs prefs;
    const std::optional<nlohmann::json> data = store.load(record);
    if (!data || !data->is_object()) return prefs;
    const auto w = data->find("width");
    const auto h = data->find("height");
    if (w != data->end() && h != data->end() && w->is_number_integer() && h->is_number_integer()) {
        const auto wi = w->get<long long>();
        const auto hi = h->get<long long>();
        // Checked before narrowing to int, and taken as a pair: 1200 by 100 drops the width too,
        // because 100 is below kMinSize.
        if (wi >= kMinSize && wi <= kMaxSize && hi >= kMinSize && hi <= kMaxSize) {
            prefs.width = static_cast<int>(wi);
            prefs.height = static_cast<int>(hi);
        }
    }
    const auto fs = data->find("fullscreen");
    if (fs != data->end() && fs->is_boolean()) prefs.fullscreen = fs->get<bool>();
    return prefs;
}

bool WindowPrefs::save(KeyValueStore& store, const std::string& record) const {
    nlohmann::json data = {{"fullscreen", fullscreen}};
    if (hasSize()) {
        data["width"] = width;
        data["height"] = height;
    }
    const StoreResult result = store.save(record, data);
    if (!result.ok) log("window settings save failed: " + result.error);
    return result.ok;
}

}  // namespace engine
