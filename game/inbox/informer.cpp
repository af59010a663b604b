/*
 * Runs the inbox of the current user: templates are read from asset files, messages are made from
 * them by a generator per type, then aged, looked up, deleted, saved and loaded. Init has to load
 * the templates before anything is posted or a save is read. Post logs the request and hands it to
 * PostMessage, where a generator picks a template and fills m_params; the filters judge those
 * values, a free slot is taken and the texts are expanded. Messages point to templates and
 * templates point into m_texts, so the text block must outlive both. Slots count from 1, and
 * deleted messages leave gaps that the next posts fill.
 */
#include "game/inbox/informer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/q_log.h"
#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/competitions/fix_system.h"
#include "game/inbox/answer_hooks.h"
#include "game/inbox/message_generators.h"
#include "game/inbox/message_text.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_options.h"
#include "game/world/record_file.h"
#include "game/world/record_transfer.h"
#include "game/world/save_stream.h"

// Inbox slot read by GetSelectedMessage; zero and negative values select nothing.
int32_t g_InboxSelection = -1;

namespace
{
constexpr const char kChunkTag[] = "INFORMER";
// Three 32-bit words, taken apart in LoadTemplates.
constexpr int32_t kTemplateRecordSize = 12;
constexpr int32_t kLastSlotTarget = cInformer::kInboxCapacity - 1;
// The daily pass's greeting before Christmas.
constexpr int32_t kGreetingsMonth = 12;
constexpr int32_t kGreetingsDay = 22;

uint32_t Bit(uint32_t word, int32_t bit)
{
    return (word >> bit) & 1u;
}

// A reference as the INFORMER records keep it: index in bits 0-15, kind in bits 24-31.
uint32_t PackRef(const RecordRef& ref)
{
    // Index 0x0123 with kind 5 packs to 0x05000123. The kind keeps eight bits, so one above 255
    // would not come back from UnpackRef.
    return static_cast<uint32_t>(ref.index) | (static_cast<uint32_t>(ref.kind & 0xFF) << 24);
}
RecordRef UnpackRef(uint32_t word)
{
    // Bits 16-23 are ignored.
    return RecordRef(static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 24));
}

// One INFORMER record, as its fields lie in the file.
struct MessageImage
{
    uint32_t about = 0;
    char body[cInformer::kSavedBodySize] = {};
    char headline[cInformer::kSavedHeadlineSize] = {};
    uint32_t subject = 0;
    uint32_t typeWord = 0;     // bits 0-7 delay days, bits 8-20 type
    uint32_t templateWord = 0; // bits 0-12 template id, bits 16-23 the inbox slot (0 in older saves)
};

constexpr uint32_t kSlotShift = 16;

template <class IO> void TransferMessage(IO& io, MessageImage& m)
{
    // The offsets are the saved layout: the body lies in bytes 4-353 and the headline in bytes
    // 354-483. Saving and loading both pass through here with different IO types, so a changed
    // offset moves both sides together but breaks existing saves.
    io.U32(0, m.about);
    io.Text(4, m.body, sizeof m.body);
    io.Text(354, m.headline, sizeof m.headline);
    io.U32(484, m.subject);
    io.U32(488, m.typeWord);
    io.U32(492, m.templateWord);
}

void CopyCut(char* out, size_t size, const std::string& text)
{
    // Room is kept for the terminator, so size must be at least 1; with 0 the subtraction would
    // wrap to a huge limit.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

const cGameOptions& Options()
{
    // Stands in while no game options exist, so text expansion can rely on a valid reference.
    static const cGameOptions kDefaults;
    const cGameOptions* options = GetGameOptions();
    return options ? *options : kDefaults;
}

bool IsOneOf(int32_t type, std::initializer_list<int32_t> types)
{
    for (int32_t t : types)
        if (t == type) return true;
    return false;
}

// Reads a whole asset file into the vector; false when it is found nowhere.
template <class T> bool LoadWhole(const char* path, std::vector<T>& out)
{
    // The byte size is used as the element count, so T must be a one-byte type.
    out.clear();
    uint8_t* buffer = LoadAssetFile(path, nullptr, nullptr, 1);
    if (!buffer) return false;
    // The size belongs to the wad system's latest load and has to be fetched before another file
    // is loaded.
    const uint32_t size = cWadSystem::Get()->GetLastSize();
    out.assign(reinterpret_cast<const T*>(buffer), reinterpret_cast<const T*>(buffer) + size);
    // The loaded buffer belongs to the caller, and the vector holds its own copy by now.
    delete[] buffer;
    return true;
}
} // namespace

// The caller owns the new message until the inbox accepts it through PutAt. A class outside 1-3
// gives the class 0 message.
cMessage* NewMessageOfClass(int32_t messageClass)
{
    switch (messageClass)
    {
    case 1:
        return new cMessageClass1();
    case 2:
        return new cMessageClass2();
    case 3:
        return new cMessageClass3();
    default:
        return new cMessageClass0();
    }
}

cInformer::cInformer() = default;

cInformer::~cInformer()
{
    Reset();
}

// Drops the messages and the post log but leaves templates and texts loaded, so posting can go on.
void cInformer::Clear()
{
    m_inbox.DeleteAll();
    m_posts.clear();
    m_postCount = 0;
}

void cInformer::Reset()
{
    // Messages go before the templates they point to, and templates before the text block they
    // point into.
    m_inbox.Clear();
    m_templates.Clear();
    m_offsets.clear();
    m_texts.clear();
    // Clears flag bits 0-12; higher bits survive a reset.
    informerFlags &= ~0x1FFFu;
    currentMessage = -1;
    screenNotice = 0;
    m_madeCount = 0;
}

