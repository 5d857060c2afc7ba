/*
 * Only describes the component: the shadow reference is filled from scene data, and no behaviour
 * runs here.
 */
#include "interaction/shadow_script.h"

#include "platform/scene_data/fields.h"

namespace kk {

const ComponentType& ShadowScript::type() {
    static const ComponentType t = TypeBuilder<ShadowScript>("ShadowScript")
                                       .field("respectiveShadow", &ShadowScript::respectiveShadow)
                                       .build();
    return t;
}

}  // namespace kk
