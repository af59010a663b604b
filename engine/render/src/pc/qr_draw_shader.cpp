#include "engine/render/src/pc/qr_module.h"

namespace Quarry_lib::qRender
{

// Not built yet: the draw-shader interface and the default draw shader; no shader object exists, selecting
// one only records it as current.
void SetDrawShader(qrDrawShader* shader)
{
    qrModule().currentDrawShader = shader;
}

} // namespace Quarry_lib::qRender
