#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/inbox/message.h"
#include "game/inbox/message_params.h"
#include "game/inbox/message_types.h"
#include "game/world/collection.h"
#include "game/world/record_ref.h"

class cGameClock;
class cInformer;
class cSaveStream;
class RecordRefList;

// The inbox list's selected slot (1-based; -1 or 0 none): set by the inbox screens, read by the hooks that
// answer the message the user is looking at.
extern int32_t g_InboxSelection;

// One message as a part of the game posts it: its type (eMessageType), its from/about reference, the
// generator's arguments in order, and what the poster sets on the message once it is posted: the subject
// and the delay (-1 keeps the template's).
struct InformerPost
{
    int32_t type = 0;
    RecordRef about;
    MessageArgs args;
    RecordRef second;
    int32_t counter = -1;
};
// The latest posts, oldest first: a full log drops its oldest at the front on every post, which a vector
// would pay for by moving the whole log.
using InformerPostLog = std::deque<InformerPost>;

// What a type's generator works with: the post's arguments, the parameter block to fill and the template it
// chooses (none on entry). It answers 0 to post, anything else to post nothing.
struct GeneratorCall
{
    int32_t type;
    cInformer& informer;
    const MessageArgs& args;
    MessageParams& params;
    const cMessageTemplate* chosen = nullptr;
};
using MessageGenerator = int32_t (*)(GeneratorCall& call);

// Reference kind of the game's own notices (the sender of the daily pass's messages).
constexpr uint16_t kKindGameNotice = 61;
// Reference kind of a listed inbox message; its index is the inbox slot.
constexpr uint16_t kKindInboxMessage = 59;

// The message system: the inbox of up to 100 messages, the templates of the game language and the one door
// through which every part of the game posts a message.
class cInformer
{
public:
    static constexpr int32_t kInboxCapacity = 100;
    static constexpr int32_t kTemplateCount = 2012;
    static constexpr size_t kPostLogSize = 256;
    static constexpr int32_t kExpansionSize = 2048;
    static constexpr uint16_t kRecordSize = 496;
    static constexpr size_t kSavedBodySize = 350;
    static constexpr size_t kSavedHeadlineSize = 130;

    // informerFlags
    static constexpr uint32_t kFlagPurgePending = 1u << 0;
    static constexpr uint32_t kFlagLastHookDismissed = 1u << 1;
    static constexpr uint32_t kFlagNoticePending = 1u << 12;

    // LoadTemplates answers
    static constexpr int32_t kLoadMissing = 4;
    static constexpr int32_t kLoadRefused = 5;

    cInformer();
    ~cInformer();
    cInformer(const cInformer&) = delete;
    cInformer& operator=(const cInformer&) = delete;

    // Deletes every message and forgets the post log; the templates stay.
    void Clear();
    // Empties the inbox and the templates and forgets the text blocks.
    void Reset();
    // Reset, then the templates of the language under the asset root. 0 (a failed load
    // leaves an empty template table: nothing is posted).
    int32_t Init(const char* assetRoot, const char* languageName);
    // The text blocks go with the templates that point into them.
    void ReleaseBuffers() { Reset(); }

    // --- Templates
    // The three message files of the folder "<root>\ASSETS\<language>": 0; 4 for a missing file; 5 for a
    // file that is refused (a count beyond the records there). Nothing is kept on failure.
    int32_t LoadTemplates(const char* assetRoot, const char* languageName);
    // Fills the message generator table (the three centre registrars first, then every other type) and sets
    // the templates' answer hooks. Run by Init once the templates are loaded.
    void InstallGenerators();
    const cMessageTemplate* GetTemplate(int32_t id) const;
    cMessageTemplate* GetTemplate(int32_t id);
    int32_t CountTemplates() const { return m_templates.GetCount(); }
    // The template of the message's type (holding its hooks), not necessarily the one its texts come from.
    const cMessageTemplate* GetMessageTemplate(const cMessage* message) const;
    // 4 without a message or hook; else the hook's answer. Accepting clears and dismissing sets the
    // last-hook-dismissed flag.
    int32_t RunAcceptHook(cMessage* message);
    int32_t RunDismissHook(cMessage* message);

