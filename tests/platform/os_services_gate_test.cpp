// The OS layer's one-shot grant: while the grown-up gate is required, an address opens only with
// a grant for exactly it from the frame it is opened in, and every open uses the grant up.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/os/os_services.h"
#include "platform/time/clock.h"

namespace kk {
namespace {

// Exercises the one-shot permission that lets OsServices open an address. A grant names an address
// and is tied to the clock's current frame; openUrl then opens or refuses, and the log shows
// which. The table varies one condition at a time, and the second test follows several grants
// within a single frame.
constexpr const char* kA = "https://maker.example/a";
constexpr const char* kB = "https://maker.example/b";

TEST(OsServicesGate, OpensOnlyAnAddressGrantedForItInTheSameFrameAndOnlyOnce) {
    struct Case {
        const char* what;
        const char* granted;  // null: no grant
        int framesBetween;
        const char* opened;
        bool gateRequired;
        bool opens;
    } cases[] = {
        {"granted for it, same frame", kA, 0, kA, true, true},
        {"no grant", nullptr, 0, kA, true, false},
        {"a grant for another address", kB, 0, kA, true, false},
        {"a grant from the frame before", kA, 1, kA, true, false},
        {"gate off, no grant", nullptr, 0, kA, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        // Declared before os, so the clock handed over with a grant outlives the object that
        // received it.
        Clock clock;
        OsServices os(log);
        os.gateRequired = c.gateRequired;
        clock.advance(1.0 / 60);
        if (c.granted) os.grantOpenFromGate(c.granted, clock);
        for (int i = 0; i < c.framesBetween; ++i) clock.advance(1.0 / 60);
        EXPECT_EQ(os.openUrl(c.opened), c.opens);
        EXPECT_EQ(log.count(std::string("open url: ") + c.opened), c.opens ? 1 : 0);
        // Together with the count above, this shows that an open was logged once and for no other
        // address.
        EXPECT_EQ(log.count("open url: "), c.opens ? 1 : 0);
        // The fault names the address that was asked for, not the one granted.
        EXPECT_EQ(
            log.containsFault(std::string("refused to open address without the grown-up gate: \"") +
                              c.opened + "\""),
            !c.opens);
    }
}

TEST(OsServicesGate, AGrantIsUsedUpByTheFirstOpenWhateverItAsksFor) {
    Log log;
    Clock clock;
    // gateRequired keeps its default here, and the refusals below depend on that default being on.
    OsServices os(log);
    clock.advance(1.0 / 60);
    os.grantOpenFromGate(kA, clock);
    EXPECT_TRUE(os.openUrl(kA));
    EXPECT_FALSE(os.openUrl(kA)) << "a second open on one grant";

    // The clock has not moved since the first grant, so the refusals that follow come from a spent
    // grant, not a passed frame.
    os.grantOpenFromGate(kA, clock);
    EXPECT_FALSE(os.openUrl(kB));
    EXPECT_FALSE(os.openUrl(kA)) << "the refused open used the grant up";
    EXPECT_EQ(log.count("open url: "), 1);

    os.grantOpenFromGate(kA, clock);
    EXPECT_FALSE(os.openUrl("javascript:alert(1)"));
    EXPECT_TRUE(log.containsFault("refused to open address: \"javascript:alert(1)\""));
    // The rejected javascript address spent the grant too, even though it was refused with a
    // different message.
    EXPECT_FALSE(os.openUrl(kA));
}

}  // namespace
}  // namespace kk
