/*
 * Loads a packed talk script, checks it and walks its node tree, one answer at a time, until an
 * end node or a node without replies. StartWithFile offers the opening texts, SelectAnswer moves
 * on and picks the next node, and ShowNode fills the choices with speech and replies. A waiting
 * action interrupts this: its id stays in pendingFunction until Resume collects the result. Node 0
 * stands for none in links and in m_current. The subject's emotions steer branches and change
 * along the way. Called functions may end the script, so IsLoaded is checked before nodes are read
 * again.
 */
#include "game/inbox/conversation.h"

#include <cstdio>
#include <cstring>

#include "engine/core/q_log.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "game/clubs/transfers.h"
#include "game/inbox/conv_lookups.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/hook_slots.h"

namespace
{
// The scripts lie beside the asset folders, outside the loose root the interface reads its files under: a script
// the asset loader does not find is read straight from the game's files. At most 1 MB.
bool ReadScriptFile(const char* path, std::vector<uint8_t>& out)
{
    constexpr uint32_t kMaxScriptSize = 1u << 20;
    const uint32_t length = GetSystem().files.GetLength(path);
    if (length == 0 || length > kMaxScriptSize) return false;
    std::FILE* file = cFileSystem::Open(path, "rb");
    if (file == nullptr) return false;
    out.resize(length);
    const size_t read = cFileSystem::Read(out.data(), 1, length, file);
    cFileSystem::Close(file);
    return read == length;
}

uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t Bits(uint32_t word, int first, int count)
{
    return static_cast<int32_t>((word >> first) & ((1u << count) - 1));
}

EmotionEntry Condition(int32_t type, int32_t value)
{
    EmotionEntry entry;
    if (type != 0) entry.Activate(type, value);
    return entry;
}

void CopyCut(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

bool Fail(const char** error, const char* reason)
{
    if (error) *error = reason;
    return false;
}
} // namespace

// Besides emptying the texts this drops pendingFunction, so a wait already begun can no longer be
// collected by Resume. A chosen of -1 is read by SelectAnswer as the first option.
void cConversationChoices::Clear()
{
    speech[0] = 0;
    for (auto& option : options)
        option[0] = 0;
    count = 0;
    evaluatorResult = 0;
    chosen = -1;
    pendingFunction = 0;
}

void cConversationChoices::SetOption(int32_t i, const char* text)
{
    if (i >= 0 && i < kOptionCount) CopyCut(options[i], kTextSize, text);
}

// The parser fills slots from the front, so a count of n also means that slots 0 to n - 1 are the
// used ones. The random and band choices index by it.
int32_t ConversationNode::CountFollowUps() const
{
    int32_t n = 0;
    for (int32_t f : followUps)
        n += f != 0;
    return n;
}

int32_t ConversationNode::CountAlternativeTexts() const
{
    int32_t n = 0;
    for (int32_t a : alternatives)
        n += a != 0;
    return n;
}

int32_t ConversationNode::CountConditions() const
{
    int32_t n = 0;
    for (const auto& c : conditions)
        n += c.IsActive();
    return n;
}

int32_t ConversationNode::CountEffects() const
{
    int32_t n = 0;
    for (const auto& e : effects)
        n += e.IsActive();
    return n;
}

// The record is read as 17 little-endian words, 68 bytes. The type and the value of one condition
// or effect lie in different words, so a change to the packing touches both reads.
ConversationNode ConversationNode::Unpack(const uint8_t* r)
{
    ConversationNode node;
    for (int k = 0; k < 5; ++k)
    {
        const uint32_t w = Word(r + 4 * k);
        node.alternatives[2 * k] = Bits(w, 0, 16);
        node.alternatives[2 * k + 1] = Bits(w, 16, 16);
    }
    const uint32_t w40 = Word(r + 40), w44 = Word(r + 44), w48 = Word(r + 48), w52 = Word(r + 52);
    const uint32_t w56 = Word(r + 56), w60 = Word(r + 60), w64 = Word(r + 64);
    node.textIndex = Bits(w40, 0, 16);
    node.parent = Bits(w40, 16, 16);
    node.jump = Bits(w44, 0, 16);
    node.functionId = Bits(w44, 16, 9);
    node.answerId = static_cast<uint8_t>(Bits(w44, 25, 6));
    node.waiting = static_cast<uint8_t>(Bits(w44, 31, 1));
    node.kind = Bits(w48, 0, 3);
    node.spareA = Bits(w48, 3, 5);
    node.spareB = Bits(w48, 8, 5);
    node.spareFlag = static_cast<uint8_t>(Bits(w48, 13, 1));
    node.result = Bits(w48, 14, 8);
    node.entryId = Bits(w52, 0, 9);
    node.conditions[0] = Condition(Bits(w48, 22, 10), Bits(w52, 9, 7));
    node.conditions[1] = Condition(Bits(w60, 10, 10), Bits(w56, 8, 7));
    node.conditions[2] = Condition(Bits(w60, 20, 10), Bits(w56, 15, 7));
    // Effect amounts are stored 100 too high in eight bits so that they can be negative: a stored
    // 130 is +30 and a stored 70 is -30. Condition amounts have seven bits and no offset, 0 to
    // 127.
    node.effects[0] = Condition(Bits(w52, 16, 10), Bits(w56, 0, 8) - 100);
    node.effects[1] = Condition(Bits(w64, 0, 10), Bits(w56, 22, 8) - 100);
    node.effects[2] = Condition(Bits(w60, 0, 10), Bits(w64, 10, 8) - 100);
    node.silent = static_cast<uint8_t>(Bits(w64, 18, 1));
    return node;
}

const char* ConversationScript::Text(int32_t textIndex) const
{
    // The parser has checked that each offset leads to a terminated text inside the file. The
    // pointer lives as long as the loaded script, which is why the choices take copies.
    if (textIndex < 0 || static_cast<size_t>(textIndex) >= textOffsets.size()) return "";
    return reinterpret_cast<const char*>(file.data() + textOffsets[textIndex]);
}

bool ParseConversationScript(std::vector<uint8_t> file, ConversationScript& out, const char** error)
{
    out = ConversationScript();
    const size_t size = file.size();
    if (size < 24) return Fail(error, "shorter than its header");
    const uint32_t nodeStart = Word(file.data() + 12), poolStart = Word(file.data() + 16);
    const uint32_t tableStart = Word(file.data() + 20);
    if (nodeStart > poolStart || poolStart > size || tableStart > size)
        return Fail(error, "header offsets outside the file");
    const size_t count = (poolStart - nodeStart) / ConversationNode::kPackedSize;
    if (count == 0) return Fail(error, "no nodes");

    // The offset table runs to the end of the file; each text must end inside the file.
    const size_t textCount = (size - tableStart) / 4;
    std::vector<uint32_t> offsets(textCount);
    for (size_t i = 0; i < textCount; ++i)
    {
        // Offsets count from the start of the text pool. The sum is made in 64 bits, because in 32
        // a pool at 256 plus an offset of 0xFFFFFFFF would wrap to 255 and pass the test.
        const uint64_t at = uint64_t(poolStart) + Word(file.data() + tableStart + 4 * i);
        if (at >= size || !std::memchr(file.data() + at, 0, size - at)) return Fail(error, "text outside the file");
        offsets[i] = static_cast<uint32_t>(at);
    }

    std::vector<ConversationNode> nodes(count);
    const auto inRange = [count](int32_t link) { return link >= 0 && static_cast<size_t>(link) < count; };
    for (size_t i = 0; i < count; ++i)
    {
        ConversationNode node = ConversationNode::Unpack(file.data() + nodeStart + i * ConversationNode::kPackedSize);
        if (!inRange(node.parent) || !inRange(node.jump)) return Fail(error, "link outside the node table");
        for (int32_t a : node.alternatives)
            if (!inRange(a)) return Fail(error, "alternative text outside the node table");
        if (static_cast<size_t>(node.textIndex) >= textCount) return Fail(error, "text index outside the table");
        // Linking may already have filled this node's follow-ups from children stored before it.
        std::memcpy(node.followUps, nodes[i].followUps, sizeof node.followUps);
        node.index = static_cast<int32_t>(i);
        nodes[i] = node;
        // A parent of 0 means the node hangs under nothing. Unlinked nodes keep their parent but
        // are not offered as its replies.
        if (node.parent == 0 || node.kind == ConversationNode::kUnlinked) continue;
        // The first free slot is taken, so replies keep file order: nodes 5 and 9 under node 3
        // become its slots 0 and 1. A child that finds no free slot is not linked.
        for (int32_t& slot : nodes[node.parent].followUps)
            if (slot == 0)
            {
                slot = static_cast<int32_t>(i);
                break;
            }
    }
    out.file = std::move(file);
    out.nodes = std::move(nodes);
    out.textOffsets = std::move(offsets);
    return true;
}

// The file number is one above n: 41 gives 00000042, with the extension chosen by language. The
// upper limit on n keeps the number at eight digits. A path that does not fit fails instead of
// being cut short.
bool BuildScriptPath(const char* root, const char* languageFolder, int32_t language, int32_t n, char* out,
                     size_t outSize)
{
    const char* extension = nullptr;
    switch (language)
    {
    case 1: extension = "esc"; break;
    case 2: extension = "fsc"; break;
    case 3: extension = "gsc"; break;
    case 4:
    case 7: extension = "isc"; break;
    case 6: extension = "rsc"; break;
    // A Spanish game reads scripts of its own: without them it could hold no talk at all (no signing, no contract).
    case 5: extension = "ssc"; break;
    default: return false;
    }
    if (n < 0 || n >= 99999999) return false;
    const int written = std::snprintf(out, outSize, "%s\\SCRIPTS\\%s\\%08d.%s", root ? root : ".",
                                      languageFolder ? languageFolder : "", n + 1, extension);
    return written > 0 && static_cast<size_t>(written) < outSize;
}

cConversation::cConversation()
{
    Reset();
}

cConversation::~cConversation() = default;

void cConversation::Reset()
{
    m_script = ConversationScript();
    m_work.clear();
    m_current = 0;
    m_result = 0;
    m_scriptNumber = 0;
    m_choices.Clear();
    ClosePlayerSelection();
}

// Keeps m_result, the subject and the script number, so the outcome can be read after the talk.
// The nodes are gone afterwards, so a result has to be taken from them first. Returns 0 when
// nothing was loaded.
int32_t cConversation::EndScript()
{
    if (!IsLoaded()) return 0;
    m_script = ConversationScript();
    m_work.clear();
    m_current = 0;
    return 1;
}

const ConversationNode* cConversation::Node(int32_t i) const
{
    return i >= 0 && i < GetNodeCount() ? &m_script.nodes[i] : nullptr;
}

const ConversationNode* cConversation::GetNode(int32_t i) const
{
    return Node(i);
}

const char* cConversation::NodeText(int32_t i) const
{
    const ConversationNode* node = Node(i);
    return node ? m_script.Text(node->textIndex) : "";
}

int32_t cConversation::FollowUp(int32_t node, int32_t slot) const
{
    const ConversationNode* n = Node(node);
    return n && slot >= 0 && slot < ConversationNode::kMaxFollowUps ? n->followUps[slot] : 0;
}

// Draws among the alternatives and the node's own text with equal chances: with two alternatives r
// is 0, 1 or 2, and 2 means its own. A second call may give another wording, so keep the copy that
// was shown. The alternatives are expected in the first slots.
const char* cConversation::Line(int32_t node) const
{
    const ConversationNode* n = Node(node);
    if (!n) return "";
    const int32_t m = n->CountAlternativeTexts();
    if (m == 0) return NodeText(node);
    const int32_t r = static_cast<int32_t>(NextRandom() % uint32_t(m + 1));
    return r == m ? NodeText(node) : NodeText(n->alternatives[r]);
}

int32_t cConversation::Start(int32_t n, cConversationChoices& choices, const RecordRef& subject)
{
    if (m_current != 0) return 0;
    char path[512];
    const char* folder = GetSystem().locale.GetLanguageName(GetGameLanguage());
    const char* root = g_GameCore ? g_GameCore->GetAssetRoot() : ".";
    if (!BuildScriptPath(root, folder, GetGameLanguage(), n, path, sizeof path)) return 0;
    std::vector<uint8_t> file;
    if (uint8_t* bytes = LoadAssetFile(path, nullptr, nullptr, 1))
    {
        file.assign(bytes, bytes + cWadSystem::Get()->GetLastSize());
        delete[] bytes;
    }
    else if (!ReadScriptFile(path, file))
    {
        Quarry_lib::qLog_PrintfTagged("CONV", "Script %d not found: %s\n", static_cast<int>(n), path);
        return 0;
    }
    return StartWithFile(std::move(file), n, choices, subject);
}

int32_t cConversation::StartWithFile(std::vector<uint8_t> file, int32_t n, cConversationChoices& choices,
                                     const RecordRef& subject)
{
    if (m_current != 0) return 0;
    ConversationScript script;
    const char* error = "";
    if (!ParseConversationScript(std::move(file), script, &error))
    {
        Quarry_lib::qLog_PrintfTagged("CONV", "Script %d refused: %s\n", static_cast<int>(n), error);
        return 0;
    }
    // A script left loaded without a current node goes now, with its form.
    m_work.clear();
    m_script = std::move(script);
    m_subject = subject;
    m_scriptNumber = n;
    m_result = 0;
    m_current = FindStartNode(n);

    choices.Clear();
    const ConversationNode& start = m_script.nodes[m_current];
    // Option 0 is the node's own text and option k its alternative k - 1. An empty alternative
    // leaves a gap in the options, while count holds the number filled.
    choices.SetOption(0, NodeText(m_current));
    choices.count = 1;
    for (int32_t k = 1; k < cConversationChoices::kOptionCount; ++k)
        if (start.alternatives[k - 1] != 0)
        {
            choices.SetOption(k, NodeText(start.alternatives[k - 1]));
            ++choices.count;
        }
    MarkMessageSubject();
    return 1;
}

void cConversation::MarkMessageSubject()
{
    // The transfer part's flag bit 4 says that a human manager's club has taken part in the negotiation:
    // talking it over is taking part.
    // A loan entry's flag bit 0 is the loan market's own (a human borrower), so a loan talk marks nothing.
    if (cTransferOffer* offer = ConvSelectedOffer())
        offer->SetTransferFlags(static_cast<uint8_t>(offer->GetTransferFlags() | cTransferOffer::kFlagHumanBuyer));
}

int32_t cConversation::StartForMessage(int32_t n, const RecordRef& subject, const RecordRef& user)
{
    m_choices.Clear();
    const int32_t started = Start(n, m_choices, subject);
    m_owner = user;
    return started;
}

cUserManager* cConversation::GetUser() const
{
    if (m_owner.kind != 23 || m_owner.index == 0) return nullptr;
    return m_owner.GetCurrentUserManager();
}

int32_t cConversation::FindStartNode(int32_t n) const
{
    for (const ConversationNode& node : m_script.nodes)
        if (node.entryId == n) return node.index;
    return 0;
}

// There are three outcomes: a node index, 0 when no reply has that answer, and -1 when the node
// has no replies and the answer is 0, which tells the caller to end the talk.
int32_t cConversation::FindFollowUpByAnswer(int32_t node, int32_t answer) const
{
    const ConversationNode* n = Node(node);
    if (!n) return 0;
    if (n->CountFollowUps() == 0) return answer == 0 ? -1 : 0;
    for (int32_t f : n->followUps)
        if (f != 0 && m_script.nodes[f].answerId == answer) return f;
    return 0;
}

int32_t cConversation::FirstUnconditionedFollowUp(int32_t node) const
{
    const ConversationNode* n = Node(node);
    if (!n) return 0;
    for (int32_t f : n->followUps)
        if (f != 0 && m_script.nodes[f].CountConditions() == 0) return f;
    return 0;
}

bool cConversation::HasConditionedFollowUp(int32_t node, bool orAction) const
{
    for (int32_t f : m_script.nodes[node].followUps)
    {
        const ConversationNode& n = m_script.nodes[f];
        if (n.CountConditions() > 0 || (orAction && n.kind == ConversationNode::kAction)) return true;
    }
    return false;
}

bool cConversation::HasOneActionFollowUp(int32_t node) const
{
    const ConversationNode& n = m_script.nodes[node];
    return n.CountFollowUps() == 1 && m_script.nodes[n.followUps[0]].kind == ConversationNode::kAction;
}

bool cConversation::IsAtEnd() const
{
    const ConversationNode* c = Node(m_current);
    if (!c || c->CountConditions() != 0 || c->CountFollowUps() != 1) return false;
    return m_script.nodes[c->followUps[0]].kind == ConversationNode::kEnd;
}

bool cConversation::IsActionNext() const
{
    return Node(m_current) && HasOneActionFollowUp(m_current) && !IsAtEnd();
}

// Passes also for a node without replies and for one whose single reply is an unconditioned end
// node. ChooseRandomFollowUp ends the first kind itself, and ShowNode ends the second.
bool cConversation::CanChooseAtRandom() const
{
    const ConversationNode* c = Node(m_current);
    return c && c->CountConditions() == 0 && !HasConditionedFollowUp(m_current, false) &&
           !HasOneActionFollowUp(m_current);
}

// Here the node's own conditions are not a hurdle but name the emotions to average, so the replies
// must have none. The test also keeps k above 0 for the division in ChooseByEmotionBands.
bool cConversation::CanChooseByBands() const
{
    const ConversationNode* c = Node(m_current);
    return c && c->CountConditions() > 0 && !HasConditionedFollowUp(m_current, true);
}

// Allows one unconditioned reply at most, which serves as the fallback when no conditioned reply
// is met. A single action or end node is left for the later tests in SelectAnswer.
bool cConversation::CanChooseByAverage() const
{
    const ConversationNode* c = Node(m_current);
    if (!c || c->CountConditions() != 0) return false;
    int32_t unconditioned = 0;
    for (int32_t f : c->followUps)
    {
        if (f == 0) break;
        unconditioned += m_script.nodes[f].CountConditions() == 0;
    }
    if (unconditioned > 1) return false;
    if (c->CountFollowUps() == 1)
    {
        const int32_t kind = m_script.nodes[c->followUps[0]].kind;
        if (kind == ConversationNode::kAction || kind == ConversationNode::kEnd) return false;
    }
    return true;
}

int32_t cConversation::Finish()
{
    m_result = m_script.nodes[FollowUp(m_current, 0)].result;
    EndScript();
    return 1;
}

int32_t cConversation::EmotionAmount(int32_t type) const
{
    if (!g_GameCore) return 0;
    cEmotions& emotions = g_GameCore->emotions;
    const int32_t i = emotions.Find(0, type, m_subject);
    return i < 0 ? 0 : emotions.GetEntry(i).amount;
}

// A rise in an emotion the subject does not have yet creates an entry, capped at kMaxAmount; a
// fall has nothing to lower and is dropped.
void cConversation::ApplyEffect(int32_t type, int32_t delta)
{
    if (!g_GameCore) return;
    cEmotions& emotions = g_GameCore->emotions;
    const int32_t i = emotions.Find(0, type, m_subject);
    if (i >= 0)
    {
        EmotionEntry& entry = emotions.GetEntry(i);
        entry.SetAmount(entry.amount + delta);
        return;
    }
    if (delta <= 0) return;
    EmotionEntry entry;
    entry.Activate(type, delta > EmotionEntry::kMaxAmount ? EmotionEntry::kMaxAmount : delta);
    entry.subject = m_subject;
    emotions.Add(entry);
}

// The sign depends on the caller: ShowNode applies the node it speaks with +1, SelectAnswer the
// node it lands on with -1. An amount of +30 thus raises the emotion by 30 in the first case and
// lowers it by 30 in the second.
void cConversation::ApplyEffects(int32_t node, int32_t sign)
{
    const ConversationNode& n = m_script.nodes[node];
    const int32_t k = n.CountEffects();
    for (int32_t i = 0; i < k; ++i)
        if (n.effects[i].IsActive()) ApplyEffect(n.effects[i].type, sign * n.effects[i].amount);
}

// Speaks the current node, then runs or skips ahead until there are replies to offer, a waiting
// action stands next or the talk ends. It returns 1 in all these cases, so the return value does
// not tell whether the talk is over.
int32_t cConversation::ShowNode(cConversationChoices& choices)
{
    choices.Clear();
    int32_t a = m_current;
    if (a == 0 || !IsLoaded()) return 1;
    const ConversationNode* node = &m_script.nodes[a];
    if (node->kind == ConversationNode::kEnd)
    {
        m_result = m_script.nodes[FollowUp(node->parent, 0)].result;
        EndScript();
        return 1;
    }
    CopyCut(choices.speech, sizeof choices.speech,
            node->kind == ConversationNode::kAction || node->silent ? " " : Line(a));
    ApplyEffects(a, 1);
    if (node->jump != 0)
    {
        // A jump names a reply; standing on that reply's parent offers it together with its
        // siblings. A jump to node 12 under node 7 makes 7 current.
        m_current = a = m_script.nodes[node->jump].parent;
        node = &m_script.nodes[a];
    }
    const ConversationNode& first = m_script.nodes[node->followUps[0]];
    if (node->followUps[0] != 0 && first.kind == ConversationNode::kAction)
    {
        if (!first.waiting)
        {
            const int32_t f = node->followUps[0];
            // The action's answer is not used here: the walk moves to the action node and offers
            // its replies. The index f is copied beforehand because the call may empty the nodes.
            CallConversationAction(first.functionId, this);
            if (!IsLoaded()) return 1; // the function ended the conversation
            m_current = a = f;
            node = &m_script.nodes[a];
        }
        else if (m_script.nodes[node->parent].kind == ConversationNode::kAction && node->parent != 0 && node->silent)
        {
            // A silent node between an action and a waiting action steps back to the former, so
            // that one's replies are offered.
            m_current = a = node->parent;
            node = &m_script.nodes[a];
        }
        else
        {
            // The speech is shown alone. SelectAnswer then stays on this node and, if the action
            // is its single reply, starts it through RunNodeFunction.
            return 1;
        }
    }
    if (node->followUps[0] != 0 && m_script.nodes[node->followUps[0]].kind == ConversationNode::kEnd)
    {
        m_result = m_script.nodes[node->followUps[0]].result;
        EndScript();
        return 1;
    }
    if (node->CountFollowUps() == 0)
    {
        EndScript();
        return 1;
    }
    // An option sits at the same index as its reply's slot, because SelectAnswer uses chosen
    // directly as the slot.
    for (int32_t slot = 0; slot < cConversationChoices::kOptionCount; ++slot)
        if (node->followUps[slot] != 0)
        {
            ++choices.count;
            choices.SetOption(slot, Line(node->followUps[slot]));
        }
    return 1;
}

int32_t cConversation::SelectAnswer(cConversationChoices& choices)
{
    int32_t i = choices.chosen;
    if (i < 0 || i >= cConversationChoices::kOptionCount) i = 0;
    if (m_current == 0 || !IsLoaded()) return 0;
    const ConversationNode& c = m_script.nodes[m_current];
    const bool actionFirst = c.followUps[0] != 0 && m_script.nodes[c.followUps[0]].kind == ConversationNode::kAction;
    // On an opening node the options are wordings of that node, and before an action there is
    // nothing to choose, so in both cases the current node stays.
    if (c.kind != ConversationNode::kOpening && !actionFirst)
    {
        // A chosen reply in an empty slot takes the first; a node without replies stays.
        if (c.followUps[i] != 0)
            m_current = c.followUps[i];
        else if (c.followUps[0] != 0)
            m_current = c.followUps[0];
    }
    ApplyEffects(m_current, -1);
    if (const int32_t j = m_script.nodes[m_current].jump; j != 0) m_current = m_script.nodes[j].parent;

    // The tests overlap, so their order counts; the first that fits decides. When none does, 0 is
    // returned.
    if (CanChooseAtRandom())
        ChooseRandomFollowUp(choices);
    else if (CanChooseByBands())
        ChooseByEmotionBands(choices);
    else if (CanChooseByAverage())
        ChooseByEmotionAverage(choices);
    else if (IsActionNext())
        RunNodeFunction(choices);
    else if (IsAtEnd())
        Finish();
    else
        return 0;
    return 1;
}

int32_t cConversation::ChooseRandomFollowUp(cConversationChoices& choices)
{
    const int32_t n = m_script.nodes[m_current].CountFollowUps();
    if (n == 0)
    {
        EndScript();
        return 1;
    }
    m_current = FollowUp(m_current, static_cast<int32_t>(NextRandom() % uint32_t(n)));
    return ShowNode(choices);
}

// Splits 0 to 100 into one equal band per reply and turns the order round, so the highest average
// takes slot 0. With four replies the width is 25; an average of 60 lies in band 2, above 50 and
// up to 75, and takes slot 4 - 1 - 2 = 1.
int32_t cConversation::ChooseByEmotionBands(cConversationChoices& choices)
{
    const ConversationNode& c = m_script.nodes[m_current];
    const int32_t k = c.CountConditions();
    int32_t sum = 0;
    for (int32_t i = 0; i < k; ++i)
        sum += EmotionAmount(c.conditions[i].type);
    const int32_t average = sum / k;
    const int32_t n = c.CountFollowUps();
    if (n == 0)
    {
        EndScript();
        return 1;
    }
    const float width = 100.0f / static_cast<float>(n);
    // Amounts reach 150: an average above 100 belongs to the top band.
    int32_t band = n - 1;
    if (average <= 0)
        band = 0;
    else
        for (int32_t b = 0; b < n; ++b)
        {
            const float top = b == n - 1 ? 100.0f : static_cast<float>(b + 1) * width;
            if (static_cast<float>(average) > static_cast<float>(b) * width && static_cast<float>(average) <= top)
            {
                band = b;
                break;
            }
        }
    m_current = FollowUp(m_current, n - 1 - band);
    return ShowNode(choices);
}

// Keeps the replies whose conditions are all met and takes the one with the highest average
// emotion. On a tie the stricter one wins: two replies at emotion 70 that require 40 and 60 give
// the one requiring 60. Full ties are drawn at random.
int32_t cConversation::ChooseByEmotionAverage(cConversationChoices& choices)
{
    struct Candidate
    {
        int32_t node, required, emotion;
    };
    Candidate candidates[ConversationNode::kMaxFollowUps];
    int32_t count = 0;
    for (int32_t f : m_script.nodes[m_current].followUps)
    {
        if (f == 0) continue;
        const ConversationNode& node = m_script.nodes[f];
        const int32_t k = node.CountConditions();
        if (k == 0) continue;
        bool met = true;
        for (int32_t i = 0; i < k && met; ++i)
        {
            const EmotionEntry& cond = node.conditions[i];
            if (!cond.IsActive()) continue;
            const int32_t e = g_GameCore ? g_GameCore->emotions.Find(0, cond.type, m_subject) : -1;
            // An emotion the subject does not have fails the condition. Without a game core e is
            // -1, so the second half is not reached with a null pointer.
            met = e >= 0 && g_GameCore->emotions.GetEntry(e).amount >= cond.amount;
        }
        if (!met) continue;
        int32_t required = 0, emotion = 0;
        for (int32_t i = 0; i < k && node.conditions[i].amount != 0; ++i)
        {
            required += node.conditions[i].amount;
            emotion += EmotionAmount(node.conditions[i].type);
        }
        candidates[count++] = {f, required / k, emotion / k};
    }
    if (count > 0)
    {
        Candidate best = candidates[0];
        for (int32_t i = 1; i < count; ++i)
            if (candidates[i].emotion > best.emotion ||
                (candidates[i].emotion == best.emotion && candidates[i].required > best.required))
                best = candidates[i];
        int32_t ties[ConversationNode::kMaxFollowUps];
        int32_t tied = 0;
        for (int32_t i = 0; i < count; ++i)
            if (candidates[i].emotion == best.emotion && candidates[i].required == best.required)
                ties[tied++] = candidates[i].node;
        m_current = tied == 1 ? ties[0] : ties[NextRandom() % uint32_t(tied)];
    }
    else if (const int32_t f = FirstUnconditionedFollowUp(m_current); f != 0)
    {
        m_current = f;
    }
    else
    {
        // No reply's conditions hold and none is free of them, so one is drawn regardless of its
        // conditions.
        return ChooseRandomFollowUp(choices);
    }
    return ShowNode(choices);
}

int32_t cConversation::RunNodeFunction(cConversationChoices& choices)
{
    const int32_t a = FollowUp(m_current, 0);
    // Made current before the call, so a waiting action is where Resume picks up the talk.
    m_current = a;
    const ConversationNode& action = m_script.nodes[a];
    const int32_t id = action.functionId;
    if (action.waiting)
    {
        CallConversationWaitStart(id, this);
        choices.pendingFunction = id;
        return 1;
    }
    const int32_t r = CallConversationAction(id, this);
    if (!IsLoaded()) return 1; // the function ended the conversation
    const ConversationNode& node = m_script.nodes[a];
    const int32_t g = node.followUps[0] != 0 ? node.followUps[0] : node.jump;
    if (g == 0)
    {
        EndScript();
        return 1;
    }
    // A numbered first reply means the function's answer picks the branch: ConvCoachAcceptance
    // returning 2 leads to the reply with answer 2. Without a match the action node stays current
    // and ShowNode goes on from it.
    if (m_script.nodes[g].answerId != 0)
    {
        const int32_t b = FindFollowUpByAnswer(a, r);
        if (b == -1)
        {
            EndScript();
            return 1;
        }
        if (b != 0) m_current = b;
    }
    else
    {
        m_current = g;
    }
    return ShowNode(choices);
}

int32_t cConversation::Resume(cConversationChoices& choices)
{
    if (!IsLoaded())
    {
        choices.Clear();
        return 1;
    }
    if (IsAtEnd())
    {
        m_result = m_script.nodes[FollowUp(m_current, 0)].result;
        EndScript();
        return 1;
    }
    const int32_t id = choices.pendingFunction;
    // A table row with a wait result supplies the answer itself; otherwise the evaluatorResult
    // already in the choices stands.
    if (id > 0 && id < kConversationFunctionCount && ConversationFunctionTable[id].waitResult)
        choices.evaluatorResult = CallConversationWaitResult(id, this);
    m_lastEvaluatorResult = choices.evaluatorResult;
    // Cleared after the result function has read its form; any earlier, it would find an empty
    // buffer.
    m_work.clear();
    if (!IsLoaded()) return 1;
    const int32_t r = choices.evaluatorResult;
    if (r != 0)
    {
        const int32_t b = FindFollowUpByAnswer(m_current, r);
        if (b == -1)
        {
            EndScript();
            return 1;
        }
        // Without a matching reply this becomes 0: ShowNode then returns empty choices, and the
        // script stays loaded until it is ended or replaced.
        m_current = b;
    }
    else if (const int32_t f = FollowUp(m_current, 0); f != 0 && !m_script.nodes[f].silent)
    {
        m_current = f;
    }
    return ShowNode(choices);
}
