// The system share sheet as the game sees it: a text and a link, with variants per destination.
#pragma once

#include <string>

namespace engine {

// What to share. Destinations that have their own text or link use it; the
// others use the default ones.
struct ShareRecord {
    std::string defaultText;
    std::string messageText;
    std::string twitterText;
    std::string facebookText;
    std::string defaultLink;
    std::string messageLink;
    std::string twitterLink;
    std::string facebookLink;
    bool useDefaultLink = true;  // every destination shares the default link
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    virtual bool isSupported() const = 0;
    // Puts the sheet in front of the player; false when it could not be shown.
    virtual bool share(const ShareRecord& record) = 0;
};

}  // namespace engine
