// The evaluator against the reference over ten million random seven-card
// hands: minutes under the sanitizers, so labelled long (./scripts/test -L
// long).
#include "EquityTestSupport.h"
#include "OrderAgreement.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvik {
namespace {

TEST(HandEvaluatorLong, OrdersTenMillionRandomSevenCardHandsAsTheRules)
{
    std::mt19937_64 engine(20261216);
    test::OrderAgreement agreement;
    for (int i = 0; i < 10'000'000; ++i)
        agreement.Add(test::RandomCards(engine, 7));
    EXPECT_TRUE(agreement.Result());
}

} // namespace
} // namespace tarvik
