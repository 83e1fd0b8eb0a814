#pragma once
// The alerts fake of AppModelFixture that also answers the file panels: each panel records what it
// was asked and gives the next queued answer (a cancel when none is queued).

#include "AppModelFixture.h"

#include <deque>

class FileDialogs : public RecordingDialogs
{
public:
    std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) override
    {
        openRequests.push_back(request);
        return next(openAnswers);
    }
    std::optional<SaveFileChoice> chooseFileToSave(const SaveFileRequest& request) override
    {
        saveRequests.push_back(request);
        return next(saveAnswers);
    }

    std::vector<OpenFileRequest> openRequests;
    std::deque<std::optional<QString>> openAnswers;
    std::vector<SaveFileRequest> saveRequests;
    std::deque<std::optional<SaveFileChoice>> saveAnswers;

private:
    template<typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
