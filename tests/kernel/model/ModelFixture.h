#pragma once

#include "Finance.h"
#include "TestFormats.h"
#include "pvConstants.h"

#include <gtest/gtest.h>

#include <memory>

// A kernel under pinned United States settings whose records tests add one by one.
class ModelFixture : public testing::Test {
protected:
    ModelFixture() { Fin.SetFormat(TestFormats::UnitedStates()); }
    ~ModelFixture() override { ResetTextTable(); }

    TTimon* AddRecord(TDateTime ATime, double AMoney, TPeriodType APeriod = ptDefault)
    {
        TTimon* record = Fin.NewRecord();
        record->Time = ATime;
        record->Money = AMoney;
        record->Period = APeriod;
        return record;
    }

    // A record that some filter in force does not contain.
    static void FilterOut(TTimon* ARecord) { ARecord->Filter = 0; }

    TFinance Fin;
};
