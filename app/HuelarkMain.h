#pragma once
// The main window: the RGB editor, the live sampler of the pixel under the
// pointer with its magnifier and readouts, the zoom view, the pick button
// and the two picker pages. Everything runs from two 25 ms timers on the UI
// thread; the pick overlay is a modal window the timers keep ticking through.
#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

#include "app/ColourModel.h"
#include "app/CopyChoices.h"
#include "app/LiveSource.h"
#include "platform/PickOutcome.h"
#include "app/SamplingMethod.h"
#include "colour/ColorTypes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QMenu;
class QAction;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class TPaintBox;
class TPanel;
class TUpDown;
class TPickButton;
class TImage;
class TOptForm;
class TAboutBox;
class THistoryWindow;
class TPaletteWindow;
class TqvDeskPickerButton;
class THSLRingPicker;
class THexaColorPicker;
class THColorPicker;
class TPickController;
class TCopyController;
class TSpaceChoice;

// The info line where it shows a sample's readouts, after "Delphi #".
inline constexpr QRect kInfoLineReadout{70, 380, 440, 16};
// The pick button's hint.
QString PickHint();

class TMainForm : public QWidget {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, by the names the window's layout gives them.
    QMenuBar* TeMenuBar1 = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* CopyMenu = nullptr;
    QAction* OptionsItem = nullptr;
    QAction* HistoryItem = nullptr; // File > History...
    QAction* PalettesItem = nullptr; // File > Palettes...
    QAction* CustomItem2 = nullptr; // File > Exit
    QAction* CustomItem4 = nullptr; // Copy HTML
    QAction* CustomItem5 = nullptr; // Delphi
    QAction* CustomItem6 = nullptr; // Red Green Blue
    QAction* CustomItem7 = nullptr; // About
    // Copy To ClipBoard > Copy As: one item per format (and the custom
    // template, once there is one), then "Custom Format...".
    QMenu* CopyAsMenu = nullptr;
    QAction* CustomFormatItem = nullptr;
    QAction* CopyEachPickItem = nullptr;
    QSlider* TrackR = nullptr;
    QSlider* TrackG = nullptr;
    QSlider* TrackB = nullptr;
    TPanel* PanelR = nullptr;
    TPanel* PanelG = nullptr;
    TPanel* PanelB = nullptr;
    TPaintBox* RedBox = nullptr;
    TPaintBox* GreenBox = nullptr;
    TPaintBox* BlueBox = nullptr;
    QLineEdit* EditR = nullptr;
    QLineEdit* EditG = nullptr;
    QLineEdit* EditB = nullptr;
    TUpDown* UpDownR = nullptr;
    TUpDown* UpDownG = nullptr;
    TUpDown* UpDownB = nullptr;
    TPanel* MagPnl = nullptr;
    TPaintBox* MagBox = nullptr;
    TPanel* Panel2 = nullptr;
    TImage* Image1 = nullptr;
    TPanel* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QSlider* Slider = nullptr;
    std::array<QLabel*, 6> SliderLabels{};
    QCheckBox* cbSrediste = nullptr;
    QLabel* CoordsLbl = nullptr;
    QLabel* HexOutLbl = nullptr;
    QLineEdit* HexOutEdit = nullptr;
    QLabel* DecOutLbl = nullptr;
    QLineEdit* DecOutEdit = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LabelNetscapeColor = nullptr;
    TPickButton* suiButton1 = nullptr;
    TqvDeskPickerButton* qvDeskPickerButton1 = nullptr;
    QPushButton* PFSBtn = nullptr;
    QPushButton* OptBtn = nullptr;
    TPanel* ColourBvl = nullptr;
    TPaintBox* ColourPnl = nullptr;
    TPaintBox* SolidColPnl = nullptr;
    QTabWidget* suiPageControl1 = nullptr;
    QWidget* suiTabSheet1 = nullptr;
    QWidget* suiTabSheet2 = nullptr;
    THSLRingPicker* HSLRingPicker1 = nullptr;
    THexaColorPicker* HexaColorPicker1 = nullptr;
    THColorPicker* HColorPicker1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QTimer* PickTmr = nullptr;
    QTimer* Timer1 = nullptr;
    // The History window, made when first opened.
    THistoryWindow* HistoryWin = nullptr;
    // The Palettes window, made when first opened.
    TPaletteWindow* PaletteWin = nullptr;

    // The dialogs the program creates hidden at start-up.
    void SetDialogs(TOptForm* options, TAboutBox* about);

    // Handlers.
    void FormCreate();
    void FormClose();
    void AppDeactivate();
    void SizeSampleBitmap(SamplingMethod method);
    void TrackChange(QObject* Sender);
    void ColEditChange(QObject* Sender);
    void OutBoxPaint(TPaintBox* Sender);
    void DrawGradientBar(int channel);
    void ColourPnlPaint(TPaintBox* Sender);
    void SolidColPnlPaint(TPaintBox* Sender);
    void SolidColPnlDblClick(TPaintBox* Sender);
    void PickTmrTimer();
    void MagBoxPaint(TPaintBox* Sender);
    void suiButton1Click();
    void suiButton1MouseUp(Qt::MouseButton button);
    void qvDeskPickerButton1MouseUp(Qt::MouseButton button);
    void PFSBtnClick();
    void Timer1Timer();
    void OptBtnClick();
    void CustomItem2Click();
    void CustomItem4Click();
    void CustomItem5Click();
    void CustomItem6Click();
    void CustomItem7Click();
    void CopyAsMenuShow();
    void CopyAsItemClick(const std::string& format);
    void CustomFormatItemClick();
    void CopyEachPickItemClick(bool checked);
    void HistoryItemClick();
    void PalettesItemClick();

