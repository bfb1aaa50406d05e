#pragma once
// Tests that need particular HSL/HSV scales set them through these helpers so
// that every test leaves the process-wide scales as it found them.
#include <gtest/gtest.h>

#include "colour/ColorScales.h"

// The scales the program runs on (360, 255, 255: the main window sets them
// as it is built) for as long as the guard lives. Made before a picker, as a
// fixture's base or first member, it is in force while the picker is built.
class ProgramScalesGuard {
public:
    ProgramScalesGuard() : savedHue(HueScale), savedSat(SatScale), savedLum(LumScale)
    {
        SetColorScales(360, 255, 255);
    }
    ~ProgramScalesGuard() { SetColorScales(savedHue, savedSat, savedLum); }
    ProgramScalesGuard(const ProgramScalesGuard&) = delete;
    ProgramScalesGuard& operator=(const ProgramScalesGuard&) = delete;

private:
    int savedHue, savedSat, savedLum;
};

class ScaledColourTest : public ::testing::Test
{
private:
    ProgramScalesGuard scales;
};
