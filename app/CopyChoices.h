#pragma once
// What the user has chosen of the copy formats in the window: the format last
// chosen from "Copy As" (a format's name or a template), the template made
// with "Custom Format...", and whether each pick is copied at once. Kept in
// the settings store beside the sampling method (app/Settings.h).
#include <QString>

#include <string>
#include <vector>

#include "colour/ColorTemplate.h"

struct CopyChoices {
    // A format's name or a template; "html" until one is chosen.
    std::string format = "html";
    // The template of the "Custom Format..." dialog; empty until one is made.
    std::string custom;
    bool copyEachPick = false;

    // The writer of the chosen format; html where what is kept no longer
    // reads as a format (a store edited by hand, say).
    ColorWriter Writer() const;
    // What a "Copy As" menu offers: every format by its name, then the
    // template when one is made.
    std::vector<std::string> Formats() const;
};

// A text shown as a menu item's own, whatever ampersands it holds.
QString MenuText(const std::string& text);

// A message said on its own, with a capital: "the desktop ended it" as "The
// desktop ended it".
QString Capitalised(QString text);