bool g_MessageFilters = true;

int32_t cInformer::Init(const char* assetRoot, const char* languageName)
{
    Reset();
    m_inbox.Init("MessageCOL", kInboxCapacity);
    // A failed template load is logged but does not fail Init: the inbox stays usable as a table,
    // and GetTemplate answers null.
    if (const int32_t result = LoadTemplates(assetRoot, languageName); result != 0)
        Quarry_lib::qLog_PrintfTagged("INBOX", "Message templates of %s not loaded (%d)\n",
                                      languageName ? languageName : "", static_cast<int>(result));
    InstallGenerators();
    return 0;
}

// --- Templates

const char* cInformer::TextAt(uint32_t index) const
{
    // Each offset takes four bytes, and the whole entry must lie inside the block: 40 bytes hold
    // indexes 0 to 9.
    if ((static_cast<size_t>(index) + 1) * 4 > m_offsets.size()) return nullptr;
    const uint8_t* at = &m_offsets[static_cast<size_t>(index) * 4];
    // Put together byte by byte as little-endian, which needs no alignment: bytes 10 02 00 00
    // (hex) give offset 528.
    const uint32_t offset = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
    if (offset >= m_texts.size()) return nullptr;
    // A text must end inside the block.
    if (!std::memchr(&m_texts[offset], 0, m_texts.size() - offset)) return nullptr;
    return &m_texts[offset];
}

// Files a new template under its id and resolves both texts at once, so m_offsets and m_texts must
// already be filled. The returned pointer stays owned by m_templates; null means the slot refused
// it.
cMessageTemplate* cInformer::CreateTemplate(int32_t id, int32_t messageClass, int32_t delay,
                                            uint32_t bodyTextId, uint32_t headlineTextId, uint32_t parameter)
{
    cMessageTemplate* tmpl = new cMessageTemplate();
    tmpl->Reset();
    if (m_templates.PutAt(id, tmpl) != 0)
    {
        delete tmpl;
        return nullptr;
    }
    tmpl->headlineTextId = static_cast<uint16_t>(headlineTextId);
    tmpl->bodyTextId = static_cast<uint16_t>(bodyTextId);
    tmpl->id = id;
    tmpl->SetDelayDays(delay);
    // The two class bits are cleared first, since OR alone would mix the new class with the old
    // one.
    tmpl->flags = (tmpl->flags & ~(3u << cMessageTemplate::kClassShift)) |
                  ((static_cast<uint32_t>(messageClass) & 3u) << cMessageTemplate::kClassShift);
    // Null when the id or its offset leads outside the text block. Otherwise the pointer goes
    // straight into m_texts, which must not be resized while templates exist.
    tmpl->bodyText = TextAt(tmpl->bodyTextId);
    tmpl->headlineText = TextAt(tmpl->headlineTextId);
    tmpl->filterFlags = (tmpl->filterFlags & ~(0xFFFFu << cMessageTemplate::kParameterShift)) |
                        ((parameter & 0xFFFFu) << cMessageTemplate::kParameterShift);
    return tmpl;
}

int32_t cInformer::LoadTemplates(const char* assetRoot, const char* languageName)
{
    char folder[512];
    std::snprintf(folder, sizeof folder, "%s\\ASSETS\\%s", assetRoot ? assetRoot : ".",
                  languageName ? languageName : "");
    // The templates point into the text blocks: both go, and come back only with a whole set of files.
    m_templates.Init("MesTempCOL", kTemplateCount);
    m_offsets.clear();
    m_texts.clear();
    char path[600];
    std::snprintf(path, sizeof path, "%s\\MESSAGES.BIN", folder);
    cRecordFile records;
    // Handed to Load as its answer for an absent file, so that case can be told from a file that
    // was found but refused.
    constexpr int32_t kMissing = -1;
    const int32_t result = records.Load(path, kTemplateRecordSize, kMissing);
    if (result != 0) return result == kMissing ? kLoadMissing : kLoadRefused;
    std::snprintf(path, sizeof path, "%s\\MESSAGES.SOF", folder);
    if (!LoadWhole(path, m_offsets)) return kLoadMissing;
    std::snprintf(path, sizeof path, "%s\\MESSAGES.SIN", folder);
    if (!LoadWhole(path, m_texts))
    {
        // Offsets without their text block are of no use, so a half-loaded pair is dropped.
        m_offsets.clear();
        return kLoadMissing;
    }

    for (int32_t i = 0; i < records.GetCount(); ++i)
    {
        cRecordReader record = records.GetRecord(i);
        // First word: bit 0 conversation, bits 1-16 parameter. Second word: body text id in the
        // high half, headline text id in the low half. Third word: bits 0-10 id, 11-13 delay days,
        // 16-17 class, and single filter bits at 14, 15 and 18-24. A third word of 0x21805 means
        // id 5, delay 3, class 2.
        const uint32_t w0 = record.U32(0), w1 = record.U32(4), w2 = record.U32(8);
        const int32_t id = static_cast<int32_t>(w2 & 0x7FF);
        // The first record of an id wins.
        if (id < 1 || id > kTemplateCount || m_templates.Get(id)) continue;
        cMessageTemplate* tmpl =
            CreateTemplate(id, static_cast<int32_t>((w2 >> 16) & 3), static_cast<int32_t>((w2 >> 11) & 7),
                           w1 >> 16, w1 & 0xFFFF, (w0 >> 1) & 0xFFFF);
        if (!tmpl) continue;
        tmpl->conversation = (w0 & 1u) != 0;
        // SetFilterFlags takes the filters by position in this array, which does not follow the
        // bit order of the record; reordering the entries would swap filters.
        const int32_t filters[9] = {
            static_cast<int32_t>(Bit(w2, 23)), static_cast<int32_t>(Bit(w2, 21)),
            static_cast<int32_t>(Bit(w2, 22)), static_cast<int32_t>(Bit(w2, 18)),
            static_cast<int32_t>(Bit(w2, 20)), static_cast<int32_t>(Bit(w2, 19)),
            static_cast<int32_t>(Bit(w2, 15)), static_cast<int32_t>(Bit(w2, 14)),
            static_cast<int32_t>(Bit(w2, 24)),
        };
        tmpl->SetFilterFlags(filters);
        // The bit that marks a conversation also drives kFilterExtra, which is set here apart from
        // the nine filters above.
        tmpl->filterFlags = (tmpl->filterFlags & ~kFilterExtra) | (Bit(w0, 0) ? kFilterExtra : 0u);
    }
    return 0;
}

