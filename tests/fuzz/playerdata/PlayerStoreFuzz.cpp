// Arbitrary bytes as every stored player record: the player data must always
// build, and the next save must always succeed and read back as a dictionary.
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/GameRuntime.h"
#include "game/data/GameData.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Pieces of the input, split at NUL bytes.
std::vector<std::string> pieces(const uint8_t* data, size_t size, size_t most) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && out.size() < most) {
            out.emplace_back();
        } else {
            out.back().push_back(static_cast<char>(data[i]));
        }
    }
    out.resize(most);
    return out;
}

void check(bool ok) {
    if (!ok) std::abort();
}

// One launch on a fresh runtime whose store holds what `plant` puts there.
void launchAndSave(const std::function<void(engine::MemoryStore&)>& plant) {
    quiblo::GameRuntime runtime;
    quiblo::GameRuntime::Scope current(runtime);
    auto& store = engine::services().setStore(std::make_unique<engine::MemoryStore>());
    engine::services().setRandom(std::make_unique<engine::ScriptedRandom>(std::vector<double>{0.5}));
    plant(store);
    quiblo::Common::Data = std::make_unique<quiblo::GameData>();
    quiblo::GameData& d = *quiblo::Common::Data;
    d.getUserAttributes();
    d.recordGameLaunchDaily();
    d.updateBank(5);
    int saves = store.saveCount();
    d.savePlayerData();
    check(store.saveCount() == saves + 1);
    auto back = store.load(quiblo::GameData::RECORD);
    check(back.has_value() && back->is_object() && (*back)["player"].is_object());
    check((*back)["player"]["bank"] == d.Bank);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // the log lines of bad records are expected
    auto parts = pieces(data, size, 5);

    // The bytes as the raw records.
    launchAndSave([&](engine::MemoryStore& store) {
        store.setRawText(quiblo::GameData::RECORD, parts[0]);
        store.setRawText(quiblo::GameData::USER_RECORD, parts[1]);
    });

    // The bytes inside a well-formed record, where each key's own parsing is reached.
    json record = {{"powerupdata", parts[2]}, {"achievedata", parts[3]}, {"leveldata", parts[4]}};
    json player = json::parse(parts[0], nullptr, false);
    record["player"] = player.is_discarded() ? json(parts[0]) : player;
    if (!parts[1].empty() && parts[1][0] % 2 == 0) record["firstRun"] = true;
    launchAndSave([&](engine::MemoryStore& store) { store.save(quiblo::GameData::RECORD, record); });
    return 0;
}
