#pragma once

#include "Finance.h"
#include "ScriptedUserLink.h"
#include "TestFormats.h"

#include <deque>
#include <utility>

// A kernel under pinned United States settings whose user answers from a script. The load
// tests' fixture is one; a test that needs a fresh kernel for each of its cases makes its own.
struct TScriptedKernel {
    explicit TScriptedKernel(std::deque<TDataErrorResult> AAnswers = {}) : User(std::move(AAnswers))
    {
        Fin.SetUserLink(&User);
        Fin.SetFormat(TestFormats::UnitedStates());
    }

    TScriptedUserLink User;
    TFinance Fin;
};