const cMessageTemplate* cInformer::GetTemplate(int32_t id) const
{
    // The range test comes first, so a type of 0, a negative one or one past the table gives null.
    return id >= 1 && id <= kTemplateCount ? m_templates.Get(id) : nullptr;
}

cMessageTemplate* cInformer::GetTemplate(int32_t id)
{
    return id >= 1 && id <= kTemplateCount ? m_templates.Get(id) : nullptr;
}

const cMessageTemplate* cInformer::GetMessageTemplate(const cMessage* message) const
{
    // Goes by the message's type, not by its messageTemplate. The generator chooses the latter,
    // and the two are stored and saved separately, so the hooks and class checks that use this
    // follow the type.
    return message ? GetTemplate(message->type) : nullptr;
}

int32_t cInformer::RunAcceptHook(cMessage* message)
{
    const cMessageTemplate* tmpl = GetMessageTemplate(message);
    // 4 means there was nothing to run: no message, no template or no hook.
    if (!tmpl || !tmpl->acceptHook) return 4;
    // Set before the hook runs, so the hook itself can already tell accepting from dismissing.
    informerFlags &= ~kFlagLastHookDismissed;
    return tmpl->acceptHook(message);
}

int32_t cInformer::RunDismissHook(cMessage* message)
{
    const cMessageTemplate* tmpl = GetMessageTemplate(message);
    if (!tmpl || !tmpl->dismissHook) return 4;
    informerFlags |= kFlagLastHookDismissed;
    // The hook may delete the message, so callers must not use the pointer afterwards without
    // looking it up again.
    return tmpl->dismissHook(message);
}

// --- Posting

cMessage* cInformer::Post(const InformerPost& post)
{
    // The log keeps the latest kPostLogSize requests, the oldest making room. Requests that end
    // without a message are logged and counted too.
    if (m_posts.size() == kPostLogSize) m_posts.pop_front();
    m_posts.push_back(post);
    ++m_postCount;
    cMessage* message = PostMessage(post.about, post.type, post.args);
    if (!message) return nullptr;
    if (post.second.IsSet()) message->subject = post.second;
    // A counter of 0 or more replaces the template's delay; a negative one, as in the season
    // greeting, leaves it. The value is cut to eight bits.
    if (post.counter >= 0) message->delayDays = static_cast<uint8_t>(post.counter);
    return message;
}

// Makes and files one message, or answers null when the type has no generator, the generator
// declines or picks no template, the filters reject it, or the inbox is full. The inbox owns the
// returned message.
cMessage* cInformer::PostMessage(const RecordRef& about, int32_t type, const MessageArgs& args)
{
    const MessageGenerator generator =
        type >= 0 && type < kTemplateCount ? MessageGeneratorTable[type] : nullptr;
    if (!generator) return nullptr;
    // m_params is shared by successive messages; without clearing, names from the previous one
    // could slip into this text and into the filter check.
    ClearMessageParams(m_params);
    GeneratorCall call{type, *this, args, m_params};
    if (generator(call) != 0 || !call.chosen) return nullptr;
    const cMessageTemplate& tmpl = *call.chosen;
    // Filtering needs both the informer's own switch and the global one. It has to follow the
    // generator, because IsRelevant reads the club and person the generator filled in.
    if (m_filters && g_MessageFilters && !IsRelevant(tmpl)) return nullptr;
    // Tested before anything is allocated, so a full inbox simply drops the message.
    if (!HasFreeSlot()) return nullptr;
    const int32_t slot = m_inbox.GetFreeIndex();
    cMessage* message = NewMessageOfClass(tmpl.GetMessageClass());
    if (m_inbox.PutAt(slot, message) != 0)
    {
        // A refused message was not taken over by the table and must be freed here.
        delete message;
        return nullptr;
    }
    message->messageTemplate = &tmpl;
    message->delayDays = static_cast<uint8_t>(tmpl.GetDelayDays());
    message->about = about;
    message->type = type;
    // Expanded right away, because m_params holds this message's values only until the next post
    // or LiveText call.
    ExpandTexts(*message);
    ++m_madeCount;
    return message;
}

