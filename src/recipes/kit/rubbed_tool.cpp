/*
 * Writes a rub counter to the error log in one of two text forms, or not at all.
 */
#include "recipes/kit/rubbed_tool.h"

#include <cstdio>

namespace kk {

void logRubCounter(Engine& e, CounterLog how, float counter) {
    switch (how) {
        case CounterLog::None:
            return;
        case CounterLog::Short: {
            char b[32];
            // %g gives six significant digits at most, which fits the buffer.
            std::snprintf(b, sizeof b, "%g", counter);
            e.log().error(b);
            return;
        }
        case CounterLog::Fixed:
            e.log().error(std::to_string(counter));
            return;
    }
}

}  // namespace kk
