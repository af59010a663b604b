// The message texts of every language, as the build compiles them into the sample assets: each says what
// happened, and each token it holds is one the generators that show it fill.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/locale.h"
#include "game/inbox/informer.h"
#include "game/inbox/message.h"
#include "game/inbox/message_generators.h"
#include "game/inbox/message_text.h"
#include "platform/path_resolver.h"

namespace
{
// Texts that once stood in for a message's own wording and tell the player nothing.
constexpr const char* kFillers[] = {
    "There is news around the club that you may want to know about.",
    "The club office has passed on a short update for you.",
    "Staff at the training ground have been talking about the week's events.",
};

// The field a token reads; 0 for a token that reads none (the words for years, weeks and the like).
uint32_t FieldOfToken(int32_t kind)
{
    switch (kind)
    {
    case kTokFirstName1:
    case kTokSurname1:
    case kTokPosition1:
    case kTokInjuryType:
    case kTokInjuryName:
        return kFieldPerson1;
    case kTokFirstName2:
    case kTokSurname2:
    case kTokPosition2:
        return kFieldPerson2;
    case kTokFirstName3:
    case kTokSurname3:
    case kTokPosition3:
        return kFieldPerson3;
    case kTokClub:
    case kTokClub1:
        return kFieldClub1;
    case kTokClub2:
        return kFieldClub2;
    case kTokClub3:
        return kFieldClub3;
    case kTokClub4:
        return kFieldClub4;
    case kTokStadium: // the stadium, or else the first club's
        return kFieldStadium | kFieldClub1;
    case kTokManagerFirst:
    case kTokManagerSurname:
        return kFieldManager;
    case kTokLeague:
    case kTokLeague1:
        return kFieldCompetition1;
    case kTokLeague2:
        return kFieldCompetition2;
    case kTokCompetition3:
        return kFieldCompetition3;
    case kTokOrdinal:
        return kFieldOrdinal;
    case kTokWeekday:
    case kTokDate:
        return kFieldDate;
    case kTokMonth:
        return kFieldMonth;
    case kTokNumber:
    case kTokNumber1:
        return kFieldNumber1;
    case kTokNumber2:
        return kFieldNumber2;
    case kTokNumber3:
        return kFieldNumber3;
    case kTokNumber4:
        return kFieldNumber4;
    case kTokNumber5:
        return kFieldNumber5;
    case kTokMoney:
        return kFieldMoney;
    case kTokWage:
        return kFieldWage;
    case kTokCountry:
        return kFieldCountry;
    case kTokSpeakerFirst:
    case kTokSpeakerSurname:
        return kFieldSpeaker;
    default:
        return 0;
    }
}

// The tokens of a text whose fields none of the given fields satisfies.
std::vector<std::string> UnfilledTokens(const char* text, uint32_t filled)
{
    std::vector<std::string> unfilled;
    for (const char* c = text; c && *c; ++c)
    {
        if (*c != '%') continue;
        const int32_t kind = ParseMessageToken(c);
        const uint32_t needs = FieldOfToken(kind);
        if (needs != 0 && (needs & filled) == 0) unfilled.emplace_back(c, 1 + MessageTokenLength(kind));
        c += MessageTokenLength(kind);
    }
    return unfilled;
}

// What the generators that may show a template fill: the union over its choosers; nothing when one of them
// has logic of its own (its fields are not described by the table).
struct Choosers
{
    std::vector<int32_t> types;
    uint32_t fields = 0;
    bool described = true;
};

std::map<int32_t, Choosers> ChoosersByTemplate()
{
    std::map<int32_t, Choosers> byTemplate;
    for (int32_t type = 0; type < cInformer::kTemplateCount; ++type)
        for (int32_t id : GetGeneratorTemplates(type))
        {
            Choosers& c = byTemplate[id];
            c.types.push_back(type);
            const std::optional<uint32_t> fields = GetArgumentRowFields(type);
            if (fields)
                c.fields |= *fields;
            else
                c.described = false;
        }
    // The real-time match's live text shows the template of its own type with its player or its club.
    for (int32_t id = 1221; id <= 1293; ++id)
        byTemplate[id].fields |= kFieldPerson1 | kFieldClub1;
    return byTemplate;
}

TEST(MessageTexts, EveryLanguageSaysWhatHappenedWithTokensItsGeneratorsFill)
{
    const std::map<int32_t, Choosers> choosers = ChoosersByTemplate();
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cLocale locale;
    for (int32_t language = cLocale::kEnglish; language <= cLocale::kDutch; ++language)
    {
        const char* name = locale.GetLanguageName(language);
        cInformer informer;
        ASSERT_EQ(informer.LoadTemplates(".", name), 0) << name;
        int32_t loaded = 0;
        for (int32_t id = 1; id < cInformer::kTemplateCount; ++id)
        {
            const cMessageTemplate* t = informer.GetTemplate(id);
            if (!t) continue;
            ++loaded;
            for (const char* text : {t->headlineText, t->bodyText})
            {
                for (const char* filler : kFillers)
                    EXPECT_NE(std::string(text), filler) << name << " template " << id;
                const auto it = choosers.find(id);
                if (it == choosers.end() || !it->second.described) continue;
                for (const std::string& token : UnfilledTokens(text, it->second.fields))
                    ADD_FAILURE() << name << " template " << id << " shows " << token
                                  << ", which no generator that chooses it fills: " << text;
            }
        }
        EXPECT_EQ(loaded, 1766) << name; // every template of data/inbox/messages.txt
    }
    platform::SetPathRoot("");
}
} // namespace