void cInformer::ExpandTexts(cMessage& message)
{
    message.body.clear();
    message.headline.clear();
    if (!message.messageTemplate) return;
    char buffer[kExpansionSize];
    ExpandMessageText(Options(), m_params, buffer, sizeof buffer, message.messageTemplate->bodyText);
    // A body that opens with a filled-in lower-case word still starts with a capital. The cast is
    // needed because toupper is undefined for negative char values. The headline is left as
    // expanded.
    buffer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[0])));
    message.body = buffer;
    ExpandMessageText(Options(), m_params, buffer, sizeof buffer, message.messageTemplate->headlineText);
    message.headline = buffer;
}

// Builds the body text of a type without filing a message. It overwrites m_params, so it must not
// run between a generator and the expansion of its message.
std::string cInformer::LiveText(int32_t type, const RecordRef& subject, const RecordRef& third)
{
    const MessageGenerator generator =
        type >= 0 && type < kTemplateCount ? MessageGeneratorTable[type] : nullptr;
    if (!generator) return {};
    const cMessageTemplate* tmpl = GetTemplate(type);
    ClearMessageParams(m_params);
    if (subject.IsPlayer())
        m_params.person1 = subject;
    else if (subject.IsOfKind(kKindClub))
        m_params.club1 = subject;
    // The third reference only fills a place the subject left empty: a player and a club set both
    // person1 and club1, while a second club after a first is ignored.
    if (third.IsPlayer() && !m_params.person1.IsSet())
        m_params.person1 = third;
    else if (third.IsOfKind(kKindClub) && !m_params.club1.IsSet())
        m_params.club1 = third;
    // The generator runs for what it draws and fills; its choice and its answer are not used.
    const MessageArgs none;
    GeneratorCall call{type, *this, none, m_params};
    generator(call);
    // Checked only after the generator has run, so its random draws take place whether or not the
    // template exists.
    if (!tmpl) return {};
    char buffer[kExpansionSize];
    ExpandMessageText(Options(), m_params, buffer, sizeof buffer, tmpl->bodyText);
    return buffer;
}

int32_t cInformer::IsRelevant(const cMessageTemplate& tmpl) const
{
    const uint32_t f = tmpl.filterFlags;
    const RecordRef userClub = g_GameCore ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
    // A user without a club gets only the templates marked for that case; the other filters
    // compare with the user's club and cannot apply.
    if (!userClub.IsOfKind(kKindClub)) return (f & kFilterWithoutClub) ? 1 : 0;
    if (f & (kFilterAlwaysA | kFilterAlwaysB)) return 1;
    RecordRef subject;
    // A club takes precedence over a player for the opponent, country and league filters.
    if (m_params.club1.IsOfKind(kKindClub))
        subject = m_params.club1;
    else if (m_params.person1.IsPlayer())
        subject = m_params.person1;
    if (subject.IsSet() && (f & (kFilterNextOpponent | kFilterSameCountry | kFilterSameLeague)) &&
        MatchesUser(tmpl, subject))
        return 1;
    // Entered only for a rating, star or shortlist filter, but MatchesUser tests the template's
    // other flags as well, so the player's club may also match by next opponent or league.
    if (m_params.person1.IsPlayer() && (f & (kFilterRatingMatch | kFilterStar | kFilterShortlisted)) &&
        MatchesUser(tmpl, m_params.person1))
        return 1;
    return 0;
}

// Answers 1 as soon as one filter of the template links the subject with the current user's club,
// so several filters widen the match rather than narrow it. Without a user or a club nothing
// matches.
int32_t cInformer::MatchesUser(const cMessageTemplate& tmpl, const RecordRef& subject) const
{
    if (!g_GameCore) return 0;
    const cUserManager* user = g_GameCore->users.GetCurrentUser();
    if (!user || !user->GetRef().IsOfKind(kKindUser)) return 0;
    const RecordRef clubRef = user->GetClubRef();
    const cClub* club = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    if (!club) return 0;
    const uint32_t f = tmpl.filterFlags;
    const int32_t rating = club->GetRatingByte();
    // Game notices match whatever the filters say, once the user is known to have a club.
    if (subject.kind == kKindGameNotice) return 1;
    // Whether a's next league fixture is against b.
    const auto nextOpponent = [](const cClub& a, const RecordRef& b)
    {
        // Only a fixture in a's own league is considered; with none left, the answer is false.
        const cFixture* next = Game().compSystem.GetFixSystem().FindNextFixture(a.GetRef(), a.GetLeagueRef());
        return next && b.IsOfKind(kKindClub) && next->GetOpponentRef(a.GetRef()) == b;
    };
    if (subject.IsOfKind(kKindClub))
    {
        const cClub* other = subject.GetClub();
        if (!other) return 0;
        // Seen from the other club: its next league fixture must be against the user's club. For
        // players, the search below starts from the user's club instead.
        if ((f & kFilterNextOpponent) && nextOpponent(*other, clubRef)) return 1;
        if ((f & kFilterSameCountry) && *other->GetCountryRef() == *club->GetCountryRef()) return 1;
        if ((f & kFilterSameLeague) && other->GetLeagueRef() == club->GetLeagueRef()) return 1;
        return 0;
    }
    if (subject.IsPlayer())
    {
        const cPlayer* player = subject.GetPlayer();
        if (!player) return 0;
        const RecordRef otherRef = player->GetClubRef();
        // A player without a club has a null other, which rules out the league match but not the
        // tests on the player's own merits.
        const cClub* other = otherRef.IsOfKind(kKindClub) ? otherRef.GetClub() : nullptr;
        if ((f & kFilterNextOpponent) && nextOpponent(*club, otherRef)) return 1;
        if ((f & kFilterSameLeague) && other && other->GetLeagueRef() == club->GetLeagueRef()) return 1;
        const int32_t ability = player->CalcAbility();
        // The window is five points either way, ends included: a club rated 70 matches abilities
        // 65 to 75.
        if ((f & kFilterRatingMatch) && ability >= rating - 5 && ability <= rating + 5) return 1;
        if ((f & kFilterStar) && ability >= 85) return 1;
        if ((f & kFilterShortlisted) && user->FindInShortlist(subject) >= 0) return 1;
    }
    return 0;
}

