// Record-name rules shared by every store.
#include "engine/services/KeyValueStore.h"

namespace engine {

bool KeyValueStore::isValidRecordName(const std::string& record) {
    // Names become file names, so nothing that could leave the directory or hide a file.
    if (record.empty() || record.size() > 64 || record.front() == '.' || record.front() == '-') return false;
    for (char c : record) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
