// The plug-in's answers as a host sees them (Windows-1250 bytes).
#ifndef WARDEN_TEXTS_H
#define WARDEN_TEXTS_H

#include <string>
#include <vector>

namespace warden_texts {

using Texts = std::vector<std::string>;

inline const std::string kVersion =
    "Witam. Jestem adminem-robotem. Pisz zawsze \"admin, \" przed zwrotem do mnie. "
    "NIE PISZ POLSKICH LITER. Wersja 0.34 PL";

inline const Texts kNone = {""};
inline const Texts kWarning = {
    "Jesli bedziesz nadal przeklinal, dostaniesz bana. Rozumie?", "Nie toleruje przeklenstw.",
    "Tutaj nie wolno przeklinac.", "Za nastepne przeklenstwo wylecisz z gry.",
    "Nie przeklinaj ]:("};
inline const Texts kPuzzled = {
    "Wybacz, nie rozumiem.", "Co prosze?", "M\xF3w jasniej. Nie pisz literowek.", "Eeee... Was?",
    "Jestem tylko botem i takie polecenie nie zostalo mi wpisane :(",
    "Nie rozumiem. Jestem tylko botem."};
inline const Texts kPleased = {"Cala przyjemnosc po mojej stronie :)",
                               "To dla mnie rowniez przyjemnosc.", "Bardzo sie ciesze!",
                               "Fajnie!"};
inline const Texts kGreeting = {"Witaj.", "Witam Cie.", "Czesc.", "Hej!", "Siema!", "Witam!"};
inline const Texts kWhy = {"Bo tak i juz.", "Szkoda gadac...", "Powinienes wiedziec...",
                           "Sam sobie to pytanie zadaj.", "Nie twoja sprawa.",
                           "Bo tak musi byc."};
inline const Texts kKick = {"Nie umiem :)", "Sam sobie wykop.",
                            "Od tego jest admin, od tego jest on! Od tego jest!",
                            "Nie moja robota.", "Nie.", "Kazdy ma prawo grac :D"};
inline const Texts kLike = {"Nie mialem z tym stycznosci, nie wiem.",
                            "Moze lubie, nie mam pojecia.",
                            "Jakbym byl czlowiekiem, to bym wiedzial.", "Hmm... Nie wiem?",
                            "A co Cie to? "};
inline const Texts kLikeSubject = {"Uwielbiam wszystkie czesci KAV.",
                                   "No jasne! KAV, KAV 2 i KAV Net wymiataja ;]",
                                   "Tak. Najlepszy jest KAV Net 2007."};
inline const std::string kLikeFirstSubject = "Jak na razie tak ]:)";
inline const std::string kMapChanged = "No dobra, zmieniam.";
inline const std::string kFarewell = "Do widzenia!";

inline std::string Democracy(int votes) {
  return "Demokracja! Musza zaglosowac przynajmniej " + std::to_string(votes) + " osoby.";
}

// Every reply made of one text of a followed directly by one of b.
inline Texts Cat(const Texts& a, const Texts& b) {
  Texts all;
  for (const auto& x : a)
    for (const auto& y : b) all.push_back(x + y);
  return all;
}

}  // namespace warden_texts

#endif
