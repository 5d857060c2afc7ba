#pragma once
// The browser build's probe for its tests (web_probe.cpp): kk_web_where, kk_web_scene and
// kk_web_setting.
namespace kk {
class Engine;
/// The engine the probe reads; it must outlive the page's use of the probe.
void installWebProbe(Engine& engine);
}  // namespace kk
