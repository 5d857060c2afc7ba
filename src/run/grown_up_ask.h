#pragma once
// How the layers below the shell open an address: they ask a grown-up first. The grown-up gate is
// product UI and lives in the shell, above the ads that need it; the shell installs it here when
// its components are registered, and the ads ask through this without knowing the gate.
#include <functional>
#include <string>

namespace kk {

class Engine;

/// Shows the gate for `url` and opens the address once it is passed; `onPassed` runs once, right
/// after the address was handed on (the shell's openThroughGate).
using GrownUpGateOpener = void (*)(Engine& engine, std::string url, std::function<void()> onPassed);

/// Installs the gate the layers below the shell ask; null takes it away. Process-wide, like the
/// component registry it is installed with: it is code, not a value of a run.
void setGrownUpGate(GrownUpGateOpener opener);
GrownUpGateOpener grownUpGate();

/// Opens `url` through the installed grown-up gate. With no gate installed nothing opens, whatever
/// the OS layer's gateRequired says: an error line is logged and `onPassed` never runs.
void askGrownUpThenOpen(Engine& engine, std::string url, std::function<void()> onPassed = {});

}  // namespace kk
