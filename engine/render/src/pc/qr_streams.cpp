#include "engine/render/src/pc/qr_module.h"

namespace Quarry_lib::qRender
{

// Not built yet: the dynamic vertex and index buffers and the static geometry caches; there are none to
// create, release, discard or age.
void CreateBufferCache() {}
void ReleaseBufferCache() {}
void DiscardDynamicBuffers() {}
void UpdateMemoryCaches() {}

} // namespace Quarry_lib::qRender
