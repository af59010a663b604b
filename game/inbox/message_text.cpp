/*
 * Turns a message template into finished text by replacing its '%' tokens with names, numbers,
 * dates and interface texts. ExpandMessageText walks the template once, asks ParseMessageToken for
 * the kind of each token and MessageTokenLength for how far to move on, and writes the value from
 * the parameter block into a bounded buffer. A token whose record cannot be found writes nothing,
 * and the text around it stays. Token kinds are used in arithmetic and as a table index, so the
 * order of the enum, the length table and the parser have to agree.
 */
#include "game/inbox/message_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/locale.h"
#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_params.h"
#include "game/people/injury.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/world/countries.h"
#include "game/world/game_clock.h"
#include "game/world/game_options.h"
#include "game/world/game_texts.h"

namespace
{
// Interface texts the tokens write.
constexpr int32_t kTextDays = 210;
constexpr int32_t kTextWeeks = 211;
constexpr int32_t kTextMonths = 212;
constexpr int32_t kTextYears = 213;
// Indexed by the currency's wage period, 0 to 2.
constexpr int32_t kTextWagePeriod[3] = {223, 224, 225};
constexpr int32_t kTextOrdinalTh = 39;
constexpr int32_t kTextOrdinalSt = 77;
constexpr int32_t kTextOrdinalNd = 40;
constexpr int32_t kTextOrdinalRd = 38;

// A bounded writer: whatever does not fit is dropped, and the text always ends inside the buffer.
class BoundedText
{
public:
    // The buffer belongs to the caller and has no terminator until End runs.
    BoundedText(char* out, size_t size) : m_out(out), m_size(size) {}
    void Put(const char* text)
    {
        if (!text) return;
        while (*text)
            Put(*text++);
    }
    void Put(const std::string& text) { Put(text.c_str()); }
    void Put(char c)
    {
        // Written as a sum because m_size - 1 would wrap round for a size of 0. One place stays
        // free for the terminator, so a size of 4 takes three characters.
        if (m_used + 1 < m_size) m_out[m_used++] = c;
    }
    // Does not count the terminator as used, so a later Put would overwrite it; call this after
    // the last one.
    void End()
    {
        if (m_size) m_out[m_used < m_size ? m_used : m_size - 1] = '\0';
    }

private:
    char* m_out;
    size_t m_size;
    size_t m_used = 0;
};

bool IsLetter(char c)
{
    // The cast matters: isalpha is undefined for negative values, which accented characters can
    // have where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNotDefined(const char* text)
{
    static const char kWord[] = "not defined";
    // sizeof includes the terminator, so the whole text has to match, in upper or lower case: "Not
    // Defined" does, "not defined yet" does not. A shorter text fails at its own terminator, so
    // nothing past it is read.
    for (size_t i = 0; i < sizeof kWord; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != kWord[i]) return false;
    return true;
}

const char* Text(int32_t id)
{
    const char* text = GetInterfaceText(id);
    // Replaces null by an empty text, since MessageOrdinalSuffix builds a std::string from the
    // result.
    return text ? text : "";
}

// Mends a staff member's or manager's reference naming whichever player shares its index: person tokens
// follow the reference's kind (a player's name from the players table, a coach's from the coaches table).
const cPerson* PersonOf(const RecordRef& ref)
{
    return ref.IsPerson() ? ref.LookupPerson() : nullptr;
}

bool HasKnownAs(const cPerson* person, const RecordRef& ref)
{
    // This test must come first: the cast below holds for a player's record, not for a coach or
    // another person.
    if (!ref.IsPlayer()) return false;
    return static_cast<const cPlayer*>(person)->Fields().knownAsId != 0;
}

// Writes a single character and no full stop; punctuation has to come from the template. A null or
// empty name, or one that starts with a space, writes nothing.
void PutInitial(BoundedText& out, const char* name, bool upper)
{
    if (!name || !*name || *name == ' ') return;
    out.Put(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*name))) : *name);
}

