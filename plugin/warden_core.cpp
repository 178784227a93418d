#include "warden_core.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace warden {
namespace {

using Rows = std::span<const std::string_view>;

// Texts are Windows-1250 bytes; keywords are upper case.
constexpr std::string_view kSwear[] = {
    "KURW", "HUJ", "JEB", "JOBA", "JOB SIE", "PIERDOL", "PIERDAL",
    "KUTAS", "K\xD3TAS", "CIUL", "PIZD", "FUCK"};
constexpr std::string_view kGreeting[] = {
    "WITAJ!", "CZESC", "ELO", "ELLO", "HEJ", "SIEMA", "YO", "DZIEN DOBRY",
    "DOBRY WIECZOR", "DZIENDOBRY", "DOBRYWIECZOR", " HI ", "GUTEN TAG",
    "GUTEN MORGEN", "GUTEN ABEND"};
constexpr std::string_view kPleased[] = {"MILO", "PRZYJEMNIE", "CIESZE", "ZASZCZYT"};
constexpr std::string_view kCanYou[] = {"UMIESZ", "POTRAFISZ"};
constexpr std::string_view kLike[] = {"LUBISZ", "TOLERUJESZ"};
constexpr std::string_view kJoke[] = {"KAWAL", "DOWCIP", "ZART"};
constexpr std::string_view kKick[] = {"KICK", "WYKOP", "WYWAL", "USUN", "WYRZUC"};
constexpr std::string_view kBan[] = {"BAN", "ZABLOKUJ"};
// Numbered 1..4 by position; "KAV" comes before "KAVALOR", so 3 is never found.
constexpr std::string_view kSubject[] = {"KAVNET", "KAV", "KAVALOR", "K.A.V."};
constexpr std::string_view kWhy[] = {"CZEMU", "PO KIEGO", "DLACZEGO", "PO CO", "POCO"};
constexpr std::string_view kMapChange[] = {
    "ZMIEN MAPE", "ZMIANA MAPY", "NOWA MAPE", "NASTEPNA MAPE"};
constexpr std::string_view kFarewell[] = {
    "ZEGNAM", "DO WIDZENIA", "DOWIDZENIA", "NARA", "NA RAZIE"};

constexpr std::string_view kWarningAnswers[] = {
    "Jesli bedziesz nadal przeklinal, dostaniesz bana. Rozumie?",
    "Nie toleruje przeklenstw.",
    "Tutaj nie wolno przeklinac.",
    "Za nastepne przeklenstwo wylecisz z gry.",
    "Nie przeklinaj ]:("};
constexpr std::string_view kPuzzledAnswers[] = {
    "Wybacz, nie rozumiem.",
    "Co prosze?",
    "M\xF3w jasniej. Nie pisz literowek.",
    "Eeee... Was?",
    "Jestem tylko botem i takie polecenie nie zostalo mi wpisane :(",
    "Nie rozumiem. Jestem tylko botem."};
constexpr std::string_view kPleasedAnswers[] = {
    "Cala przyjemnosc po mojej stronie :)",
    "To dla mnie rowniez przyjemnosc.",
    "Bardzo sie ciesze!",
    "Fajnie!"};
constexpr std::string_view kGreetingAnswers[] = {
    "Witaj.", "Witam Cie.", "Czesc.", "Hej!", "Siema!", "Witam!"};
constexpr std::string_view kWhyAnswers[] = {
    "Bo tak i juz.",
    "Szkoda gadac...",
    "Powinienes wiedziec...",
    "Sam sobie to pytanie zadaj.",
    "Nie twoja sprawa.",
    "Bo tak musi byc."};
constexpr std::string_view kKickAnswers[] = {
    "Nie umiem :)",
    "Sam sobie wykop.",
    "Od tego jest admin, od tego jest on! Od tego jest!",
    "Nie moja robota.",
    "Nie.",
    "Kazdy ma prawo grac :D"};
constexpr std::string_view kLikeAnswers[] = {
    "Nie mialem z tym stycznosci, nie wiem.",
    "Moze lubie, nie mam pojecia.",
    "Jakbym byl czlowiekiem, to bym wiedzial.",
    "Hmm... Nie wiem?",
    "A co Cie to? "};
constexpr std::string_view kLikeSubjectAnswers[] = {
    "Uwielbiam wszystkie czesci KAV.",
    "No jasne! KAV, KAV 2 i KAV Net wymiataja ;]",
    "Tak. Najlepszy jest KAV Net 2007."};
constexpr std::string_view kLikeFirstSubject = "Jak na razie tak ]:)";

constexpr std::string_view kVersion =
    "Witam. Jestem adminem-robotem. Pisz zawsze \"admin, \" przed zwrotem do mnie. "
    "NIE PISZ POLSKICH LITER. Wersja 0.34 PL";

// Polish letters are bytes above 127 and must stay as they are.
std::string Upper(std::string_view line) {
  std::string u(line);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// 1-based number of the first row found in u, 0 when none is.
int FirstRow(std::string_view u, Rows rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (u.find(rows[i]) != std::string_view::npos) return static_cast<int>(i) + 1;
  return 0;
}

bool Holds(std::string_view u, Rows rows) { return FirstRow(u, rows) != 0; }

std::string_view Pick(State& s, Rows rows) {
  std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);
  return rows[pick(s.Rng)];
}

void Append(std::string& text, std::string_view more) {
  text.append(more.substr(0, kMaxText - std::min(text.size(), kMaxText)));
}

bool ValidPlayer(std::int32_t player) { return player >= 0 && player < kPlayers; }

}  // namespace