// --- The daily pass and clearing

int32_t cInformer::Daily(const cGameClock& clock)
{
    // The rest runs only on a clock step that begins a new day, so delays fall by one per day
    // however often this is called.
    if (!clock.HasFlags(cGameClock::kNewDay)) return 0;
    screenNotice = 0;
    if (informerFlags & kFlagPurgePending)
    {
        // The hooks must run before the messages they belong to are deleted.
        ExpireTimedMessages();
        m_inbox.DeleteAll();
        informerFlags &= ~kFlagPurgePending;
    }
    // Counted down before today's greeting is posted, so a message from this pass keeps its full
    // delay until tomorrow. Zero stays zero, as the unsigned counter would otherwise wrap to 255.
    for (cMessage& message : m_inbox)
        if (message.delayDays > 0) --message.delayDays;
    const cDateTime today = clock.GetDate();
    if (today.GetMonth() == kGreetingsMonth && today.GetDay() == kGreetingsDay)
        Post(InformerPost{kMsgSeasonGreetings, RecordRef(0, kKindGameNotice), {}, {}, -1});
    return 0;
}

void cInformer::RunHooksOfTypes(std::initializer_list<int32_t> types, bool deleteThem)
{
    // Walks by slot and reads the highest index anew each round, because a hook may post or delete
    // messages on the way.
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
    {
        cMessage* message = m_inbox.Get(slot);
        if (!message || !IsOneOf(message->type, types)) continue;
        RunDismissHook(message);
        // A hook may have deleted the message itself.
        if (deleteThem && m_inbox.Get(slot) == message) m_inbox.DeleteAt(slot);
    }
}

void cInformer::ExpireTimedMessages()
{
    // Leaves the messages in place; Daily and Refresh empty the whole inbox right afterwards.
    RunHooksOfTypes({28, 34, 37, 257}, false);
}

void cInformer::Refresh()
{
    ExpireTimedMessages();
    m_inbox.DeleteAll();
}

void cInformer::DismissAndDeleteTimed()
{
    // Unlike Refresh, this removes only the listed types and leaves the rest of the inbox alone.
    RunHooksOfTypes({28, 257, 258, 259}, true);
}

int32_t cInformer::DeleteIdleMessages()
{
    // Messages not yet delivered stay and go on counting down.
    DeleteWhere([](const cMessage& m) { return m.IsDelivered(); });
    return 0;
}

// --- Lookups

template <class Match> int32_t cInformer::FindSlot(Match match) const
{
    // The lowest matching slot wins. Empty slots give null and are passed over; -1 means no match.
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
        if (const cMessage* message = m_inbox.Get(slot); message && match(*message)) return slot;
    return -1;
}

template <class Match> int32_t cInformer::DeleteWhere(Match match)
{
    // Deletes by slot number, so no iterator is left standing on a removed message. Dismiss hooks
    // are not run; callers that need them use RunHooksOfTypes first.
    int32_t deleted = 0;
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
        if (const cMessage* message = m_inbox.Get(slot); message && match(*message))
        {
            m_inbox.DeleteAt(slot);
            ++deleted;
        }
    return deleted;
}

int32_t cInformer::FindMessageSlot(const cMessage* message) const
{
    if (!message) return kNoSlot;
    // Compares addresses without reading through the given pointer, so one that is no longer in
    // the inbox is simply not found.
    const int32_t slot = FindSlot([message](const cMessage& m) { return &m == message; });
    return slot < 0 ? kNoSlot : slot;
}

int32_t cInformer::FindMessageByTemplate(int32_t templateId) const
{
    // Matches the id of the template the generator chose, where FindMessageOfType matches the
    // posted type.
    return FindSlot([templateId](const cMessage& m)
                    { return m.messageTemplate && m.messageTemplate->id == templateId; });
}

int32_t cInformer::FindMessageOfType(int32_t type) const
{
    return FindSlot([type](const cMessage& m) { return m.type == type; });
}

int32_t cInformer::FindMessageOfTypeFrom(int32_t type, const RecordRef& about) const
{
    return FindSlot([&](const cMessage& m) { return m.type == type && m.about == about; });
}

int32_t cInformer::FindMessageByKind(int32_t kind) const
{
    return FindSlot([kind](const cMessage& m) { return m.about.kind == kind; });
}

int32_t cInformer::FindMessageOfTypeAbout(int32_t type, const RecordRef& subject) const
{
    // Compares the subject; FindMessageOfTypeFrom is the one that compares the about reference.
    return FindSlot([&](const cMessage& m) { return m.type == type && m.subject == subject; });
}

int32_t cInformer::FindMessageOfClass(int32_t messageClass, int32_t skippedKind) const
{
    return FindSlot(
        [&](const cMessage& m)
        {
            return m.IsDelivered() && m.messageTemplate &&
                   m.messageTemplate->GetMessageClass() == messageClass &&
                   (skippedKind == 0 || m.about.kind != skippedKind);
        });
}