// Sets the first letter in upper case and the rest in lower, so JOHN and john both come out as
// John. A name that starts with a space is left out.
void PutCapitalised(BoundedText& out, const char* name)
{
    if (!name || *name == ' ') return;
    for (size_t i = 0; name[i]; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        out.Put(static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c)));
    }
}

void PutClubName(BoundedText& out, const RecordRef& ref)
{
    if (const cClub* club = ref.IsOfKind(kKindClub) ? ref.GetClub() : nullptr) out.Put(club->GetName());
}

void PutStadium(BoundedText& out, const MessageParams& p)
{
    const cStadium* stadium = p.stadium.IsOfKind(kKindStadium) ? p.stadium.GetStadium() : nullptr;
    // Without a usable stadium reference the stadium of club1 is named instead, so a generator
    // that fills only the club still serves the token.
    if (!stadium && p.club1.IsOfKind(kKindClub))
        if (const cClub* club = p.club1.GetClub()) stadium = club->GetStadiumRef().GetStadium();
    if (stadium) out.Put(stadium->GetName());
}

// The user's names are written in full with their capitals reset. A computer manager's first name
// shrinks to an upper-case initial, and the surname is written as stored. A manager reference that
// matches neither writes nothing.
void PutManager(BoundedText& out, const RecordRef& ref, bool first)
{
    if (!ref.IsManager()) return;
    const cUserManager* user = ref.GetCurrentUserManager();
    if (user && ref == user->GetRef())
    {
        PutCapitalised(out, first ? user->GetFirstName() : user->GetSurname());
        return;
    }
    const cPerson* manager = ref.IsOfKind(kKindComputerManager) ? ref.LookupPerson() : nullptr;
    if (!manager) return;
    if (first)
        PutInitial(out, manager->GetFirstName(), true);
    else
        out.Put(manager->GetSurname());
}

const cPlayer* PlayerOf(const RecordRef& ref)
{
    return ref.IsPlayer() ? ref.GetPlayer() : nullptr;
}

void PutPosition(BoundedText& out, const RecordRef& ref)
{
    if (const cPlayer* player = PlayerOf(ref))
    {
        // Zeroed, so it is a valid empty text even if the formatter writes nothing.
        char buffer[64] = {};
        FormatPositionText(player->GetPosition(), buffer, sizeof buffer);
        out.Put(buffer);
    }
}

void PutMoney(BoundedText& out, const cCurrency& currency, int32_t amount)
{
    out.Put(currency.FormatMoney(amount, 1));
}

// Anything but 1 and 2 means person3; the callers work out a value from 1 to 3.
RecordRef PersonRef(const MessageParams& p, int32_t which)
{
    return which == 1 ? p.person1 : which == 2 ? p.person2 : p.person3;
}
} // namespace

