// Where the renderer reports a failure it does not log: stops in an attached debugger, otherwise records the
// text and returns; the caller then gives up the operation.
#pragma once

namespace Quarry_lib
{

void qDebugBreak(const char* text);
// The text of the last call (empty before any) and the number of calls, for tests.
const char* qDebugBreak_LastText();
int qDebugBreak_Count();

} // namespace Quarry_lib
