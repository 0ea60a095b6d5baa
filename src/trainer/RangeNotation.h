#pragma once

#include "trainer/WeightedRange.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The ways poker tools write a range. Reading accepts all of them, mixed,
// item by item; writing picks one.
enum class RangeDialect {
    // "AA, KK, AKs, A2s+": no weights.
    Plain,
    // "AA,AKs:0.25,AQo-ATo:0.75": a weight from 0 to 1 after a colon.
    Solver,
    // "100: AA, AKs, 75: AQs-ATo": a percentage before a colon weighs the
    // items up to the next one.
    Equilab,
    // "AA, [25]AKs, AQs[/25]": a percentage in brackets around a group.
    Flopzilla,
};

enum class RangeProblemKind {
    // Errors: the text means nothing, and none of it is taken.
    UnknownCharacter, // no notation uses it: "@", "é"
    NotAHand,         // a word that names no hand: "AX", "AKx", "50" alone
    SuitedPair,       // "AAs", "AAo": a pair is neither
    SameCard,         // "AsAs"
    ReversedRun,      // "55-99", "K2-K5": a run is written from its top down
    MismatchedRun,    // "AKs-QJo", "AA-KQs", "TT+-88": ends of different shapes
    UnevenRun,        // "AKs-J9s": the two ranks move by different steps
    ComboRun,         // "AhKh-AhQh": runs are of hand kinds only
    Unexpected,       // a '-', ':' or ']' with nothing it could belong to
    MissingWeight,    // "AKs:", "AKs:QQ"
    BadWeight,        // "AKs:0.2.5", "[2x]"
    WeightAboveOne,   // "AKs:1.5", "[150]", "120: AKs"
    BadGroupTag,      // "[25" with no ']', "[]"
    NestedGroup,      // "[25]AKs, [50]QQ": a group opened inside another
    UnopenedGroupEnd, // "[/25]" with no group open
    GroupEndMismatch, // "[25]AKs[/50]"
    UnclosedGroup,    // "[25]AKs" to the end
    TooLong,          // more than MaxRangeTextLength bytes
    // Warnings: read as documented, but worth a second look.
    ConnectorPlus, // "98s+": read as 98s alone, not the connectors above it
    RepeatedHand,  // a hand given again with another weight: the last wins
    LowRankFirst,  // "89s": read as 98s
    LetterCase,    // "aks", "AKS", "AhKH": read as AKs, AhKh
};

bool IsError(RangeProblemKind kind);
// A short stable code for the kind: "unknown-character", "connector-plus".
std::string_view RangeProblemCode(RangeProblemKind kind);

struct RangeProblem {
    RangeProblemKind kind{};
    // Where the fault starts: 1 for the first character, counted in
    // characters (UTF-8 sequences), not bytes; a byte that is no part of a
    // sequence counts as one.
    int column = 0;
    // The text at fault, as it stands in the input (at most its first 80
    // bytes).
    std::string text;

    friend bool operator==(const RangeProblem &, const RangeProblem &) = default;
};

struct RangeParse {
    // Set exactly when there is no error.
    std::optional<WeightedRange> range;
    std::vector<RangeProblem> warnings;
    std::optional<RangeProblem> error;
};

// Longer texts are refused before anything is read; a full chart of 1,326
// weighted combinations takes about 16 KiB.
inline constexpr std::size_t MaxRangeTextLength = 256 * 1024;

// Reads a range in any dialect. Weights are kept in ten-thousandths (Share):
// finer ones round to the nearest, half up.
RangeParse ParseRange(std::string_view text);

// The range in the shortest usual notation of the dialect: pairs as "TT+" or
// "99-55", kinds in runs ("A2s+", "KTo-K8o", "KQ" for both), the rest as
// combinations ("AhKh"), one group per weight, the heaviest first. Nothing
// for Plain when a weight other than 0 and 1 would be needed.
std::optional<std::string> WriteRange(const WeightedRange &range, RangeDialect dialect);

// A share as a fraction without trailing zeros: "1", "0.25", "0.0001".
std::string ShareAsFraction(Share share);
// A share as a percentage without trailing zeros: "100", "25", "33.33".
std::string ShareAsPercent(Share share);

} // namespace tarvik