// Looks at a character only after the one before it has proved not to be the terminator, so a
// token cut off at the end of the text is not read past. Keep that order when adding tokens.
int32_t ParseMessageToken(const char* t)
{
    if (!t || t[0] != '%') return kTokNone;
    switch (t[1])
    {
    case 'p':
    {
        const char what = t[2];
        if (what != 'f' && what != 's' && what != 'p') return kTokNone;
        // The digit is optional, and without a 2 or 3 the token means person 1.
        const int32_t person = t[3] == '2' ? 2 : t[3] == '3' ? 3 : 1;
        if (what == 'p') return kTokPosition1 + person - 1;
        // First-name and surname kinds alternate in the enum, hence the step of 2: "%ps3" gives
        // kTokSurname1 + 4, which is kTokSurname3. The position kinds above follow each other
        // directly.
        return (what == 'f' ? kTokFirstName1 : kTokSurname1) + 2 * (person - 1);
    }
    case 'c':
        if (t[2] == 'n') return kTokCompetition3;
        if (t[2] == 'o') return kTokCountry;
        // Another letter after "%c" makes it no token, while a space, punctuation or the end of
        // the text leaves the plain club token.
        if (IsLetter(t[2])) return kTokNone;
        switch (t[2])
        {
        case '1':
            return kTokClub1;
        case '2':
            return kTokClub2;
        case '3':
            return kTokClub3;
        case '4':
            return kTokClub4;
        default:
            return kTokClub;
        }
    case 's':
        // Any other character after "%s", a letter included, still gives the stadium, unlike "%c"
        // and "%m".
        return t[2] == 'f' ? kTokSpeakerFirst : t[2] == 's' ? kTokSpeakerSurname : kTokStadium;
    case 'm':
        if (t[2] == 'f') return kTokManagerFirst;
        if (t[2] == 's') return kTokManagerSurname;
        return IsLetter(t[2]) ? kTokNone : kTokMonths;
    case 'y':
        return kTokYears;
    case 'w':
        return kTokWeeks;
    case 'd':
        if (t[2] == 'a') return kTokDays;
        // The digit is part of the token: ExpandMessageText reads it again to choose the date
        // format.
        if (IsDigit(t[2])) return kTokDate;
        return IsLetter(t[2]) ? kTokNone : kTokNumber;
    case 'l':
        if (t[2] != 'n') return kTokNone;
        return t[3] == '1' ? kTokLeague1 : t[3] == '2' ? kTokLeague2 : kTokLeague;
    case 'i':
        return t[2] == 'f' ? kTokInjuryName : kTokInjuryType;
    case 'a':
        return kTokOrdinal;
    case 't':
        return kTokWeekday;
    case 'z':
        return kTokMonth;
    case 'b':
        // Relies on the five number kinds being consecutive: "%b4" gives kTokNumber1 + 3, which is
        // kTokNumber4.
        return t[2] >= '1' && t[2] <= '5' ? kTokNumber1 + (t[2] - '1') : kTokNumber;
    case 'x':
        return kTokMoney;
    case 'g':
        return t[2] == 't' ? kTokWagePeriod : t[2] == 'x' ? kTokWage : kTokNone;
    default:
        return kTokNone;
    }
}

// The length leaves out the '%', which the caller adds. The table is indexed by the kind, so a new
// kind needs its entry at the matching place and a higher bound in both the array and the test.
// Kinds outside the table give 0.
int32_t MessageTokenLength(int32_t kind)
{
    static const int8_t kLength[44] = {
        0, 2, 2, 3, 3, 3, 3, 1, 2, 2, 2, 1, 2, 2, 1, 1, 1, 2, 2, 3, 3, 2,
        1, 2, 3, 3, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2,
    };
    return kind >= 0 && kind < 44 ? kLength[kind] : 0;
}

std::string FormatThousands(const cGameOptions& options, int32_t n)
{
    const char sep = options.language == cLocale::kEnglish ? ',' : '.';
    char buffer[32];
    // The absolute value of INT32_MIN does not fit an int32.
    const int64_t value = n;
    const uint64_t a = static_cast<uint64_t>(value < 0 ? -value : value);
    const char* sign = value < 0 ? "-" : "";
    // Cuts out one group of three digits: for 1234567 and a divisor of 1000 it gives 1234 % 1000 =
    // 234.
    const auto g = [](uint64_t v, uint64_t div) { return static_cast<unsigned>((v / div) % 1000); };
    // The first group is written without padding and the later ones with zeros to three digits, so
    // 1005 becomes 1,005 in English and 1.005 otherwise. The longest result, for INT32_MIN, has 14
    // characters and fits the buffer.
    if (a >= 1000000000u)
        std::snprintf(buffer, sizeof buffer, "%s%u%c%03u%c%03u%c%03u", sign,
                      static_cast<unsigned>(a / 1000000000u), sep, g(a, 1000000), sep, g(a, 1000), sep,
                      g(a, 1));
    else if (a >= 1000000u)
        std::snprintf(buffer, sizeof buffer, "%s%u%c%03u%c%03u", sign, static_cast<unsigned>(a / 1000000u),
                      sep, g(a, 1000), sep, g(a, 1));
    else if (a >= 1000u)
        std::snprintf(buffer, sizeof buffer, "%s%u%c%03u", sign, static_cast<unsigned>(a / 1000u), sep,
                      g(a, 1));
    else if (value < 0)
        std::snprintf(buffer, sizeof buffer, "-%3u", static_cast<unsigned>(a));
    else
        std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(a));
    return buffer;
}

