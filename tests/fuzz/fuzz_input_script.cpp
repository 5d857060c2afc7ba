// Input scripts: any text is a list of actions or an error naming its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/drivers/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<kk::InputAction> actions;
    std::string error;
    kk::parseInputScript(std::string(reinterpret_cast<const char*>(data), size), actions, error);
    return 0;
}
