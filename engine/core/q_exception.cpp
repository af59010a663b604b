/*
 * Turns an exception's stored IFF error code into readable text through qIFF_ErrorText.
 */
#include "quarry/io/q_exception.h"

#include "quarry/io/q_iff.h"

namespace Quarry_lib
{

qException::~qException() = default;

const char* qIFFException::GetText() const
{
    return qIFF_ErrorText(m_code);
}

} // namespace Quarry_lib