    // --- Posting
    // The posted message, or null: no generator, a refusal, no template, an irrelevant template (while the
    // filters are on) or a full inbox.
    cMessage* PostMessage(const RecordRef& about, int32_t type, const MessageArgs& args);
    cMessage* PostMessage(int32_t type, const RecordRef& about, const MessageArg& a1 = {},
                          const MessageArg& a2 = {}, const MessageArg& a3 = {})
    {
        return Post(InformerPost{type, about, MessageArgs{a1, a2, a3}, {}, -1});
    }
    // PostMessage, then the poster's subject and delay on the message.
    cMessage* Post(const InformerPost& post);
    // The relevance filter and its subject test.
    int32_t IsRelevant(const cMessageTemplate& tmpl) const;
    int32_t MatchesUser(const cMessageTemplate& tmpl, const RecordRef& subject) const;
    // This inbox's filters (the headless runner's --no-filters turns them off for a game): on at start. They
    // apply while the developer switch g_MessageFilters is on too.
    bool GetFilters() const { return m_filters; }
    void SetFilters(bool on) { m_filters = on; }
    // The live text of the real-time match engine (types 1221..1293): the type's generator runs on the
    // engine's player (person 1, kind 3) or club (club 1, kind 15) without arguments, and the text is the
    // expanded body of the template whose id is the type, whatever the generator chose. Empty when the type
    // has no generator or no template. A third reference fills the parameter of its kind that the subject
    // leaves free (the opponent club of a player's line).
    std::string LiveText(int32_t type, const RecordRef& subject, const RecordRef& third = RecordRef());

    // --- The daily pass and clearing
    int32_t Daily(const cGameClock& clock);
    void ExpireTimedMessages();
    void Refresh();
    void DismissAndDeleteTimed();
    int32_t DeleteIdleMessages();
    void PurgeAll() { m_inbox.DeleteAll(); }

    // --- Lookups (slots 1..100)
    cMessage* GetMessage(int32_t slot) const { return m_inbox.Get(slot); }
    int32_t FindMessageSlot(const cMessage* message) const;
    int32_t FindMessageByTemplate(int32_t templateId) const;
    int32_t FindMessageOfType(int32_t type) const;
    int32_t FindMessageOfTypeFrom(int32_t type, const RecordRef& about) const;
    int32_t FindMessageByKind(int32_t kind) const;
    int32_t FindMessageOfTypeAbout(int32_t type, const RecordRef& subject) const;
    int32_t FindMessageOfClass(int32_t messageClass, int32_t skippedKind) const;
    bool HasFreeSlot() const;
    bool HasMessageFromTemplate(int32_t templateId) const { return FindMessageByTemplate(templateId) >= 0; }
    bool HasMessageOfType(int32_t type) const { return FindMessageOfType(type) >= 0; }
    bool HasMessageFromOrAbout(int32_t type, const RecordRef& about) const
    {
        return FindMessageOfTypeFrom(type, about) >= 0;
    }
    // A message of the type whose subject is the reference.
    bool HasMessageOfTypeAbout(int32_t type, const RecordRef& subject) const
    {
        return FindMessageOfTypeAbout(type, subject) >= 0;
    }
    void SetMessageCounter(cMessage* message, uint8_t days) const
    {
        if (message) message->delayDays = days;
    }

    // --- Counts and lists of delivered messages
    int32_t CountIdleMessages() const;
    int32_t CountMessages() const { return m_inbox.GetCount(); }
    int32_t ListIdleMessages(RecordRefList& list) const;
    // The sender group of a message (3 the user's own players, 15 other players, else the about kind).
    int32_t GetSenderGroup(const cMessage& message) const;
    int32_t ListMessagesFrom(int32_t group, RecordRefList* list) const;
    int32_t HasClass3MessageFrom(int32_t group) const;
    int32_t ListClass1Messages(RecordRefList* list) const;
    int32_t CountOutsideMessages() const;
    int32_t CountClass3Messages() const;
    int32_t CountOrdinaryMessages() const;
    // The hub ticker: every class-1 headline (delivered or not) joined by " -- " while it fits.
    int32_t JoinClass1Headlines(char* buffer, size_t size) const;

