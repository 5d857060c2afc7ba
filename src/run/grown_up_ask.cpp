/*
 * Keeps one process-wide function pointer, null until setGrownUpGate() fills it, and passes each
 * request to open an address on to it; while it is null the request is logged and dropped.
 */
#include "run/grown_up_ask.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace kk {

namespace {
GrownUpGateOpener installedGate = nullptr;
}  // namespace

void setGrownUpGate(GrownUpGateOpener opener) { installedGate = opener; }

GrownUpGateOpener grownUpGate() { return installedGate; }

void askGrownUpThenOpen(Engine& engine, std::string url, std::function<void()> onPassed) {
    if (!installedGate) {
        engine.log().fault("no grown-up gate to ask; not opening address: " + logQuote(url, 120));
        return;
    }
    installedGate(engine, std::move(url), std::move(onPassed));
}

}  // namespace kk