bool cInformer::HasFreeSlot() const
{
    const int32_t slot = m_inbox.GetFreeIndex();
    // A free index outside 1 to kInboxCapacity, or beyond the table's real size, counts as a full
    // inbox.
    return slot >= 1 && slot <= kInboxCapacity && slot < m_inbox.GetSlotCount();
}

// --- Counts and lists

int32_t cInformer::CountIdleMessages() const
{
    int32_t n = 0;
    for (const cMessage& m : m_inbox)
        n += m.IsDelivered() ? 1 : 0;
    return n;
}

int32_t cInformer::ListIdleMessages(RecordRefList& list) const
{
    // A list without capacity is left as it is, since this method never allocates storage for the
    // caller.
    if (list.GetCapacity() <= 0) return 0;
    // Emptied in place: the storage is kept.
    while (list.GetLength() > 0)
        list.RemoveAt(list.GetLength() - 1);
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
        if (const cMessage* m = m_inbox.Get(slot); m && m->IsDelivered())
            list.Append(RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));
    return list.GetLength();
}

int32_t cInformer::GetSenderGroup(const cMessage& message) const
{
    if (!message.about.IsPlayer()) return message.about.kind;
    const cPlayer* player = message.about.GetPlayer();
    const RecordRef userClub = g_GameCore ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
    // Players of the user's own club form group 3, other players group 15, including when the user
    // has no club. Other senders are grouped by their kind.
    return player && userClub.IsSet() && player->GetClubRef() == userClub ? 3 : 15;
}

int32_t cInformer::ListMessagesFrom(int32_t group, RecordRefList* list) const
{
    if (group == 0) return 0;
    // Group 23 is served as group 13.
    if (group == 23) group = 13;
    int32_t count = 0;
    for (const cMessage& m : m_inbox)
        count += m.IsDelivered() && GetSenderGroup(m) == group ? 1 : 0;
    // With a null list the method only counts. Otherwise the count from the first pass sizes the
    // list before the second pass fills it.
    if (!list) return count;
    list->Reset();
    if (count == 0) return 0;
    list->Allocate(count + 1);
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
        if (const cMessage* m = m_inbox.Get(slot); m && m->IsDelivered() && GetSenderGroup(*m) == group)
            list->Append(RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));
    return list->GetLength();
}

int32_t cInformer::HasClass3MessageFrom(int32_t group) const
{
    for (const cMessage& m : m_inbox)
    {
        const cMessageTemplate* tmpl = GetMessageTemplate(&m);
        if (m.IsDelivered() && GetSenderGroup(m) == group && tmpl && tmpl->GetMessageClass() == 3) return 1;
    }
    return 0;
}

int32_t cInformer::ListClass1Messages(RecordRefList* list) const
{
    int32_t count = 0;
    // Asks the message object itself for its class, not the template of its type as
    // CountClass3Messages does.
    for (const cMessage& m : m_inbox)
        count += m.IsDelivered() && m.AnswersClass(1) ? 1 : 0;
    if (!list) return count;
    list->Reset();
    if (count == 0) return 0;
    list->Allocate(count + 1);
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
        if (const cMessage* m = m_inbox.Get(slot); m && m->IsDelivered() && m->AnswersClass(1))
            list->Append(RecordRef(static_cast<uint16_t>(slot), kKindInboxMessage));
    return list->GetLength();
}

int32_t cInformer::CountOutsideMessages() const
{
    const RecordRef userClub = g_GameCore ? g_GameCore->users.GetCurrentClubRef() : RecordRef();
    int32_t n = 0;
    for (const cMessage& m : m_inbox)
    {
        if (!m.IsDelivered()) continue;
        // A message about a club counts whichever club it is. One about a person counts only when
        // the person is found and belongs to another club than the user's.
        if (m.about.IsOfKind(kKindClub))
            ++n;
        else if (const cPerson* person = m.about.IsPerson() ? m.about.LookupPerson() : nullptr)
            n += person->GetClubRef() != userClub ? 1 : 0;
    }
    return n;
}

int32_t cInformer::CountClass3Messages() const
{
    int32_t n = 0;
    for (const cMessage& m : m_inbox)
    {
        const cMessageTemplate* tmpl = GetMessageTemplate(&m);
        n += m.IsDelivered() && tmpl && tmpl->GetMessageClass() == 3 ? 1 : 0;
    }
    return n;
}

int32_t cInformer::CountOrdinaryMessages() const
{
    int32_t n = 0;
    for (const cMessage& m : m_inbox)
    {
        const cMessageTemplate* tmpl = GetMessageTemplate(&m);
        // Classes 0 and 1 are the ordinary ones; a message whose type has no template is not
        // counted.
        n += m.IsDelivered() && tmpl && tmpl->GetMessageClass() <= 1 ? 1 : 0;
    }
    return n;
}

// Joins headlines as "A -- Bc". Each one is written with a separator after it, and the last
// separator is cut off at the end. Returns 0 only when there is no buffer to write to.
int32_t cInformer::JoinClass1Headlines(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return 0;
    static const char kSeparator[] = " -- ";
    constexpr size_t kSeparatorLength = sizeof kSeparator - 1;
    buffer[0] = '\0';
    size_t at = 0;
    bool joined = false;
    for (const cMessage& m : m_inbox)
    {
        if (!m.AnswersClass(1) || m.headline.empty()) continue;
        const size_t length = m.headline.size();
        // The headline, the separator and the terminator must fit.
        if (at + length + kSeparatorLength + 1 > size) return 1;
        std::memcpy(buffer + at, m.headline.data(), length);
        // The extra byte copies the separator's terminator, so the buffer is a valid string after
        // every round.
        std::memcpy(buffer + at + length, kSeparator, kSeparatorLength + 1);
        at += length + kSeparatorLength;
        joined = true;
    }
    if (joined) buffer[at - kSeparatorLength] = '\0';
    return 1;
}

