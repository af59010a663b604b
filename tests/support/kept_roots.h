#pragma once
// The two process-wide roots a test points at its content: the path root that file names resolve against, and
// the archive's loose-file root (which starting the UI sets from its system path). A fixture holding one puts
// back both as it found them, so that a test run in the same process after it (test_ui run as one program)
// makes its game from the roots it expects.

#include <string>

#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"

class KeptRoots
{
public:
    KeptRoots() : m_pathRoot(platform::GetPathRoot()), m_looseRoot(cWadSystem::Get()->GetLooseRoot()) {}
    ~KeptRoots()
    {
        platform::SetPathRoot(m_pathRoot);
        cWadSystem::Get()->SetLooseRoot(m_looseRoot.c_str());
    }
    KeptRoots(const KeptRoots&) = delete;
    KeptRoots& operator=(const KeptRoots&) = delete;

    const std::string& PathRoot() const { return m_pathRoot; }

private:
    std::string m_pathRoot, m_looseRoot;
};
