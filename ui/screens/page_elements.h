// Small operations the page functions share on the elements they drive; each does nothing for a null element.
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_scene.h"

namespace page_elements
{
// Shows or hides the element when it is not so already (a change restarts its show event).
inline void Show(cUI_Base* element, bool shown)
{
    if (element != nullptr && (element->IsShown() != 0) != shown) element->SetShown(shown ? 1 : 0);
}

// Asks the element to refresh from its field callback (by default both refresh bits).
inline void AskRefresh(cUI_Base* element, uint32_t bits = cUI_Base::kRefresh | cUI_Base::kDataChanged)
{
    if (element != nullptr) element->flags |= bits;
}

// The element's record and its data link's record.
inline void SetRecord(cUI_Base* element, const RecordRef& record)
{
    if (element == nullptr) return;
    element->SetDataHandle(record);
    element->dataLink.inputRecord = record;
}

// The record of the element's page and of the page's flow node.
inline void SetPageRecord(cUI_Base* element, const RecordRef& record)
{
    if (element == nullptr || element->scene == nullptr) return;
    element->scene->dataHandle = record;
    if (element->scene->flowNode != nullptr) element->scene->flowNode->dataHandle = record;
}

// Binds the element to another field (container and field number).
inline void Bind(cUI_Base* element, uint32_t container, uint32_t field)
{
    if (element == nullptr) return;
    element->dataLink.binding = (element->dataLink.binding & ~(cNDS_ID::kContainerMask | cNDS_ID::kFieldMask)) |
                                container | field << cNDS_ID::kFieldShift;
}
} // namespace page_elements
