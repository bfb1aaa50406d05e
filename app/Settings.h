#pragma once
// The program's settings: one function for each value it keeps, so that
// the window and the command line read and write them alike. They live in
// the settings store (registry semantics: the key kSettingsKey of
// app/SamplingMethod.h, one named value each), which the user may share
// between copies of the program and edit by hand.
#include <optional>
#include <string>

#include "app/CopyChoices.h"
#include "app/SamplingMethod.h"

namespace settings {

// The sampling method kept; nothing when none is kept, the store cannot be
// read or it keeps a method this program does not know.
std::optional<SamplingMethod> Method();
// The method for the window to start with: the one kept, else single pixels,
// which are then written back (making the key where it is missing).
SamplingMethod MethodAtStart();
// Keeps the method in the key the window's start made; false when it
// cannot be written (the key gone, a read-only store, a full disk).
bool SetMethod(SamplingMethod method);

// The copy choices kept; what is missing or unreadable keeps its default.
CopyChoices Copying();
// Writes each copy choice of `next` that differs from `before`. False when
// a write failed.
bool SetCopying(const CopyChoices& next, const CopyChoices& before);
// Whether the store can keep `format` as the format chosen and as the
// template made: a template tens of thousands of characters long may not
// fit.
bool KeepsFormat(const std::string& format);

// How large the command line's loupe draws a screen pixel (logical pixels),
// as the wheel last left it; nothing when none is kept.
std::optional<int> LoupeZoom();
bool SetLoupeZoom(int cellSize);

} // namespace settings