    // --- Deletions
    int32_t DeleteMessage(cMessage* message);
    // Every message, delivered or not (a manager without a club reads nothing). 0.
    int32_t DeleteAllMessages()
    {
        PurgeAll();
        return 0;
    }
    // 0 when the first message of the type was deleted, 4 when there is none.
    int32_t DeleteFirstMessageOfType(int32_t type);
    int32_t RemoveMessage(cMessage* message)
    {
        DeleteMessage(message);
        return 0;
    }
    int32_t DeleteMessageOfTemplate(int32_t templateId);
    int32_t DeleteMessagesOfType(int32_t type);
    int32_t DeleteMessagesOfTypeWithSubject(int32_t type, const RecordRef& subject);
    int32_t DeleteMessagesOfTypeAbout(int32_t type, const RecordRef& about);
    int32_t DeleteMessagesAbout(const RecordRef& about);
    int32_t DeleteOfferMessagesFor(const RecordRef& about);
    int32_t DeleteMessagesForSubject(const RecordRef& subject);
    int32_t PurgeMessagesFor(const RecordRef& ref);
    void MoveToLastSlot(cMessage* message);

    // --- Save and load ("INFORMER")
    int32_t SaveChunk(cSaveStream& stream);
    int32_t LoadChunk(cSaveStream& stream);

    // The message the inbox list has selected (g_InboxSelection), or null for no selection or a slot beyond
    // the messages.
    cMessage* GetSelectedMessage() const;

    // --- State
    int32_t currentMessage = -1; // the slot the user is answering; -1 none
    // The dialog the hub's spawner is asked to open (400 + n; 0 none): 1..9 for a conversation's form, 13 a
    // manager without a club, 14 a club without staff.
    int32_t hubRequest = 0;
    // The hub removes the selected message once the spawner has opened the requested dialog.
    bool dismissOnHubRequest = false;
    uint32_t informerFlags = 0;
    // What the last answer left for the screens to pick from: bit 4 marks a player selection waiting in the
    // user's conversation, with answerSelectionSize slots.
    static constexpr uint32_t kAnswerPlayerSelection = 1u << 4;
    uint32_t answerFlags = 0;
    int32_t answerSelectionSize = 0;
    int32_t screenNotice = 0;
    int32_t GetCarriedNumber() const { return static_cast<int32_t>((informerFlags >> 2) & 0x3FF); }
    void SetCarriedNumber(int32_t n)
    {
        informerFlags = (informerFlags & ~(0x3FFu << 2)) | ((static_cast<uint32_t>(n) & 0x3FF) << 2);
    }
    // The block the last post's generator filled.
    const MessageParams& GetParams() const { return m_params; }
    // The player the message last prepared names (its filter's player subject), empty when it names none.
    RecordRef GetMessagePlayerRef() const
    {
        return m_params.person1.IsPlayer() ? m_params.person1 : RecordRef();
    }
    MessageParams& Params() { return m_params; }

    // Every post asked for, oldest first (the latest kPostLogSize), whether or not it became a message, and
    // how many were asked for since the log was cleared.
    const InformerPostLog& GetPostLog() const { return m_posts; }
    int64_t GetPostCount() const { return m_postCount; }
    // Messages made since the informer was made or reset.
    int64_t GetMadeCount() const { return m_madeCount; }

private:
    template <class Match> int32_t FindSlot(Match match) const;
    template <class Match> int32_t DeleteWhere(Match match);
    void ExpandTexts(cMessage& message);
    cMessageTemplate* CreateTemplate(int32_t id, int32_t messageClass, int32_t delay, uint32_t bodyTextId,
                                     uint32_t headlineTextId, uint32_t parameter);
    const char* TextAt(uint32_t index) const;
    void RunHooksOfTypes(std::initializer_list<int32_t> types, bool deleteThem);

    cCollection<cMessage> m_inbox;
    cCollection<cMessageTemplate> m_templates;
    std::vector<uint8_t> m_offsets; // MESSAGES.SOF
    std::vector<char> m_texts;      // MESSAGES.SIN
    MessageParams m_params;
    bool m_filters = true;
    InformerPostLog m_posts;
    int64_t m_postCount = 0;
    int64_t m_madeCount = 0;
};

// The developer switch "Filters", program-wide and unsaved: while it is off no inbox applies its relevance
// filter. On at start.
extern bool g_MessageFilters;
