// The desktop share sheet (clipboard, choice box, share pages) and the percent-encoding of its links.
#include "engine/share/DesktopShareSheet.h"
#include "engine/share/UrlEncoding.h"

#include "engine/lifecycle/NullLifecycle.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::DesktopShareSheet;
using engine::encodeUriComponent;

// Checks how a game link is shared from the desktop: text and link go to the clipboard, and a box
// offers pages that open with both packed into their address. The sheet talks to a lifecycle
// double and to a clipboard function that the fixture can switch off, so a test answers the box
// and reads which address was opened. Encoding is tested on its own first, because the addresses
// depend on it: letters, digits and a few marks stay, other bytes become percent codes, and a
// percent sign is itself encoded.
TEST(UrlEncoding, KeepsUnreservedCharactersAndEncodesTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"Play Quiblo: A Dominos/Mahjong Game Now!", "Play%20Quiblo%3A%20A%20Dominos%2FMahjong%20Game%20Now!"},
        {"a&b=c?d#e+f", "a%26b%3Dc%3Fd%23e%2Bf"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"https://www.example.com/q", "https%3A%2F%2Fwww.example.com%2Fq"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
        {"%20", "%2520"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(encodeUriComponent(in), out) << in;
}

// All texts and all links start out equal, so a test can change one field and see from the opened
// address whether it was used.
engine::ShareRecord record() {
    engine::ShareRecord r;
    r.defaultText = r.messageText = r.twitterText = r.facebookText = "Play Quiblo: A Dominos/Mahjong Game Now!";
    r.defaultLink = r.messageLink = r.twitterLink = r.facebookLink = "https://www.example.com/quiblo";
    return r;
}

class ShareSheetTest : public ::testing::Test {
protected:
    // Each call builds a new sheet over the same double. The clipboard function reads the switch
    // when it runs, so a test may flip it between shares.
    DesktopShareSheet sheet() {
        return DesktopShareSheet(system, [this](const std::string& text) {
            if (!clipboardWorks) return false;
            clipboard = text;
            return true;
        });
    }
    engine::NullLifecycle system;
    bool clipboardWorks = true;
    // Holding no value means nothing was copied, which an empty string could not tell apart.
    std::optional<std::string> clipboard;
};

TEST_F(ShareSheetTest, CopiesTheTextAndLinkAndOffersTheSharePages) {
    struct Case {
        // Buttons count from 0 in the order of the box: Twitter, Facebook, Close. With -1 the box
        // ends without a choice, and like Close it opens nothing.
        int button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {0,
         {"https://twitter.com/intent/tweet?text=Play%20Quiblo%3A%20A%20Dominos%2FMahjong%20Game%20Now!"
          "&url=https%3A%2F%2Fwww.example.com%2Fquiblo"}},
        {1, {"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fwww.example.com%2Fquiblo"}},
        {2, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh double drops the boxes and opened links of the case before.
        system = engine::NullLifecycle();
        clipboard.reset();
        EXPECT_TRUE(sheet().share(record()));
        EXPECT_EQ(clipboard, "Play Quiblo: A Dominos/Mahjong Game Now! https://www.example.com/quiblo");
        ASSERT_EQ(system.openMessageBoxes().size(), 1u);
        const auto& box = system.openMessageBoxes()[0];
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"Twitter", "Facebook", "Close"}));
        EXPECT_NE(box.text.find("https://www.example.com/quiblo"), std::string::npos);
        EXPECT_NE(box.text.find("Copied to the clipboard"), std::string::npos);
        // The sheet and the record were temporaries and are already gone here, so the box's
        // callback must carry everything it needs.
        system.answerMessageBox(c.button);
        EXPECT_EQ(system.openedUrls(), c.opened);
    }
}

TEST_F(ShareSheetTest, WorksWithWhicheverOfClipboardAndBoxThereIs) {
    // With no clipboard the box still appears, but it must not claim that anything was copied.
    clipboardWorks = false;
    EXPECT_TRUE(sheet().share(record()));
    ASSERT_EQ(system.openMessageBoxes().size(), 1u);
    EXPECT_EQ(system.openMessageBoxes()[0].text.find("Copied"), std::string::npos) << "says nothing untrue";

    system = engine::NullLifecycle();
    system.messageBoxSupported = false;
    clipboardWorks = true;
    EXPECT_TRUE(sheet().share(record()));
    EXPECT_TRUE(clipboard.has_value());
    clipboardWorks = false;
    // Sharing fails only when neither the clipboard nor the box works; either one alone was enough
    // above.
    EXPECT_FALSE(sheet().share(record())) << "nothing could be shown";
}

// The switch governs links only. The Twitter text is used both times, while its own link replaces
// the default one only after the switch is turned off.
TEST_F(ShareSheetTest, DestinationLinksAreUsedOnlyWhenTheDefaultLinkIsNot) {
    engine::ShareRecord r = record();
    r.twitterLink = "https://t.example/x";
    r.twitterText = "Tweet";
    sheet().share(r);
    system.answerMessageBox(0);
    EXPECT_EQ(system.openedUrls().back(),
              "https://twitter.com/intent/tweet?text=Tweet&url=https%3A%2F%2Fwww.example.com%2Fquiblo");
    r.useDefaultLink = false;
    sheet().share(r);
    system.answerMessageBox(0);
    EXPECT_EQ(system.openedUrls().back(), "https://twitter.com/intent/tweet?text=Tweet&url=https%3A%2F%2Ft.example%2Fx");
}

}  // namespace
