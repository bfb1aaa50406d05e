#pragma once
// What the main window shows, held apart from the widgets that show it: the
// editor's colour, the last colour read and where it came from, and whether
// a pick is under way. Each has one setter, and only that setter changes it;
// the window listens and redraws. The copy commands' texts are made here
// from these values, so what the clipboard gets never depends on what a
// widget happens to hold.
#include <QObject>

#include <string>

#include "colour/ColorTypes.h"
#include "platform/PickOutcome.h"

class TColourModel : public QObject {
    Q_OBJECT
public:
    // Where the last colour read came from.
    enum class Origin {
        None,    // nothing read yet
        Live,    // a tick read it under the pointer
        Picked,  // a pick took it (Picked() says how it was read)
        History, // a pick chosen again from the history
    };
    Q_ENUM(Origin)
    // The three copy commands of the menu.
    enum class Copy { Html, Delphi, RedGreenBlue };

    explicit TColourModel(QObject* parent = nullptr) : QObject(parent) {}

    // The editor's colour: red + 256 green + 65536 blue.
    TColor Editor() const { return editor_; }
    int EditorChannel(int channel) const; // 1 red, 2 green, 3 blue
    // Sets the channels that differ one after the other, red first, telling
    // each change as it is made: the editor's bars redraw per channel. When
    // anything changed, the whole colour is told once after the channels.
    void SetEditor(TColor c);
    void SetEditorChannel(int channel, int value);

    // The last colour read (what the swatch, the info line and the pickers
    // show); meaningful once SampleOrigin() is not None. Every read is told.
    TColor Sample() const { return sample_; }
    Origin SampleOrigin() const { return origin_; }
    void SetSample(TColor c, Origin origin);

    // Whether a pick with the overlay is under way: the window holds the
    // mouse and the editor follows the pointer. (Whether the desktop's own
    // picker is up, the live source knows.)
    bool PickUnderWay() const { return pickUnderWay_; }
    void SetPickUnderWay(bool on);

    // A pick ended with a colour: the editor's colour, as the pick left it.
    void TellPicked(platform::PickOrigin how) { emit Picked(editor_, how); }

    // What each copy command puts on the clipboard.
    std::string CopyText(Copy which) const;

signals:
    void EditorChanged(int channel);
    // Once per SetEditor or SetEditorChannel that changed the colour, after
    // its channels: for what shows the colour whole.
    void EditorColourChanged();
    void SampleChanged();
    void PickChanged();
    void Picked(TColor colour, platform::PickOrigin how);

private:
    // Sets one channel and tells it; true when it changed.
    bool ChangeChannel(int channel, int value);

    TColor editor_ = 0;
    TColor sample_ = 0;
    Origin origin_ = Origin::None;
    bool pickUnderWay_ = false;
};
