#include "session/RangeProblemText.h"

namespace tarvik {

namespace {

// "98s+" read as the connectors is written "AKs-98s".
std::string ConnectorRun(const std::string &text)
{
    const std::string hand = text.substr(0, text.size() - 1);
    if (hand.size() < 2 || hand.size() > 3)
        return {};
    return "AK" + hand.substr(2) + "-" + hand;
}

} // namespace

std::string RangeProblemText(const RangeProblem &problem)
{
    const std::string quoted = "'" + problem.text + "'";
    switch (problem.kind) {
    case RangeProblemKind::UnknownCharacter:
        return quoted + " is not used in range notation";
    case RangeProblemKind::NotAHand:
        return quoted + " is not a hand (like AKs, TT, KQ or AhKh)";
    case RangeProblemKind::SuitedPair:
        return quoted + ": a pair is neither suited nor offsuit";
    case RangeProblemKind::SameCard:
        return quoted + " names the same card twice";
    case RangeProblemKind::ReversedRun:
        return quoted + " runs upwards: write a run from its top hand down, like 99-55 or K5s-K2s";
    case RangeProblemKind::MismatchedRun:
        return quoted + ": both ends of a run must be hands of one shape, without '+'";
    case RangeProblemKind::UnevenRun:
        return quoted + ": in a run either the first rank stays (KTo-K8o) or both ranks move together (AQo-86o)";
    case RangeProblemKind::ComboRun:
        return quoted + ": a run is of hands like AKs, not of single combinations";
    case RangeProblemKind::Unexpected:
        return quoted + " has no hand or weight to belong to";
    case RangeProblemKind::MissingWeight:
        return "a weight from 0 to 1 is missing after the colon, at " + quoted;
    case RangeProblemKind::BadWeight:
        return quoted + " is not a weight (like 0.25, or 25 in brackets)";
    case RangeProblemKind::WeightAboveOne:
        return quoted + " weighs more than always (1, or 100 %)";
    case RangeProblemKind::BadGroupTag:
        return quoted + " is not a group mark like [25] or [/25]";
    case RangeProblemKind::NestedGroup:
        return quoted + " opens a group inside another one";
    case RangeProblemKind::UnopenedGroupEnd:
        return quoted + " closes a group that was never opened";
    case RangeProblemKind::GroupEndMismatch:
        return quoted + " closes a group opened with another weight";
    case RangeProblemKind::UnclosedGroup:
        return quoted + " opens a group that is never closed";
    case RangeProblemKind::TooLong:
        return "the range is longer than " + std::to_string(MaxRangeTextLength) + " bytes";
    case RangeProblemKind::ConnectorPlus: {
        const std::string run = ConnectorRun(problem.text);
        return quoted + " is read as " + problem.text.substr(0, problem.text.size() - 1) +
               " alone; solver tools read it as the connectors above it" + (run.empty() ? "" : ", written " + run);
    }
    case RangeProblemKind::RepeatedHand:
        return quoted + " gives hands again with another weight: the last weight counts";
    case RangeProblemKind::LowRankFirst:
        return quoted + " names the lower rank first; read with the higher one first";
    case RangeProblemKind::LetterCase:
        return quoted + " is read with ranks in capitals and suits in small letters";
    }
    return quoted;
}

} // namespace tarvik
