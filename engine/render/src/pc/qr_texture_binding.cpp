#include "engine/render/src/pc/qr_module.h"

namespace Quarry_lib::qRender
{

// Not built yet: texture upload; binding keeps the stage's reference and sends nothing to the device.
void SetTexture(int32_t stage, qrTextureResourcePC* texture)
{
    qrModuleState& m = qrModule();
    if (stage < 0 || stage >= m.textureBindingCount || stage >= 8) return;
    m.stageBindings[stage] = texture != nullptr ? texture : m.defaultTexture.get();
}

} // namespace Quarry_lib::qRender
