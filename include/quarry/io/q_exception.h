// Engine exceptions: thrown by value by the IFF file loaders, caught by reference.
#pragma once

#include <cstdint>

namespace Quarry_lib
{

class qException
{
public:
    virtual ~qException();
    virtual const char* GetText() const = 0;
};

class qIFFException : public qException
{
public:
    explicit qIFFException(int32_t code) : m_code(code) {}
    const char* GetText() const override;
    int32_t GetCode() const { return m_code; }

private:
    int32_t m_code;
};

} // namespace Quarry_lib
