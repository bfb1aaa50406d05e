#pragma once
// The texts the sampler writes at every tick: the pointer coordinates, the
// info line under the editor and the two clipboard texts.
#include <QImage>
#include <QLocale>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <string>

// ColorIdentText and RGBTripleText, the two clipboard texts of the sampler.
#include "app/SamplingMethod.h"
#include "colour/ColorIdent.h"
#include "colour/ColorTypes.h"

// "X," carriage return "Y": the coordinates label wraps it onto two lines.
QString CoordsText(int x, int y);

// The average of count screen reads: each channel summed unsigned, then
// divided with the remainder dropped. Off-screen reads count as white.
TColor AverageBlock(const TColor* pixels, int count);

// The colour a pick at `at` takes from the overlay's snapshot (physical
// pixels, its top-left pixel at `origin`): the pixel, or the average of the
// block around it as the window's editor takes it, where a pixel no monitor
// shows counts as white.
TColor TakenColour(const QImage& snapshot, QPoint origin, QPoint at, SamplingMethod method);

// "HSV(h, s, v)" with 1, 3 and 3 decimals and the locale's decimal
// separator; an undefined hue reads NAN.
std::string HSVText(TColor c, const QLocale& locale);
// The info line; the colour name is shown only for black.
std::string InfoLine(TColor c, const std::string& colorName, const QLocale& locale);
// The colour name of a tick. The name table holds names without colour
// values, and the name is only ever shown for black, so every tick takes the
// table's first entry, "Black".
std::string ColorNameFor(TColor c);
