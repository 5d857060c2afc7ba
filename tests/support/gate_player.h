#pragma once
// The grown-up gate as a reading adult sees it: the digit its next word names, and where that
// digit's key is on the pad.
#include "platform/core/engine.h"
#include "platform/ui/camera.h"
#include "shell/gate_words.h"
#include "shell/grown_up_gate.h"

namespace kk::test {

/// The digit named by the word whose digit comes next; -1 while the gate waits.
inline int nextGateDigit(const GrownUpGate& g) {
    if (g.waiting() || g.entered() >= GrownUpGate::kWords) return -1;
    return g.language().digitOf(g.word(g.entered()));
}

/// The key of `digit` on the showing gate's pad, or null.
inline SceneNode* gateKey(Engine& e, int digit) {
    return e.findNode(std::string(GrownUpGate::kNodeName) + "/panel/key" + std::to_string(digit));
}

/// The centre of `digit`'s key on screen.
inline Vec2 gateKeyOnScreen(Engine& e, int digit) {
    SceneNode* k = gateKey(e, digit);
    return k ? e.camera().worldToScreen(k->worldPosition()) : Vec2{-1, -1};
}

/// A digit other than the one the next word names.
inline int wrongGateDigit(const GrownUpGate& g) { return (nextGateDigit(g) + 1) % 10; }

}  // namespace kk::test
