#pragma once

#include "KernelUserLink.h"

#include <QString>

#include <deque>
#include <vector>

// A user who answers the kernel from a script: the data-error answers are given in order
// (erCancel once the script has run out), and every call is recorded for the test to read.
class TScriptedUserLink : public TKernelUserLink {
public:
    struct TQuestion {
        QString Message;
        QString Row;
        QString Column;
    };

    explicit TScriptedUserLink(std::deque<TDataErrorResult> AAnswers = {})
        : Answers(std::move(AAnswers))
    {
    }

    void BeginBusy(QObject* AForm) override
    {
        ++BeginBusyCalls;
        BusyForms.push_back(AForm);
    }
    void EndBusy(QObject*) override { ++EndBusyCalls; }
    void ShowFileCannotBeOpened(const QString& AReason) override
    {
        ++FileCannotBeOpenedShown;
        FileCannotBeOpenedReasons.push_back(AReason);
    }
    TDataErrorResult AskDataError(const QString& AMessage, const QString& ARow,
                                  const QString& AColumn) override
    {
        Questions.push_back({AMessage, ARow, AColumn});
        if (Answers.empty())
            return erCancel;
        const TDataErrorResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    bool IsBusy() const { return BeginBusyCalls > EndBusyCalls; }

    std::deque<TDataErrorResult> Answers;
    std::vector<TQuestion> Questions;
    std::vector<QObject*> BusyForms;
    int BeginBusyCalls = 0;
    int EndBusyCalls = 0;
    int FileCannotBeOpenedShown = 0;
    std::vector<QString> FileCannotBeOpenedReasons;
};
