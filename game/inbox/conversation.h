// Conversations between the human manager and a character, played from compiled script files: a tree of
// nodes with lines, replies, emotion effects and conditions, action nodes that run conversation functions,
// and end nodes that leave a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "game/inbox/conv_forms.h"
#include "game/world/emotions.h"
#include "game/world/record_ref.h"

class cUserManager;

// What the conversation pages show and hand back: the character's line and up to four replies.
struct cConversationChoices
{
    static constexpr size_t kTextSize = 256;
    static constexpr int32_t kOptionCount = 4;

    char speech[kTextSize] = {};
    char options[kOptionCount][kTextSize] = {};
    int32_t chosen = -1;
    int32_t evaluatorResult = 0;
    int32_t count = 0;
    int32_t pendingFunction = 0;

    void Clear();
    // Copies the text into option i (0-3), cut to its slot; other indexes are ignored.
    void SetOption(int32_t i, const char* text);
};

// One node of a loaded script.
struct ConversationNode
{
    static constexpr int32_t kMaxFollowUps = 20;
    static constexpr int32_t kMaxAlternatives = 10;
    static constexpr int32_t kEmotionSlots = 3;

    enum Kind : int32_t
    {
        kOpening = 1,
        kUnlinked = 3,
        kAction = 6,
        kEnd = 7,
    };

    int32_t index = 0;
    int32_t parent = 0;
    int32_t followUps[kMaxFollowUps] = {};
    int32_t kind = 0;
    int32_t jump = 0;
    uint8_t silent = 0;
    int32_t spareA = 0;
    int32_t spareB = 0;
    int32_t entryId = 0;
    int32_t result = 0;
    EmotionEntry conditions[kEmotionSlots];
    EmotionEntry effects[kEmotionSlots];
    int32_t alternatives[kMaxAlternatives] = {};
    int32_t functionId = 0;
    uint8_t answerId = 0;
    uint8_t waiting = 0;
    uint8_t spareFlag = 0;
    int32_t textIndex = 0;

    int32_t CountFollowUps() const;
    int32_t CountAlternativeTexts() const;
    int32_t CountConditions() const;
    int32_t CountEffects() const;

    static constexpr size_t kPackedSize = 68;
    // Expands one packed record (at least kPackedSize bytes); own index and follow-ups are left to linking.
    static ConversationNode Unpack(const uint8_t* record);
};

// A script file checked and expanded: nodes linked, every link and text inside the file.
struct ConversationScript
{
    std::vector<uint8_t> file;
    std::vector<ConversationNode> nodes;
    std::vector<uint32_t> textOffsets; // absolute offsets into file, each text NUL-terminated inside it

    const char* Text(int32_t textIndex) const;
};

// Checks and expands a whole script file. False (with the reason in error, when given) for a file whose
// header, links or texts point outside it, or that holds no node.
bool ParseConversationScript(std::vector<uint8_t> file, ConversationScript& out, const char** error = nullptr);

// The script file of script number n for a game language (1 English .. 7 Dutch), under the root folder and
// the language's folder name: "<root>\SCRIPTS\<folder>\<n+1, 8 digits>.<ext>". False for a language
// without scripts (Spanish, unknown) or a path that does not fit.
bool BuildScriptPath(const char* root, const char* languageFolder, int32_t language, int32_t n, char* out,
                     size_t outSize);

class cConversation
{
public:
    cConversation();
    ~cConversation();
    cConversation(const cConversation&) = delete;
    cConversation& operator=(const cConversation&) = delete;

    // Releases the script and the form; clears current node, result, script number and the choices.
    void Reset();
    // 0 when no script is loaded; else releases it and the form, leaving the result, subject, owner, choices.
    int32_t EndScript();

    // Loads script n of the game's language and opens it on its start node: 1, or 0 while a node is current
    // or when the file is missing or malformed.
    int32_t Start(int32_t n, cConversationChoices& choices, const RecordRef& subject);
    // Start on a file already read (the loader's and the tests' way in).
    int32_t StartWithFile(std::vector<uint8_t> file, int32_t n, cConversationChoices& choices,
                          const RecordRef& subject);
    // The answer hooks' start: clears the own choices, starts with them and makes the user the owner.
    int32_t StartForMessage(int32_t n, const RecordRef& subject, const RecordRef& user);