    // The copy formats chosen in the menu.
    const CopyChoices& Copying() const;

    // What the window shows, and where its colours come from.
    TColourModel& Model() { return model_; }
    const TColourModel& Model() const { return model_; }
    TLiveSource& LiveSource() { return *live_; }
    // What colours read from the screen are taken as (File > Read Colours).
    TSpaceChoice& SpaceChoice() { return *space_; }

    // The sampling method in use, and as last read from or written to the
    // settings store, by their stored numbers.
    std::uint8_t SampleMethod() const { return StoredNumber(FSampleMethod); }
    std::uint8_t StoredMethod() const { return StoredNumber(FStoredMethod); }
    const QImage& SampleBitmap() const { return FSampleBitmap; }
    const std::string& ColorName() const { return FColorName; }
    bool Picking() const;
    // The editor colour: red + 256 green + 65536 blue.
    TColor EditorColor() const;
    // How often each gradient bar has been drawn (index 1..3).
    int GradientDraws(int channel) const { return gradientDraws_[channel]; }
    // The source rectangle and crosshair centre of the last zoom tick
    // (physical screen pixels and image pixels).
    QRect ZoomSource() const { return zoomSource_; }
    QPoint CrosshairCentre() const { return crosshair_; }
    // What the info line says where the desktop cannot be read: with the
    // desktop's own picker to pick through, and without one.
    static QString NoLiveSamplingText();
    static QString NoPickerText();
    // What the info line says when live sampling has stopped.
    static QString LiveStoppedText();
    // What it says while the desktop's pictures cannot be read.
    static QString LivePausedText();
    // The desktop's own picker is up, asked by the pick button.
    bool DesktopPickerUp() const { return live_->DesktopPickerUp(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // The window's own colour, for surfaces that blend with it.
    TColor WindowFace() const;
    void ShowNothingRead(const QString& why, const QString& hint = QString());
    void EndOverlay();
    void InfoLineAsReadout();
    // The info line's hint; pickNotKept when it says why a pick is not kept,
    // so that a pick kept later takes it away again.
    void SetInfoHint(const QString& hint, bool pickNotKept = false);
    // Where the readings come from, shown as the info line's hint where it
    // has none of its own.
    void ShowReadingHint(const QString& hint);
    void PickButtonReady();
    // Reactions to the live source and the model.
    void ShowLiveState(TLiveSource::State state);
    void PickBegan(platform::PickOrigin how);
    void PickEnded(const platform::PickOutcome& outcome);
    // A colour taken as a pick's end takes it: the sampler stops, and the
    // editor, swatch, readouts and pickers show it.
    void ShowAsPicked(TColor P, TColourModel::Origin origin);
    // A pick has ended with a colour: it goes into the history.
    void KeepPick(TColor colour, platform::PickOrigin how);
    void ShowEditor(int channel);
    void ShowPickMode();
    void ShowPickCaption();
    void SayInInfoLine(const QString& text);
    // Puts c into the editor as a pick puts it there.
    void SetEditorColour(TColor c);
    void BuildMenu();
    void BuildEditor();
    void BuildSampler();
    void BuildPages();
    void WMButtonDown();
    void ShowReadouts();
    // Step 7 of the readouts: every picker follows the sampled colour.
    void HandColourToPickers(TColor P);
    void CopyText(TColourModel::Copy which, QLineEdit* shownIn);
    void BuildCopyAsMenu();
    void StretchSample(int width, int height);

    SamplingMethod FSampleMethod = SamplingMethod::SinglePixel;
    SamplingMethod FStoredMethod = SamplingMethod::SinglePixel;
    QImage FSampleBitmap;
    QImage FGradientBitmap;
    bool FScreenHeld = false; // the screen source, held from creation to close
    std::string FColorName;

    TColourModel model_;
    TLiveSource* live_ = nullptr;
    TPickController* pick_ = nullptr;
    TCopyController* copy_ = nullptr;
    TSpaceChoice* space_ = nullptr;
    QString readingHint_;
    // Why the last pick is not in the history; empty when it is.
    QString pickNotKept_;
    bool hintSaysPickNotKept_ = false; // the info line's hint is why a pick is not kept

    TOptForm* optForm_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    std::array<int, 4> gradientDraws_{};
    QRect zoomSource_;
    QPoint crosshair_;
    bool closed_ = false;
    QImage lastSampleDrawn_;
    QImage zoomDrawnFrom_;
    QRect zoomDrawnSource_;
    bool zoomDrawnCrosshair_ = false;
    QPoint zoomDrawnCentre_;
};
