#pragma once
// Wording rules the content check applies to what a child reads: a step's label names the
// quantity it finds and never the operation (the Operation stage asks the child to choose it),
// and a unit choice offers, beside the right unit, a unit of the same kind where the content
// knows one, so that the choice is about the story and not about which word is a unit at all.
#include <string>
#include <string_view>
#include <vector>

namespace kadiro::game::missions {

// The first word of `label` that is, or means, an arithmetic operation ("نجمع", "والباقي",
// "لكل", "معًا"), as written; "" when there is none. Vowel marks and the common prefixes
// (و ف ب ل ك ال) and attached pronouns (ها هم ه) are looked through.
std::string OperationWordIn(std::string_view label);

// "length", "mass", "volume", "money", "time" or "count" for a unit word the check knows
// (vowel marks ignored: "صباحًا" is "صباحا"); "" for any other word.
std::string_view UnitKind(std::string_view unit);

// Arabic letters of `text` with vowel marks and the tatweel dropped and the alif forms with
// hamza written as a bare alif: the form words are compared in.
std::string PlainArabic(std::string_view text);

}  // namespace kadiro::game::missions
