#pragma once

#include "trainer/Trainer.h"

#include <functional>
#include <vector>

namespace tarvik::test {

// A window stand-in that records what the trainer tells it.
class RecordingView final : public TrainerView {
public:
    void OutputChanged(Output output) override { changes.push_back(output); }
    void HandDealt() override { ++dealt; }
    void NoHandCanPass() override { ++noHand; }
    void ProcessMessages() override
    {
        ++processed;
        if (onProcessMessages)
            onProcessMessages();
    }
    void AnswerScored(const ScoredAnswer &answer) override { scored.push_back(answer.row); }

    bool Changed(Output output) const
    {
        for (Output o : changes)
            if (o == output)
                return true;
        return false;
    }

    std::vector<Output> changes;
    int dealt = 0;
    int noHand = 0;
    int processed = 0;
    std::vector<KindAnswer> scored;
    std::function<void()> onProcessMessages;
};

} // namespace tarvik::test