// --- Deletions

int32_t cInformer::DeleteMessage(cMessage* message)
{
    const int32_t slot = FindMessageSlot(message);
    // Covers both a null message and one that is not in the inbox.
    if (slot < 1) return kTableSlotEmpty;
    m_inbox.DeleteAt(slot);
    return 0;
}

int32_t cInformer::DeleteFirstMessageOfType(int32_t type)
{
    const int32_t slot = FindMessageOfType(type);
    if (slot < 1) return 4;
    m_inbox.DeleteAt(slot);
    return 0;
}

cMessage* cInformer::GetSelectedMessage() const
{
    if (g_InboxSelection <= 0 || g_InboxSelection > CountMessages()) return nullptr;
    return m_inbox.Get(g_InboxSelection);
}

int32_t cInformer::DeleteMessageOfTemplate(int32_t templateId)
{
    const int32_t slot = FindMessageByTemplate(templateId);
    if (slot < 1) return 4;
    m_inbox.DeleteAt(slot);
    return 0;
}

int32_t cInformer::DeleteMessagesOfType(int32_t type)
{
    DeleteWhere([type](const cMessage& m) { return m.type == type; });
    return 0;
}

int32_t cInformer::DeleteMessagesOfTypeWithSubject(int32_t type, const RecordRef& subject)
{
    // Matches by subject, where DeleteMessagesOfTypeAbout matches by the about reference.
    DeleteWhere([&](const cMessage& m) { return m.type == type && m.subject == subject; });
    return 0;
}

int32_t cInformer::DeleteMessagesOfTypeAbout(int32_t type, const RecordRef& about)
{
    DeleteWhere([&](const cMessage& m) { return m.type == type && m.about == about; });
    return 0;
}

int32_t cInformer::DeleteMessagesAbout(const RecordRef& about)
{
    DeleteWhere([&](const cMessage& m) { return m.about == about; });
    return 0;
}

int32_t cInformer::DeleteOfferMessagesFor(const RecordRef& about)
{
    DeleteWhere(
        [&](const cMessage& m) {
            // Only transfer and loan offers go; other messages about the same reference stay.
            return m.about == about &&
                   (m.subject.kind == kKindTransferOffer || m.subject.kind == kKindLoanOffer);
        });
    return 0;
}

int32_t cInformer::DeleteMessagesForSubject(const RecordRef& subject)
{
    // An unset subject equals that of every message without one, so without this check they would
    // nearly all be deleted.
    if (subject.index == 0 && subject.kind == 0) return 0;
    DeleteWhere([&](const cMessage& m) { return m.subject == subject && !IsOneOf(m.type, {40, 41, 42}); });
    return 0;
}

// The reference only adds to what is removed: messages about players, staff, the board, press
// characters or fixtures, and those on offers, go whatever ref is. Types 40 to 42 are kept even
// when they match it.
int32_t cInformer::PurgeMessagesFor(const RecordRef& ref)
{
    DeleteWhere(
        [&](const cMessage& m)
        {
            if (IsOneOf(m.type, {40, 41, 42})) return false;
            const RecordRef& a = m.about;
            // Staff and player references with index 0 name nobody in particular, so they are not
            // caught by this kind test.
            return (a.index != 0 && IsOneOf(a.kind, {kKindCoach, kKindScout, kKindPhysio,
                                                     kKindCommercialManager, kKindPlayer})) ||
                   IsOneOf(a.kind, {kKindClubBoard, kKindPressCharacter, 57, kKindFixture}) ||
                   m.subject.kind == kKindTransferOffer || m.subject.kind == kKindLoanOffer || a == ref ||
                   m.type == 389;
        });
    return 0;
}

void cInformer::MoveToLastSlot(cMessage* message)
{
    const int32_t slot = FindMessageSlot(message);
    // Nothing happens when the message is not in the inbox, already sits there, or the target slot
    // is taken.
    if (slot < 1 || slot == kLastSlotTarget || m_inbox.Get(kLastSlotTarget)) return;
    // The slot table keeps owners only: the message moves as a copy of the same class.
    const int32_t messageClass = message->AnswersClass(1)   ? 1
                                 : message->AnswersClass(2) ? 2
                                 : message->AnswersClass(3) ? 3
                                                            : 0;
    cMessage* moved = NewMessageOfClass(messageClass);
    // Assigns only the cMessage part; the derived class was settled when the new object was
    // created.
    static_cast<cMessage&>(*moved) = *message;
    if (m_inbox.PutAt(kLastSlotTarget, moved) != 0)
    {
        delete moved;
        return;
    }
    // Deleted only once the copy is filed, so a refused move loses nothing. The caller's pointer
    // is dead from here on; the message must be fetched again from its new slot.
    m_inbox.DeleteAt(slot);
}

// --- Save and load

