#pragma once
// Engine assertions record where they failed and let execution carry on; nothing is shown.

namespace Quarry_lib
{

// Keeps "function:file" of the last failure (line and expression are not kept).
void qAssertFailed(const char* function, const char* file, int line, const char* expression);

// The last failure as recorded, empty before the first one.
const char* qAssertLastFailure();

} // namespace Quarry_lib

#define qASSERT(expr)                                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expr)) ::Quarry_lib::qAssertFailed(__func__, __FILE__, __LINE__, #expr);                       \
    } while (0)
