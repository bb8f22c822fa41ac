#pragma once

#include "Settings.h"

/**
 * The settings where no window can be shown (sending from scripts, benchmarks, fuzzing,
 * helper processes): the first-run dialog never runs, and messages are not shown.
 */
class CHeadlessSettings : public CSettings
{
public:
    using CSettings::CSettings;

protected:
    bool RunFirstRunDialog(SFirstRunData&) override { return false; }
    int ShowMessage(const QString&, unsigned) override { return 0; }
};