int32_t cInformer::SaveChunk(cSaveStream& stream)
{
    // The count goes into the chunk header and must equal the number of records written below,
    // since loading relies on it.
    const int32_t count = m_inbox.GetCount();
    int32_t result = stream.BeginWriteChunk(kChunkTag, kRecordSize, static_cast<uint16_t>(count),
                                            cSaveStream::kChunkCompressed);
    if (result != 0) return result;
    // The message being answered is saved by its place among the records (older saves closed up the slots).
    int32_t currentPlace = -1, place = 0;
    // With slots 2, 5 and 7 in use and slot 5 being answered, the place is 2. It stays -1 when no
    // message is being answered. The records below must be written in the same slot order for the
    // place to fit.
    for (int32_t slot = 1; slot <= m_inbox.GetHighestIndex(); ++slot)
    {
        if (!m_inbox.Get(slot)) continue;
        ++place;
        if (slot == currentMessage) currentPlace = place;
    }
    uint8_t head[12] = {};
    cRecordWriter headWriter(head, sizeof head);
    headWriter.U32(0, static_cast<uint32_t>(currentPlace));
    headWriter.U32(4, (informerFlags & kFlagPurgePending) ? 1u : 0u);
    headWriter.U32(8, static_cast<uint32_t>(GetCarriedNumber()));
    if ((result = stream.Write(head, sizeof head)) != 0) return result;

    std::vector<uint8_t> scratch(kRecordSize);
    for (const cMessage& m : m_inbox)
    {
        // The buffer is reused, so it is zeroed to keep bytes of the previous record out of this
        // one.
        std::fill(scratch.begin(), scratch.end(), 0);
        MessageImage image;
        image.about = PackRef(m.about);
        // The saved body and headline have fixed sizes; a longer text comes back shortened after
        // loading.
        CopyCut(image.body, sizeof image.body, m.body);
        CopyCut(image.headline, sizeof image.headline, m.headline);
        image.subject = PackRef(m.subject);
        // Delay 3 with type 257 gives 0x10103. The type has 13 bits, so it must stay below 8192.
        image.typeWord = m.delayDays | (static_cast<uint32_t>(m.type) & 0x1FFF) << 8;
        image.templateWord = m.messageTemplate ? static_cast<uint32_t>(m.messageTemplate->id) & 0x1FFF : 0;
        // Template 300 in slot 4 gives 0x0004012C. The slot has eight bits, enough for numbers up
        // to 255.
        image.templateWord |= (static_cast<uint32_t>(FindMessageSlot(&m)) & 0xFF) << kSlotShift;
        cRecordWriter writer(scratch.data(), scratch.size());
        cRecordSave io(writer);
        TransferMessage(io, image);
        if ((result = stream.Write(scratch.data(), kRecordSize)) != 0) return result;
    }
    return 0;
}

// Needs the templates loaded beforehand, as every record is tied to its template by id. The
// reading order mirrors SaveChunk: chunk header, 12-byte head, then the records.
int32_t cInformer::LoadChunk(cSaveStream& stream)
{
    int32_t count = 0;
    int32_t result = cCollection<cMessage>::BeginLoadRecords(stream, kChunkTag, kRecordSize, count);
    if (result != 0) return result;
    uint8_t head[12] = {};
    if ((result = stream.Read(head, sizeof head)) != 0) return result;
    cRecordReader headReader(head, sizeof head);
    const int32_t currentPlace = headReader.S32(0);
    // The purge itself is left to Daily, which carries it out on the next new day.
    if (headReader.S32(4) == 1) informerFlags |= kFlagPurgePending;
    SetCarriedNumber(headReader.S32(8));
    if (m_inbox.Init("MessageCOL", kInboxCapacity) != 0) return 4;
    currentMessage = -1;

    int32_t place = 0;
    return cCollection<cMessage>::LoadRecords(
        stream, count, kRecordSize,
        [&](cRecordReader& record)
        {
            // Counted before a record can be skipped, so the place still agrees with the one
            // worked out when saving.
            ++place;
            MessageImage image;
            cRecordLoad io(record);
            TransferMessage(io, image);
            const int32_t id = static_cast<int32_t>(image.templateWord & 0x1FFF);
            const cMessageTemplate* tmpl = GetTemplate(id);
            if (!tmpl)
            {
                Quarry_lib::qLog_PrintfTagged("INBOX", "Saved message %d skipped: no template %d\n",
                                              static_cast<int>(place), static_cast<int>(id));
                // Answers 0 like a filed record, so one unknown template does not make the whole
                // load fail.
                return 0;
            }
            if (!HasFreeSlot()) return 4;
            // Each message back in its own slot: a new post takes the first free one, so a loaded inbox
            // that closed up its gaps would file the next messages elsewhere than the saved game.
            const int32_t saved = static_cast<int32_t>((image.templateWord >> kSlotShift) & 0xFF);
            // A slot of 0, one out of range or one already taken falls back to the first free
            // slot.
            const int32_t slot = saved >= 1 && saved <= kInboxCapacity && !m_inbox.Get(saved)
                                     ? saved
                                     : m_inbox.GetFreeIndex();
            // The class is not in the record; it comes from the template, so it follows the
            // template files in use.
            cMessage* message = NewMessageOfClass(tmpl->GetMessageClass());
            if (m_inbox.PutAt(slot, message) != 0)
            {
                delete message;
                return 4;
            }
            message->about = UnpackRef(image.about);
            message->subject = UnpackRef(image.subject);
            message->delayDays = static_cast<uint8_t>(image.typeWord & 0xFF);
            message->type = static_cast<int32_t>((image.typeWord >> 8) & 0x1FFF);
            message->messageTemplate = tmpl;
            message->body = image.body;
            message->headline = image.headline;
            // Turns the saved place back into a slot number. If that record was skipped,
            // currentMessage stays -1.
            if (place == currentPlace) currentMessage = slot;
            return 0;
        });
}
