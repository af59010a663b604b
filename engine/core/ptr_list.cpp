/*
 * Links, unlinks and disposes of the nodes of a doubly linked list. Insertion patches the ends
 * itself, while removal goes through Unlink first and then lets the node's ops dispose of the
 * item. The bulk removals repeat a single-node removal on head until the list is empty, so a
 * node's links must stay intact until Unlink has read them.
 */
#include "engine/core/ptr_list.h"

#include <utility>

cPtrList::cPtrList(cPtrList&& other) noexcept
    : head(std::exchange(other.head, nullptr)),
      tail(std::exchange(other.tail, nullptr)), extra{std::exchange(other.extra[0], 0u),
                                                      std::exchange(other.extra[1], 0u)}
{
}

cPtrList& cPtrList::operator=(cPtrList&& other) noexcept
{
    if (this != &other)
    {
        // The list's present nodes must go before head is overwritten, or they would leak. The
        // check above keeps a self-move from emptying the list.
        DeleteAll();
        head = std::exchange(other.head, nullptr);
        tail = std::exchange(other.tail, nullptr);
        extra[0] = std::exchange(other.extra[0], 0u);
        extra[1] = std::exchange(other.extra[1], 0u);
    }
    return *this;
}

cPtrListNode* cPtrList::LinkHead(cPtrListNode* node)
{
    node->previous = nullptr;
    node->next = head;
    if (head != nullptr)
        head->previous = node;
    else
        tail = node;
    head = node;
    return node;
}

cPtrListNode* cPtrList::AddTail(cPtrListNode* node)
{
    if (node == nullptr) return nullptr;
    node->next = nullptr;
    node->previous = tail;
    if (tail != nullptr)
        tail->next = node;
    else
        head = node;
    tail = node;
    return node;
}

void cPtrList::InsertBefore(cPtrListNode* node, cPtrListNode* newNode)
{
    if (node == nullptr || newNode == nullptr) return;
    newNode->next = node;
    // The old previous link is taken over before it is replaced below.
    newNode->previous = node->previous;
    if (node->previous != nullptr) node->previous->next = newNode;
    node->previous = newNode;
    // Left alone, a node put in front of the head would be unreachable from it and never freed.
    if (head == node) head = newNode;
}

void cPtrList::Unlink(cPtrListNode* node)
{
    // With nodes A, B, C and C removed, tail becomes B and B's next becomes null. For a lone node
    // both ends become null.
    if (tail == node) tail = node->previous;
    if (head == node) head = node->next;
    if (node->previous != nullptr) node->previous->next = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    node->next = nullptr;
    node->previous = nullptr;
}

int cPtrList::RemoveNode(cPtrListNode* node)
{
    if (node == nullptr) return 0;
    Unlink(node);
    // The item goes before the node, because the node holds the ops that know how to free it.
    if (node->item != nullptr) node->ops->release(node->item);
    delete node;
    return 1;
}

int cPtrList::RemoveAndDelete(cPtrListNode* node)
{
    if (node == nullptr) return 0;
    Unlink(node);
    if (node->item != nullptr) node->ops->destroy(node->item);
    delete node;
    return 1;
}

int cPtrList::RemoveAndFree(cPtrListNode* node)
{
    return RemoveAndDelete(node);
}

void cPtrList::DeleteNodeItem(cPtrListNode* node)
{
    if (node == nullptr) return;
    // Clearing the links of a node still in the list would cut the list at it; take it out properly.
    Unlink(node);
    if (node->item != nullptr) node->ops->destroy(node->item);
    // The node stays allocated, detached and without an item; the list no longer frees it.
    node->item = nullptr;
}

void cPtrList::RemoveAll()
{
    extra[0] = extra[1] = 0;
    // Unlink, called by RemoveNode, advances head, and that is what ends the loop.
    while (head != nullptr)
        RemoveNode(head);
    tail = nullptr;
}

void cPtrList::DeleteAll()
{
    extra[0] = extra[1] = 0;
    while (head != nullptr)
        RemoveAndDelete(head);
    tail = nullptr;
}

void cPtrList::ClearAndFree()
{
    // Unlike RemoveAll and DeleteAll, this leaves extra as it was.
    while (head != nullptr)
        RemoveAndFree(head);
    tail = nullptr;
}

int32_t cPtrList::Count() const
{
    // Counted by walking, so the cost grows with the length; IsEmpty only looks at head.
    int32_t count = 0;
    for (const cPtrListNode* node = head; node != nullptr; node = node->next)
        ++count;
    return count;
}
