// What the element base and the data links ask of the flow: the menu node that owns a page, the record it
// carries, and whether a page may take input.
#pragma once

#include "game/world/record_ref.h"

class cUI_Scene;

bool HasFlowNode(const cUI_Scene* page);
// The page's flow node's record; empty without a node.
RecordRef GetFlowRecord(const cUI_Scene* page);
// The runner's top active page node takes the record (the page's own record is the caller's).
void SetTopFlowRecord(const RecordRef& record);
// While an exception page shows only an exception page takes input, otherwise only the top active page.
bool PageTakesInput(const cUI_Scene* page);
// The page's flow node is the runner's top active page (exception pages aside).
bool PageIsTopActive(const cUI_Scene* page);