std::string MessageOrdinalSuffix(int32_t n)
{
    if (n < 0) return {};
    const int32_t d = n % 10;
    const int32_t teen = n % 100;
    // The teens must be caught before the last digit is used: 11 and 112 take this suffix, while
    // 21 goes on to the one for 1. Zero takes this one too.
    if (d > 3 || d == 0 || (teen >= 11 && teen <= 19)) return Text(kTextOrdinalTh);
    return Text(d == 1 ? kTextOrdinalSt : d == 2 ? kTextOrdinalNd : kTextOrdinalRd);
}

void ExpandMessageText(const cGameOptions& options, const MessageParams& p, char* out, size_t size,
                       const char* text)
{
    // Without room for even a terminator nothing can be written; from here on each way out calls
    // End.
    if (!out || size == 0) return;
    BoundedText o(out, size);
    if (!text)
    {
        o.End();
        return;
    }
    if (IsNotDefined(text))
    {
        // A placeholder text becomes a single space, whereas a null text above becomes an empty
        // one.
        o.Put(' ');
        o.End();
        return;
    }
    for (const char* in = text; *in;)
    {
        if (*in != '%')
        {
            o.Put(*in++);
            continue;
        }
        const int32_t kind = ParseMessageToken(in);
        // The first character after the token: a length of 2 moves three characters on, counting
        // the '%'. The cases leave the switch with break so that this step is taken, and in still
        // points at the token while they run.
        const char* next = in + MessageTokenLength(kind) + 1;
        switch (kind)
        {
        case kTokFirstName1:
        case kTokFirstName2:
        case kTokFirstName3:
        {
            const int32_t which = (kind - kTokFirstName1) / 2 + 1;
            const RecordRef ref = PersonRef(p, which);
            const cPerson* person = PersonOf(ref);
            if (!person) break;
            // Without a known-as name the first name is cut to its initial, in the case it is
            // stored in, and the surname token later writes the rest.
            if (!HasKnownAs(person, ref))
            {
                PutInitial(o, person->GetFirstName(), false);
                break;
            }
            // In "%pf %ps" next stands on the space here. The step below adds 1 for the space, the
            // surname token's length and 1 for its '%', so neither the space nor the surname is
            // written.
            o.Put(person->GetFirstName());
            // The known-as name stands alone: one character on, the person's surname token goes.
            if (*next && next[1] == '%' && ParseMessageToken(next + 1) == kind + 1)
                next += 1 + MessageTokenLength(kind + 1) + 1;
            break;
        }
        case kTokSurname1:
        case kTokSurname2:
        case kTokSurname3:
            if (const cPerson* person = PersonOf(PersonRef(p, (kind - kTokSurname1) / 2 + 1)))
                o.Put(person->GetSurname());
            break;
        case kTokClub:
        case kTokClub1:
            PutClubName(o, p.club1);
            break;
        case kTokClub2:
            PutClubName(o, p.club2);
            break;
        case kTokClub3:
            PutClubName(o, p.club3);
            break;
        case kTokClub4:
            PutClubName(o, p.club4);
            break;
        case kTokStadium:
            PutStadium(o, p);
            break;
        case kTokManagerFirst:
        case kTokManagerSurname:
            PutManager(o, p.manager, kind == kTokManagerFirst);
            break;
        case kTokYears:
            o.Put(Text(kTextYears));
            break;
        case kTokMonths:
            o.Put(Text(kTextMonths));
            break;
        case kTokWeeks:
            o.Put(Text(kTextWeeks));
            break;
        case kTokDays:
            o.Put(Text(kTextDays));
            break;
        case kTokLeague:
        case kTokLeague1:
        case kTokLeague2:
        case kTokCompetition3:
        {
            // "%ln" and "%ln1" both read competition1; "%ln2" and "%cn" have fields of their own.
            const RecordRef& ref = kind == kTokLeague2        ? p.competition2
                                   : kind == kTokCompetition3 ? p.competition3
                                                              : p.competition1;
            if (const cPnPComp* comp = ref.GetCompetition())
                if (const char* name = comp->GetName()) o.Put(name);
            break;
        }
        case kTokInjuryType:
            // Both injury tokens describe person1; there is no form for the other two persons.
            if (const cPlayer* player = PlayerOf(p.person1))
                if (const char* name = GetInjuryTypeName(player->Injury().GetType())) o.Put(name);
            break;
        case kTokInjuryName:
            if (const cPlayer* player = PlayerOf(p.person1))
                if (const char* name = player->Injury().GetName()) o.Put(name);
            break;
        case kTokPosition1:
            PutPosition(o, p.person1);
            break;
        case kTokPosition2:
            PutPosition(o, p.person2);
            break;
        case kTokPosition3:
            PutPosition(o, p.person3);
            break;
        case kTokOrdinal:
            // Writes the suffix alone, so the number itself has to come from another token. Other
            // languages get nothing here.
            if (options.language == cLocale::kEnglish) o.Put(MessageOrdinalSuffix(p.ordinal));
            break;
        case kTokWeekday:
            if (const char* name = GetWeekdayName(WeekdayOfMinutes(static_cast<uint32_t>(p.date))))
                o.Put(name);
            break;
        case kTokMonth:
            if (const char* name = GetMonthName(p.month)) o.Put(name);
            break;
        case kTokNumber:
        case kTokNumber1:
            // number1 alone is grouped: 1500 is written here as 1,500 in English, but as 1500
            // through number2 to number5 below.
            o.Put(FormatThousands(options, p.number1));
            break;
        case kTokNumber2:
        case kTokNumber3:
        case kTokNumber4:
        case kTokNumber5:
        {
            const int32_t values[4] = {p.number2, p.number3, p.number4, p.number5};
            // The offset works because these four kinds are consecutive: kTokNumber4 is 2 on from
            // kTokNumber2 and picks number4.
            o.Put(std::to_string(values[kind - kTokNumber2]));
            break;
        }
        case kTokDate:
        {
            char buffer[128] = {};
            // The parser returns kTokDate only when this character is a digit, so the format
            // passed is 0 to 9; "%d3" passes 3.
            cGameClock::FormatDate(buffer, sizeof buffer, in[2] - '0', static_cast<uint32_t>(p.date));
            o.Put(buffer);
            break;
        }
        case kTokMoney:
            PutMoney(o, options.currency, p.money);
            break;
        case kTokWage:
            // The block holds a weekly wage, so it is converted from the week before it is
            // formatted.
            PutMoney(o, options.currency,
                     static_cast<int32_t>(
                         options.currency.ConvertWagePeriod(kWagePeriodWeek, static_cast<uint32_t>(p.wage))));
            break;
        case kTokWagePeriod:
        {
            const int32_t period = options.currency.GetWagePeriod();
            // The range test protects the three-entry array; a period outside it writes nothing.
            if (period >= 0 && period <= 2) o.Put(Text(kTextWagePeriod[period]));
            break;
        }
        case kTokCountry:
            if (const cCountry* country = p.country.IsOfKind(kKindCountry) ? p.country.GetCountry() : nullptr)
                o.Put(country->GetName());
            break;
        case kTokSpeakerFirst:
        case kTokSpeakerSurname:
            // A club speaks through its contact, the chairman the name generator gives it.
            if (const cClub* club = p.speaker.IsOfKind(kKindClub) ? p.speaker.GetClub() : nullptr)
                o.Put(kind == kTokSpeakerFirst ? club->GetChairmanFirstName() : club->GetChairmanSurname());
            else if (const cPerson* person = PersonOf(p.speaker))
                o.Put(kind == kTokSpeakerFirst ? person->GetFirstName() : person->GetSurname());
            break;
        // An unrecognised token writes nothing itself. With a length of 0 just its '%' is lost,
        // and the characters after it are copied as ordinary text.
        default:
            break;
        }
        in = next;
    }
    o.End();
}