std::string_view VerInfo() { return kVersion; }

void UpdatePlayerCount(State& s, std::int32_t count) { s.PlayerCount = count; }

void ResetStatus(State& s, int index, int kind, std::uint8_t value) {
  // The host's numbers are not trusted to stay inside the table.
  if (index < 0 || index >= kPlayers || kind < 0 || kind >= kKinds) return;
  s.Status[kind][index] = value;
}

Outcome Answer(State& s, std::string_view line, std::int32_t player) {
  Outcome out;
  // An unknown speaker can be neither credited nor kicked: say nothing.
  if (!ValidPlayer(player)) return out;
  const std::string u = Upper(line);

  if (Holds(u, kSwear)) {
    std::uint8_t& credit = s.Status[0][player];
    // Byte arithmetic: an odd credit steps past 0 to 255 and is never kicked.
    credit = static_cast<std::uint8_t>(credit - 2);
    if (credit == 0) out.Command = "kick " + std::to_string(player);
    out.Reply = Pick(s, kWarningAnswers);
    return out;
  }

  if (!u.starts_with("ADMIN, ")) return out;

  const bool greeting = Holds(u, kGreeting);
  const bool pleased = Holds(u, kPleased);
  const bool canYou = Holds(u, kCanYou);
  const bool like = Holds(u, kLike);
  const bool joke = Holds(u, kJoke);
  const bool kick = Holds(u, kKick);
  const bool ban = Holds(u, kBan);
  const bool why = Holds(u, kWhy);
  const int subject = FirstRow(u, kSubject);

  if (Holds(u, kMapChange)) {
    s.Status[1][player] = 1;
    const auto votes = std::count(std::begin(s.Status[1]), std::end(s.Status[1]), 1);
    const std::int32_t need = s.PlayerCount / 2;
    if (need >= votes) {
      out.Reply = "Demokracja! Musza zaglosowac przynajmniej " +
                  std::to_string(need + 1) + " osoby.";
    } else {
      out.Command = "endmatch";
      out.Reply = "No dobra, zmieniam.";
    }
    return out;
  }

  if (Holds(u, kFarewell)) {
    out.Reply = "Do widzenia!";
    return out;
  }

  std::string& reply = out.Reply;
  // Joke, can-you and ban have no answer of their own; they only mean the
  // line was understood.
  if (!(greeting || pleased || canYou || like || joke || kick || ban || why))
    reply = Pick(s, kPuzzledAnswers);
  if (pleased) Append(reply, Pick(s, kPleasedAnswers));
  if (greeting) Append(reply, Pick(s, kGreetingAnswers));
  if (why) reply = Pick(s, kWhyAnswers);
  if (kick) reply = Pick(s, kKickAnswers);
  if (like) {
    if (subject == 0)
      Append(reply, Pick(s, kLikeAnswers));
    else if (subject == 1) {
      if (s.Status[0][player] == 2) Append(reply, kLikeFirstSubject);
    } else
      Append(reply, Pick(s, kLikeSubjectAnswers));
  }
  return out;
}

std::string GetCounted(const unsigned char* buf) {
  return std::string(reinterpret_cast<const char*>(buf + 1), buf[0]);
}

void PutCounted(unsigned char* buf, std::string_view text) {
  const std::size_t n = std::min(text.size(), kMaxText);
  buf[0] = static_cast<unsigned char>(n);
  std::memcpy(buf + 1, text.data(), n);
}

}  // namespace warden
