/*
 * Swaps the binding's single store; the old one is freed before its replacement is made.
 */
#include "ui/runtime/ui_list_binding.h"

int32_t cUI_ListBinding::MakeStore(int32_t kind)
{
    if (kind < 1 || kind > 7) return 0;
    if (m_store && m_store->GetKind() == kind) return 1;
    m_store.reset();
    m_store.reset(MakeNdsStore(kind));
    if (m_store) m_store->Reset();
    return 1;
}
