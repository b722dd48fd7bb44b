// The app waits for the player's saves when it may not come back: focus lost, sent to the background, quitting.
#include "engine/app/App.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/WriteBehindStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes every save and flush in order.
class JournalStore : public engine::MemoryStore {
public:
    explicit JournalStore(std::vector<std::string>& journal) : journal_(journal) {}
    engine::StoreResult save(const std::string& record, const nlohmann::json& data) override {
        journal_.push_back("save " + record);
        return MemoryStore::save(record, data);
    }
    engine::StoreResult flush() override {
        journal_.push_back("flush");
        return MemoryStore::flush();
    }

private:
    std::vector<std::string>& journal_;
};

class AppSaves : public ::testing::Test {
protected:
    AppSaves() {
        engine::Services::installNull();
        engine::services().setStore(std::make_unique<JournalStore>(journal));
        engine::AppOptions o;
        o.headless = true;
        app = std::make_unique<engine::App>(o);
        // The game saves when it is deactivated; the flush must come after that save.
        engine::services().lifecycle().addDeactivationListener(
            [] { engine::services().store().save("td_quiblo", {{"paused", true}}); });
    }
    ~AppSaves() override {
        app.reset();
        engine::Services::installNull();
    }

    std::vector<std::string> journal;
    std::unique_ptr<engine::App> app;
};

TEST_F(AppSaves, LosingFocusSavesThenWaitsForTheDisk) {
    app->pushFocus(false);
    app->runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"save td_quiblo", "flush"}));
}

TEST_F(AppSaves, GoingToTheBackgroundSavesThenWaitsForTheDisk) {
    app->pushBackground(true);
    app->runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"save td_quiblo", "flush"}));
}

TEST_F(AppSaves, QuittingWaitsForTheDisk) {
    app->runFrames(1);
    EXPECT_TRUE(journal.empty());
    app.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"flush"}));
}

TEST(AppSavesWriteBehind, ASaveHandedOverJustBeforeTheAppGoesIsOnTheDisk) {
    engine::Services::installNull();
    auto memory = std::make_unique<engine::MemoryStore>();
    engine::MemoryStore& disk = *memory;
    // The registry owns the write-behind store; the MemoryStore inside it lives as long.
    engine::services().setStore(std::make_unique<engine::WriteBehindStore>(std::move(memory)));
    {
        engine::AppOptions o;
        o.headless = true;
        engine::App app(o);
        app.runFrames(1);
        for (int bank = 0; bank < 100; ++bank) engine::services().store().save("td_quiblo", {{"bank", bank}});
    }
    EXPECT_EQ(disk.rawText("td_quiblo"), R"({"bank":99})");
    engine::Services::installNull();
}

}  // namespace
