// Test double of the share sheet: keeps every record it was asked to share.
#pragma once

#include "engine/share/ShareSheet.h"

#include <vector>

namespace engine {

class RecordingShareSheet final : public ShareSheet {
public:
    bool supported = true;
    bool shareResult = true;
    std::vector<ShareRecord> shared;

    bool isSupported() const override { return supported; }
    bool share(const ShareRecord& record) override {
        shared.push_back(record);
        return shareResult;
    }
};

}  // namespace engine