    int32_t ShowNode(cConversationChoices& choices);
    int32_t SelectAnswer(cConversationChoices& choices);
    int32_t Resume(cConversationChoices& choices);
    bool IsIdle() const { return m_current == 0 && m_choices.speech[0] == 0; }
    // The current human manager when the owner is a user, else null.
    cUserManager* GetUser() const;

    // Lookups and rules, over the current node.
    int32_t FindStartNode(int32_t n) const;
    int32_t FindFollowUpByAnswer(int32_t node, int32_t answer) const;
    int32_t FirstUnconditionedFollowUp(int32_t node) const;
    bool IsAtEnd() const;
    bool IsActionNext() const;
    bool CanChooseAtRandom() const;
    bool CanChooseByBands() const;
    bool CanChooseByAverage() const;
    int32_t Finish();

    // The answer of the last form's evaluator (the choices lose it when the next node is shown).
    int32_t GetLastEvaluatorResult() const { return m_lastEvaluatorResult; }
    cConversationChoices& Choices() { return m_choices; }
    const cConversationChoices& Choices() const { return m_choices; }
    int32_t GetCurrentNode() const { return m_current; }
    int32_t GetResult() const { return m_result; }
    int32_t GetScriptNumber() const { return m_scriptNumber; }
    bool IsLoaded() const { return !m_script.nodes.empty(); }
    int32_t GetNodeCount() const { return static_cast<int32_t>(m_script.nodes.size()); }
    const ConversationNode* GetNode(int32_t i) const;
    const char* NodeText(int32_t i) const;
    RecordRef GetSubject() const { return m_subject; }
    void SetSubject(const RecordRef& subject) { m_subject = subject; }
    // The human manager a conversation belongs to.
    RecordRef GetOwnerKey() const { return m_owner; }
    void SetOwnerKey(const RecordRef& owner) { m_owner = owner; }

    // The negotiation form a waiting function prepares; released after its evaluator.
    std::vector<uint8_t>& WorkBuffer() { return m_work; }

    // The player choice an answer opens for the user (cleared), in one of its two forms; the open one of a
    // form (null when none, or when the other form is open) and its release once the choice page closes.
    PlayerSelectionForm& OpenPlayerSelection() { return m_selection.emplace<PlayerSelectionForm>(); }
    PlayerTrioForm& OpenPlayerTrio() { return m_selection.emplace<PlayerTrioForm>(); }
    PlayerSelectionForm* GetPlayerSelection() { return std::get_if<PlayerSelectionForm>(&m_selection); }
    PlayerTrioForm* GetPlayerTrio() { return std::get_if<PlayerTrioForm>(&m_selection); }
    void ClosePlayerSelection() { m_selection.emplace<std::monostate>(); }

private:
    const ConversationNode* Node(int32_t i) const;
    int32_t FollowUp(int32_t node, int32_t slot) const;
    bool HasConditionedFollowUp(int32_t node, bool orAction) const;
    bool HasOneActionFollowUp(int32_t node) const;
    const char* Line(int32_t node) const;
    void ApplyEffect(int32_t type, int32_t delta);
    void ApplyEffects(int32_t node, int32_t sign);
    int32_t EmotionAmount(int32_t type) const;
    int32_t ChooseRandomFollowUp(cConversationChoices& choices);
    int32_t ChooseByEmotionBands(cConversationChoices& choices);
    int32_t ChooseByEmotionAverage(cConversationChoices& choices);
    int32_t RunNodeFunction(cConversationChoices& choices);
    void MarkMessageSubject();

    std::vector<uint8_t> m_work;
    ConversationScript m_script;
    int32_t m_current = 0;
    RecordRef m_subject;
    int32_t m_scriptNumber = 0;
    int32_t m_result = 0;
    RecordRef m_owner;
    cConversationChoices m_choices;
    int32_t m_lastEvaluatorResult = 0;
    std::variant<std::monostate, PlayerSelectionForm, PlayerTrioForm> m_selection;
};
