#include "engine/render/src/pc/qr_module.h"

namespace Quarry_lib::qRender
{

// Not built yet: the 2D quad batch; there is never anything queued to flush.
void FlushQuadBatch() {}

} // namespace Quarry_lib::qRender
