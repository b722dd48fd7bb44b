// The level list's stable storage: listing, relisting and finding entries.
#include "game/data/LevelSequence.h"

namespace quiblo {

Level& LevelSequence::make(Level level) {
    // Each Level has its own heap allocation, so growth of store_ moves only the owning pointers
    // and Level addresses stay valid.
    store_.push_back(std::make_unique<Level>(std::move(level)));
    return *store_.back();
}

Level& LevelSequence::push_back(Level level) {
    Level& entry = make(std::move(level));
    entry.LevelIndex = static_cast<int>(order_.size());
    order_.push_back(&entry);
    return entry;
}

void LevelSequence::pop_back() {
    if (order_.empty()) return;
    order_.back()->LevelIndex = -1;
    order_.pop_back();
    ++generation_;
}

void LevelSequence::resize(std::size_t n) {
    while (order_.size() > n) pop_back();
    while (order_.size() < n) push_back(Level{});
}

void LevelSequence::clear() {
    for (Level* l : order_) l->LevelIndex = -1;
    order_.clear();
    ++generation_;
}

void LevelSequence::relist(const std::vector<Level*>& entries) {
    // Unlisting must come before numbering: an entry present in both the old and new order would
    // otherwise end up with -1.
    for (Level* l : order_) l->LevelIndex = -1;
    order_ = entries;
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->LevelIndex = static_cast<int>(i);
    ++generation_;
}

Level* LevelSequence::entryFor(const LevelRecord* record) const {
    // Entries made by resize have no LevelData, so without this check a null record would match
    // the first of them.
    if (record == nullptr) return nullptr;
    for (const auto& l : store_) {
        if (l->LevelData.get() == record) return l.get();
    }
    return nullptr;
}

}  // namespace quiblo
