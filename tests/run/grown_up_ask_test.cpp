// The layers below the shell open an address only by asking the grown-up gate the shell
// installed: with none installed nothing opens.
#include "run/grown_up_ask.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/os/os_services.h"

namespace kk {
namespace {

constexpr const char* kA = "https://maker.example/a";

/// Puts back the gate installed before the test (registering the shell installs one).
struct GrownUpAsk : ::testing::Test {
    GrownUpGateOpener before = grownUpGate();
    ~GrownUpAsk() override { setGrownUpGate(before); }
};

TEST_F(GrownUpAsk, WithNoGateInstalledNothingOpensWhateverTheOsLayerRequires) {
    setGrownUpGate(nullptr);
    for (bool required : {true, false}) {
        SCOPED_TRACE(required ? "gate required" : "gate off");
        Engine engine;
        engine.os().gateRequired = required;
        bool passed = false;
        askGrownUpThenOpen(engine, kA, [&passed] { passed = true; });
        engine.runFrames(2);
        EXPECT_FALSE(passed);
        EXPECT_EQ(engine.log().count("open url: "), 0);
        EXPECT_TRUE(engine.log().containsFault(
            std::string("no grown-up gate to ask; not opening address: \"") + kA + "\""));
    }
}

struct Asked {
    Engine* engine = nullptr;
    std::string url;
    std::function<void()> onPassed;
    int times = 0;
};
Asked asked;

TEST_F(GrownUpAsk, TheInstalledGateIsAskedWithTheAddressAndWhatRunsOnAPass) {
    asked = {};
    setGrownUpGate([](Engine& e, std::string url, std::function<void()> onPassed) {
        asked = {&e, std::move(url), std::move(onPassed), asked.times + 1};
    });
    Engine engine;
    int passed = 0;
    askGrownUpThenOpen(engine, kA, [&passed] { ++passed; });
    EXPECT_EQ(asked.times, 1);
    EXPECT_EQ(asked.engine, &engine);
    EXPECT_EQ(asked.url, kA);
    EXPECT_EQ(passed, 0) << "the gate decides when it has passed";
    ASSERT_TRUE(asked.onPassed);
    asked.onPassed();
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(engine.log().count("open url: "), 0) << "only the gate opens";
    asked = {};
}

}  // namespace
}  // namespace kk
